/*
 * Exercises the start, the exit and the main window against a temporary data folder, with dialogs
 * and message boxes scripted. Tests on the plain fixture call the start-up functions directly or
 * build their own MDIForm1, while those on the derived fixture receive a window that has already
 * gone through avvia. Answers are queued in u.risposte before the action that asks, and the
 * outcome is read from u.messaggi, u.modali, the file "www" and the count of calls to termina.
 * Much of the state is global (rec_param, the current codes, the dates, the window register), so a
 * test sets what it depends on after the start, which itself reloads some of it.
 */
#include <QDialog>
#include <QFileIconProvider>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include "Foglio.h"
#include "MDIForm1.h"
#include "Parges.h"
#include "ambiente.h"
#include "componi_numero.h"
#include "date.h"
#include "dispatcher.h"
#include "finestra.h"
#include "postazione_prova.h"
#include <QCheckBox>
#include <filesystem>
#include <unistd.h>

namespace {
// Compared whole with the last message of a failed start, so a changed space or accent here makes
// that test fail.
const QString messaggio_registro =
    "Non è possibile proseguire con il programma. Nel caso di utilizzo del programma in rete verificare il "
    "percorso, inserito nei parametri, della directory di Velmora 7 sul server e verificare che sia stata "
    "effettuata la condivisione e che il disco rigido del server sia connesso alla rete.";

// An empty window to register in place of a real one. It takes the parent it is given, as the
// register's factories do.
class Figlia : public QWidget {
public:
    explicit Figlia(QWidget* p = nullptr) : QWidget(p) { setObjectName("Figlia"); }
};

using Avvio = AmbienteShell;

// The main window started on the test's data folder, ending into a flag.
class Principale : public AmbienteShell {
protected:
    // The base comes first because it creates the folder that avvia opens. termina is replaced
    // before the start so that an exit only counts, and the messages are cleared last so that each
    // test sees its own alone.
    void SetUp() override {
        AmbienteShell::SetUp();
        f = std::make_unique<MDIForm1>();
        f->termina = [this] { ++terminato; };
        ASSERT_TRUE(f->avvia(nullptr, dati));
        u.messaggi.clear();
    }
    // The window goes before the base closes the archives and clears the codes. The replaced
    // window entry outlives both, since figlia is destroyed with the fixture object.
    void TearDown() override {
        f.reset();
        AmbienteShell::TearDown();
    }
    // The stand-in window stays registered for this test only: the next tests
    // open the real one under the same key.
    void apri_figlia() {
        // Call this once per test. A second call would build the new FinestraProva before
        // destroying the first, whose destructor would then put the earlier factory back while the
        // new object is still alive.
        figlia = std::make_unique<FinestraProva>("b4", [](QWidget* p) -> QWidget* { return new Figlia(p); });
        esegui_voce_menu("b4");
    }
    std::unique_ptr<FinestraProva> figlia;
    std::unique_ptr<MDIForm1> f;
    // Zero means the exit was refused; the process goes on after an accepted one, so a test can
    // exit several times.
    int terminato = 0;
};
} // namespace

// A missing line, an empty one and lower-case "mono" mean the program's folder. The comparison is
// case sensitive, so "MONO" is taken as a path, and a path is returned as written, with no slash
// added.
TEST_F(Avvio, LaRigaDiRrDecideLaCartellaDati) {
    const QString prog = cartella_programma + "/";
    EXPECT_EQ(cartella_da_rr(std::nullopt), prog);
    EXPECT_EQ(cartella_da_rr(QString("")), prog);
    EXPECT_EQ(cartella_da_rr(QString("mono")), prog);
    EXPECT_EQ(cartella_da_rr(QString("MONO")), "MONO");
    EXPECT_EQ(cartella_da_rr(QString("/srv/velmora")), "/srv/velmora");
    EXPECT_EQ(cartella_da_rr(QString("/srv/velmora/")), "/srv/velmora/");
}

