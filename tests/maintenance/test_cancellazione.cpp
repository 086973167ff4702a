/*
 * Tests deletion of a condominium's archives, both through the window that offers the choice and
 * through direct calls to cancella_gestione. Each test first builds a second condominium, 002,
 * with a chosen set of years, then deletes one year and checks the files left on disk, the
 * condominium's record and the messages shown. Deleting one of several years leaves the record and
 * 002.ISD alone, while deleting the last one also removes 002.ISD and frees the slot. A year held
 * open elsewhere or a failed write must leave the archives in place.
 */
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QPushButton>

#include "archivi.h"
#include "cancella.h"
#include "cancellazione.h"
#include "contesto.h"
#include "fixture_manutenzione.h"
#include "postazione_prova.h"
#include "registro_condomini.h"

namespace {

class Cancellazione : public ManutenzioneTest {
protected:
    // "Condominio Borea" (002) with the years asked for, the context back on Aurora.
    QString borea(const QStringList& anni) {
        // The codes must be passed in ascending order, because the last one sets how many years
        // get made. Each year is opened from the one before, so the gaps can be cut out only
        // afterwards: {"01", "03"} makes 01, 02 and 03, then removes 00202.ISD.
        const QString codice = cond.altro_condominio("Condominio Borea");
        EXPECT_EQ(codice, "002");
        for (int n = 2; n <= anni.last().toInt(); ++n) {
            EXPECT_TRUE(scegli_condominio_prova(codice, QStringLiteral("%1").arg(n - 1, 2, 10, QChar('0'))));
            EXPECT_FALSE(apri_gestione_successiva_prova().isEmpty());
        }
        for (int n = 1; n <= anni.last().toInt(); ++n) {
            const QString a = QStringLiteral("%1").arg(n, 2, 10, QChar('0'));
            if (!anni.contains(a)) QFile::remove(cartella_dati + codice + a + ".ISD");
        }
        // Condominium 002 must not stay the current one, since the window leaves the current one
        // out of its list.
        EXPECT_TRUE(scegli_condominio_prova("001", "01"));
        Condominio c;
        leggi_condominio(codice, c);
        // The password is filled in so that the check for an empty one after the slot is released
        // proves something.
        c.password = "pbkdf2$1$c2FsZQ==$aGFzaA==";
        VmxPut(h_condo, codice, c, 2);
        return codice;
    }
    // Takes the file name with its extension: "00201.ISD" is year 01 of condominium 002, "002.ISD"
    // the file of the condominium itself.
    bool esiste(const QString& db) const { return QFileInfo::exists(cartella_dati + db); }
};

} // namespace

