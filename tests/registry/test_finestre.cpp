#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "APRICONDO.h"
#include "APRIGEST.h"
#include "ELCOND.h"
#include "F1Book.h"
#include "Foglio.h"
#include "PASS.h"
#include "SCELTA.h"
#include "VARCONDO.h"
#include "VARGES.h"
#include "contesto.h"
#include "date.h"
#include "elenco_condomini.h"
#include "finestre.h"
#include "fixture_registro.h"
#include "fuoco_finestra.h"
#include "lettori_file.h"
#include "menu_campi.h"
#include "password.h"
#include "principale.h"
#include "principale_prova.h"
#include "utente.h"

namespace {
template <class W> W* figlio(QWidget& f, const char* nome) {
    W* w = f.findChild<W*>(nome);
    EXPECT_NE(w, nullptr) << nome;
    return w;
}
void clic(QWidget& f, const char* nome) {
    figlio<QPushButton>(f, nome)->click();
}
void scrivi(QWidget& f, const char* nome, const QString& testo) {
    figlio<QLineEdit>(f, nome)->setText(testo);
}

void scrivi_www(const QString& nome) {
    QFile f(cartella_dati + "www");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((nome + "\r\n").toUtf8());
}
} // namespace

class FinestreTest : public RegistroTest {
protected:
    void SetUp() override {
        RegistroTest::SetUp();
        precedente = termina_programma;
        termina_programma = [this] { ++terminato; };
    }
    void TearDown() override { termina_programma = precedente; }

    // Gives the condominium a password in the stored form.
    void imposta_password(const QString& codice, const QString& chiara) {
        Condominio c;
        ASSERT_TRUE(leggi_condominio(codice, c));
        c.password = codifica_password(chiara, 1000);
        ASSERT_EQ(VmxPut(h_condo, codice, c, 2), 0);
    }

    // "Aurora" with its first year consolidated, the last one used.
    void aurora_consolidata() {
        crea("Aurora");
        scegli("002", "01");
        apri_ges();
        QString ik, pk;
        VmxGet(h_ges, 0, 1, "1", ik, pk, rec_ges);
        rec_ges.consolidata = 1;
        VmxPut(h_ges, "1", rec_ges, 2);
        chiudi_ges();
        scrivi_www("Aurora");
    }

    int terminato = 0;
    std::function<void()> precedente;
};

TEST_F(FinestreTest, OgniFinestraRegistrataConISuoiControlli) {
    crea("Aurora");
    scegli("002", "01");
    struct Attesa {
        const char* chiave;
        const char* nome;
        std::vector<const char*> controlli;
    };
    const Attesa attese[] = {
        {"a1", "SCELTA", {"combo1", "combo2", "Combo3", "command1", "Label1", "Label2"}},
        {"a2",
         "APRICONDO",
         {"TabPro1", "text1", "text6", "text10", "Option1", "Option2", "TDBGrid1", "text500", "DataInizio",
          "DataFine", "combo1", "Text200", "Check1", "Rata_12", "Perc_12", "Label_12", "command1",
          "Command2"}},
        {"a3", "APRIGEST", {"text500", "DataInizio", "DataFine", "command1", "Command2"}},
        {"b2",
         "VARCONDO",
         {"TabPro1", "text1", "text10", "Option2", "TDBGrid1", "Label7", "Label8", "command1"}},
        {"b3a", "ELCOND", {"command1", "Command2"}},
        {"b9",
         "VARGES",
         {"TabPro1", "text600", "text1", "text2", "text3", "combo1", "Text200", "Check1", "Rata_1", "Perc_1",
          "command1", "Command2"}},
    };
    u.messaggi.clear();
    for (const auto& a : attese) {
        auto it = finestre_registrate().find(a.chiave);
        ASSERT_NE(it, finestre_registrate().end()) << a.chiave;
        std::unique_ptr<QWidget> w(it->second(nullptr));
        EXPECT_EQ(w->objectName(), a.nome);
        for (const char* c : a.controlli)
            EXPECT_NE(w->findChild<QWidget*>(c), nullptr) << a.nome << " " << c;
    }
}

TEST_F(FinestreTest, SceltaPreselezionaDaWwwEImpostaIlContesto) {
    crea("Aurora");
    crea("Borea");
    scegli("002", "01");
    ASSERT_TRUE(apri_gestione_successiva("Gestione 2026", "20260101", "20261231"));
    scrivi_www("Borea");
    SCELTA s;
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(figlio<QComboBox>(s, "combo1")->currentText(), "Borea");
    EXPECT_EQ(figlio<QComboBox>(s, "combo2")->count(), 1);
    figlio<QComboBox>(s, "combo1")->setCurrentIndex(0);
    ASSERT_EQ(figlio<QComboBox>(s, "combo2")->count(), 2);
    EXPECT_EQ(figlio<QComboBox>(s, "combo2")->currentText(), "Gestione 2026");
    EXPECT_EQ(figlio<QComboBox>(s, "Combo3")->itemText(1), "02");
    clic(s, "command1");
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_EQ(codice_condominio, "002");
    EXPECT_EQ(codice_gestione, "02");
    EXPECT_EQ(inizio_gestione, "20260101");
    EXPECT_TRUE(u.modali.isEmpty());
    EXPECT_EQ(terminato, 0);
}

TEST_F(FinestreTest, SceltaSenzaWwwEChiusuraTerminaIlProgramma) {
    crea("Aurora");
    QFile::remove(cartella_dati + "www"); // the installation's own
    SCELTA::ultimo_condominio.clear();    // no earlier choice's name, as at start-up
    SCELTA s;
    EXPECT_EQ(u.testi(), QStringList{"Non è stato trovato il file www"});
    EXPECT_EQ(figlio<QComboBox>(s, "combo1")->currentIndex(), -1);
    clic(s, "command1"); // nothing chosen: nothing happens
    EXPECT_NE(s.result(), QDialog::Accepted);
    s.close();
    EXPECT_EQ(terminato, 1);
}