// The steps go from no file, to the one beside the program, to both. The settings file wins
// although the other still exists, and only the first line counts, without its line ending.
TEST_F(Avvio, RrSiLeggeDalleImpostazioniPoiAccantoAlProgramma) {
    EXPECT_FALSE(leggi_rr().has_value());
    scrivi_file(cartella_programma + "/rr", "/accanto/\r\nseconda\r\n");
    EXPECT_EQ(leggi_rr(), QString("/accanto/"));
    ASSERT_TRUE(scrivi_rr("/impostazioni/"));
    EXPECT_EQ(leggi_file(cartella_impostazioni + "/rr"), "/impostazioni/\r\n");
    EXPECT_EQ(leggi_rr(), QString("/impostazioni/"));
}

TEST_F(Avvio, LeDateDellAvvio) {
    imposta_date(QDate(2027, 3, 4));
    EXPECT_EQ(data_oggi, "04/03/2027");
    // The mask leaves day and month open and fixes the current year.
    EXPECT_EQ(maschera_data, "__/__/2027");
    EXPECT_EQ(inizio_anno, "01/01/2027");
}

TEST_F(Avvio, IDialoghiDiQtParlanoItaliano) {
    ASSERT_TRUE(carica_traduzioni_qt());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annulla");
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Stampa");
    EXPECT_TRUE(carica_traduzioni_qt()); // once is enough
    // Texts newer than Qt's Italian file: a folder's type in the file dialog,
    // the print dialog's two-sided printing.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(tmp.path())), "Cartella");
    // Built after the translations are loaded, because Qt's dialogs take their texts when they are
    // constructed.
    QPrinter stampante;
    QPrintDialog stampa(&stampante);
    QStringList gruppi;
    for (QGroupBox* g : stampa.findChildren<QGroupBox*>())
        gruppi << g->title();
    EXPECT_TRUE(gruppi.contains("Stampa fronte-retro")) << gruppi.join(", ").toStdString();
    EXPECT_FALSE(gruppi.contains("Double Sided Printing"));
}

TEST_F(Avvio, LaVersioneDelSistemaNonEMaiVista) {
    EXPECT_FALSE(leggi_versione_windows().isEmpty());
    // An empty string would also differ from "Vista", hence the check above.
    EXPECT_NE(leggi_versione_windows(), "Vista");
}

// Empty fields fall back to Courier New, size 7 and 65 lines, while filled ones pass through
// unchanged, as 72 lines does here.
TEST_F(Avvio, UnRecordDeiParametriVuotoNonDaPagineInutilizzabili) {
    rec_param = Parametri{};
    copia_impostazioni_stampa();
    EXPECT_EQ(font_stampa, "Courier New");
    EXPECT_EQ(dimensione_font, 7);
    EXPECT_EQ(righe_stampa, 65);
    rec_param.carattere_stampa = "Liberation Mono";
    rec_param.dimensione_carattere = 9;
    rec_param.righe_pagina = 72;
    rec_param.margine_alto = 12.5;
    copia_impostazioni_stampa();
    EXPECT_EQ(font_stampa, "Liberation Mono");
    EXPECT_EQ(dimensione_font, 9);
    EXPECT_EQ(righe_stampa, 72);
    EXPECT_EQ(margine_alto_mm, 12.5);
    EXPECT_EQ(lire_per_euro, 1936.27);
}

