/*
 * Drives the spreadsheet window from outside, by its actions, dialogs and raw key and mouse
 * events, and checks the book behind it, the files it writes and the messages it gives. The
 * fixture points the global data folder at a temporary directory and swaps in a test user whose
 * queued answers stand for the message boxes, file choosers and modal dialogs. The tests reach the
 * single window through foglio(), or through the pair inizia_foglio_report and
 * concludi_foglio_report that a report uses. The window, the export parameters and several hooks
 * are globals, so what a test sets has to be put back before the next one starts.
 */
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include "BarraStrumenti.h"
#include "F1Book.h"
#include "FOGLIO2.h"
#include "Foglio.h"
#include "FoglioVista.h"
#include "archivi_ostili.h"
#include "cartelle.h"
#include "contesto.h"
#include "finestra.h"
#include "foglio_formula.h"
#include "foglio_parametri.h"
#include "foglio_xlsx.h"
#include "fogliod1.h"
#include "fogliod2.h"
#include "fogliod3.h"
#include "lettori_file.h"
#include "menu_campi.h"
#include "misure_finestra.h"
#include "stampanti.h"
#include "utente.h"

namespace {

// A seam whose desktop handler can be told to fail, and that notes whether
// the hourglass stood while progress was shown.
class UtenteFoglio : public UtenteDiProva {
public:
    // What apri_esterno answers. The address is noted in either case, so a test of a failing
    // handler can still see that it was asked.
    bool apertura_riesce = true;
    // The hourglass level at each avanzamento call, in call order, the closing call with -1
    // included.
    std::vector<int> clessidra_durante;
    bool apri_esterno(const QString& url) override {
        aperti_esterni << url;
        return apertura_riesce;
    }
    // Passes the call on to the base first, so its own record of the progress is kept, then
    // samples the level: the two records grow by one entry per call.
    void avanzamento(const QString& testo, int per_cento) override {
        UtenteDiProva::avanzamento(testo, per_cento);
        clessidra_durante.push_back(clessidra_livello);
    }
};

// Holds the state shared by the tests: a fresh folder, the saved data folder and the test user.
// The sheet window is not a member, because it is a global that foglio() makes on first use;
// TearDown has to find it with foglio_aperto().
class FoglioFinestra : public ::testing::Test {
protected:
    // The old data folder is kept before it is overwritten. The new one ends with a slash, and
    // exports then land in dir/Temp, which is where the tests look for them. Empty parameters undo
    // whatever an earlier test chose.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        salvata = cartella_dati;
        cartella_dati = dir.path() + "/";
        imposta_parametri_foglio({});
    }
    void TearDown() override {
        // The flag is zeroed before closing because a modified sheet makes chiudi_foglio ask, and
        // with no "yes" queued the window would stay open into the next test.
        if (Foglio* f = foglio_aperto()) {
            f->modificato = 0;
            chiudi_foglio();
        }
        // A plain processEvents does not run deferred deletions posted at this level, so they are
        // asked for by type. The widgets go while the temporary data folder is still in force.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        cartella_dati = salvata;
        imposta_parametri_foglio({});
    }
    // The window shown and active, A1 the current cell: keys go where a user's would.
    Foglio& foglio_attivo() {
        Foglio& f = foglio();
        QWidget* w = f.contenitore();
        w->show();
        w->activateWindow();
        // Activation comes from the window system some time after the request. Until then
        // focusWidget() may be null, and the tests that type send their keys to that widget.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        f.libro().seleziona(1, 1, 1, 1);
        f.libro().imposta_cella_attiva(1, 1);
        return f;
    }
    // Looks an action up by its object name; null when there is none, which the callers check.
    QAction* azione(Foglio& f, const char* chiave) { return f.findChild<QAction*>(chiave); }
    // Triggers the action directly, so it works on a window that was never shown. The assertion
    // leaves this helper and not the calling test, which goes on after the failure is recorded.
    void premi(Foglio& f, const char* chiave) {
        QAction* a = azione(f, chiave);
        ASSERT_NE(a, nullptr) << chiave;
        a->trigger();
    }
    // A script standing in for the external program: it writes its arguments to a file.
    QString programma_finto() {
        // The script prints one line per argument, so the number of lines is the number of
        // arguments: a path with a blank in it that arrived whole is still one line. Each call
        // writes the same script again at the same path.
        const QString script = dir.filePath("foglio_esterno.sh");
        QFile f(script);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir.filePath("argomenti.txt") + "'\n").toUtf8());
        f.close();
        // Without the execute bit the script would count as a program that cannot be started.
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
        return script;
    }
    // Waits for the external program, which runs on its own: up to 10 seconds for the file to
    // appear, then 50 ms more, since the shell creates the file before printf fills it. Returns an
    // empty list if the file never comes. The empty piece after the last newline is dropped.
    QStringList argomenti_ricevuti() {
        QElapsedTimer t;
        t.start();
        QFile f(dir.filePath("argomenti.txt"));
        while (!f.exists() && t.elapsed() < 10000)
            QThread::msleep(20);
        QThread::msleep(50);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Whether the sheet shows grid lines: the right edge of an empty cell away
    // from the selection.
    bool griglia_disegnata(Foglio& f) {
        // The selection goes to A1 so that its highlight cannot colour the cell looked at. That
        // cell is index (4, 4), counted from zero, which is E5; one pixel on its right edge,
        // halfway down, differs from the background only if a line is drawn there.
        f.libro().seleziona(1, 1, 1, 1);
        const QImage img = f.vista()->viewport()->grab().toImage();
        const QRect cella = f.vista()->visualRect(f.libro().index(4, 4));
        const QColor fondo = f.vista()->palette().color(QPalette::Base);
        return img.pixelColor(cella.right(), cella.center().y()) != fondo;
    }

    // Removed with everything in it when the fixture is destroyed, so it outlives TearDown.
    QTemporaryDir dir;
    QString salvata;
    // Collects messages, opened files and beeps, and hands out the queued answers. An answer is
    // used up by the question it meets: a second question finds the next one, or none.
    UtenteFoglio u;
};

} // namespace

// The widgets are found by object name, so these names are part of what the window must keep. The
// table has 18 buttons, with no p18; together with ordinaSenzaChiave they make the 19 actions that
// the toolbar test counts.
TEST_F(FoglioFinestra, ControlliEStatoAllaCreazione) {
    Foglio& f = foglio();
    EXPECT_EQ(f.windowTitle(), "Foglio elettronico");
    struct {
        const char* chiave;
        const char* suggerimento;
    } pulsanti[] = {{"p1", "Nuovo"},
                    {"p2", "Apri"},
                    {"p3", "Salva"},
                    {"p4", "Stampa"},
                    {"p5", "Taglia"},
                    {"p6", "Copia"},
                    {"p7", "Incolla"},
                    {"p8", "Ordina"},
                    {"p9", "Ordina"},
                    {"p10", "Font"},
                    {"p11", "Colore sfondo"},
                    {"p12", "Allinea a sinistra"},
                    {"p13", "Centra"},
                    {"p14", "Allinea a destra"},
                    {"p15", "Centra fra le celle"},
                    {"p16", "Griglia"},
                    {"p17", "Bordi"},
                    {"p19", "Excel"}};
    auto* barra = f.findChild<BarraStrumenti*>("Toolbar1");
    ASSERT_NE(barra, nullptr);
    QStringList ordine;
    for (QAction* a : barra->actions())
        ordine << a->objectName();
    // Compares positions in the bar: the keyless sort button has to come right after "Incolla".
    EXPECT_EQ(ordine.indexOf("ordinaSenzaChiave"), ordine.indexOf("p7") + 1);
    for (const auto& p : pulsanti) {
        QAction* a = azione(f, p.chiave);
        ASSERT_NE(a, nullptr) << p.chiave;
        EXPECT_EQ(a->toolTip(), p.suggerimento);
    }
    auto* text1 = f.findChild<QLineEdit*>("text1");
    ASSERT_NE(text1, nullptr);
    EXPECT_EQ(text1->text(), "Foglio1");
    EXPECT_EQ(text1->toolTip(), "Nome del foglio");
    auto* combo1 = f.findChild<QComboBox*>("combo1");
    ASSERT_EQ(combo1->count(), 11);
    EXPECT_EQ(combo1->currentText(), "100");
    // isVisibleTo asks whether the frame would show if the window did. isVisible would be false
    // for any child here, since the window need not be on screen.
    EXPECT_FALSE(f.findChild<QFrame*>("Frame1")->isVisibleTo(&f));
    // The number in the object name is the index of the border button, from 0 to 11, the one the
    // palette test uses to press it.
    for (int i = 0; i < 12; ++i)
        EXPECT_NE(f.findChild<QToolButton*>(QString("bordo_%1").arg(i)), nullptr);
    EXPECT_NE(f.findChild<FoglioVista*>("F1Book1"), nullptr);
    EXPECT_EQ(f.modificato, 0);
    EXPECT_EQ(f.griglia, 1);
    EXPECT_EQ(f.tavolozza, 0);
    const F1Book& b = f.libro();
    EXPECT_EQ(b.titolo, "Foglio1");
    EXPECT_EQ(b.nome_foglio, "Foglio1");
    EXPECT_EQ(b.intestazione, "&A");
    EXPECT_EQ(b.pie_pagina, "Pag. &P");
    EXPECT_TRUE(b.griglia_visibile && b.griglia_stampata);
    EXPECT_FALSE(b.orizzontale);
    EXPECT_DOUBLE_EQ(b.margine_sinistro, 0.75);
    EXPECT_DOUBLE_EQ(b.margine_alto, 1.0);
    EXPECT_EQ(b.font_predefinito, "arial");
    // One window: a second use finds the same one.
    EXPECT_EQ(&foglio(), &f);
}

