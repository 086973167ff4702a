// The agenda's notes: the serial day, the key, writing and the search over
// gg; the window's writing of a note with photos, and of a note whose file
// another holds.

#include <QBuffer>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <sqlite3.h>

#include "AGENDA.h"
#include "agenda.h"
#include "archivi.h"
#include "contesto.h"
#include "porta_lettura.h"
#include "postazione_prova.h"
#include "prova_office.h"

namespace test_agenda {

TEST(GiornoAgenda, SerialeEChiave) {
    EXPECT_EQ(giorno_seriale(QDate(1899, 12, 31)), 1);
    EXPECT_EQ(giorno_seriale(QDate(1995, 1, 1)), 34700);
    EXPECT_EQ(giorno_seriale(QDate(2000, 1, 1)), 36526);
    EXPECT_EQ(giorno_seriale(QDate(2050, 12, 31)), 55153);
    EXPECT_EQ(data_seriale(36526), QDate(2000, 1, 1));
    EXPECT_EQ(chiave_agenda(36526, "amministratore"), "00036526amministratore");
}

class NoteAgenda : public OfficeTest {
protected:
    NoteAgenda() { apri_gg(); }
    ~NoteAgenda() override { chiudi_gg(); }
    void nota(int giorno, const QString& testo, const QString& utente = "amministratore") {
        NotaAgenda n;
        n.testo = testo;
        n.testo_rtf = "{\\rtf1 " + testo + "}";
        ASSERT_EQ(scrivi_nota(giorno, utente, n), 0);
    }
    static constexpr int D = 36526;
};

TEST_F(NoteAgenda, UnaNotaSvuotataRestaNelFile) {
    ASSERT_NE(h_gg, 0);
    nota(D, "prima");
    NotaAgenda vuota;
    EXPECT_EQ(scrivi_nota(D, "amministratore", vuota), 0);
    NotaAgenda letta;
    ASSERT_TRUE(leggi_nota(D, "amministratore", letta));
    EXPECT_EQ(letta.testo, "prima");
    EXPECT_FALSE(leggi_nota(D + 1, "amministratore", letta));
}

TEST_F(NoteAgenda, RicercaAvantiEIndietro) {
    nota(D - 10, "Riunione con Rossi");
    nota(D, "rossi oggi");
    nota(D + 5, "rossi altrui", "bianchi");
    nota(D + 20, "Chiamare ROSSI");
    nota(D + 30, "nulla");
    nota(D + 40, "Verifica della Città");
    nota(D + 50, "perché ROSSI no");
    struct Caso {
        int da;
        const char* testo;
        bool avanti;
        bool trovato;
        int giorno;
        int inizio;
    } casi[] = {
        {D, "rossi", true, true, D + 20, 9},   // the day shown and other users are skipped
        {D, "rossi", false, true, D - 10, 13}, // "rossi" finds "Rossi"
        {D - 10, "rossi", false, false, 0, 0},
        {D + 40, "rossi", true, true, D + 50, 7}, // counted in characters, not bytes
        {D + 30, "CITTÀ", true, true, D + 40, 15},
        {D + 50, "rossi", true, false, 0, 0},
        {D, "", true, false, 0, 0},
        {D + 3, "rossi", false, true, D, 0}, // from a day without a note
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.da - D) + c.testo + (c.avanti ? " avanti" : " indietro"));
        const EsitoRicercaAgenda e = cerca_agenda(c.da, "amministratore", c.testo, c.avanti);
        EXPECT_EQ(e.trovato, c.trovato);
        if (!c.trovato) continue;
        EXPECT_EQ(e.giorno, c.giorno);
        EXPECT_EQ(e.inizio, c.inizio);
    }
}

// A failed write shows the error box and reports its status.
TEST_F(NoteAgenda, ScritturaSenzaFile) {
    chiudi_gg();
    NotaAgenda n;
    n.testo = "x";
    EXPECT_NE(scrivi_nota(D, "amministratore", n), 0);
    ASSERT_FALSE(u.messaggi.empty());
    EXPECT_EQ(u.messaggi.back().titolo, "Errore durante operazione sugli archivi");
    apri_gg();
}

} // namespace test_agenda