// A listed font is kept and a missing one becomes Courier New if that is listed. With neither, the
// name stays and the user is asked to choose.
TEST_F(Avvio, ControlloDellaStampante) {
    struct Caso {
        QString font;
        QStringList elenco;
        QString atteso;
        bool messaggio;
    } casi[] = {
        {"Liberation Mono", {"Arial", "Liberation Mono", "Courier New"}, "Liberation Mono", false},
        {"Mancante", {"Arial", "Courier New"}, "Courier New", false},
        {"Mancante", {"Arial"}, "Mancante", true},
    };
    for (const auto& c : casi) {
        u.messaggi.clear();
        font_stampa = c.font;
        // True in all three cases: an unknown font is not a missing printer, which is what the
        // false further down stands for.
        EXPECT_TRUE(controllo_stampante(c.elenco));
        EXPECT_EQ(font_stampa, c.atteso);
        // Fatal on a wrong count, since the checks below index the first message.
        ASSERT_EQ(u.messaggi.size(), c.messaggio ? 1u : 0u);
        if (c.messaggio) {
            EXPECT_EQ(u.messaggi[0].testo,
                      "Prima di effettuare una stampa selezionare il carattere di stampa");
            EXPECT_EQ(u.messaggi[0].stile, 64);
            EXPECT_EQ(u.messaggi[0].titolo, "ATTENZIONE");
        }
    }
    // No list at all means no printer, unlike a list that lacks the font.
    u.messaggi.clear();
    EXPECT_FALSE(controllo_stampante(std::nullopt));
    EXPECT_EQ(u.testi(), QStringList{"Stampante non collegata"});
    EXPECT_EQ(u.messaggi[0].stile, 16);
}

TEST_F(Avvio, CourierNewSiTrovaAttraversoIlSuoGemelloMetrico) {
    const auto font = font_stampante();
    ASSERT_TRUE(font.has_value()); // the built-in PDF printer is always there
    EXPECT_TRUE(font->contains("Courier New"));
}

// The start fails, yet cartella_dati is already set: the folder is settled before the registry is
// looked for. A settings line "mono" leads to the same place as no line.
TEST_F(Avvio, SenzaRrIDatiSonoNellaCartellaDelProgramma) {
    MDIForm1 f;
    EXPECT_FALSE(f.avvia()); // the program's folder holds no registry here
    EXPECT_EQ(cartella_dati, cartella_programma + "/");
    scrivi_file(cartella_impostazioni + "/rr", "mono\r\n");
    MDIForm1 g;
    EXPECT_FALSE(g.avvia());
    EXPECT_EQ(cartella_dati, cartella_programma + "/");
}

TEST_F(Avvio, ConRrLAvvioApreLaCartellaIndicataEPreparaLeCartelle) {
    // avvia is called without a folder below, so this line is its only source for the path.
    ASSERT_TRUE(scrivi_rr(dati));
    // The start-up takes its date from the program's clock.
    OrologioDiProva orologio(QDateTime(QDate(2027, 3, 4), QTime(23, 59, 30)));
    MDIForm1 f;
    ASSERT_TRUE(f.avvia());
    EXPECT_EQ(cartella_dati, dati);
    for (const char* c : {"Temp", "Immagini", "Verbali"})
        EXPECT_TRUE(QDir(dati + c).exists()) << c;
    EXPECT_EQ(nome_utente, "amministratore");
    // SetUp had set 12 December 2026, so this date shows that the start set it again from the
    // clock.
    EXPECT_EQ(data_oggi, "04/03/2027");
    EXPECT_EQ(maschera_data, "__/__/2027");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Velmora 7 ");
    EXPECT_EQ(f.menuBar()->actions().size(), 12);
    EXPECT_EQ(area_finestre(), f.findChild<QMdiArea*>("mdiArea"));
}

TEST_F(Avvio, UnRegistroMancanteTerminaIlProgrammaConIlMessaggio) {
    // One line is a relative name taken literally, the other an absolute folder that does not
    // exist; both must end in the same way.
    for (const QString& riga : {QString("MONO"), tmp.path() + "/assente/"}) {
        u.messaggi.clear();
        ASSERT_TRUE(scrivi_rr(riga));
        MDIForm1 f;
        EXPECT_FALSE(f.avvia());
        EXPECT_EQ(cartella_dati, riga);
        // The data-file error box first, then the start-up's own message.
        ASSERT_GE(u.messaggi.size(), 2u);
        EXPECT_EQ(u.messaggi.back().testo, messaggio_registro);
        EXPECT_EQ(u.messaggi.back().stile, 16);
        EXPECT_EQ(u.messaggi.back().titolo, "");
        EXPECT_FALSE(f.isVisible());
        // A start that failed must not leave the file that a normal exit writes.
        EXPECT_FALSE(QFile::exists(riga + "www"));
    }
}