TEST_F(FinestreTest, PasswordGiustaSbagliataEAnnullata) {
    crea("Aurora");
    imposta_password("002", "Chiave");
    scrivi_www("Aurora");
    struct Caso {
        QStringList tentativi;
        bool chiudi;
        bool scelta_fatta;
        int terminazioni;
    };
    const Caso casi[] = {
        {{"  Chiave "}, false, true, 0},
        {{"chiave", "x", "Chiave"}, false, true, 0},
        {{"a", "b", "c", "d", "e"}, false, false, 0},
        {{"a", "b", "c", "d", "e", "f"}, false, false, 1},
        {{}, true, false, 1},
    };
    for (const auto& c : casi) {
        imposta_password("002", "Chiave");
        terminato = 0;
        codice_condominio = "999";
        SCELTA s;
        u.su_modale = [&](QDialog& d) {
            EXPECT_EQ(d.objectName(), "PASS");
            // Each character typed shows as an asterisk.
            scrivi(d, "text1", "ab");
            EXPECT_EQ(figlio<QLineEdit>(d, "text1")->displayText(), "**");
            for (const QString& t : c.tentativi) {
                scrivi(d, "text1", t);
                clic(d, "command1");
                if (d.result() == QDialog::Accepted) break;
                EXPECT_TRUE(figlio<QLineEdit>(d, "text1")->text().isEmpty());
            }
            if (c.chiudi) d.close();
            return d.result();
        };
        clic(s, "command1");
        EXPECT_EQ(s.result() == QDialog::Accepted, c.scelta_fatta) << c.tentativi.join(",").toStdString();
        EXPECT_EQ(terminato, c.terminazioni) << c.tentativi.join(",").toStdString();
        // The context is set before the prompt opens.
        EXPECT_EQ(codice_condominio, "002");
        // A right password stored with fewer iterations is stored again with today's.
        Condominio letto;
        ASSERT_TRUE(leggi_condominio("002", letto));
        EXPECT_EQ(letto.password.startsWith("pbkdf2$600000$"), c.scelta_fatta);
        EXPECT_TRUE(verifica_password("Chiave", letto.password));
    }
}

// A password kept in the old shifted form: a wrong one leaves it, the right one
// stores it again as today's hash, which the next choice accepts.
TEST_F(FinestreTest, PasswordNellaFormaVecchiaRinnovata) {
    crea("Aurora");
    Condominio c;
    ASSERT_TRUE(leggi_condominio("002", c));
    c.password = "Fkldyh" + QString(9, QChar('#')); // "Chiave", each code raised by 3
    ASSERT_EQ(VmxPut(h_condo, "002", c, 2), 0);
    scrivi_www("Aurora");
    const auto memorizzata = [] {
        Condominio letto;
        EXPECT_TRUE(leggi_condominio("002", letto));
        return letto.password;
    };
    for (int volta = 0; volta < 2; ++volta) {
        const QString prima = memorizzata();
        SCELTA s;
        u.su_modale = [&](QDialog& d) {
            scrivi(d, "text1", "chiave");
            clic(d, "command1");
            EXPECT_EQ(memorizzata(), prima) << "a wrong one changes nothing";
            scrivi(d, "text1", "Chiave");
            clic(d, "command1");
            return d.result();
        };
        clic(s, "command1");
        EXPECT_EQ(s.result(), QDialog::Accepted);
        const QString dopo = memorizzata();
        EXPECT_TRUE(dopo.startsWith("pbkdf2$600000$")) << dopo.toStdString();
        EXPECT_EQ(dopo == prima, volta == 1) << "renewed once, then kept";
        EXPECT_EQ(rec_condo.password, dopo);
    }
}

// Condominium "002" in its year "01", a second year "02" opened after it
// and named in www; the second year's database and its bytes as made.
class SecondoAnno : public FinestreTest {
protected:
    void SetUp() override {
        FinestreTest::SetUp();
        crea("Aurora");
        scegli("002", "01");
        ASSERT_TRUE(apri_gestione_successiva("Gestione 2026", "20260101", "20261231"));
        scrivi_www("Aurora");
        db = cartella_dati + "00202.ISD";
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sano = f.readAll();
    }
    QString db;
    QByteArray sano;
};

// A year whose database is damaged, or is another program's, stays in the
// list; choosing it names the file and changes nothing, the file neither.
TEST_F(SecondoAnno, UnAnnoIlleggibileRestaNellElencoEVieneNominato) {
    QFile f(db);
    QByteArray intestazione_rotta = sano;
    intestazione_rotta.replace(0, 16, QByteArray(16, '\0'));
    const QString estraneo = cartella_dati + "estraneo.db";
    ASSERT_TRUE(crea_database_estraneo(estraneo));
    QFile e(estraneo);
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    for (const QByteArray& guasto : {intestazione_rotta, e.readAll()}) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(guasto);
        f.close();
        u.messaggi.clear();
        SCELTA s;
        ASSERT_EQ(figlio<QComboBox>(s, "combo2")->count(), 2);
        EXPECT_EQ(figlio<QComboBox>(s, "combo2")->itemText(0), "Gestione 2025");
        EXPECT_EQ(figlio<QComboBox>(s, "combo2")->itemText(1), "Archivio 00202.ISD non leggibile");
        EXPECT_EQ(figlio<QComboBox>(s, "Combo3")->itemText(1), "02");
        EXPECT_EQ(figlio<QComboBox>(s, "combo2")->currentIndex(), 1);
        clic(s, "command1");
        EXPECT_NE(s.result(), QDialog::Accepted);
        EXPECT_EQ(u.testi(), QStringList{"Errore: 23" + QString(QChar(13)) + "L'archivio " +
                                         QDir::toNativeSeparators(db) +
                                         " è danneggiato o non è un archivio del programma"});
        EXPECT_EQ(codice_gestione, "01");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == guasto);
        f.close();
    }
}