namespace test_agenda {

// A photo as a camera gives it: a JPEG of its own colour.
QByteArray foto(int larghezza, int altezza, QColor colore) {
    QImage i(larghezza, altezza, QImage::Format_RGB32);
    i.fill(colore);
    QByteArray dati;
    QBuffer b(&dati);
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(i.save(&b, "JPEG", 90));
    return dati;
}

// The note of today in a window, shown and with the focus in its editor.
class FinestraNota : public OfficeTest {
protected:
    void apri() {
        w = std::make_unique<AGENDA>();
        w->show();
        QApplication::setActiveWindow(w.get());
        nota()->setFocus();
        QApplication::processEvents();
    }
    QTextEdit* nota() { return w->findChild<QTextEdit*>("RichTextBox1"); }
    QCalendarWidget* calendario() { return w->findChild<QCalendarWidget*>("CSCalendar1"); }
    void scrivi(const QString& t) {
        nota()->moveCursor(QTextCursor::End);
        QTest::keyClicks(nota(), t);
    }
    static int oggi() { return giorno_seriale(QDate::currentDate()); }
    std::unique_ptr<AGENDA> w;
};

// Today's note of three photos, one of them twice, stored as the notes of
// older versions keep them (each photo's bytes in the note's RTF). At the
// first key each photo goes to a record of its own, once, and the note keeps
// their names: each later key writes the note alone, a record of a few
// lines. Shown again, the note has its text and every photo's own bytes.
TEST_F(FinestraNota, LeFotoSiRegistranoUnaVoltaFuoriDalTesto) {
    const QByteArray foto_di[] = {foto(640, 480, Qt::red), foto(480, 640, Qt::darkGreen),
                                  foto(320, 240, Qt::blue)};
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Sopralluogo\\par\n";
    for (int i : {0, 1, 2, 0})
        rtf += "{\\pict\\jpegblip\\picw" + QByteArray::number(QImage::fromData(foto_di[i]).width()) +
               "\\pich" + QByteArray::number(QImage::fromData(foto_di[i]).height()) + "\n" +
               foto_di[i].toHex() + "}\\par\n";
    rtf += "}";
    apri_gg();
    NotaAgenda vecchia;
    vecchia.testo = "Sopralluogo";
    vecchia.testo_rtf = QString::fromLatin1(rtf);
    ASSERT_EQ(scrivi_nota(oggi(), nome_utente, vecchia), 0);
    chiudi_gg();
    apri();
    ASSERT_EQ(numero_immagini(*nota()->document()), 4);

    scrivi(" x");
    ASSERT_TRUE(w->registragg());
    std::int64_t record = 0;
    ASSERT_EQ(vmx::VmxConta(h_gg, record), 0);
    EXPECT_EQ(record, 4); // the note and its three photos
    NotaAgenda n;
    ASSERT_TRUE(leggi_nota(oggi(), nome_utente, n));
    EXPECT_LT(n.testo_rtf.size(), 4000);
    EXPECT_EQ(n.testo_rtf.count("\\pict"), 4);
    for (const QByteArray& f : foto_di) {
        const QString chiave = chiave_immagine_nota(f);
        EXPECT_EQ(chiave.size(), 30);
        EXPECT_TRUE(n.testo_rtf.contains(chiave));
        std::string ik, pk;
        vmx::Record r;
        ASSERT_EQ(vmx::VmxGetEsatto(h_gg, 0, chiave.toStdString(), ik, pk, r), 0);
        vmx::Record::Lettore l(r);
        EXPECT_TRUE(l.testo().empty());
        EXPECT_EQ(QByteArray::fromStdString(std::string(l.testo())), f.toHex());
    }

    // A key more: one write, the note's (a second write would fail here).
    scrivi("y");
    vmx::VmxGuastoScrittura(2, vmx::VMX_ERRORE_DISCO);
    EXPECT_TRUE(w->registragg());
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();

    calendario()->setSelectedDate(QDate::currentDate().addDays(1));
    calendario()->setSelectedDate(QDate::currentDate());
    EXPECT_TRUE(nota()->toPlainText().endsWith(" xy"));
    std::vector<QByteArray> mostrate;
    per_ogni_immagine(*nota()->document(), [&](int, const QTextImageFormat& f) {
        mostrate.push_back(codifica_immagine(*nota()->document(), f.name()).dati);
    });
    EXPECT_EQ(mostrate, (std::vector<QByteArray>{foto_di[0], foto_di[1], foto_di[2], foto_di[0]}));
    // The search finds the note, and ends at the photos' records.
    EXPECT_EQ(cerca_agenda(oggi() - 1, nome_utente, "xy", true).giorno, oggi());
    EXPECT_FALSE(cerca_agenda(oggi(), nome_utente, "xy", true).trovato);
    EXPECT_EQ(cerca_agenda(oggi() + 1, nome_utente, "xy", false).giorno, oggi());

    // A photo whose record is gone keeps its place, as the mark of a missing
    // picture; the rest of the note shows as it is.
    ASSERT_EQ(vmx::VmxDelete(h_gg, chiave_immagine_nota(foto_di[1]).toStdString()), 0);
    calendario()->setSelectedDate(QDate::currentDate().addDays(1));
    calendario()->setSelectedDate(QDate::currentDate());
    EXPECT_TRUE(nota()->toPlainText().endsWith(" xy"));
    mostrate.clear();
    per_ogni_immagine(*nota()->document(), [&](int, const QTextImageFormat& f) {
        mostrate.push_back(codifica_immagine(*nota()->document(), f.name()).dati);
    });
    ASSERT_EQ(mostrate.size(), 4u);
    EXPECT_EQ(mostrate[0], foto_di[0]);
    EXPECT_NE(mostrate[1], foto_di[1]);
    EXPECT_EQ(mostrate[2], foto_di[2]);
}

// What is typed waits a moment, at most a second, and is written then (the
// timer's write); it is written too when the note is left for another field,
// and when the window closes.
TEST_F(FinestraNota, CiòCheSiScriveArrivaAlFileEntroUnSecondoEAOgniUscita) {
    apri();
    auto* timer = w->findChild<QTimer*>("registrazione");
    ASSERT_TRUE(timer);
    NotaAgenda n;
    scrivi("a");
    EXPECT_TRUE(timer->isActive());
    EXPECT_LE(timer->interval(), 1000);
    EXPECT_FALSE(leggi_nota(oggi(), nome_utente, n));
    EXPECT_TRUE(w->registragg());
    ASSERT_TRUE(leggi_nota(oggi(), nome_utente, n));
    EXPECT_EQ(n.testo, "a");
    // Right after a write the next one waits for the second to pass.
    scrivi("b");
    EXPECT_GE(timer->interval(), 500);
    EXPECT_LE(timer->interval(), 1000);
    w->findChild<QLineEdit*>("text1")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(leggi_nota(oggi(), nome_utente, n));
    EXPECT_EQ(n.testo, "ab");
    EXPECT_FALSE(timer->isActive());
    nota()->setFocus();
    scrivi("c");
    EXPECT_TRUE(w->close());
    apri_gg();
    ASSERT_TRUE(leggi_nota(oggi(), nome_utente, n));
    EXPECT_EQ(n.testo, "abc");
    chiudi_gg();
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
}

// Another process holds a read open on gg.ISD (as a reader's sqlite3 would).
std::unique_ptr<AltraPostazione> lettura_tenuta() {
    const QByteArray gg = QFile::encodeName(cartella_dati + "gg.ISD");
    return std::make_unique<AltraPostazione>([gg] {
        sqlite3* db = nullptr;
        return sqlite3_open_v2(gg.constData(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK &&
               sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) ==
                   SQLITE_OK;
    });
}

class NotaTenuta : public FinestraNota {
protected:
    // The ordinary wait shortened, but longer than the typing's.
    NotaTenuta() : attesa_(vmx::VmxAttesa()) { vmx::VmxImpostaAttesa(300); }
    ~NotaTenuta() override { vmx::VmxImpostaAttesa(attesa_); }
    int attesa_;
};

// While the file is held, typing never waits long for it and loses no key:
// the write gives up after a moment and is tried again; the refusal is said
// once, when the typing pauses, naming the file and who holds it.
// Another day is a leave: its write waits as every write does, then asks;
// "NO" keeps the day and its note. Once the file is free, the next write
// lands what was typed.
TEST_F(NotaTenuta, UnaNotaTenutaApertaSiDiceUnaVoltaESiRegistraAppenaLibera) {
    auto lettore = lettura_tenuta();
    ASSERT_TRUE(lettore->pronta());
    apri();
    scrivi("abc");
    EXPECT_FALSE(w->registragg());
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
    EXPECT_EQ(vmx::VmxUltimoOccupato().attesa_ms, AGENDA::ATTESA_BREVE_MS);
    EXPECT_FALSE(w->registragg());
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_TRUE(u.messaggi[0].testo.startsWith("Archivio in uso: " + cartella_dati + "gg.ISD" + QChar(13) +
                                               "È tenuto aperto "))
        << u.messaggi[0].testo.toStdString();
    EXPECT_TRUE(u.messaggi[0].testo.contains("processo " + QString::number(lettore->pid())));
    EXPECT_TRUE(u.messaggi[0].testo.endsWith("sarà registrata appena l'archivio sarà libero."));
    EXPECT_EQ(u.messaggi[0].titolo, "Agenda");
    scrivi("d");
    EXPECT_FALSE(w->registragg());
    EXPECT_FALSE(w->registragg());
    EXPECT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(vmx::VmxUltimoOccupato().attesa_ms, AGENDA::ATTESA_BREVE_MS);
    EXPECT_EQ(nota()->toPlainText(), "abcd");

    u.risposte = {7};
    calendario()->setSelectedDate(QDate::currentDate().addDays(1));
    EXPECT_EQ(calendario()->selectedDate(), QDate::currentDate());
    EXPECT_EQ(w->giorno_corrente(), oggi());
    EXPECT_EQ(nota()->toPlainText(), "abcd");
    ASSERT_EQ(u.messaggi.size(), 2u);
    EXPECT_TRUE(u.messaggi[1].testo.startsWith("La nota del " + QDate::currentDate().toString("dd/MM/yyyy") +
                                               " non è stata registrata: l'archivio gg.ISD è tenuto aperto "))
        << u.messaggi[1].testo.toStdString();
    EXPECT_TRUE(u.messaggi[1].testo.endsWith(". Lasciarla senza registrarla?"));
    EXPECT_EQ(u.messaggi[1].stile, 292);
    // The leave waited as every write does, saying what for.
    EXPECT_EQ(vmx::VmxUltimoOccupato().attesa_ms, 300);
    EXPECT_FALSE(u.avanzamenti.empty());

    lettore->termina();
    EXPECT_TRUE(w->registragg());
    NotaAgenda n;
    ASSERT_TRUE(leggi_nota(oggi(), nome_utente, n));
    EXPECT_EQ(n.testo, "abcd");
    EXPECT_EQ(u.messaggi.size(), 2u);
}

// Closing while the file is held asks: "NO" keeps the window and its note
// (the writes tried meanwhile say nothing more: the question said why),
// "SI" closes it, the note as the file last had it.
TEST_F(NotaTenuta, ChiudereConUnaNotaNonRegistrataChiede) {
    apri();
    scrivi("prima");
    ASSERT_TRUE(w->registragg());
    w.reset();
    auto lettore = lettura_tenuta();
    ASSERT_TRUE(lettore->pronta());
    apri();
    scrivi(" dopo");
    u.risposte = {7};
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(nota()->toPlainText(), "prima dopo");
    EXPECT_FALSE(w->registragg());
    EXPECT_FALSE(w->registragg());
    EXPECT_EQ(u.messaggi.size(), 1u);
    u.risposte = {6};
    EXPECT_TRUE(w->close());
    ASSERT_EQ(u.messaggi.size(), 2u);
    EXPECT_EQ(u.messaggi[0].testo, u.messaggi[1].testo);
    w.reset();
    lettore->termina();
    apri_gg();
    NotaAgenda n;
    ASSERT_TRUE(leggi_nota(oggi(), nome_utente, n));
    EXPECT_EQ(n.testo, "prima");
    chiudi_gg();
}

} // namespace test_agenda