// A data folder the program cannot write (a read-only share) is read: the
// start reaches the choice and says once that the folder is read only and
// why, not as a disk error or a missing registry.
TEST_F(Avvio, UnaCartellaDatiInSolaLetturaSiLegge) {
    ASSERT_TRUE(scrivi_rr(dati));
    scrivi_file(dati + "www", "Primo condominio\r\n");
    namespace fs = std::filesystem;
    // On a folder, the execute bits allow entering it and the read bits listing it. Without write
    // permission no file can be created there, not even a journal.
    const auto lettura = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    // The temporary folder is created for its owner alone, so it must be opened to others before
    // another user can reach the data folder inside.
    fs::permissions(tmp.path().toStdString(), lettura | fs::perms::owner_write);
    fs::permissions(dati.toStdString(), lettura);
    // The lambda's result comes back as esito: 99 if the user could not be changed, 2 if the start
    // failed, 1 if the messages differ, 0 if all is well. The group is changed before the user,
    // because afterwards the right to change it is gone.
    const int esito = in_figlio([&] {
        // The superuser writes anywhere: the program runs as another user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 99;
        u.messaggi.clear();
        MDIForm1 f;
        if (!f.avvia() || codice_condominio != "001") return 2;
        const QStringList t = u.testi();
        // The message names the folder without its final slash, hence chopped(1), and a carriage
        // return separates the name from the reason. Exactly one message is allowed.
        if (t.size() != 1 || !t[0].startsWith("Archivi in sola lettura: " + dati.chopped(1) + QChar(13))) {
            std::fprintf(stderr, "%s\n", qPrintable(t.join(" | ")));
            return 1;
        }
        return 0;
    });
    // Write permission is given back so that an ordinary user can empty and remove the temporary
    // folder at the end.
    fs::permissions(dati.toStdString(), fs::perms::owner_all);
    EXPECT_EQ(esito, 0);
}

TEST_F(Avvio, LaPanoramicaDiStatoSegueIParametri) {
    MDIForm1 f;
    ASSERT_TRUE(f.avvia(nullptr, dati));
    auto* pannello = f.findChild<QWidget*>("XPPanel3");
    EXPECT_EQ(rec_param.giorni_backup, 7); // the installation's record was read
    EXPECT_TRUE(pannello->isVisible());
    // The panel follows this field once applica_aspetto has run, in both directions.
    rec_param.mostra_barra_stato = 0;
    f.applica_aspetto();
    EXPECT_FALSE(pannello->isVisible());
    rec_param.mostra_barra_stato = 1;
    f.applica_aspetto();
    EXPECT_TRUE(pannello->isVisible());
}

// After the choice of the condominium the keyboard is in the main window,
// also when nothing hands the activation back, and the tool bar takes no
// focus: a space typed at once does not start the exit.
TEST_F(Avvio, DopoLaSceltaIlFuocoENellaFinestraPrincipale) {
    // Plays a choice that takes the activation, closes and leaves no window active, so that the
    // main window has to claim it by itself.
    u.su_modale = [](QDialog& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        d.hide();
        QApplication::setActiveWindow(nullptr);
        return int(QDialog::Accepted);
    };
    MDIForm1 f;
    int terminato = 0;
    f.termina = [&] { ++terminato; };
    ASSERT_TRUE(f.avvia(nullptr, dati));
    // Activation and focus changes may still be queued, so they are delivered before being
    // checked.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &f);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), &f);
    const auto pulsanti = f.findChild<QWidget*>("Picture5")->findChildren<QToolButton*>();
    // The exact count keeps the loop below from passing on an empty list.
    ASSERT_EQ(pulsanti.size(), 10);
    for (QToolButton* b : pulsanti)
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << b->objectName().toStdString();
    u.messaggi.clear();
    // A focused tool button would take the space as a click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(terminato, 0);
    EXPECT_TRUE(u.messaggi.empty());
}