// A year database that lacks its files' tables, or a file, is named once when
// chosen, with no data-file error after, and the choice changes nothing.
TEST_F(SecondoAnno, UnAnnoSenzaLeSueTabelleVieneNominatoUnaVolta) {
    QFile f(db);
    const QString tutte = "for t in [r[0] for r in c.execute(\"SELECT nome FROM vmx_file\")]:\n"
                          "    c.execute('DROP TABLE \"%s\"' % t)\n";
    const struct Caso {
        const char* nome;
        QString python; // run with c the database's connection
        const char* voce;
        int stato;
    } casi[] = {
        {"una tabella", "c.execute('DROP TABLE sd')\n", "Gestione 2026", 23},
        {"un archivio", "c.execute('DROP TABLE sd')\nc.execute(\"DELETE FROM vmx_file WHERE nome='sd'\")\n",
         "Gestione 2026", 13},
        {"tutte le tabelle", tutte, "Archivio 00202.ISD non leggibile", 23},
    };
    for (const Caso& caso : casi) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sano);
        f.close();
        ASSERT_TRUE(esegui_python(
            "import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n" + caso.python + "c.commit()\n", {db}))
            << caso.nome;
        u.messaggi.clear();
        SCELTA s;
        ASSERT_EQ(figlio<QComboBox>(s, "combo2")->count(), 2) << caso.nome;
        EXPECT_EQ(figlio<QComboBox>(s, "combo2")->itemText(1), caso.voce) << caso.nome;
        clic(s, "command1");
        EXPECT_NE(s.result(), QDialog::Accepted) << caso.nome;
        EXPECT_EQ(u.testi(), QStringList{"Errore: " + QString::number(caso.stato) + QChar(13) +
                                         "L'archivio " + QDir::toNativeSeparators(db) +
                                         " è danneggiato o non è un archivio del programma"})
            << caso.nome;
        EXPECT_EQ(codice_gestione, "01") << caso.nome;
    }
}

TEST_F(FinestreTest, GestioneConsolidataAvvisaDopoLaScelta) {
    aurora_consolidata();
    u.messaggi.clear();
    SCELTA s;
    clic(s, "command1");
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_EQ(u.testi(), QStringList{"La gestione è stata consolidata"});
    EXPECT_EQ(u.messaggi[0].stile, 64);
}

// The warning comes once the choice has closed: the box stands over the main
// window, not over the choice gone behind it, and while it stands no window
// behind it takes a click, one opened in the main window included.
TEST_F(FinestreTest, LAvvisoDopoLaSceltaBloccaLaFinestraPrincipale) {
    aurora_consolidata();
    PrincipaleProva principale;
    auto* dietro = new QPushButton("Consolidamento");
    int premuto = 0;
    QObject::connect(dietro, &QPushButton::clicked, [&] { ++premuto; });
    principale.area->addSubWindow(dietro)->show();
    QApplication::processEvents();
    const auto premi_dietro = [&] {
        const QPoint dove = dietro->mapTo(&principale.finestra, dietro->rect().center());
        QTest::mouseClick(principale.finestra.windowHandle(), Qt::LeftButton, {}, dove);
        QApplication::processEvents();
    };
    premi_dietro();
    ASSERT_EQ(premuto, 1);

    u.messaggi.clear();
    SCELTA s(&principale.finestra);
    s.show();
    QApplication::setActiveWindow(&s);
    QApplication::processEvents();
    // As on a desktop, where the window manager tells the program only later
    // that the choice, hidden as it closes, is no longer the active window.
    struct AncoraAttiva : UtenteScriptato {
        QWidget* scelta = nullptr;
        int messaggio(const QString& testo, int stile, const QString& titolo) override {
            QApplication::setActiveWindow(scelta);
            return UtenteScriptato::messaggio(testo, stile, titolo);
        }
    } desktop;
    desktop.scelta = &s;
    imposta_utente(&desktop);
    clic(s, "command1");
    imposta_utente(&u);
    u.messaggi = desktop.messaggi;
    ASSERT_EQ(u.testi(), QStringList{"La gestione è stata consolidata"});
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(u.messaggi[0].padre.data(), &principale.finestra);

    // The box as the program shows it, over that window.
    const std::unique_ptr<QDialog> box = UtenteReale::box(u.messaggi[0].testo, 64, "ATTENZIONE");
    EXPECT_EQ(box->parentWidget(), &principale.finestra);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    box->show();
    QApplication::processEvents();
    premi_dietro();
    EXPECT_EQ(premuto, 1);
    box->close();
    QApplication::processEvents();
    premi_dietro();
    EXPECT_EQ(premuto, 2);
}

TEST_F(FinestreTest, NuovoCondominioDallaFinestra) {
    crea("Aurora");
    scegli("002", "01");
    u.messaggi.clear();
    APRICONDO f;
    scrivi(f, "text1", " Borea ");
    scrivi(f, "text10", "8");
    scrivi(f, "text500", "Prima gestione");
    scrivi(f, "DataInizio", "01/01/2025");
    scrivi(f, "DataFine", "01/01/2025");
    // Equal dates are refused; then 12 instalments without dates stop on the first one.
    clic(f, "command1");
    EXPECT_EQ(u.testi().back(), "La data di fine gestione è minore della data di inizio gestione ");
    scrivi(f, "DataFine", "31/12/2025");
    clic(f, "command1");
    EXPECT_EQ(u.testi().back(), "La data inserita non è valida");
    EXPECT_EQ(figlio<QTabWidget>(f, "TabPro1")->currentIndex(), 3);
    EXPECT_EQ(trova_slot_libero(), "003");
    // The plan from the first date fills the twelve rows.
    scrivi(f, "Text200", "31/01/2025");
    u.messaggi.clear();
    {
        // Leaving the first date: the plan.
        QFocusEvent fuori(QEvent::FocusOut);
        QCoreApplication::sendEvent(figlio<QLineEdit>(f, "Text200"), &fuori);
        QCoreApplication::processEvents(); // the plan waits for the focus to settle
    }
    EXPECT_EQ(figlio<QLineEdit>(f, "Rata_2")->text(), "28/02/2025");
    EXPECT_EQ(figlio<QLineEdit>(f, "Rata_12")->text(), "31/12/2025");
    clic(f, "command1");
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join("|").toStdString();
    Condominio c;
    ASSERT_TRUE(leggi_condominio("003", c));
    EXPECT_EQ(c.descrizione, "Borea");
    EXPECT_EQ(c.unita_per_edificio[1], 8);
    Gestione g;
    ASSERT_TRUE(leggi_record(nome_file("003", "01", "ges"), "1", g));
    EXPECT_EQ(g.numero_rate, 12);
    EXPECT_EQ(g.date_rate[4], "30/04/2025");
    // Cleared, and the working context still on the condominium chosen before.
    EXPECT_TRUE(figlio<QLineEdit>(f, "text1")->text().isEmpty());
    EXPECT_EQ(figlio<QComboBox>(f, "combo1")->currentText(), "12");
    EXPECT_EQ(codice_condominio, "002");
    EXPECT_EQ(rec_condo.descrizione, "Aurora");
}