// A write through setData, the model's way in, sets the flag that makes closing ask. Of the three
// answers tried, 7 and 0 keep the window and 6 lets it close.
TEST_F(FoglioFinestra, ModificheDellUtenteEDomandaAllaChiusura) {
    Foglio& f = foglio();
    F1Book& b = f.libro();
    EXPECT_TRUE(b.setData(b.index(0, 0), "123")); // as the grid's editor writes
    EXPECT_EQ(f.modificato, 1);

    u.risposte = {7}; // "NO": the window stays
    EXPECT_FALSE(chiudi_foglio());
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo, "Uscire senza registrare il foglio Foglio1");
    EXPECT_EQ(u.messaggi[0].stile, 308);
    EXPECT_EQ(foglio_aperto(), &f);

    u.risposte = {0}; // a closed box keeps the sheet too
    EXPECT_FALSE(chiudi_foglio());
    EXPECT_EQ(foglio_aperto(), &f);

    // Saving does not clear the flag: closing still asks.
    u.file_scelti = {dir.filePath("salvato")};
    // The name chosen has no extension, and the file appears as salvato.xlsx: saving adds it.
    premi(f, "p3");
    EXPECT_TRUE(QFile::exists(dir.filePath("salvato.xlsx")));
    EXPECT_EQ(f.modificato, 1);
    u.risposte = {6};
    EXPECT_TRUE(chiudi_foglio());
    // One message for each of the three attempts to close, with answers 7, 0 and 6; the save in
    // between added none.
    EXPECT_EQ(u.messaggi.size(), 3u);
    EXPECT_EQ(foglio_aperto(), nullptr);
}

// Text put in with imposta_testo, as a report does, leaves modificato at 0, so "Nuovo" empties the
// sheet without a question. The same cell written with setData makes it ask.
TEST_F(FoglioFinestra, NuovoChiedeSoloSeIlFoglioEModificato) {
    Foglio& f = foglio();
    f.libro().imposta_testo(1, 1, "dal report");
    premi(f, "p1");
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(f.libro().tipo(1, 1), Cella::Vuota);
    EXPECT_EQ(f.nome(), "");
    EXPECT_EQ(f.libro().nome_foglio, "Foglio1"); // until the field is edited

    f.libro().setData(f.libro().index(0, 0), "mio");
    u.risposte = {7};
    premi(f, "p1");
    ASSERT_EQ(u.messaggi.size(), 1u);
    // The message ends in a blank because the first "Nuovo" emptied the name that would follow it.
    EXPECT_EQ(u.messaggi[0].testo, "Cancellare il foglio ");
    EXPECT_EQ(f.libro().testo(1, 1), "mio");
    EXPECT_EQ(f.modificato, 1);
    u.risposte = {6};
    premi(f, "p1");
    EXPECT_EQ(f.libro().tipo(1, 1), Cella::Vuota);
    EXPECT_EQ(f.modificato, 0);
}

// Covers four controls in turn. The state kept in griglia and tavolozza flips at each press, and
// the book or the palette frame has to follow it.
TEST_F(FoglioFinestra, GrigliaTavolozzaZoomENome) {
    Foglio& f = foglio();
    EXPECT_TRUE(griglia_disegnata(f));
    premi(f, "p16");
    EXPECT_EQ(f.griglia, 0);
    // Both flags have to be off: one button governs the grid on screen and the grid on paper.
    EXPECT_FALSE(f.libro().griglia_visibile || f.libro().griglia_stampata);
    EXPECT_FALSE(griglia_disegnata(f));
    f.libro().griglia_stampata = false; // whatever the page set-up set
    premi(f, "p16");
    EXPECT_TRUE(f.libro().griglia_visibile && f.libro().griglia_stampata);

    premi(f, "p17");
    EXPECT_EQ(f.tavolozza, 1);
    EXPECT_TRUE(f.findChild<QFrame*>("Frame1")->isVisibleTo(&f));
    premi(f, "p17");
    EXPECT_FALSE(f.findChild<QFrame*>("Frame1")->isVisibleTo(&f));

    auto* combo1 = f.findChild<QComboBox*>("combo1");
    combo1->setCurrentText("200"); // not chosen from the list: no effect
    EXPECT_EQ(f.libro().zoom, 100);
    // The zoom follows activated, the signal a combo box sends for a user's choice; setting the
    // text from code does not send it, so it is emitted here by hand with the index of "50".
    emit combo1->activated(combo1->findText("50"));
    EXPECT_EQ(f.libro().zoom, 50);

    auto* text1 = f.findChild<QLineEdit*>("text1");
    text1->setText("Riepilogo");
    // The name goes to the book when the field loses the focus. The event is sent straight to the
    // field, so the test needs no active window.
    QFocusEvent fuori(QEvent::FocusOut);
    QCoreApplication::sendEvent(text1, &fuori);
    EXPECT_EQ(f.libro().titolo, "Riepilogo");
    EXPECT_EQ(f.libro().nome_foglio, "Riepilogo");
}

// Each row gives a button and the style expected on the left, top, right and bottom of a cell.
// Button 9, for example, must put style 6 on the top and leave the other three sides at 0.
TEST_F(FoglioFinestra, TavolozzaDeiBordiEAllineamenti) {
    struct {
        int indice;
        int sinistra, alto, destra, basso;
    } casi[] = {{1, 1, 0, 0, 0}, {2, 0, 1, 0, 0},  {3, 0, 0, 1, 0}, {4, 0, 0, 0, 1},
                {5, 2, 0, 0, 0}, {6, 0, 2, 0, 0},  {7, 0, 0, 2, 0}, {8, 0, 0, 0, 2},
                {9, 0, 6, 0, 0}, {10, 0, 0, 0, 6}, {11, 0, 0, 0, 4}};
    Foglio& f = foglio();
    for (const auto& k : casi) {
        f.libro().seleziona(2, 2, 3, 3);
        // Clears the borders left by the case before. Without it the left border of button 1 would
        // still stand when button 2 is checked, where 0 is expected on the left.
        f.bordo(0);
        f.findChild<QToolButton*>(QString("bordo_%1").arg(k.indice))->click();
        // Reads C3, the last cell of the selection B2:C3. Its left and top edges lie inside the
        // selection, so the check shows that the border goes on the cells themselves and not just
        // around the block.
        const StileCella s = f.libro().stile(3, 3);
        EXPECT_EQ(s.sinistra.stile, k.sinistra) << k.indice;
        EXPECT_EQ(s.alto.stile, k.alto) << k.indice;
        EXPECT_EQ(s.destra.stile, k.destra) << k.indice;
        EXPECT_EQ(s.basso.stile, k.basso) << k.indice;
        EXPECT_EQ(f.libro().stile(1, 1).basso.stile, 0); // outside the selection
    }
    // Button 0 clears every side.
    f.bordo(0);
    EXPECT_EQ(f.libro().stile(3, 3).basso.stile, 0);

    const struct {
        const char* chiave;
        int codice;
    } allinea[] = {{"p12", 2}, {"p13", 3}, {"p14", 4}, {"p15", 7}};
    // The selection is still B2:C3 from the loop above. Each of the four buttons also sets the
    // vertical alignment to the middle.
    for (const auto& a : allinea) {
        premi(f, a.chiave);
        EXPECT_EQ(f.libro().stile(2, 2).orizzontale, a.codice);
        EXPECT_EQ(f.libro().stile(2, 2).verticale, ALLINEA_MEZZO);
    }
    EXPECT_EQ(f.modificato, 1);
}

// Column C gets 3, 2, 1 (4 - r) and column D the labels "riga 1" to "riga 3". Ascending order
// brings the 1 to the top together with "riga 3", which shows that the rows move whole and that
// the key is C, the first selected column.
TEST_F(FoglioFinestra, OrdinaDallaBarraSullaPrimaColonnaSelezionata) {
    Foglio& f = foglio();
    F1Book& b = f.libro();
    for (int r = 1; r <= 3; ++r) {
        b.imposta_numero(r, 3, 4 - r);
        b.imposta_testo(r, 4, QString("riga %1").arg(r));
    }
    b.seleziona(1, 3, 3, 4);
    premi(f, "p8");
    EXPECT_DOUBLE_EQ(b.numero(1, 3), 1);
    EXPECT_EQ(b.testo(1, 4), "riga 3");
    premi(f, "p9");
    EXPECT_DOUBLE_EQ(b.numero(1, 3), 3);
}