TEST_F(Principale, SiApreAllaMisuraDelloSchermo) {
    EXPECT_TRUE(f->isMaximized());
    // Its windows get the room of the whole screen.
    const QRect schermo = f->screen()->availableGeometry();
    // On a screen 1920 wide the area must exceed 1728, which leaves a tenth for frames and side
    // panels.
    EXPECT_GT(area_finestre()->width(), schermo.width() * 9 / 10);
}

// A minimised window still counts as open and a hidden one does not. Each refusal gives one
// message and one beep, so two refusals give two of each.
TEST_F(Principale, FinestreChiuseContaLeFinestreVisibili) {
    EXPECT_TRUE(finestre_chiuse());
    apri_figlia();
    EXPECT_FALSE(finestre_chiuse());
    area_finestre()->subWindowList()[0]->showMinimized();
    EXPECT_FALSE(finestre_chiuse());
    EXPECT_EQ(u.testi(), QStringList({"Tutte le finestre devono essere chiuse",
                                      "Tutte le finestre devono essere chiuse"}));
    EXPECT_EQ(u.beep_suonati, 2);
    area_finestre()->subWindowList()[0]->hide();
    EXPECT_TRUE(finestre_chiuse());
}

TEST_F(Principale, IPulsantiCondominioEBackupSonoGuardati) {
    u.modali.clear(); // the start-up's own choice, when the registry is linked
    FinestraProva a1("a1", [](QWidget* p) -> QWidget* {
        auto* d = new QDialog(p);
        d->setObjectName("SCELTA");
        return d;
    });
    FinestraProva v11("v11", [](QWidget* p) -> QWidget* {
        auto* d = new QDialog(p);
        d->setObjectName("BACK1");
        return d;
    });
    f->Button_Click(2);
    f->Button_Click(9);
    // The scripted seam records modal dialogs by object name, which is why both factories set one.
    EXPECT_EQ(u.modali, QStringList({"SCELTA", "BACK1"}));
    apri_figlia();
    f->Button_Click(2);
    f->Button_Click(9);
    // Still two: with a child window open, neither button reaches its dialog.
    EXPECT_EQ(u.modali.size(), 2);
    EXPECT_EQ(u.testi(), QStringList({"Tutte le finestre devono essere chiuse",
                                      "Tutte le finestre devono essere chiuse"}));
}

// Button and menu entry share the key "h3", so whichever comes second finds the open window
// instead of creating another.
TEST_F(Principale, IlPulsanteSchedaApreLaStessaFinestraDelMenu) {
    FinestraProva h3("h3", [](QWidget* p) -> QWidget* { return new Figlia(p); });
    f->Button_Click(20);
    QWidget* w = finestra_aperta("h3");
    ASSERT_NE(w, nullptr);
    esegui_voce_menu("h3");
    f->Button_Click(20);
    EXPECT_EQ(finestra_aperta("h3"), w);
    EXPECT_EQ(area_finestre()->subWindowList().size(), 1);
}

TEST_F(Principale, IlDoppioClicSulloStatoMostraICodici) {
    QLabel* l = f->findChild<QLabel*>("Label4");
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    // sendEvent returns after the label has handled the event, so the message can be checked at
    // once.
    QApplication::sendEvent(l, &e);
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo, "Codice: 001 01");
    EXPECT_EQ(u.messaggi[0].stile, 64);
}

TEST_F(Principale, LUscitaSenzaAltreFinestreNonChiedeConfermaEScriveWww) {
    rec_condo.descrizione = "Condominio Aurora";
    // A backup dated today with a limit of 30 days keeps the reminder silent; otherwise its
    // question would appear among the exit's messages.
    scrivi_file(percorso_bk_dat(), data_oggi + "\r\n");
    rec_param.giorni_backup = 30;
    f->esci();
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(terminato, 1);
    EXPECT_EQ(leggi_file(dati + "www"), "Condominio Aurora\r\n");
}