TEST_F(Cancellazione, LaFinestraElencaGliAltriCondominiEGliAnniConILoroCodici) {
    borea({"01", "03"});
    cond.altro_condominio("Condominio Cirro");
    cancella w;
    EXPECT_EQ(w.windowTitle(), "Cancellazione archivi");
    QStringList nomi;
    for (int i = 0; i < controllo<QComboBox>(w, "combo1")->count(); ++i)
        nomi << controllo<QComboBox>(w, "combo1")->itemText(i);
    EXPECT_EQ(nomi, QStringList({"Condominio Borea", "Condominio Cirro"}))
        << "the current one is never offered";
    EXPECT_EQ(controllo<QComboBox>(w, "combo1")->currentIndex(), -1);
    controllo<QComboBox>(w, "combo1")->setCurrentIndex(1);
    // Setting the index from code does not make a QComboBox emit activated, so the test emits it
    // to stand for the user's choice.
    emit controllo<QComboBox>(w, "combo1")->activated(1);
    EXPECT_EQ(controllo<QComboBox>(w, "Combo3")->count(), 1);
    controllo<QComboBox>(w, "combo1")->setCurrentIndex(0);
    emit controllo<QComboBox>(w, "combo1")->activated(0);
    // Going back from Cirro's single year to Borea's two shows that the lists are refilled at each
    // choice, not added to.
    ASSERT_EQ(controllo<QComboBox>(w, "combo2")->count(), 2);
    EXPECT_EQ(controllo<QComboBox>(w, "Combo3")->itemText(0), "01");
    EXPECT_EQ(controllo<QComboBox>(w, "Combo3")->itemText(1), "03");
    EXPECT_EQ(controllo<QComboBox>(w, "combo2")->currentIndex(), 1);
    // Leaving the list shows the codes, and the codes stay those of the years shown.
    QFocusEvent via(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(controllo<QComboBox>(w, "combo1"), &via);
    // The head of the expected text is cut from the item itself, so what is really checked is its
    // last 22 characters: 20 spaces and the two-digit code.
    EXPECT_EQ(controllo<QComboBox>(w, "combo2")->itemText(1),
              controllo<QComboBox>(w, "combo2")
                      ->itemText(1)
                      .left(controllo<QComboBox>(w, "combo2")->itemText(1).size() - 22) +
                  QString(20, ' ') + "03");
    EXPECT_EQ(controllo<QComboBox>(w, "Combo3")->count(), 2);
    EXPECT_EQ(controllo<QComboBox>(w, "Combo3")->itemText(controllo<QComboBox>(w, "combo2")->currentIndex()),
              "03");
}

TEST_F(Cancellazione, SceltaMancanteEDomandeConNo) {
    borea({"01"});
    cancella w;
    controllo<QPushButton>(w, "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"Non è stata selezionato il condominio"});
    controllo<QComboBox>(w, "combo1")->setCurrentIndex(0);
    emit controllo<QComboBox>(w, "combo1")->activated(0);
    for (int no_alla : {1, 2}) {
        u.messaggi.clear();
        // Answer 7 stops at the question it is given to, and 6 goes on to the next. The first
        // round therefore shows one message and the second round two, which are the ones read
        // after the loop.
        u.risposte = no_alla == 1 ? std::deque<int>{7} : std::deque<int>{6, 7};
        controllo<QPushButton>(w, "command1")->click();
        EXPECT_EQ(int(u.messaggi.size()), no_alla);
        EXPECT_EQ(u.messaggi.back().stile, 292);
    }
    EXPECT_EQ(u.messaggi[0].testo, "Cancellare gli archivi?");
    EXPECT_EQ(u.messaggi[1].testo, "Riconfernare la cancellazione degli archivi?");
    EXPECT_TRUE(esiste("00201.ISD"));
}

TEST_F(Cancellazione, UnoDiDueAnniSoloQuelloAnno) {
    borea({"01", "03"});
    Condominio prima;
    ASSERT_TRUE(leggi_condominio("002", prima));
    cancella w;
    w.show();
    controllo<QComboBox>(w, "combo1")->setCurrentIndex(0);
    emit controllo<QComboBox>(w, "combo1")->activated(0);
    // Choosing the condominium preselects its latest year, so year 01 has to be picked explicitly.
    controllo<QComboBox>(w, "combo2")->setCurrentIndex(0);
    controllo<QPushButton>(w, "command1")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(esiste("00201.ISD"));
    EXPECT_TRUE(esiste("00203.ISD"));
    EXPECT_TRUE(esiste("002.ISD"));
    Condominio dopo;
    ASSERT_TRUE(leggi_condominio("002", dopo));
    // With year 03 still there the whole record must come back equal, password included.
    EXPECT_EQ(dopo, prima);
    EXPECT_EQ(rec_condo.descrizione, "Condominio Aurora");
}

TEST_F(Cancellazione, LUltimoAnnoLiberaLoSlotERipulisceIlRecord) {
    borea({"03"});
    // Year 03 is the only one left on disk, so this call takes the path that also removes 002.ISD
    // and clears the record. The slot itself stays in the file with usato at 1 and attivo at 0.
    EXPECT_EQ(cancella_gestione("002", "03"), EsitoCancellazione::Cancellata);
    EXPECT_FALSE(esiste("00203.ISD"));
    EXPECT_FALSE(esiste("002.ISD"));
    Condominio slot;
    ASSERT_TRUE(leggi_condominio("002", slot));
    EXPECT_EQ(slot.descrizione, "");
    EXPECT_EQ(slot.indirizzo, "");
    EXPECT_EQ(slot.usato, 1);
    EXPECT_EQ(slot.attivo, 0);
    EXPECT_EQ(slot.numero_edifici, 0);
    EXPECT_EQ(slot.nomi_edifici[1], "");
    EXPECT_EQ(slot.password, "") << "a released slot keeps no password";
    EXPECT_EQ(rec_condo.descrizione, "Condominio Aurora") << "the working record is untouched";
    // Slots never used come first; once they are all taken, the released one is found.
    EXPECT_EQ(trova_slot_libero(), "003");
}

TEST_F(Cancellazione, UnAnnoIlleggibileTieneInVitaIlCondominio) {
    borea({"01", "02"});
    // The bytes make the year's file unreadable while it still exists on disk.
    scrivi_tutto(cartella_dati + "00202.ISD", QByteArray(4096, 'x'));
    cancella w;
    controllo<QComboBox>(w, "combo1")->setCurrentIndex(0);
    emit controllo<QComboBox>(w, "combo1")->activated(0);
    ASSERT_EQ(controllo<QComboBox>(w, "combo2")->count(), 1)
        << "a year whose management file does not open is not listed";
    // The unreadable year is missing from the list but still counts here: were 01 taken for the
    // last year, deleting it would also remove 002.ISD and release a slot that still has a file.
    EXPECT_FALSE(ultima_gestione("002", "01"));
    EXPECT_EQ(cancella_gestione("002", "01"), EsitoCancellazione::Cancellata);
    EXPECT_FALSE(esiste("00201.ISD"));
    EXPECT_TRUE(esiste("002.ISD"));
    EXPECT_TRUE(esiste("00202.ISD"));
    Condominio c;
    ASSERT_TRUE(leggi_condominio("002", c));
    EXPECT_EQ(c.attivo, 1);
}

TEST_F(Cancellazione, UnAnnoApertoInUnAltroProcessoNonSiCancella) {
    borea({"01"});
    // The other process keeps a single table of the year, "sd", open until termina is called. That
    // is enough to have the whole year refused, with its "ges" table still present.
    AltraPostazione altra([] {
        vmx::Handle h = 0;
        return VmxOpen(nome_file("002", "01", "sd"), 0, 3, h, password_archivi) == 0;
    });
    ASSERT_TRUE(altra.pronta());
    riapri_contesto();
    EXPECT_EQ(cancella_gestione("002", "01"), EsitoCancellazione::InUso);
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_TRUE(u.messaggi[0].testo.contains("00201.ISD")) << u.messaggi[0].testo.toStdString();
    EXPECT_TRUE(esiste("00201.ISD"));
    EXPECT_TRUE(vmx::VmxEsiste(nome_file("002", "01", "ges").toStdString()));
    altra.termina();
    // The same call succeeds once the other process has ended, so the refusal left nothing behind
    // that blocks a second attempt.
    EXPECT_EQ(cancella_gestione("002", "01"), EsitoCancellazione::Cancellata);
    EXPECT_FALSE(esiste("00201.ISD"));
}

TEST_F(Cancellazione, UnaScritturaFallitaNonCancellaNulla) {
    borea({"01"});
    // The fault is set after borea, which has writes of its own that must succeed.
    vmx::VmxGuastoScrittura(1, vmx::VMX_ERRORE_DISCO);
    EXPECT_EQ(cancella_gestione("002", "01"), EsitoCancellazione::Fallita);
    EXPECT_TRUE(esiste("00201.ISD"));
    EXPECT_TRUE(esiste("002.ISD"));
    for (const char* b : {"ges", "pr", "cas"})
        EXPECT_TRUE(vmx::VmxEsiste(nome_file("002", "01", b).toStdString())) << b;
    // The empty year names a table of the condominium rather than of one year; it must survive
    // along with those of year 01.
    EXPECT_TRUE(vmx::VmxEsiste(nome_file("002", "", "tab").toStdString()));
    Condominio c;
    ASSERT_TRUE(leggi_condominio("002", c));
    EXPECT_EQ(c.descrizione, "Condominio Borea");
    EXPECT_TRUE(u.testi().last().startsWith("La cancellazione degli archivi non è stata effettuata"));
}