// Opening replaces a modified sheet with no question, unlike "Nuovo" and closing. The name of the
// sheet in the file becomes both the name in the field and the title of the book.
TEST_F(FoglioFinestra, ApriSostituisceIlFoglioSenzaChiedere) {
    F1Book altro;
    altro.nome_foglio = "Bilancio";
    altro.imposta_numero(1, 1, 42);
    const QString file = dir.filePath("bilancio.xlsx");
    ASSERT_TRUE(scrivi_xlsx(altro, file));

    Foglio& f = foglio();
    // Index (4, 4) is the cell (5, 5) of the book, whose own methods count from 1. It must be
    // empty after the opening, so the old content is replaced and not merged.
    f.libro().setData(f.libro().index(4, 4), "mio");
    u.file_scelti = {file};
    premi(f, "p2");
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_DOUBLE_EQ(f.libro().numero(1, 1), 42);
    EXPECT_EQ(f.libro().tipo(5, 5), Cella::Vuota);
    EXPECT_EQ(f.nome(), "Bilancio");
    EXPECT_EQ(f.libro().titolo, "Bilancio");

    // A file that cannot be read says so and leaves the sheet.
    u.file_scelti = {dir.filePath("manca.xlsx")};
    premi(f, "p2");
    // The failed reading gives its one message before anything in the sheet is changed: the 42
    // read earlier is still in A1.
    EXPECT_EQ(u.messaggi.size(), 1u);
    EXPECT_DOUBLE_EQ(f.libro().numero(1, 1), 42);
    // Cancelling the dialog does nothing.
    premi(f, "p2");
    // The one queued file was used by the press before, so this time the chooser returns nothing,
    // and the count stays at 1.
    EXPECT_EQ(u.messaggi.size(), 1u);
}

// "Apri" on a workbook that would unpack to 300 MB says so at once and keeps
// the sheet; a large one reads under the hourglass, its progress shown, and
// closed at the end.
TEST_F(FoglioFinestra, ApriRifiutaUnaBombaEMostraIlProgressoDiUnaCartellaGrande) {
    Foglio& f = foglio();
    f.libro().setData(f.libro().index(4, 4), "mio");
    // Builds a minimal workbook around the sheet entry it is given: the workbook part, its
    // relations and the sheet, whose name is filled in here. The callers therefore leave that name
    // empty.
    const auto cartella = [this](const QString& nome, VoceOstile foglio) {
        foglio.nome = "xl/worksheets/sheet1.xml";
        const QString file = dir.filePath(nome);
        EXPECT_TRUE(crea_zip_ostile(file, {{"xl/workbook.xml", workbook_xml_prova()},
                                           {"xl/_rels/workbook.xml.rels", relazioni_xml_prova()},
                                           foglio}));
        return file;
    };
    // 300 << 20 is 314,572,800 bytes, the 300 MB of the message. Divided by the 304 KB that the
    // entry takes in the archive, it gives the ratio of about 1,010 quoted there.
    const QString bomba = cartella("bomba.xlsx", {{}, " ", qint64(300) << 20});
    u.file_scelti = {bomba};
    premi(f, "p2");
    EXPECT_EQ(u.testi(),
              QStringList{"Impossibile leggere il file " + bomba +
                          " (la voce xl/worksheets/sheet1.xml decompressa occuperebbe 300 MB, 1.010 "
                          "volte i 304 KB che occupa nell'archivio (più di 100 volte))"});
    EXPECT_EQ(f.libro().testo(5, 5), "mio");
    // A refusal has to undo what the reading began: the hourglass level is back at 0 and the last
    // progress call is the closing -1.
    EXPECT_EQ(u.clessidra_livello, 0);
    ASSERT_FALSE(u.avanzamenti.empty());
    EXPECT_EQ(u.avanzamenti.back().second, -1);

    // Drops what the refused file recorded, so the counts below belong to the large workbook
    // alone.
    u.messaggi.clear();
    u.avanzamenti.clear();
    u.clessidra_durante.clear();
    u.file_scelti = {cartella("grande.xlsx", {{}, foglio_xml_prova(5000, 10)})};
    premi(f, "p2");
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(f.libro().ultima_riga(), 5000);
    EXPECT_EQ(f.libro().tipo(5, 5), Cella::Numero);
    ASSERT_GT(u.avanzamenti.size(), 10u);
    EXPECT_EQ(u.avanzamenti.front().first, QString::fromUtf8("Lettura di grande.xlsx in corso…"));
    // The last call is the closing -1, so the one before it must have reached 100.
    EXPECT_EQ(u.avanzamenti[u.avanzamenti.size() - 2].second, 100);
    EXPECT_EQ(u.avanzamenti.back().second, -1);
    // The number of samples equal to 1 is compared with the number of samples: the hourglass stood
    // at level 1 at each progress call, the closing one included, and was never raised twice.
    EXPECT_EQ(std::count(u.clessidra_durante.begin(), u.clessidra_durante.end(), 1),
              qsizetype(u.clessidra_durante.size()));
    EXPECT_EQ(u.clessidra_livello, 0);
}

// A report asks for a book, fills it and then concludes, which shows the window. The filling does
// not count as a user's change, so the second report gets an empty sheet with no question.
TEST_F(FoglioFinestra, ReportConFoglioInterno) {
    F1Book* b = inizia_foglio_report();
    ASSERT_NE(b, nullptr);
    b->imposta_testo(1, 1, "Elenco");
    concludi_foglio_report();
    ASSERT_NE(foglio_aperto(), nullptr);
    EXPECT_TRUE(foglio_aperto()->isVisible());
    EXPECT_EQ(foglio_aperto()->libro().nome_foglio, "Foglio1");
    EXPECT_EQ(foglio_aperto()->modificato, 0);

    // A second report starts on a new sheet.
    F1Book* c = inizia_foglio_report();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tipo(1, 1), Cella::Vuota);
}

// When the sheet holds a user's work, starting a report asks first. Any answer but 6 returns null
// and leaves the sheet as it was, so whoever starts a report must be ready for null.
TEST_F(FoglioFinestra, ReportNonScriveSulFoglioCheLUtenteTiene) {
    Foglio& f = foglio();
    f.libro().setData(f.libro().index(0, 0), "lavoro mio");
    for (int risposta : {7, 0}) {
        u.risposte = {risposta};
        EXPECT_EQ(inizia_foglio_report(), nullptr);
        EXPECT_EQ(foglio_aperto(), &f);
        EXPECT_EQ(f.libro().testo(1, 1), "lavoro mio");
    }
    u.risposte = {6};
    F1Book* b = inizia_foglio_report();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->tipo(1, 1), Cella::Vuota);
}

// With 1 as the first parameter the report does not stay in the window: concludi_foglio_report
// writes the file, starts the program on it and closes the sheet.
TEST_F(FoglioFinestra, ReportEsportatoAlProgrammaEsterno) {
    imposta_parametri_foglio({1, programma_finto(), 0});
    F1Book* b = inizia_foglio_report();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(foglio_aperto()->contenitore()->isVisible()); // hidden while it is filled
    b->imposta_numero(1, 1, 1234.5);
    b->imposta_formato({1, 1, 1, 1}, "#.##0,00");
    concludi_foglio_report();
    EXPECT_EQ(foglio_aperto(), nullptr); // closed after the export

    const QString file = file_esportazione("Foglio1");
    EXPECT_TRUE(file.startsWith(dir.path() + "/Temp/Foglio1-"));
    EXPECT_TRUE(file.endsWith(".xlsx"));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(argomenti_ricevuti(), QStringList{file}); // the file as one argument, no shell

    // Reads the exported file back into a separate book. The text "1.234,50" comes from the number
    // 1234.5 and its format, so both have to survive the trip through the file.
    F1Book letto;
    ASSERT_TRUE(leggi_cartella(letto, file));
    EXPECT_EQ(letto.testo(1, 1), "1.234,50");
    EXPECT_TRUE(u.messaggi.empty());

    // A program path between quotes is the same program.
    QFile::remove(dir.filePath("argomenti.txt"));
    imposta_parametri_foglio({1, "\"" + programma_finto() + "\"", 0});
    inizia_foglio_report()->imposta_testo(1, 1, "di nuovo");
    concludi_foglio_report();
    EXPECT_EQ(foglio_aperto(), nullptr);
    EXPECT_EQ(argomenti_ricevuti(), QStringList{file});
}

// Goes through the other ways a report's export can end. If the file is handed over the sheet
// closes; if nothing can be started the sheet is shown with its content, so the report is not
// lost.
TEST_F(FoglioFinestra, EsportazioneSenzaProgrammaOConProgrammaSbagliato) {
    // No program: the desktop's handler opens the file.
    imposta_parametri_foglio({1, "", 0});
    inizia_foglio_report()->imposta_testo(1, 1, "x");
    concludi_foglio_report();
    EXPECT_EQ(u.aperti_esterni, QStringList{file_esportazione("Foglio1")});
    EXPECT_EQ(foglio_aperto(), nullptr);

    // The handler fails, or the program is not an executable file (a command
    // line with arguments is not run through a shell): the sheet stays shown.
    u.apertura_riesce = false;
    // Can be used without a null check because the sheet before it was closed, or left unmodified,
    // and then no question is asked.
    inizia_foglio_report()->imposta_testo(1, 1, "y");
    concludi_foglio_report();
    ASSERT_NE(foglio_aperto(), nullptr);
    EXPECT_TRUE(foglio_aperto()->contenitore()->isVisible());
    EXPECT_EQ(foglio_aperto()->libro().testo(1, 1), "y");

    // The second program is a real script followed by a shell command. The whole string is taken
    // as the name of a file, and no such file exists; a shell would instead have run touch and
    // created "preso", which is checked after the loop.
    for (QString prog :
         {dir.filePath("manca.exe"), programma_finto() + " ; touch " + dir.filePath("preso")}) {
        imposta_parametri_foglio({1, prog, 0});
        inizia_foglio_report()->imposta_testo(1, 1, "z");
        concludi_foglio_report();
        ASSERT_NE(foglio_aperto(), nullptr);
        EXPECT_TRUE(foglio_aperto()->contenitore()->isVisible());
        EXPECT_TRUE(QFile::exists(file_esportazione("Foglio1")));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("preso")));
    // On this path a failed start is silent, the shown sheet being the only sign. The "Excel"
    // button, tested further down, does give a message.
    EXPECT_TRUE(u.messaggi.empty());
}