TEST_F(Principale, LUscitaConUnaFinestraApertaChiedeConferma) {
    scrivi_file(percorso_bk_dat(), data_oggi + "\r\n");
    rec_param.giorni_backup = 30;
    apri_figlia();
    area_finestre()->subWindowList()[0]->showMinimized();
    // Answer 7 stops the exit before "www" is written; answer 6, further down, lets it through.
    u.risposte = {7};
    f->esci();
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo, "Le finestre non risultano tutte chiuse. Terminare Velmora 7");
    EXPECT_EQ(u.messaggi[0].stile, 292);
    EXPECT_EQ(u.beep_suonati, 1);
    EXPECT_EQ(terminato, 0);
    EXPECT_FALSE(QFile::exists(dati + "www"));
    u.risposte = {6};
    f->esci();
    EXPECT_EQ(terminato, 1);
    EXPECT_TRUE(QFile::exists(dati + "www"));
}

// Closing the window asks the same question as the exit, and a refusal must leave it on screen.
TEST_F(Principale, ChiudereLaFinestraPrincipalePassaPerLUscita) {
    apri_figlia();
    u.risposte = {7};
    f->close();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(terminato, 0);
}

// The question comes when the backup's age in days reaches the limit. On 12/12/2026 with a limit
// of 30, 12/11 is 30 days old and asks, 13/11 is 29 and does not. With a limit of 0 today's backup
// asks, but 20/12, at minus 8 days, does not. An unreadable or impossible date such as 31/02
// counts as never made.
TEST_F(Principale, IlPromemoriaDelBackup) {
    const QString mai = "Il backup degli archivi non è stato mai effettuato. Effettuarlo ora?";
    struct Caso {
        const char* contenuto; // nullptr: no file
        int giorni;
        QString domanda; // empty: no question
    } casi[] = {
        {nullptr, 30, mai},
        {"", 30, mai},
        {"non una data\r\n", 30, mai},
        {"31/02/2026\r\n", 30, mai},
        {"01/11/2026\r\n", 30,
         "L'ultimo backup degli archivi è stato effettuato il 01/11/2026. Effettuarlo ora?"},
        {"12/11/2026\r\n", 30,
         "L'ultimo backup degli archivi è stato effettuato il 12/11/2026. Effettuarlo ora?"},
        {"13/11/2026\r\n", 30, ""},
        {"12/12/2026\r\n", 0,
         "L'ultimo backup degli archivi è stato effettuato il 12/12/2026. Effettuarlo ora?"},
        {"20/12/2026\r\n", 0, ""},
    };
    // The start in SetUp took the date from the clock, so it is fixed again for the ages in the
    // table.
    imposta_date(QDate(2026, 12, 12));
    for (const auto& c : casi) {
        // Without this the row with no file would find one left by an earlier row or run.
        QFile::remove(percorso_bk_dat());
        if (c.contenuto) scrivi_file(percorso_bk_dat(), c.contenuto);
        rec_param.giorni_backup = std::int16_t(c.giorni);
        u.messaggi.clear();
        u.risposte = {7};
        f->promemoria_backup();
        EXPECT_EQ(backup_richiesto, 0);
        if (c.domanda.isEmpty()) {
            EXPECT_TRUE(u.messaggi.empty()) << (c.contenuto ? c.contenuto : "-");
        } else {
            ASSERT_EQ(u.messaggi.size(), 1u) << (c.contenuto ? c.contenuto : "-");
            EXPECT_EQ(u.messaggi[0].testo, c.domanda);
            EXPECT_EQ(u.messaggi[0].stile, 36);
            EXPECT_EQ(u.messaggi[0].titolo, "Attenzione");
        }
    }
}