// The dates of a new condominium are typed as in any masked date field:
// entering an empty field prefills the year, the digits fill the mask, and a
// date typed survives a change of tab.
TEST_F(FinestreTest, DateDelNuovoCondominioDigitate) {
    APRICONDO f;
    auto entra = [](QLineEdit* campo) {
        QFocusEvent dentro(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(campo, &dentro);
    };
    auto esci = [](QLineEdit* campo) {
        QFocusEvent fuori(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(campo, &fuori);
        QCoreApplication::processEvents();
    };
    auto digita = [](QLineEdit* campo, const QString& cifre) {
        for (QChar c : cifre) {
            QKeyEvent k(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(campo, &k);
        }
    };
    auto* inizio = figlio<QLineEdit>(f, "DataInizio");
    auto* fine = figlio<QLineEdit>(f, "DataFine");
    auto* prima_rata = figlio<QLineEdit>(f, "Text200");
    EXPECT_EQ(inizio->displayText(), "__/__/____");
    entra(inizio);
    EXPECT_EQ(inizio->displayText(), maschera_anno());
    digita(inizio, "01012025");
    esci(inizio);
    EXPECT_EQ(inizio->displayText(), "01/01/2025");
    entra(fine);
    digita(fine, "3112");
    esci(fine); // half typed: left as it is, checked by "Registra"
    EXPECT_EQ(fine->displayText(), "31/12/" + maschera_anno().right(4));
    entra(fine);
    fine->setCursorPosition(6);
    digita(fine, "2025");
    esci(fine);
    // Another tab and back: the typed dates stay.
    auto* schede = figlio<QTabWidget>(f, "TabPro1");
    schede->setCurrentIndex(0);
    schede->setCurrentIndex(2);
    entra(inizio);
    esci(inizio);
    EXPECT_EQ(inizio->displayText(), "01/01/2025");
    EXPECT_EQ(fine->displayText(), "31/12/2025");
    // The first instalment's date drives the plan when it is left.
    entra(prima_rata);
    digita(prima_rata, "31012025");
    esci(prima_rata);
    EXPECT_EQ(figlio<QLineEdit>(f, "Rata_2")->text(), "28/02/2025");
    EXPECT_EQ(figlio<QLineEdit>(f, "Rata_12")->text(), "31/12/2025");
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join("|").toStdString();

    scrivi(f, "text1", "Borea");
    scrivi(f, "text10", "8");
    scrivi(f, "text500", "Prima gestione");
    clic(f, "command1");
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join("|").toStdString();
    Gestione g;
    ASSERT_TRUE(leggi_record(nome_file("002", "01", "ges"), "1", g));
    EXPECT_EQ(g.data_inizio, "20250101");
    EXPECT_EQ(g.data_fine, "20251231");
    EXPECT_EQ(g.date_rate[12], "31/12/2025");
    // Cleared for the next condominium: the bare masks again.
    EXPECT_EQ(inizio->displayText(), "__/__/____");
    EXPECT_EQ(prima_rata->displayText(), "__/__/____");
}

TEST_F(FinestreTest, SupercondominioDallaFinestraEISuoiControlli) {
    APRICONDO f;
    scrivi(f, "text1", "Parco");
    scrivi(f, "text500", "Prima");
    scrivi(f, "DataInizio", "01/01/2025");
    scrivi(f, "DataFine", "31/12/2025");
    figlio<QComboBox>(f, "combo1")->setCurrentIndex(0);
    scrivi(f, "Rata_1", "31/01/2025");
    figlio<QRadioButton>(f, "Option2")->click();
    auto* tab = figlio<QTabWidget>(f, "TabPro1");
    EXPECT_FALSE(tab->isTabEnabled(1));
    auto lascia_numero = [&](const QString& n) {
        scrivi(f, "text10", n);
        QFocusEvent fuori(QEvent::FocusOut);
        QCoreApplication::sendEvent(figlio<QLineEdit>(f, "text10"), &fuori);
        QCoreApplication::processEvents();
    };
    lascia_numero("1");
    clic(f, "command1");
    EXPECT_EQ(u.testi().back(),
              "Un supercondominio con un solo edificio deve essere considerato come un condominio semplice ");
    lascia_numero("3");
    EXPECT_TRUE(tab->isTabEnabled(1));
    auto* griglia = figlio<QTableWidget>(f, "TDBGrid1");
    ASSERT_EQ(griglia->rowCount(), 3);
    const QString nomi[] = {"Scala A", "Scala B lunghiss", ""};
    for (int r = 0; r < 3; ++r) {
        griglia->setItem(r, 1, new QTableWidgetItem(nomi[r]));
        griglia->item(r, 2)->setText(QString::number(r + 4));
    }
    clic(f, "command1");
    EXPECT_EQ(u.testi().back(), "Non è stata inserita la descrizione di tutti gli edifici ");
    griglia->item(2, 1)->setText("Scala C");
    clic(f, "command1");
    EXPECT_EQ(u.testi().back(), "La descrizione degli edifici deve essere di massimo 15 caratteri ");
    griglia->item(1, 1)->setText("Scala B");
    griglia->item(1, 2)->setText("");
    clic(f, "command1");
    EXPECT_EQ(u.testi().back(),
              "Non è stato inserito il numero delle unità immobiliari di tutti gli edifici ");
    EXPECT_EQ(trova_slot_libero(), "002");
    griglia->item(1, 2)->setText("6");
    const auto prima = u.messaggi.size();
    clic(f, "command1");
    EXPECT_EQ(u.messaggi.size(), prima);
    Condominio c;
    ASSERT_TRUE(leggi_condominio("002", c));
    EXPECT_EQ(c.supercondominio, 1);
    EXPECT_EQ(c.numero_edifici, 3);
    EXPECT_EQ(c.nomi_edifici[2], "Scala B");
    EXPECT_EQ(c.unita_per_edificio[2], 6);
}

// The buildings typed row after row, as a user types them: a name, Tab, a
// count, Tab, the next row's name; the row numbers take no typing and Tab
// passes them over. Shift+Tab from the first name leaves the list backwards.
TEST_F(FinestreTest, GliEdificiSiDigitanoRigaDopoRiga) {
    APRICONDO f;
    fuoco_all_apertura(&f);
    f.show();
    QApplication::setActiveWindow(&f);
    figlio<QRadioButton>(f, "Option2")->click();
    auto* numero = figlio<QLineEdit>(f, "text10");
    numero->setFocus();
    numero->setText("3");
    figlio<QLineEdit>(f, "text1")->setFocus();
    QApplication::processEvents();
    figlio<QTabWidget>(f, "TabPro1")->setCurrentIndex(1);
    auto* griglia = figlio<QTableWidget>(f, "TDBGrid1");
    ASSERT_EQ(griglia->rowCount(), 3);
    griglia->setFocus();
    griglia->setCurrentCell(0, 1);
    // The first key opens the cell's editor, which takes the others.
    auto digita = [](const QString& t) {
        QTest::keyClicks(QApplication::focusWidget(), t.left(1));
        QTest::keyClicks(QApplication::focusWidget(), t.mid(1));
    };
    for (const char* t : {"Scala A", "4", "Scala B", "5", "Scala C", "6"}) {
        digita(t);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    EXPECT_FALSE(griglia->isAncestorOf(QApplication::focusWidget()) ||
                 QApplication::focusWidget() == griglia);
    const QStringList attese[] = {{"Scala A", "4"}, {"Scala B", "5"}, {"Scala C", "6"}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(griglia->item(r, 0)->text(), QString::number(r + 1));
        EXPECT_EQ(QStringList({griglia->item(r, 1)->text(), griglia->item(r, 2)->text()}), attese[r]);
    }
    griglia->setFocus();
    griglia->setCurrentCell(0, 1);
    digita("Scala D");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(griglia->item(0, 1)->text(), "Scala D");
    EXPECT_NE(QApplication::focusWidget(), griglia);
    EXPECT_EQ(griglia->currentRow(), 0);
}

// A missing name, and a supercondominium of one building, bring the page
// "Generalità" forward and leave the focus where it was ("&Registra" here),
// in the new condominium's window and in the change of its data.
TEST_F(FinestreTest, LaPaginaGeneralitaAvantiIlFuocoResta) {
    crea("Aurora");
    scegli("002", "01");
    struct Caso {
        const char* finestra;
        bool super;
        const char* messaggio;
    };
    const Caso casi[] = {
        {"APRICONDO", false, "Non è stata inserita la descrizione"},
        {"APRICONDO", true,
         "Un supercondominio con un solo edificio deve essere considerato come un condominio "
         "semplice "},
        {"VARCONDO", false, "Non è stata inserita la descrizione"},
        {"VARCONDO", true,
         "Un supercondominio con un solo edificio deve essere considerato come un condominio "
         "semplice "},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.finestra) + (c.super ? " super" : ""));
        std::unique_ptr<QWidget> w;
        if (c.finestra == QString("APRICONDO"))
            w = std::make_unique<APRICONDO>();
        else
            w = std::make_unique<VARCONDO>();
        fuoco_all_apertura(w.get());
        w->show();
        QApplication::setActiveWindow(w.get());
        if (c.super) {
            scrivi(*w, "text1", "Parco");
            figlio<QRadioButton>(*w, "Option2")->click();
            scrivi(*w, "text10", "1");
        } else {
            scrivi(*w, "text1", "  ");
        }
        auto* schede = figlio<QTabWidget>(*w, "TabPro1");
        // The new condominium's window is left on its page "Gestione".
        if (schede->count() > 2) schede->setCurrentIndex(2);
        auto* registra = figlio<QPushButton>(*w, "command1");
        registra->setFocus();
        u.messaggi.clear();
        registra->click();
        QApplication::processEvents();
        EXPECT_EQ(u.testi(), QStringList{QString::fromUtf8(c.messaggio)});
        EXPECT_EQ(schede->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), registra);
    }
}

TEST_F(FinestreTest, DatiGestioneDallaFinestra) {
    crea("Aurora");
    scegli("002", "01");
    VARGES f;
    EXPECT_EQ(figlio<QLineEdit>(f, "text1")->text(), "01/01/2025");
    EXPECT_EQ(figlio<QComboBox>(f, "combo1")->currentText(), "4");
    EXPECT_EQ(figlio<QLineEdit>(f, "Rata_4")->text(), "31/10/2025");
    EXPECT_FALSE(figlio<QLineEdit>(f, "Perc_1")->isEnabled());
    EXPECT_FALSE(figlio<QLineEdit>(f, "Rata_5")->isEnabled());
    scrivi(f, "text600", "Esercizio 2025");
    scrivi(f, "text2", "30/06/2026");
    // The previous balance takes six integer digits and two decimals in euro:
    // a seventh digit or a third decimal is not typed.
    auto* saldo = figlio<QLineEdit>(f, "text3");
    saldo->clear();
    for (QChar c : QString("-1234567")) {
        QKeyEvent k(QEvent::KeyPress, c == '-' ? Qt::Key_Minus : Qt::Key_0 + (c.unicode() - '0'),
                    Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(saldo, &k);
    }
    EXPECT_EQ(saldo->text(), "-123456");
    saldo->setText("-150,25");
    saldo->insert("9");
    EXPECT_EQ(saldo->text(), "-150,25");
    clic(f, "command1");
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join("|").toStdString();
    EXPECT_EQ(fine_gestione, "20260630");
    Gestione g;
    ASSERT_TRUE(leggi_record(nome_file("002", "01", "ges"), "1", g));
    EXPECT_EQ(g.descrizione, "Esercizio 2025");
    EXPECT_DOUBLE_EQ(g.saldo_precedente, -150.25);
    EXPECT_EQ(g.date_rate[4], "31/10/2025");
}

TEST_F(FinestreTest, NumeroRateSvuotaLeRigheEIlSalvataggioSiFerma) {
    crea("Aurora");
    scegli("002", "01");
    VARGES f;
    auto* numero = figlio<QComboBox>(f, "combo1");
    numero->setCurrentIndex(5);
    emit numero->activated(5);
    EXPECT_EQ(figlio<QLineEdit>(f, "Rata_1")->displayText(), "__/__/____");
    EXPECT_TRUE(figlio<QLineEdit>(f, "Rata_6")->isEnabled());
    EXPECT_FALSE(figlio<QLineEdit>(f, "Perc_6")->isEnabled());
    figlio<QTabWidget>(f, "TabPro1")->setCurrentIndex(0);
    clic(f, "command1");
    EXPECT_EQ(u.testi(), QStringList{"La data inserita non è valida"});
    EXPECT_EQ(figlio<QTabWidget>(f, "TabPro1")->currentIndex(), 1);
    // The plan from the first date empties and refills the rows.
    scrivi(f, "Text200", "15/11/2025");
    QFocusEvent fuori(QEvent::FocusOut);
    QCoreApplication::sendEvent(figlio<QLineEdit>(f, "Text200"), &fuori);
    QCoreApplication::processEvents();
    EXPECT_EQ(figlio<QLineEdit>(f, "Rata_6")->text(), "15/09/2026");
    clic(f, "command1");
    EXPECT_EQ(u.messaggi.size(), 1u);
    Gestione g;
    ASSERT_TRUE(leggi_record(nome_file("002", "01", "ges"), "1", g));
    EXPECT_EQ(g.numero_rate, 6);
    EXPECT_EQ(g.date_rate[2], "15/01/2026");
}

// From the keyboard: Tab runs from the first date into the plan it fills and
// on to "Registra", never back through "Numero rate:", whose leaving would
// empty the plan, so the plan typed is the plan saved.
TEST_F(FinestreTest, IlPianoDellaGestioneSiRegistraDaTastiera) {
    crea("Aurora");
    scegli("002", "01");
    VARGES f;
    f.show();
    QApplication::setActiveWindow(&f);
    figlio<QTabWidget>(f, "TabPro1")->setCurrentIndex(1);
    auto* prima = figlio<QLineEdit>(f, "Text200");
    prima->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(prima, "15/11/2025");
    QStringList percorso;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        percorso << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(percorso, QStringList({"Rata_1", "Rata_2", "Rata_3", "Rata_4", "command1", "Command2"}));
    EXPECT_EQ(figlio<QLineEdit>(f, "Rata_4")->text(), "15/08/2026");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(figlio<QPushButton>(f, "command1"), Qt::Key_Space);
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join("|").toStdString();
    Gestione g;
    ASSERT_TRUE(leggi_record(nome_file("002", "01", "ges"), "1", g));
    EXPECT_EQ(g.date_rate[1], "15/11/2025");
    EXPECT_EQ(g.date_rate[4], "15/08/2026");
}

// The plan saved is the plan shown: entering it from "Numero rate:" (where
// the tab "Preventivo" puts the focus) keeps every date and percentage; only
// another number of instalments sets the rows up again. Its dates are typed
// as every date of the program, digits over the mask.
TEST_F(FinestreTest, IlPianoSalvatoRestaEntrandoviELeSueDateHannoLaMaschera) {
    crea("Aurora");
    scegli("002", "01");
    apri_ges();
    QString ik, pk;
    VmxGet(h_ges, 0, 1, "1", ik, pk, rec_ges);
    rec_ges.rate_manuali = 1;
    for (int i = 1; i <= 4; ++i)
        rec_ges.percentuali_rate[std::size_t(i)] = 25;
    VmxPut(h_ges, "1", rec_ges, 2);
    chiudi_ges();
    VARGES f;
    f.show();
    QApplication::setActiveWindow(&f);
    figlio<QTabWidget>(f, "TabPro1")->setCurrentIndex(1);
    auto* numero = figlio<QComboBox>(f, "combo1");
    numero->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(numero->hasFocus());
    auto* seconda = figlio<QLineEdit>(f, "Rata_2");
    QTest::mouseClick(seconda, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(seconda->hasFocus());
    EXPECT_EQ(seconda->displayText(), "30/04/2025");
    EXPECT_EQ(figlio<QLineEdit>(f, "Rata_4")->displayText(), "31/10/2025");
    EXPECT_EQ(figlio<QLineEdit>(f, "Perc_3")->text(), "25");
    // So does the plan as typed: a date and a percentage changed, then
    // "Numero rate:" entered and left unchanged.
    QTest::keyClick(seconda, Qt::Key_Home);
    QTest::keyClicks(seconda, "15052025");
    figlio<QLineEdit>(f, "Perc_3")->setText("30");
    numero->setFocus();
    QApplication::processEvents();
    QTest::mouseClick(figlio<QLineEdit>(f, "Rata_3"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(seconda->displayText(), "15/05/2025");
    EXPECT_EQ(figlio<QLineEdit>(f, "Perc_3")->text(), "30");
    // The same number chosen again changes nothing either; another one does.
    numero->setFocus();
    emit numero->activated(numero->currentIndex());
    QTest::mouseClick(seconda, Qt::LeftButton);
    EXPECT_EQ(seconda->displayText(), "15/05/2025");
    numero->setCurrentIndex(5);
    emit numero->activated(5);
    EXPECT_EQ(seconda->displayText(), "__/__/____");
    EXPECT_EQ(figlio<QLineEdit>(f, "Perc_3")->text(), "0");
    // "Data 1° rata:" takes the digits into its mask and plans from them.
    auto* prima = figlio<QLineEdit>(f, "Text200");
    prima->setFocus();
    QApplication::processEvents();
    QTest::keyClick(prima, Qt::Key_Home);
    QTest::keyClicks(prima, "15022024");
    QTest::keyClick(prima, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(prima->displayText(), "15/02/2024");
    EXPECT_EQ(figlio<QLineEdit>(f, "Rata_1")->displayText(), "15/02/2024");
    EXPECT_EQ(figlio<QLineEdit>(f, "Rata_6")->displayText(), "15/12/2024");
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join("|").toStdString();
    for (int i = 1; i <= 6; ++i)
        figlio<QLineEdit>(f, qPrintable(QStringLiteral("Perc_%1").arg(i)))->setText(i <= 4 ? "20" : "10");
    // The period's dates too; an instalment date is typed the same way.
    auto* inizio = figlio<QLineEdit>(f, "text1");
    inizio->setFocus();
    QTest::keyClick(inizio, Qt::Key_Home);
    QTest::keyClicks(inizio, "01022024");
    auto* sesta = figlio<QLineEdit>(f, "Rata_6");
    sesta->setFocus();
    QTest::keyClick(sesta, Qt::Key_Home);
    QTest::keyClicks(sesta, "20122024");
    clic(f, "command1");
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join("|").toStdString();
    Gestione g;
    ASSERT_TRUE(leggi_record(nome_file("002", "01", "ges"), "1", g));
    EXPECT_EQ(g.data_inizio, "20240201");
    EXPECT_EQ(g.numero_rate, 6);
    EXPECT_EQ(g.date_rate[1], "15/02/2024");
    EXPECT_EQ(g.date_rate[6], "20/12/2024");
    EXPECT_EQ(g.date_rate[7], "");
    EXPECT_EQ(g.percentuali_rate[5], 10);
}

// A refused first date left by a click on another tab: the message waits
// for the tab to change, then "Preventivo" is in front with its page shown
// and the focus back in "Data 1° rata:", where a click at the field's right
// end and the digits typed mend the date, which plans. The management-data
// window's first date starts empty and its description has no menu.
TEST_F(FinestreTest, PrimaRataRifiutataLasciandolaPerUnAltraScheda) {
    crea("Aurora");
    scegli("002", "01");
    struct CasoScheda {
        const char* finestra;
        std::function<QWidget*()> apri;
        int gestione, preventivo;
        QString all_ingresso; // "Data 1° rata:" once entered
        QString dopo_tab;     // the field Tab takes it to
    } casi[] = {{"VARGES", [] { return new VARGES; }, 0, 1, "__/__/____", "Rata_1"},
                {"APRICONDO", [] { return new APRICONDO; }, 2, 3, maschera_anno(), "combo1"}};
    for (const CasoScheda& c : casi) {
        SCOPED_TRACE(c.finestra);
        u.messaggi.clear();
        std::unique_ptr<QWidget> f(c.apri());
        f->show();
        QApplication::setActiveWindow(f.get());
        auto* schede = figlio<QTabWidget>(*f, "TabPro1");
        auto* prima = figlio<QLineEdit>(*f, "Text200");
        schede->setCurrentIndex(c.preventivo);
        prima->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(prima->hasFocus());
        EXPECT_EQ(prima->displayText(), c.all_ingresso);
        QTest::keyClicks(prima, "31042025");
        EXPECT_EQ(prima->displayText(), "31/04/2025");
        QTabBar* linguette = schede->tabBar();
        QTest::mouseClick(linguette, Qt::LeftButton, {}, linguette->tabRect(c.gestione).center());
        QApplication::processEvents();
        EXPECT_EQ(u.testi(), QStringList{"La data inserita non è valida"});
        EXPECT_EQ(schede->currentIndex(), c.preventivo);
        EXPECT_EQ(schede->currentWidget(), schede->widget(c.preventivo));
        EXPECT_TRUE(prima->isVisible());
        EXPECT_FALSE(schede->widget(c.gestione)->isVisible());
        EXPECT_TRUE(prima->hasFocus());
        QTest::mouseClick(prima, Qt::LeftButton, {}, QPoint(1, prima->height() / 2));
        QTest::keyClicks(prima, "30042025");
        EXPECT_EQ(prima->displayText(), "30/04/2025");
        QTest::keyClick(prima, Qt::Key_Tab);
        QApplication::processEvents();
        auto* rata = figlio<QLineEdit>(*f, "Rata_1");
        EXPECT_EQ(rata->displayText(), "30/04/2025");
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.dopo_tab);
        // A row entered before the plan filled it still offers its date to be typed over.
        if (rata->hasFocus()) EXPECT_EQ(rata->selectedText(), "30/04/2025");
        EXPECT_EQ(u.messaggi.size(), 1u);
    }
    VARGES f;
    // The description opens no menu at all, neither the program's nor the toolkit's.
    EXPECT_EQ(campo_senza_menu(figlio<QWidget>(f, "text600")), figlio<QWidget>(f, "text600"));
    EXPECT_EQ(campo_con_menu_modifica(figlio<QWidget>(f, "text600")), nullptr);
    for (const char* campo : {"text1", "text2", "text3", "Text200", "Rata_1", "Perc_1"})
        EXPECT_EQ(campo_con_menu_modifica(figlio<QWidget>(f, campo)), figlio<QWidget>(f, campo)) << campo;
}

// A name already registered, left by a click on another tab: the message
// comes once the tab has changed, then "Generalità" is in front again with
// the focus in "Descrizione".
TEST_F(FinestreTest, DescrizioneGiaRegistrataLasciandolaPerUnAltraScheda) {
    APRICONDO f;
    f.show();
    QApplication::setActiveWindow(&f);
    auto* schede = figlio<QTabWidget>(f, "TabPro1");
    auto* nome = figlio<QLineEdit>(f, "text1");
    nome->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(nome, "Primo condominio");
    QTabBar* linguette = schede->tabBar();
    QTest::mouseClick(linguette, Qt::LeftButton, {}, linguette->tabRect(3).center());
    QApplication::processEvents();
    EXPECT_EQ(u.testi(), QStringList{"Descrizione già registrata"});
    EXPECT_EQ(schede->currentIndex(), 0);
    EXPECT_EQ(schede->currentWidget(), schede->widget(0));
    EXPECT_TRUE(nome->hasFocus());
}

// A new condominium's instalment dates are date fields too: digits typed
// fill the mask, and an empty row is stored empty.
TEST_F(FinestreTest, LeDateDelleRateDelNuovoCondominioHannoLaMaschera) {
    APRICONDO f;
    figlio<QComboBox>(f, "combo1")->setCurrentIndex(1);
    emit figlio<QComboBox>(f, "combo1")->activated(1);
    for (const char* nome : {"Rata_1", "Rata_2"}) {
        auto* rata = figlio<QLineEdit>(f, nome);
        QTest::keyClick(rata, Qt::Key_Home);
        QTest::keyClicks(rata, nome == QString("Rata_1") ? "31012025" : "28022025");
        EXPECT_EQ(rata->displayText(), nome == QString("Rata_1") ? "31/01/2025" : "28/02/2025");
    }
    scrivi(f, "text1", "Borea");
    scrivi(f, "text10", "8");
    scrivi(f, "text500", "Prima gestione");
    scrivi(f, "DataInizio", "01/01/2025");
    scrivi(f, "DataFine", "31/12/2025");
    clic(f, "command1");
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join("|").toStdString();
    Gestione g;
    ASSERT_TRUE(leggi_record(nome_file("002", "01", "ges"), "1", g));
    EXPECT_EQ(g.date_rate[2], "28/02/2025");
    EXPECT_EQ(g.date_rate[3], "");
}

TEST_F(FinestreTest, PercentualiManualiDevonoFare100) {
    crea("Aurora");
    scegli("002", "01");
    apri_ges();
    QString ik, pk;
    VmxGet(h_ges, 0, 1, "1", ik, pk, rec_ges);
    rec_ges.rate_manuali = 1;
    VmxPut(h_ges, "1", rec_ges, 2);
    chiudi_ges();
    VARGES f;
    EXPECT_TRUE(figlio<QLineEdit>(f, "Perc_4")->isEnabled());
    for (const char* p : {"Perc_1", "Perc_2", "Perc_3"})
        scrivi(f, p, "25");
    scrivi(f, "Perc_4", "24");
    clic(f, "command1");
    EXPECT_EQ(u.testi(),
              QStringList{"La somma delle percentuali delle rate dei preventivi inserite manualmente non è "
                          "uguale a 100%"});
    scrivi(f, "Perc_4", "25");
    clic(f, "command1");
    EXPECT_EQ(u.messaggi.size(), 1u);
    Gestione g;
    ASSERT_TRUE(leggi_record(nome_file("002", "01", "ges"), "1", g));
    EXPECT_EQ(g.percentuali_rate[4], 25);
    EXPECT_EQ(g.rate_manuali, 1);
}

TEST_F(FinestreTest, AperturaGestioneSuccessivaDallaFinestra) {
    crea("Aurora");
    scegli("002", "01");
    APRIGEST f;
    scrivi(f, "text500", "Gestione 2026");
    scrivi(f, "DataInizio", "01/01/2026");
    scrivi(f, "DataFine", "31/12/2026");
    u.risposte = {7};
    clic(f, "command1");
    EXPECT_EQ(u.testi(), QStringList{"Confermare l'operazione."});
    EXPECT_EQ(u.messaggi[0].stile, 292);
    EXPECT_FALSE(QFile::exists(cartella_dati + "00202.ISD"));
    clic(f, "command1");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(elenca_gestioni("002").size(), 2u);
    EXPECT_EQ(codice_gestione, "01");
    APRIGEST di_nuovo;
    clic(di_nuovo, "command1");
    EXPECT_EQ(u.testi().back(), "Gli archivi della gestione successiva sono stati già aperti.");
}

TEST_F(FinestreTest, CambioDatiCondominioDallaFinestra) {
    crea("Aurora");
    crea("Borea");
    scegli("002", "01");
    VARCONDO f;
    EXPECT_EQ(figlio<QLineEdit>(f, "text1")->text(), "Aurora");
    EXPECT_EQ(figlio<QLineEdit>(f, "text10")->text(), "24");
    scrivi(f, "text1", "Borea");
    clic(f, "command1");
    EXPECT_EQ(u.testi(), QStringList{"Descrizione già registrata"});
    EXPECT_EQ(rec_condo.descrizione, "Aurora");
    scrivi(f, "text1", "Aurora Nuova");
    scrivi(f, "text10", "30");
    clic(f, "command1");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(rec_condo.descrizione, "Aurora Nuova");
    EXPECT_EQ(rec_condo.unita_per_edificio[1], 30);
    Condominio c;
    ASSERT_TRUE(leggi_condominio("002", c));
    EXPECT_EQ(c.descrizione, "Aurora Nuova");
}

TEST_F(FinestreTest, ElencoCondominiPerIlFoglio) {
    crea("Zeta");
    crea("Alfa");
    Condominio c;
    ASSERT_TRUE(leggi_condominio("002", c));
    const auto righe = righe_elenco_condomini(codici_elenco_condomini());
    ASSERT_EQ(righe.size(), 5u);
    EXPECT_EQ(righe[0], (QStringList{"Descrizione", "Indirizzo", "Città", "Prov.", "Cap", "C.F."}));
    EXPECT_TRUE(righe[1].isEmpty());
    EXPECT_EQ(righe[2][0], "Alfa");
    EXPECT_EQ(righe[3][0], "Primo condominio");
    EXPECT_EQ(righe[4], (QStringList{"Zeta", "Via Roma 1", "Milano", "MI", "20100", ""}));
}

TEST_F(FinestreTest, ElencoCondominiNelFoglio) {
    crea("Zeta");
    crea("Alfa");
    ELCOND f;
    // Condominiums registered after the opening are not in its list.
    crea("Beta");
    clic(f, "command1");
    ASSERT_NE(foglio_aperto(), nullptr);
    const F1Book& b = foglio_aperto()->libro();
    const QStringList titoli{"Descrizione", "Indirizzo", "Città", "Prov.", "Cap", "C.F."};
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(b.testo(1, c), titoli[c - 1]);
        EXPECT_TRUE(b.font(1, c).grassetto);
        EXPECT_EQ(b.font(1, c).nome.toUpper(), "ARIAL");
        EXPECT_EQ(b.font(1, c).dimensione, 10);
        EXPECT_TRUE(b.testo(2, c).isEmpty());
    }
    EXPECT_EQ(b.testo(3, 1), "Alfa");
    EXPECT_EQ(b.testo(4, 1), "Primo condominio");
    EXPECT_EQ(b.testo(5, 1), "Zeta");
    EXPECT_EQ(b.testo(5, 3), "Milano");
    EXPECT_EQ(b.ultima_riga(), 5);
    EXPECT_EQ(b.riga_attiva(), 1);
    EXPECT_EQ(b.colonna_attiva(), 1);
    EXPECT_TRUE(chiudi_foglio());
}