// A plain file named Temp stands where the folder should be, so the folder cannot be made and the
// export stops before any program is tried.
TEST_F(FoglioFinestra, EsportazioneNonRiuscitaSiFermaConUnMessaggio) {
    // "Temp" is a file here, so nothing can be written under it.
    QFile ostacolo(dir.filePath("Temp"));
    ASSERT_TRUE(ostacolo.open(QIODevice::WriteOnly));
    ostacolo.close();
    imposta_parametri_foglio({1, "", 0});
    inizia_foglio_report()->imposta_testo(1, 1, "x");
    concludi_foglio_report();
    // What stands at the folder's name is named, and nothing is written.
    ASSERT_EQ(u.messaggi.size(), 1u) << u.testi().join('|').toStdString();
    // The message runs over several lines parted by a carriage return, character 13. Just its
    // beginning is compared, up to the path of the obstacle.
    EXPECT_TRUE(u.messaggi[0].testo.startsWith("File non usato" + QString(QChar(13)) +
                                               "File: " + dir.filePath("Temp")))
        << u.testi().join('|').toStdString();
    EXPECT_TRUE(u.aperti_esterni.isEmpty()); // no old file opened as if it were new
    ASSERT_NE(foglio_aperto(), nullptr);
    EXPECT_TRUE(foglio_aperto()->contenitore()->isVisible());

    // The button meets the same obstacle on the sheet left open: one more message, and again
    // nothing handed to the desktop.
    premi(*foglio_aperto(), "p19");
    EXPECT_EQ(u.messaggi.size(), 2u);
    EXPECT_TRUE(u.aperti_esterni.isEmpty());
}

// Two different failures, the desktop's handler and a program that does not exist, have to give
// the same message. The file is already written by then and stays, and the message tells the user
// where.
TEST_F(FoglioFinestra, ExcelSenzaProgrammaDiceDoveStaIlFile) {
    Foglio& f = foglio();
    const QString file = file_esportazione("Foglio1");
    const QString atteso = "Il foglio è stato scritto nel file " + QDir::toNativeSeparators(file) +
                           ". Nessun programma ha potuto aprirlo.";
    // No program named and the desktop's handler fails; then a program named
    // that cannot start.
    u.apertura_riesce = false;
    premi(f, "p19");
    imposta_parametri_foglio({0, dir.filePath("manca.exe"), 0});
    premi(f, "p19");
    EXPECT_TRUE(QFile::exists(file));
    ASSERT_EQ(u.messaggi.size(), 2u);
    for (const auto& m : u.messaggi) {
        EXPECT_EQ(m.testo, atteso);
        EXPECT_EQ(m.stile, 48);
    }
    EXPECT_EQ(foglio_aperto(), &f); // the window stays open
}

TEST_F(FoglioFinestra, StampaSullaStampanteDelProgramma) {
    // Printed as every print of the program: here, with the built-in PDF
    // printer, into a new file of Temp, named to the user and opened.
    ASSERT_TRUE(QDir(dir.path()).mkpath("Temp"));
    // The current printer is a global. It is cleared again right after the second print, before
    // the next ASSERT, which could leave the test early.
    imposta_stampante_corrente(STAMPANTE_PDF);
    Foglio& f = foglio();
    f.libro().imposta_testo(1, 1, "Spese di pulizia scale");
    // The queue holds the printer dialog's answers: false is a cancel, true an OK.
    u.stampanti = {false}; // the printer dialog cancelled: nothing printed, nothing said
    premi(f, "p4");
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_TRUE(u.aperti_esterni.isEmpty());
    u.stampanti = {true};
    premi(f, "p4");
    imposta_stampante_corrente(QString());
    ASSERT_EQ(u.aperti_esterni.size(), 1);
    const QString pdf = u.aperti_esterni[0];
    EXPECT_TRUE(pdf.startsWith(dir.path() + "/Temp/Stampa_")) << pdf.toStdString();
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo, "Il documento è stato scritto nel file " + QDir::toNativeSeparators(pdf));
    // Looks for the cell's text in the PDF itself, so a blank page would not pass.
    EXPECT_TRUE(testo_pdf(pdf).contains("Spese di pulizia scale"));
}

// The sheet's name becomes the base of the file name, so it is tidied or refused before it is used
// in a path.
TEST_F(FoglioFinestra, PulsanteExcelConIlNomeDelFoglio) {
    Foglio& f = foglio();
    auto* text1 = f.findChild<QLineEdit*>("text1");
    // The outer blanks are trimmed and each inner one becomes an underscore, so the two blanks in
    // the middle give "Spese__condominio". The button reads the field as it stands, with no need
    // for it to lose the focus.
    text1->setText("  Spese  condominio ");
    premi(f, "p19");
    const QString atteso = file_esportazione("Spese__condominio");
    EXPECT_TRUE(QFile::exists(atteso));
    EXPECT_EQ(u.aperti_esterni, QStringList{atteso});
    EXPECT_EQ(foglio_aperto(), &f); // the window stays open

    // Names holding a slash, a backslash or just two dots are refused, one message each, which
    // makes the 4 counted below.
    for (const char* nome : {"../fuori", "a/b", "a\\b", ".."}) {
        text1->setText(nome);
        premi(f, "p19");
        EXPECT_TRUE(u.messaggi.back().testo.startsWith("Nome del foglio non valido")) << nome;
    }
    EXPECT_EQ(u.messaggi.size(), 4u);
    // Cutting the length of the Temp folder off an export path leaves the ending that follows the
    // sheet's name. Joined to dir/fuori it gives the path that "../fuori" would have reached, one
    // level above Temp.
    EXPECT_FALSE(QFile::exists(dir.filePath("fuori") + file_esportazione("").mid(cartella_temp().size())));

    // After "Nuovo" the name is empty: the file has no base name, still in Temp.
    premi(f, "p1");
    premi(f, "p19");
    EXPECT_TRUE(QFile::exists(file_esportazione("")));
    EXPECT_TRUE(file_esportazione("").startsWith(dir.path() + "/Temp/-"));
}

// Each workstation and user its own file, also when the environment does not
// name the user: the login name comes from the system.
TEST_F(FoglioFinestra, IlFileDelleEsportazioniPortaIlNomeDiAccesso) {
    // The command id -un asks the system for the login name without looking at the USER variable,
    // so it gives an independent value to compare with.
    QProcess id;
    id.start("id", {"-un"});
    ASSERT_TRUE(id.waitForFinished());
    const QString accesso = QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
    ASSERT_FALSE(accesso.isEmpty());
    // qgetenv gives a null array for a variable that is not set, which differs from an empty one.
    // The check on isNull below uses this to put back only what was there.
    const QByteArray user = qgetenv("USER"), username = qgetenv("USERNAME");
    qunsetenv("USER");
    qunsetenv("USERNAME");
    // The name has to be worked out while both variables are unset. They are restored straight
    // after it, before the comparison.
    const QString file = QFileInfo(file_esportazione("Foglio1")).fileName();
    if (!user.isNull()) qputenv("USER", user);
    if (!username.isNull()) qputenv("USERNAME", username);
    // The ending is the host name, a hyphen and the login name, with every character outside
    // letters, digits, underscore, dot and hyphen turned into an underscore: a host "pc 1" gives
    // "pc_1".
    QString atteso = QSysInfo::machineHostName() + "-" + accesso;
    atteso.replace(QRegularExpression("[^A-Za-z0-9_.-]"), "_");
    EXPECT_EQ(file, "Foglio1-" + atteso + ".xlsx");
}

// The sum goes right of a selected row or below a selected column. A single cell, or a sum that
// would fall past the last column, gives a beep; a block of several rows and columns does nothing
// at all.
TEST_F(FoglioFinestra, SommaAutomatica) {
    Foglio& f = foglio();
    F1Book& b = f.libro();
    // Both lines write A1, the column's value last. Row 1 thus holds 10, 2, 3, 4, 5 and column A
    // 10, 20, 30, 40, 50, which is why the first sum is 10 + 2 + 3 = 15.
    for (int i = 1; i <= 5; ++i) {
        b.imposta_numero(1, i, i);
        b.imposta_numero(i, 1, i * 10);
    }
    b.seleziona(1, 1, 1, 1);
    somma_automatica();
    EXPECT_EQ(u.beep_suonati, 1);

    // D1 is the cell where the sum of A1:C1 goes. Its text is replaced without a question.
    b.imposta_testo(1, 4, "occupata");
    b.seleziona(1, 1, 1, 3);
    somma_automatica();
    EXPECT_EQ(b.formula(1, 4), "Sum(A1:C1)");
    EXPECT_DOUBLE_EQ(b.numero(1, 4), 10 + 2 + 3);

    b.seleziona(1, 1, 5, 1);
    somma_automatica();
    EXPECT_EQ(b.formula(6, 1), "Sum(A1:A5)");

    b.seleziona(1, 1, 2, 2);
    somma_automatica();
    EXPECT_EQ(b.tipo(3, 3), Cella::Vuota);
    EXPECT_EQ(u.beep_suonati, 1);
    EXPECT_EQ(f.modificato, 1);

    // No room right of the last column: a beep.
    b.seleziona(1, F1Book::MAX_COLONNE - 1, 1, F1Book::MAX_COLONNE);
    somma_automatica();
    EXPECT_EQ(u.beep_suonati, 2);
}