TEST_F(Principale, AccettareIlBackupFermaLUscitaEApreIlBackup) {
    u.modali.clear(); // the start-up's own choice, when the registry is linked
    FinestraProva v11("v11", [](QWidget* p) -> QWidget* {
        auto* d = new QDialog(p);
        d->setObjectName("BACK1");
        return d;
    });
    // The next test shows the other case, where a disabled entry without a window lets the exit go
    // on.
    imposta_voce_menu("v11", true);
    // Never made: the backup window opens modally.
    u.risposte = {6};
    f->esci();
    EXPECT_EQ(backup_richiesto, 1);
    EXPECT_EQ(u.modali, QStringList{"BACK1"});
    EXPECT_EQ(terminato, 0);
    EXPECT_FALSE(QFile::exists(dati + "www"));

    // Dated: it opens modeless, and the next exit asks again.
    scrivi_file(percorso_bk_dat(), "01/01/2020\r\n");
    rec_param.giorni_backup = 30;
    u.risposte = {6};
    f->esci();
    EXPECT_EQ(backup_richiesto, 1);
    ASSERT_NE(finestra_aperta("v11"), nullptr);
    EXPECT_TRUE(finestra_aperta("v11")->isVisible());
    EXPECT_EQ(terminato, 0);
    // Left open, this window would raise the question about open windows, which would take the
    // single answer 7 and stop the exit.
    finestra_aperta("v11")->close();
    u.risposte = {7};
    f->esci();
    EXPECT_EQ(terminato, 1);
}

TEST_F(Principale, SenzaLaFinestraDiBackupIlSiLoDiceELUscitaProsegue) {
    // An empty factory leaves the key without a window; the destructor restores the earlier entry.
    FinestraProva senza("v11", {});
    imposta_voce_menu("v11", false);
    u.risposte = {6};
    f->esci();
    ASSERT_EQ(u.messaggi.size(), 2u);
    EXPECT_TRUE(u.messaggi[1].testo.startsWith("Il backup degli archivi non è disponibile"));
    EXPECT_FALSE(u.modali.contains("BACK1"));
    EXPECT_EQ(backup_richiesto, 0);
    EXPECT_EQ(terminato, 1);
}

TEST_F(Principale, IPulsantiSeguonoLeLoroVociDiMenu) {
    const std::pair<const char*, const char*> pulsanti[] = {
        {"Button2", "a1"},  {"Button5", "v1"},  {"Button6", "aj2"}, {"Button3", "cj2"},
        {"Button20", "h3"}, {"Button7", "h11"}, {"Button9", "v11"}};
    for (auto [pulsante, chiave] : pulsanti) {
        auto* b = f->findChild<QToolButton*>(pulsante);
        ASSERT_NE(b, nullptr) << pulsante;
        // Compares with the menu's own state, whatever it is after the start, instead of expecting
        // a fixed value.
        EXPECT_EQ(b->isEnabled(), voce_menu_disponibile(chiave)) << pulsante;
    }
    auto* scheda = f->findChild<QToolButton*>("Button20");
    FinestraProva h3("h3", [](QWidget* p) -> QWidget* { return new Figlia(p); });
    // Changing the menu entry must reach the button at once, with no other call in between.
    imposta_voce_menu("h3", true);
    EXPECT_TRUE(scheda->isEnabled());
    imposta_voce_menu("h3", false);
    EXPECT_FALSE(scheda->isEnabled());
    for (const char* pulsante : {"Button0", "Button1"})
        EXPECT_TRUE(f->findChild<QToolButton*>(pulsante)->isEnabled()) << pulsante;
}

TEST_F(Principale, IlCompositoreScriveNelPannelloDiStato) {
    opzioni_modem.stato("Composizione numero: 0612345");
    EXPECT_EQ(f->findChild<QLabel*>("Label1")->text(), "Composizione numero: 0612345");
}