// The view and the book each keep a selection, and a change on either side has to reach the other.
// Rows 2 to 4 by columns 3 to 5 make the 9 indexes; on the way back index (9, 0), counted from
// zero, is A10.
TEST_F(FoglioFinestra, SelezioneDellaVistaEDelLibroInPasso) {
    Foglio& f = foglio();
    f.libro().seleziona(2, 3, 4, 5);
    const auto righe = f.vista()->selectionModel()->selectedIndexes();
    EXPECT_EQ(righe.size(), 9);
    f.vista()->selectionModel()->select(f.libro().index(9, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(f.libro().selezione(), (Intervallo{10, 1, 10, 1}));
    EXPECT_EQ(f.libro().riferimento_selezione(), "A10");
}

// ------------------------------------------------------------------ dialogs

TEST_F(FoglioFinestra, DimensioneCelle) {
    Foglio& f = foglio();
    F1Book& b = f.libro();
    b.seleziona(2, 2, 4, 3);
    // Values above 32000 are cut to it. A half goes to the even neighbour: 2,5 becomes 2 and 3,5
    // becomes 4. The last case, 700, passes unchanged.
    struct Caso {
        int modo;
        const char* digitato;
        int atteso;
    } casi[] = {{1, "40000", 32000}, {2, "40000", 32000}, {1, "2,5", 2}, {2, "3,5", 4}, {2, "700", 700}};
    for (const auto& k : casi) {
        // Tells the dialog what it is about to size, 1 for rows and 2 for columns, so it is set
        // before the opening.
        modo_dimensione_celle = k.modo;
        QString titolo, etichetta;
        // Runs in place of the dialog's modal loop: it reads and works the widgets as a user
        // would, and what it returns is the dialog's result. The strings it fills are read after
        // the opening call has returned.
        u.su_modale = [&](QDialog& d) {
            titolo = d.windowTitle();
            // Wide enough to show its title whole.
            EXPECT_GE(d.width(), larghezza_titolo(&d, titolo)) << titolo.toStdString();
            etichetta = d.findChild<QLabel*>("Label1")->text();
            d.findChild<QLineEdit*>("text1")->setText(k.digitato);
            d.findChild<QPushButton*>("command1")->click();
            return d.result();
        };
        f.apri_dimensione_celle();
        if (k.modo == 1) {
            EXPECT_EQ(titolo, "Altezza riga");
            EXPECT_EQ(etichetta, " Altezza");
            for (int r = 2; r <= 4; ++r)
                EXPECT_EQ(b.altezza_riga(r), k.atteso) << k.digitato;
            // Row 5 is the first below the selection B2:C4 and must keep the default height;
            // column 4 is the same check for widths.
            EXPECT_EQ(b.altezza_riga(5), F1Book::ALTEZZA_PREDEFINITA);
        } else {
            EXPECT_EQ(titolo, "Larghezza colonna");
            EXPECT_EQ(etichetta, "Larghezza");
            for (int c = 2; c <= 3; ++c)
                EXPECT_EQ(b.larghezza_colonna(c), k.atteso) << k.digitato;
            EXPECT_EQ(b.larghezza_colonna(4), F1Book::LARGHEZZA_PREDEFINITA);
        }
    }
    // The field shows the first selected row's height.
    modo_dimensione_celle = 1;
    QString mostrato;
    u.su_modale = [&](QDialog& d) {
        mostrato = d.findChild<QLineEdit*>("text1")->text();
        // Command2 is the cancel button, so this opening only reads the field. The "2" it shows
        // was left by the case that typed 2,5 for the rows.
        d.findChild<QPushButton*>("Command2")->click();
        return d.result();
    };
    f.apri_dimensione_celle();
    EXPECT_EQ(mostrato, "2");
    // A negative size is refused with a message, and the dialog stays open.
    u.su_modale = [&](QDialog& d) {
        d.findChild<QLineEdit*>("text1")->setText("-5");
        d.findChild<QPushButton*>("command1")->click();
        // OK was clicked, yet the result is not Accepted, so the dialog refused to close and the
        // height checked at the end is still 2.
        EXPECT_FALSE(d.result() == QDialog::Accepted);
        return d.result();
    };
    f.apri_dimensione_celle();
    EXPECT_EQ(u.messaggi.back().testo, "Valore non valido");
    EXPECT_EQ(b.altezza_riga(2), 2);
}

// The field opens with the format of the first selected cell, but OK applies the chosen one to the
// whole selection: A2 had no format of its own and ends as "7,00".
TEST_F(FoglioFinestra, FormatoNumero) {
    Foglio& f = foglio();
    F1Book& b = f.libro();
    b.imposta_numero(1, 1, 1234.5);
    b.imposta_numero(2, 1, 7);
    b.imposta_formato({1, 1, 1, 1}, "0,0");
    b.seleziona(1, 1, 2, 1);
    QStringList voci;
    QString caricato;
    u.su_modale = [&](QDialog& d) {
        caricato = d.findChild<QLineEdit*>("text1")->text();
        auto* lista = d.findChild<QListWidget*>("List1");
        for (int i = 0; i < lista->count(); ++i)
            voci << lista->item(i)->text();
        // Clicking a list entry copies its format to the field. The signal is emitted by hand;
        // item 7 is the eighth and last, "#.##0,00".
        emit lista->itemClicked(lista->item(7));
        d.findChild<QPushButton*>("command1")->click();
        return d.result();
    };
    f.apri_formato_numero();
    EXPECT_EQ(caricato, "0,0");
    EXPECT_EQ(voci, (QStringList{"general", "#", "0,0", "0,00", "0,000", "#.###", "#.##0,0", "#.##0,00"}));
    EXPECT_EQ(b.testo(1, 1), "1.234,50");
    EXPECT_EQ(b.testo(2, 1), "7,00");
    EXPECT_EQ(u.modali, QStringList{"fogliod2"});

    u.su_modale = [&](QDialog& d) {
        d.findChild<QLineEdit*>("text1")->setText("#");
        // Command2 drops the "#" just typed, so the cell keeps the format of the first opening.
        d.findChild<QPushButton*>("Command2")->click();
        return d.result();
    };
    f.apri_formato_numero();
    EXPECT_EQ(b.formato(1, 1), "#.##0,00");
}

// The size field takes digits and a comma only, by typing as by pasting; a
// refusal of either dialog takes the focus back to its field with the text
// selected, so that what is typed next replaces it and OK is not pressed
// again by a Space.
TEST_F(FoglioFinestra, DialoghiRifiutanoERiportanoIlFuocoAlCampo) {
    Foglio& f = foglio();
    F1Book& b = f.libro();
    b.imposta_numero(1, 1, 1234.5);
    b.seleziona(1, 1, 1, 1);
    // Focus exists only in an active window, so the dialog has to be shown and activated before
    // any key is sent.
    auto attiva = [](QDialog& d) {
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    };
    // The focused widget is asked for again at each character, so the keys follow the focus if it
    // moves.
    auto digita = [](const QString& testo) {
        for (QChar ch : testo)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    };
    // OK pressed from the keyboard: Tab to it, then Space.
    auto ok_da_tastiera = [](QDialog& d) {
        auto* ok = d.findChild<QPushButton*>("command1");
        // At most three Tabs, so a wrong tab order fails the check below and does not loop for
        // ever.
        for (int i = 0; i < 3 && QApplication::focusWidget() != ok; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), ok);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // Lets anything posted by the refusal run before the caller looks at the focus.
        QCoreApplication::processEvents();
    };

    modo_dimensione_celle = 2;
    u.su_modale = [&](QDialog& d) {
        attiva(d);
        auto* text1 = d.findChild<QLineEdit*>("text1");
        EXPECT_EQ(QApplication::focusWidget(), text1);
        EXPECT_EQ(text1->text(), "2340");
        text1->selectAll();
        const int beep = u.beep_suonati;
        digita("ab-");
        QApplication::clipboard()->setText("12a");
        text1->paste();
        EXPECT_EQ(text1->text(), "2340");
        // Four refusals: one for each key of "ab-" and one for the paste. "12a" is refused whole
        // and its digits are not taken either.
        EXPECT_EQ(u.beep_suonati, beep + 4);
        // The refused keys left the text selected, so the comma replaces "2340". A comma alone is
        // allowed as typing but is no number, which makes OK refuse it.
        digita(",");
        ok_da_tastiera(d);
        EXPECT_EQ(u.testi().back(), "Valore non valido");
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(QApplication::focusWidget(), text1);
        EXPECT_EQ(text1->selectedText(), ",");
        digita("12,5");
        EXPECT_EQ(text1->text(), "12,5");
        ok_da_tastiera(d);
        return d.result();
    };
    f.apri_dimensione_celle();
    // 12,5 is a half again and goes to the even 12.
    EXPECT_EQ(b.larghezza_colonna(1), 12);

    u.su_modale = [&](QDialog& d) {
        attiva(d);
        auto* text1 = d.findChild<QLineEdit*>("text1");
        EXPECT_EQ(QApplication::focusWidget(), text1);
        text1->selectAll();
        // The format field takes any character, unlike the size field; the format is judged when
        // OK is pressed.
        digita("abc;;[");
        ok_da_tastiera(d);
        EXPECT_EQ(u.testi().back(), "Il formato \"abc;;[\" non è valido: una parentesi quadra non è chiusa");
        EXPECT_EQ(u.messaggi.back().stile, 48);
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(QApplication::focusWidget(), text1);
        EXPECT_EQ(text1->selectedText(), "abc;;[");
        digita("#.##0");
        ok_da_tastiera(d);
        return d.result();
    };
    f.apri_formato_numero();
    EXPECT_EQ(b.formato(1, 1), "#.##0");
    // Showing a number rounds a half upwards, 1234.5 to "1.235", where the sizes above go to the
    // even neighbour.
    EXPECT_EQ(b.testo(1, 1), "1.235");
}

// Sorts the block C2:E4 first by rows and then by columns, with a key outside the block in
// between. The key combo lists column or row numbers according to the option chosen.
TEST_F(FoglioFinestra, Ordinamento) {
    Foglio& f = foglio();
    F1Book& b = f.libro();
    // Rows 2..4, columns 3..5.
    const int valori[3][3] = {{1, 20, 300}, {2, 10, 100}, {3, 30, 200}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            b.imposta_numero(2 + r, 3 + c, valori[r][c]);
    b.seleziona(2, 3, 4, 5);
    auto voci = [](QDialog& d) {
        QStringList l;
        auto* combo = d.findChild<QComboBox*>("combo1");
        for (int i = 0; i < combo->count(); ++i)
            l << combo->itemText(i);
        return l;
    };
    QStringList caricate, per_riga, per_colonna;
    u.su_modale = [&](QDialog& d) {
        caricate = voci(d);
        d.findChild<QRadioButton*>("Option2")->click();
        per_colonna = voci(d);
        d.findChild<QRadioButton*>("Option1")->click();
        per_riga = voci(d);
        // Index 1 counts in the list that Option1 has just loaded, " 3", " 4", " 5", so it means
        // column 4. Option4 asks for descending order.
        d.findChild<QComboBox*>("combo1")->setCurrentIndex(1); // column 4
        d.findChild<QRadioButton*>("Option4")->click();
        d.findChild<QPushButton*>("command1")->click();
        return d.result();
    };
    f.apri_ordinamento();
    // On opening the list starts from 1 and runs to the last selected column. The narrower lists
    // come with a click on either option.
    EXPECT_EQ(caricate, (QStringList{" 1", " 2", " 3", " 4", " 5"}));
    EXPECT_EQ(per_colonna, (QStringList{" 2", " 3", " 4"}));
    EXPECT_EQ(per_riga, (QStringList{" 3", " 4", " 5"}));
    // Descending on column 4: 30, 20, 10, rows travelling whole.
    EXPECT_DOUBLE_EQ(b.numero(2, 4), 30);
    EXPECT_DOUBLE_EQ(b.numero(2, 3), 3);
    EXPECT_DOUBLE_EQ(b.numero(4, 5), 100);

    // A key outside the selection (column 1): the dialog closes without sorting.
    u.su_modale = [&](QDialog& d) {
        d.findChild<QPushButton*>("command1")->click();
        return d.result();
    };
    f.apri_ordinamento();
    EXPECT_DOUBLE_EQ(b.numero(2, 4), 30);

    // By columns on row 3 (now 1, 20, 300), descending: columns travel whole.
    u.su_modale = [&](QDialog& d) {
        d.findChild<QRadioButton*>("Option2")->click();
        // Option2 lists the rows 2, 3 and 4, so index 1 is now row 3.
        d.findChild<QComboBox*>("combo1")->setCurrentIndex(1);
        d.findChild<QRadioButton*>("Option4")->click();
        d.findChild<QPushButton*>("command1")->click();
        return d.result();
    };
    f.apri_ordinamento();
    EXPECT_DOUBLE_EQ(b.numero(3, 3), 300);
    EXPECT_DOUBLE_EQ(b.numero(3, 5), 1);
    // The 300 of row 3 moves from column 5 to column 3 and brings along the 200 above it.
    EXPECT_DOUBLE_EQ(b.numero(2, 3), 200);
}

TEST_F(FoglioFinestra, ImpostazioniStampa) {
    Foglio& f = foglio();
    struct Letti {
        QString intestazione, pie;
        bool orizzontale, verticale, griglia;
    } letti;
    // Copies the fields out while the dialog is open, so that the test can compare them after the
    // opening call has returned.
    auto leggi = [&](QDialog& d) {
        letti = {d.findChild<QLineEdit*>("text1")->text(), d.findChild<QLineEdit*>("text2")->text(),
                 d.findChild<QRadioButton*>("Option7")->isChecked(),
                 d.findChild<QRadioButton*>("Option8")->isChecked(),
                 d.findChild<QCheckBox*>("Check1")->isChecked()};
    };
    u.su_modale = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Impostazioni stampa");
        leggi(d);
        d.findChild<QLineEdit*>("text1")->setText("Altro");
        d.findChild<QRadioButton*>("Option7")->click();
        d.findChild<QCheckBox*>("Check1")->setChecked(false);
        // Cancels after changing three fields; the book must show none of the changes.
        d.findChild<QPushButton*>("Command2")->click();
        return d.result();
    };
    f.apri_impostazioni_stampa();
    EXPECT_EQ(letti.intestazione, "&A");
    EXPECT_EQ(letti.pie, "Pag. &P");
    EXPECT_FALSE(letti.orizzontale);
    EXPECT_TRUE(letti.verticale);
    EXPECT_TRUE(letti.griglia);
    // "Annulla" changed nothing.
    EXPECT_EQ(f.libro().intestazione, "&A");
    EXPECT_FALSE(f.libro().orizzontale);
    EXPECT_TRUE(f.libro().griglia_stampata);

    u.su_modale = [&](QDialog& d) {
        d.findChild<QLineEdit*>("text1")->setText("Spese");
        d.findChild<QLineEdit*>("text2")->setText("&P di &N");
        d.findChild<QRadioButton*>("Option7")->click();
        d.findChild<QCheckBox*>("Check1")->setChecked(false);
        d.findChild<QPushButton*>("command1")->click();
        return d.result();
    };
    f.apri_impostazioni_stampa();
    EXPECT_EQ(f.libro().intestazione, "Spese");
    EXPECT_EQ(f.libro().pie_pagina, "&P di &N");
    EXPECT_TRUE(f.libro().orizzontale);
    EXPECT_FALSE(f.libro().griglia_stampata);

    // "Griglia" twice prints the grid again whatever the dialog set; once more switches it off.
    u.su_modale = [&](QDialog& d) {
        leggi(d);
        // Not an accepted result, so this opening just reads the fields and leaves the book as it
        // is.
        return 0;
    };
    // The button flips its own state and sets both grid flags from it. The state was still 1
    // although the dialog had switched the printed grid off, so two presses go through 0 and back
    // to 1, and the printed grid returns.
    premi(f, "p16");
    premi(f, "p16");
    f.apri_impostazioni_stampa();
    EXPECT_TRUE(letti.griglia);
    EXPECT_TRUE(letti.orizzontale);
    premi(f, "p16");
    f.apri_impostazioni_stampa();
    EXPECT_FALSE(letti.griglia);
}

TEST_F(FoglioFinestra, DentroLaFinestraPrincipale) {
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    // Has to be set before foglio() builds the window, which then goes into the area. It holds a
    // reference to a local variable, so it is emptied at the end of the test.
    ospita_finestra_funzione = [&](QWidget* w) { area.addSubWindow(w); };
    Foglio& f = foglio();
    // Inside the main window the container is the sub-window around the sheet; showing, hiding and
    // closing have to act on that and not on the sheet alone.
    auto* sotto = qobject_cast<QMdiSubWindow*>(f.contenitore());
    ASSERT_NE(sotto, nullptr);
    EXPECT_EQ(sotto->pos(), QPoint(0, 0));
    EXPECT_TRUE(sotto->isVisible());
    // The user's "NO" keeps the sub-window too.
    f.libro().setData(f.libro().index(0, 0), "mio");
    u.risposte = {7};
    // close() returns false when the window turns the request down, here because of the answer 7.
    EXPECT_FALSE(sotto->close());
    EXPECT_TRUE(sotto->isVisible());

    // A report for export hides the whole sub-window, and the export closes it.
    imposta_parametri_foglio({1, "", 0});
    // The sheet still holds "mio", so starting the report asks, and 6 lets it go on with a new
    // sheet.
    u.risposte = {6};
    F1Book* b = inizia_foglio_report();
    ASSERT_NE(b, nullptr);
    // A QPointer turns null when its object is deleted, so it can still be tested after the export
    // has closed the window.
    QPointer<QMdiSubWindow> nuova = qobject_cast<QMdiSubWindow*>(foglio_aperto()->contenitore());
    EXPECT_FALSE(nuova->isVisible());
    concludi_foglio_report();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(foglio_aperto(), nullptr);
    EXPECT_TRUE(nuova.isNull() || !nuova->isVisible());
    ospita_finestra_funzione = nullptr;
}

TEST_F(FoglioFinestra, TastierinoNumericoScriveLaVirgola) {
    Foglio& f = foglio();
    auto* text1 = f.findChild<QLineEdit*>("text1");
    text1->clear();
    // The same key and the same text, told apart only by the keypad modifier: the dot from the
    // keypad becomes a comma, the ordinary one stays, hence ",.".
    QKeyEvent punto(QEvent::KeyPress, Qt::Key_Period, Qt::KeypadModifier, ".");
    QCoreApplication::sendEvent(text1, &punto);
    QKeyEvent normale(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, ".");
    QCoreApplication::sendEvent(text1, &normale);
    EXPECT_EQ(text1->text(), ",.");
}

TEST_F(FoglioFinestra, ComandiDelMenuDelleCelle) {
    Foglio& f = foglio();
    F1Book& b = f.libro();
    b.imposta_testo(1, 1, "Una descrizione piuttosto lunga");
    b.imposta_numero(2, 1, 5);
    b.seleziona(2, 1, 2, 1);
    // With A2 selected, a whole row goes in above it and pushes the 5 down to row 3. The deletion
    // that follows brings it back to row 2.
    f.inserisci_celle(RIGHE_INTERE);
    EXPECT_DOUBLE_EQ(b.numero(3, 1), 5);
    EXPECT_EQ(f.modificato, 1);
    f.elimina_celle(RIGHE_INTERE);
    EXPECT_DOUBLE_EQ(b.numero(2, 1), 5);
    f.adatta_colonne();
    EXPECT_GT(b.larghezza_colonna(1), F1Book::LARGHEZZA_PREDEFINITA);
    // Cleared so that the 1 checked at the end can come only from the Delete key.
    f.modificato = 0;
    b.imposta_formato({2, 1, 2, 1}, "0,00");
    b.seleziona(2, 1, 2, 1);
    QKeyEvent canc(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(f.vista(), &canc);
    // Delete empties the cell but leaves its format, so a number typed there later is shown in the
    // same way.
    EXPECT_EQ(b.tipo(2, 1), Cella::Vuota);
    EXPECT_EQ(b.formato(2, 1), "0,00");
    EXPECT_EQ(f.modificato, 1);

    // A right click on the grid asks the main window for the cells' menu; the
    // name field has the edit menu.
    int menu_celle = 0;
    // The handler counts in a local variable by reference, so it is removed before the test ends.
    al_menu_foglio = [&] { ++menu_celle; };
    QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(5, 5),
                           f.vista()->viewport()->mapToGlobal(QPoint(5, 5)));
    // Sent to the viewport, the widget inside an item view that receives the mouse, with the same
    // point also given in screen coordinates.
    QCoreApplication::sendEvent(f.vista()->viewport(), &clic);
    EXPECT_EQ(menu_celle, 1);
    EXPECT_NE(campo_con_menu_modifica(f.findChild<QLineEdit*>("text1")), nullptr);
    al_menu_foglio = nullptr;
}

// The window opens 10200 twips wide and as tall as the main window's area; a
// report's sheet widens it, as far as the area allows, to show its columns.
TEST_F(FoglioFinestra, MisuraDiApertura) {
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    ospita_finestra_funzione = [&](QWidget* w) { area.addSubWindow(w); };
    // A twip is 1/1440 of an inch: at 96 dots per inch a pixel is 15 twips and 10200 of them are
    // 680 pixels.
    const int parte = twip_in_pixel(10200);
    // Measured after show(), when the area has its real size. The viewport is the space left for
    // the sub-windows inside the frame.
    const QSize libero = area.viewport()->size();
    EXPECT_EQ(foglio().contenitore()->size(), QSize(parte, libero.height()));

    enum Larghezza { PARTE, COLONNE, AREA };
    // At 96 dots per inch, 2 columns of 60 pixels need 120 and fit in the opening width of 680; 8
    // of 95 need 760, so the window grows; 20 of 95 need 1900, more than the area's 1000, so it
    // stops at the area's width.
    struct {
        int colonne;
        int pixel; // the width of each column
        Larghezza attesa;
    } casi[] = {{2, 60, PARTE}, {8, 95, COLONNE}, {20, 95, AREA}};
    for (const auto& k : casi) {
        SCOPED_TRACE(k.colonne);
        F1Book* b = inizia_foglio_report();
        ASSERT_NE(b, nullptr);
        for (int c = 1; c <= k.colonne; ++c)
            b->imposta_testo(1, c, "x");
        b->imposta_larghezza_colonne(1, 1, 256); // the width of a digit, in pixels
        // A width counts 256 units to a digit. Column 1, set to one digit, tells how many pixels
        // that is; with 7 pixels, 95 become 95 * 256 / 7 = 3474 units.
        b->imposta_larghezza_colonne(1, k.colonne, k.pixel * 256 / b->pixel_colonna(1));
        concludi_foglio_report();
        QCoreApplication::processEvents();
        Foglio* f = foglio_aperto();
        ASSERT_NE(f, nullptr);
        const QWidget* c = f->contenitore();
        EXPECT_EQ(c->pos(), QPoint(0, 0));
        EXPECT_EQ(c->height(), libero.height());
        const FoglioVista* v = f->vista();
        // The right edge of the last filled column in the viewport's coordinates: it is in sight
        // if it does not pass the viewport's width.
        const int destra = v->columnViewportPosition(k.colonne - 1) + v->columnWidth(k.colonne - 1);
        if (k.attesa == PARTE) EXPECT_EQ(c->width(), parte);
        if (k.attesa == COLONNE) {
            EXPECT_GT(c->width(), parte);
            EXPECT_LT(c->width(), libero.width());
            EXPECT_LE(destra, v->viewport()->width()); // every column in sight
        }
        if (k.attesa == AREA) {
            EXPECT_EQ(c->width(), libero.width());
            EXPECT_GT(destra, v->viewport()->width());
        }
    }
    ospita_finestra_funzione = nullptr;
}

// A text wider than its cell runs into the empty cells beside it, as far as
// it needs and up to the first cell that holds something; numbers do not.
TEST_F(FoglioFinestra, TestoLungoSulleCelleVuoteAccanto) {
    Foglio& f = foglio();
    F1Book& b = f.libro();
    const QString lungo = "Dettaglio spese registrate";
    b.imposta_testo(1, 1, lungo);
    b.imposta_testo(2, 1, lungo);
    b.imposta_numero(2, 2, 5); // drawn on the right of its cell
    // Aligned to the right, the text grows to the left, so its ink is looked for in B3.
    b.imposta_testo(3, 3, lungo);
    b.imposta_allineamento({3, 3, 3, 3}, ALLINEA_DESTRA);
    b.imposta_testo(4, 1, lungo);
    b.imposta_riempimento({4, 2, 4, 2}, 1, QColor(255, 255, 160)); // a format alone leaves a cell empty
    b.imposta_numero(5, 1, 123456789.5);
    b.imposta_formato({5, 1, 5, 1}, "#.##0,00");
    // Twice the text and centred, so that it spills on both sides of D6, into C6 and E6.
    b.imposta_testo(6, 4, lungo + " e " + lungo);
    b.imposta_allineamento({6, 4, 6, 4}, ALLINEA_CENTRO);
    b.imposta_testo(7, 1, lungo);
    b.imposta_allineamento({7, 1, 7, 1}, ALLINEA_SINISTRA, true); // wrapped: stays in its cell
    b.seleziona(15, 9, 15, 9);                                    // away from the cells looked at
    b.imposta_cella_attiva(15, 9);
    f.contenitore()->show();
    QCoreApplication::processEvents();
    const QImage img = f.vista()->viewport()->grab().toImage();
    // Dark pixels in the left half of a cell, away from its edges.
    auto inchiostro = [&](int r, int c) {
        // Two pixels off each side keep the grid lines out. Just the left half is looked at
        // because the 5 in B2, drawn on the right of its cell, would otherwise pass for spilled
        // text.
        QRect q = f.vista()->visualRect(b.index(r - 1, c - 1)).adjusted(2, 2, -2, -2);
        q.setWidth(q.width() / 2);
        EXPECT_TRUE(img.rect().contains(q));
        // Counts the pixels with a grey below 110. The yellow fill of B4 has a grey of (255 * 11 +
        // 255 * 16 + 160 * 5) / 32 = 240, so it is not taken for ink.
        int n = 0;
        for (int y = q.top(); y <= q.bottom(); ++y)
            for (int x = q.left(); x <= q.right(); ++x)
                n += qGray(img.pixel(x, y)) < 110;
        return n > 0;
    };
    // Cell looked at and whether ink is expected there. B2 stays clear because it is occupied, B5
    // because a number does not spill, B7 because the text in A7 wraps.
    const struct {
        int r, c;
        bool scritta;
    } casi[] = {{1, 2, true},  {2, 2, false}, {3, 2, true}, {4, 2, true},
                {5, 2, false}, {6, 3, true},  {6, 5, true}, {7, 2, false}};
    for (const auto& k : casi)
        EXPECT_EQ(inchiostro(k.r, k.c), k.scritta) << "row " << k.r << " column " << k.c;
}

// Enter confirms what was typed and goes down, Tab goes right, so that a
// column of amounts can be typed one after another.
TEST_F(FoglioFinestra, InvioScendeTabVaADestra) {
    Foglio& f = foglio_attivo();
    F1Book& b = f.libro();
    EXPECT_EQ(QApplication::focusWidget(), f.vista()); // the window opens with the focus in the cells
    // The first key opens an editor in the cell, which takes the focus; asking for the focused
    // widget at each key sends the rest of the text there.
    auto digita = [](const QString& testo) {
        for (QChar ch : testo)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    };
    auto tasto = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QCoreApplication::processEvents();
    };
    // Three entries, each closed by Return, go down from A1 to A4. The comma is the decimal sign,
    // so "20,5" is stored as 20.5.
    for (const char* importo : {"30", "10", "20,5"}) {
        digita(importo);
        tasto(Qt::Key_Return);
    }
    EXPECT_DOUBLE_EQ(b.numero(1, 1), 30);
    EXPECT_DOUBLE_EQ(b.numero(2, 1), 10);
    EXPECT_DOUBLE_EQ(b.numero(3, 1), 20.5);
    EXPECT_EQ(b.selezione(), (Intervallo{4, 1, 4, 1}));
    EXPECT_EQ(f.modificato, 1);

    digita("1");
    tasto(Qt::Key_Tab);
    digita("Spese");
    tasto(Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(b.numero(4, 1), 1);
    EXPECT_EQ(b.testo(4, 2), "Spese");
    // From A4 two Tabs lead to C4, each confirming the text typed before it.
    EXPECT_EQ(b.selezione(), (Intervallo{4, 3, 4, 3}));
    EXPECT_EQ(QApplication::focusWidget(), f.vista()); // no cell is being edited
    // Without typing, Enter moves down and Tab right just the same.
    tasto(Qt::Key_Enter);
    tasto(Qt::Key_Tab);
    // Enter went from C4 to C5 and Tab from there to D5. Key_Enter is the keypad's key, while the
    // amounts above used Key_Return. The active cell has to move along with the selection.
    EXPECT_EQ(b.selezione(), (Intervallo{5, 4, 5, 4}));
    EXPECT_EQ(b.riga_attiva(), 5);
    EXPECT_EQ(b.colonna_attiva(), 4);
}

// At the window's opening width every tool button is in sight, whole, apart
// from the others and from the name field; a right click on the bar offers
// no menu, so the bar cannot be hidden.
TEST_F(FoglioFinestra, BarraDegliStrumentiSempreIntera) {
    Foglio& f = foglio();
    f.contenitore()->show();
    f.contenitore()->resize(twip_in_pixel(10200), 400);
    QCoreApplication::processEvents();
    auto* barra = f.findChild<BarraStrumenti*>("Toolbar1");
    ASSERT_NE(barra, nullptr);
    auto* text1 = f.findChild<QLineEdit*>("text1");
    // The rectangles are brought into the window's coordinates, since the field and the buttons
    // have different parents and could not be compared otherwise.
    const QRect nome(text1->mapTo(&f, QPoint()), text1->size());
    QList<QRect> presi;
    ASSERT_EQ(barra->actions().size(), 19);
    for (QAction* a : barra->actions()) {
        SCOPED_TRACE(a->objectName().toStdString());
        QToolButton* p = barra->pulsante(a);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(p->text(), a->text());
        const QRect g(p->mapTo(&f, QPoint()), p->size());
        // A button narrower than its size hint would have its text cut.
        EXPECT_GE(g.width(), p->sizeHint().width());
        EXPECT_TRUE(f.rect().contains(g));
        EXPECT_FALSE(g.intersects(nome));
        // Each button is compared with those before it, so in the end every pair has been checked
        // once.
        for (const QRect& altro : presi)
            EXPECT_FALSE(g.intersects(altro));
        presi << g;
    }
    // A menu that opens all the same is closed at once, and counted.
    int menu = 0;
    // An open menu can run its own event loop and hold the test. The timer still fires inside that
    // loop, every 10 ms, and closes it.
    QTimer chiudi;
    QObject::connect(&chiudi, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activePopupWidget()) {
            ++menu;
            m->close();
        }
    });
    chiudi.start(10);
    for (QWidget* w :
         {static_cast<QWidget*>(barra), static_cast<QWidget*>(barra->pulsante(azione(f, "p19")))}) {
        QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(w, &clic);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(menu, 0);
    // The main window's own menu would list the toolbars with a tick to hide them; a null result
    // means that there is none to offer.
    EXPECT_EQ(f.createPopupMenu(), nullptr);
    EXPECT_TRUE(barra->isVisible());
}
// Keys and clicks that come faster than the event loop turns (a key macro, a
// barcode reader, a remote desktop's burst) land each in the cell they were
// typed in: posted all at once and then run, or delivered one after another
// with nothing run in between.
TEST_F(FoglioFinestra, TastiVelociNellaCellaGiusta) {
    // A small script for each case: what is typed, which cells must hold what, and where the
    // selection ends. Empty cells are listed too, to catch text that landed beside its target.
    struct Caso {
        const char* nome;
        const char* passi; // characters typed, "\n" Return, "C3" a click on that cell
        std::vector<std::pair<const char*, const char*>> celle;
        const char* attiva;
    } casi[] = {
        {"tre valori in colonna",
         "11\n22\n33\n",
         {{"A1", "11"}, {"A2", "22"}, {"A3", "33"}, {"A4", ""}},
         "A4"},
        {"un clic dopo Invio", "11\nC322\n", {{"A1", "11"}, {"A2", ""}, {"C3", "22"}, {"C4", ""}}, "C4"},
        {"un clic senza Invio", "11C322\n", {{"A1", "11"}, {"B1", ""}, {"C3", "22"}, {"C4", ""}}, "C4"},
    };
    // Runs each case both ways. In the queue, the keys are all posted before the first one is
    // handled; one after another, each is handled at once but what it posts is not run until the
    // end.
    for (const bool in_coda : {true, false})
        for (const Caso& k : casi) {
            SCOPED_TRACE(std::string(k.nome) + (in_coda ? ", in coda" : ", uno dopo l'altro"));
            Foglio& f = foglio_attivo();
            F1Book& b = f.libro();
            QWidget* w = f.contenitore();
            // Posted events go to the native window, which exists since the window was shown. Qt
            // picks the receiving widget when the event is handled, as with real typing, and not
            // when it is posted.
            QWindow* finestra = w->windowHandle();
            QWidget* celle = f.vista()->viewport();
            for (const char* p = k.passi; *p; ++p) {
                if (*p == 'C') {
                    // For "C3" the digit gives the row, '3' - '1' = 2 counted from zero, and the
                    // column is fixed at 2, which is C. The script can therefore click in that
                    // column only.
                    const QPoint dove = f.vista()->visualRect(b.index(p[1] - '1', 2)).center();
                    // Skips the digit, so in "C322" the two characters left are typed into the
                    // cell and not read as part of its name.
                    ++p;
                    if (!in_coda) {
                        QTest::mouseClick(celle, Qt::LeftButton, {}, dove);
                        continue;
                    }
                    // The event is addressed to the window, so the point is moved from the grid's
                    // coordinates to the window's.
                    const QPointF qui = celle->mapTo(w, dove);
                    // The press reports the left button as held down and the release reports none,
                    // as a real click does.
                    for (const auto t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                        QCoreApplication::postEvent(
                            finestra,
                            new QMouseEvent(t, qui, qui, w->mapToGlobal(qui), Qt::LeftButton,
                                            t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                            Qt::NoModifier));
                    continue;
                }
                // The digit keys have consecutive codes, so '7' gives Key_0 + 7. The scripts use
                // only digits, Return and clicks.
                const int tasto = *p == '\n' ? int(Qt::Key_Return) : Qt::Key_0 + (*p - '0');
                const QString testo = *p == '\n' ? QStringLiteral("\r") : QString(QChar(*p));
                if (!in_coda) {
                    // To the focus as each key comes, and nothing run in between.
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key(tasto));
                    continue;
                }
                // The events are made with new because postEvent takes ownership and deletes them
                // once they are delivered.
                for (const auto t : {QEvent::KeyPress, QEvent::KeyRelease})
                    QCoreApplication::postEvent(finestra, new QKeyEvent(t, tasto, Qt::NoModifier, testo));
            }
            QCoreApplication::processEvents();
            // Closed cell editors may still wait for their deletion, which processEvents does not
            // run at this level.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (const auto& [cella, atteso] : k.celle) {
                int r = 0, c = 0;
                // Turns a name such as "C3" into row 3 and column 3, written into r and c.
                ASSERT_TRUE(leggi_riferimento(cella, r, c));
                EXPECT_EQ(b.testo(r, c), atteso) << cella;
            }
            EXPECT_EQ(b.riferimento_selezione(), k.attiva);
            EXPECT_EQ(QApplication::focusWidget(), f.vista()); // no editor left open
            // The next run needs a new window, and with the flag at 0 the closing asks nothing.
            // The deletion is run at once so that the old window cannot take the next run's
            // events.
            f.modificato = 0;
            chiudi_foglio();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}