TEST_F(Principale, SalvareIParametriCambiaSubitoLAspetto) {
    auto* area = f->findChild<QMdiArea*>("mdiArea");
    auto* pannello = f->findChild<QWidget*>("XPPanel3");
    EXPECT_FALSE(area->property("immagineSfondo").toBool());
    // Saving is enough: the test never calls applica_aspetto, yet the background and the status
    // panel of the open main window change.
    Parges w;
    w.findChild<QCheckBox*>("Check21")->setChecked(true);
    w.findChild<QCheckBox*>("Check11")->setChecked(false);
    w.command1_Click();
    EXPECT_TRUE(area->property("immagineSfondo").toBool());
    EXPECT_FALSE(pannello->isVisible());
    Parges v;
    v.findChild<QCheckBox*>("Check21")->setChecked(false);
    v.command1_Click();
    EXPECT_FALSE(area->property("immagineSfondo").toBool());
}

TEST_F(Principale, IlFoglioElettronicoEUnoSoloEUnFoglioTenutoFermaLUscita) {
    esegui_voce_menu("v4");
    Foglio* s = foglio_aperto();
    ASSERT_NE(s, nullptr);
    esegui_voce_menu("v4");
    EXPECT_EQ(foglio_aperto(), s);
    EXPECT_EQ(area_finestre()->subWindowList().size(), 1);

    scrivi_file(percorso_bk_dat(), data_oggi + "\r\n");
    rec_param.giorni_backup = 30;
    s->modificato = 1;
    // Answers are used in order: the first goes to the question about open windows, the second to
    // the one about the unsaved sheet. Refusing the second stops the exit and keeps the sheet
    // open.
    u.risposte = {6, 7}; // exit anyway, but keep the sheet
    f->esci();
    ASSERT_EQ(u.messaggi.size(), 2u);
    EXPECT_TRUE(u.messaggi[1].testo.startsWith("Uscire senza registrare il foglio"));
    EXPECT_EQ(terminato, 0);
    EXPECT_NE(foglio_aperto(), nullptr);
    u.risposte = {6, 6};
    f->esci();
    EXPECT_EQ(terminato, 1);
}

namespace {
// The side of the drawn part of a picture: its opaque pixels' bounding box.
int lato_disegnato(const QIcon& icona, const QSize& dimensione) {
    // Each pixel that is not fully transparent widens the rectangle, which starts empty, so a
    // blank picture gives 0.
    const QImage img = icona.pixmap(dimensione).toImage();
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0) r |= QRect(x, y, 1, 1);
    // The longer side, so that a wide or a tall figure is not taken for a small one.
    return std::max(r.width(), r.height());
}
} // namespace

TEST_F(Principale, LeFinestreMostranoLIconaDelProgrammaEIPulsantiFigureIntere) {
    apri_figlia();
    QMdiSubWindow* s = area_finestre()->subWindowList().value(0);
    ASSERT_NE(s, nullptr);
    // Not Qt's logo, which a frame shows for a window without an icon.
    ASSERT_FALSE(s->windowIcon().isNull());
    EXPECT_NE(s->windowIcon().pixmap(16).toImage(),
              s->style()->standardIcon(QStyle::SP_TitleBarMenuButton).pixmap(16).toImage());
    // Copies of one icon share their cache key, so equal keys mean the child shows the main
    // window's own icon.
    EXPECT_EQ(s->windowIcon().cacheKey(), f->windowIcon().cacheKey());

    for (const char* nome : {"Button0", "Button1", "Button2", "Button3", "Button5", "Button6", "Button7",
                             "Button8", "Button9", "Button20"}) {
        auto* b = f->findChild<QToolButton*>(nome);
        ASSERT_NE(b, nullptr) << nome;
        // For an icon size of 24 the drawn part must span at least 16 pixels, which catches a
        // figure shrunk into a corner or cut off.
        EXPECT_GE(lato_disegnato(b->icon(), b->iconSize()), b->iconSize().width() * 2 / 3) << nome;
    }
}
