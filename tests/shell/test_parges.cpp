/*
 * Drives the settings window through its named controls and compares what it shows with the stored
 * record, and what it saves with the record, the rr file and the program's globals. The fixture
 * stores a known record first and blanks the copy in memory, so a value seen in a window has come
 * from storage. Tests then build Parges, change controls by object name, call command1_Click and
 * read the record back through salvato(). A refused save must leave the record as it was and the
 * window open. The last two tests cover opening through the menu and the information box.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "ABOUT.h"
#include "Parges.h"
#include "ambiente.h"
#include "dispatcher.h"
#include "finestra.h"
#include "finestre_shell.h"
#include "fuoco_finestra.h"

namespace {
// Field values differ from one another and from a blank Parametri, so a control bound to the wrong
// field shows up. The base class supplies the settings folder and u, which collects the messages,
// beeps and external openings that the tests count.
class ParametriFinestra : public AmbienteShell {
protected:
    void SetUp() override {
        AmbienteShell::SetUp();
        Parametri& p = rec_param_w;
        p = Parametri{};
        p.stile_sfondo = 2;
        p.mostra_barra_stato = 1;
        p.colore_sfondo = 0x00FF8040; // blue 255, green 128, red 64
        p.giorni_backup = 15;
        p.carattere_stampa = "Courier New";
        p.dimensione_carattere = 10;
        p.righe_pagina = 70;
        p.zoom_anteprima = "85";
        p.margine_alto = 12.5;
        p.margine_sinistro = 8;
        p.orientamento_stampa = 1;
        p.composizione = 2;
        p.porta_modem = 3;
        p.prefisso = "0";
        p.descrizioni_unita[0] = "Appartamento";
        p.descrizioni_unita[2] = "Box"; // an empty entry before it
        p.categorie_spesa[0] = "Pulizia";
        p.testo_sollecito[3] = "Gentile condomino";
        p.riserva_1 = "vecchio";
        // The reserves start non-empty, since clearing them could not be told from leaving them
        // alone if they were blank already.
        p.riserva_5 = 3.5;
        p.riserva_20 = 4;
        p.riserva_31 = 9; // not among the reserves the save clears
        p.immagine_sfondo = "c:\\sfondo.bmp";
        // A failed write here is fatal to the set-up, so the test body does not run against a
        // record that was not stored.
        ASSERT_TRUE(scrivi_parametri());
        // Blanks the global after the write: a window that forgot to load the record would show
        // empty fields instead of passing on leftovers.
        rec_param = Parametri{};
    }
    // Looks a control up by type and object name. A miss is recorded with the name but does not
    // stop the test, and the null pointer is still returned, so callers that dereference it rely
    // on the name being right.
    template <class T> T* c(QWidget& w, const char* nome) {
        T* x = w.findChild<T*>(nome);
        EXPECT_NE(x, nullptr) << nome;
        return x;
    }
    // The record as stored, read without touching the window's buffers.
    Parametri salvato() {
        // leggi_parametri overwrites rec_param, so the global is kept aside and put back. Without
        // that, the checks on rec_param after a save would see the record just read and not what
        // the save had left there.
        const Parametri prima = rec_param;
        leggi_parametri(1, 2, 3);
        const Parametri p = rec_param;
        rec_param = prima;
        return p;
    }
};
} // namespace

// The rr file has to exist before Parges is built: the checks follow the constructor directly,
// with no show() in between.
TEST_F(ParametriFinestra, CaricaIlRecordERr) {
    scrivi_rr("/srv/velmora/");
    Parges w;
    EXPECT_EQ(w.windowTitle(), "Parametri gestione");
    auto* tab = c<QTabWidget>(w, "TabPro1");
    ASSERT_EQ(tab->count(), 7);
    QStringList schede;
    for (int i = 0; i < 7; ++i)
        schede << tab->tabText(i);
    EXPECT_EQ(schede, QStringList({"Ambiente", "Stampante", "Telefono", "Rete", "Unità immob.",
                                   "Categoria spese", "Excel"}));
    EXPECT_EQ(tab->currentIndex(), 0);
    EXPECT_TRUE(c<QRadioButton>(w, "Option19x")->isChecked());
    EXPECT_TRUE(c<QCheckBox>(w, "Check11")->isChecked());
    EXPECT_FALSE(c<QCheckBox>(w, "Check12")->isChecked());
    EXPECT_EQ(c<QLineEdit>(w, "text800")->text(), "15");
    EXPECT_EQ(c<QComboBox>(w, "Combo77")->currentText(), "Courier New");
    EXPECT_EQ(c<QComboBox>(w, "combo5")->count(), 12);
    EXPECT_EQ(c<QComboBox>(w, "combo5")->currentText(), "85");
    EXPECT_EQ(c<QLineEdit>(w, "text801")->text(), "12,5"); // the comma it is typed with
    EXPECT_TRUE(c<QRadioButton>(w, "Option111")->isChecked());
    EXPECT_TRUE(c<QRadioButton>(w, "option4")->isChecked());
    EXPECT_TRUE(c<QRadioButton>(w, "Option7")->isChecked());
    // Entries 0 and 2 were stored with an empty one between them. The list skips the gap, so it
    // has two rows and "Box", stored at index 2, is row 1.
    EXPECT_EQ(c<QListWidget>(w, "List2")->count(), 2);
    EXPECT_EQ(c<QListWidget>(w, "List2")->item(1)->text(), "Box");
    EXPECT_TRUE(c<QRadioButton>(w, "Option2")->isChecked());
    // The label joins the folder from rr with the program's name: "/srv/velmora/" gives
    // "/srv/velmora/velmora7".
    EXPECT_EQ(c<QLabel>(w, "Label29")->text(), "/srv/velmora/velmora7");
    EXPECT_TRUE(c<QPushButton>(w, "Command9")->isEnabled());
    // Option1 is the choice without a network path, so the path's button and caption go grey as
    // soon as it is checked.
    c<QRadioButton>(w, "Option1")->setChecked(true);
    EXPECT_FALSE(c<QPushButton>(w, "Command9")->isEnabled());
    EXPECT_FALSE(c<QLabel>(w, "Label28")->isEnabled());
}

// Fields get values below the accepted minimum or in need of tidying, and one save must correct
// them all: size 5 becomes 7, 0 lines become 65, 0 days become 1, and "  02 " loses its spaces.
TEST_F(ParametriFinestra, SalvaConLeSostituzioniEPulisceLeRiserve) {
    Parges w;
    c<QLineEdit>(w, "text50")->setText("5");
    c<QLineEdit>(w, "text51")->setText("0");
    c<QLineEdit>(w, "text800")->setText("0");
    // Leaves no font chosen. The record must still hold a font name afterwards, here "Courier
    // New".
    c<QComboBox>(w, "Combo77")->setCurrentIndex(-1);
    c<QLineEdit>(w, "text802")->setText("7,5");
    c<QLineEdit>(w, "text401")->setText("  02 ");
    c<QCheckBox>(w, "Check12")->setChecked(true);
    c<QRadioButton>(w, "Option1")->setChecked(true);
    c<QLineEdit>(w, "text201")->setText("Ascensore");
    c<QPushButton>(w, "Command10")->click();
    // Shown before saving so that the isVisible() check at the end proves the save closed the
    // window; a window not yet shown would pass it anyway.
    w.show();
    w.command1_Click();

    const Parametri p = salvato();
    EXPECT_EQ(p.dimensione_carattere, 7);
    EXPECT_EQ(p.righe_pagina, 65);
    EXPECT_EQ(p.giorni_backup, 1);
    // The replacement value is written back to the field too, not just to the record.
    EXPECT_EQ(c<QLineEdit>(w, "text800")->text(), "1");
    EXPECT_EQ(p.carattere_stampa, "Courier New");
    EXPECT_EQ(p.margine_sinistro, 7.5);
    {
        // Opened again, the margin reads as it was typed, with its comma.
        Parges di_nuovo;
        EXPECT_EQ(c<QLineEdit>(di_nuovo, "text802")->text(), "7,5");
    }
    EXPECT_EQ(p.prefisso, "02");
    EXPECT_EQ(p.agenda_all_avvio, 1);
    // Nothing in this test touched the colour, style, port or zoom, so they must come through the
    // save with the values the fixture stored.
    EXPECT_EQ(p.colore_sfondo, 0x00FF8040);
    EXPECT_EQ(p.stile_sfondo, 2);
    EXPECT_EQ(p.porta_modem, 3);
    EXPECT_EQ(p.zoom_anteprima, "85");
    // The lists close up and drop their empty entries.
    EXPECT_EQ(p.descrizioni_unita[0], "Appartamento");
    // Stored as "Appartamento", "", "Box"; after the save "Box" has moved from index 2 to 1 and
    // index 2 is empty.
    EXPECT_EQ(p.descrizioni_unita[1], "Box");
    EXPECT_EQ(p.descrizioni_unita[2], "");
    EXPECT_EQ(p.categorie_spesa[1], "Ascensore");
    // These texts are tied to their index and are not closed up: entry 3 stays at 3 although the
    // ones before it are empty.
    EXPECT_EQ(p.testo_sollecito[3], "Gentile condomino");
    EXPECT_EQ(p.riserva_1, "");
    EXPECT_EQ(p.riserva_5, 0);
    EXPECT_EQ(p.riserva_20, 0);
    EXPECT_EQ(p.riserva_31, 9);
    EXPECT_EQ(p.immagine_sfondo, "");
    // The running program takes the new values at once.
    EXPECT_EQ(rec_param.righe_pagina, 65);
    EXPECT_EQ(dimensione_font, 7);
    EXPECT_EQ(righe_stampa, 65);
    EXPECT_EQ(margine_sinistro_mm, 7.5);
    // With Option1 checked, rr holds the word "mono" in place of a folder, ended by a carriage
    // return and line feed.
    EXPECT_EQ(leggi_file(cartella_impostazioni + "/rr"), "mono\r\n");
    EXPECT_FALSE(w.isVisible());
}

// The path must end with the program's name, so "/srv/velmora/altro" is refused. The 40 typed in
// text51 is a marker: the record must still say 70 after the refusal and 40 after the accepted
// save.
TEST_F(ParametriFinestra, IlPercorsoDiReteDeveFinireColProgramma) {
    Parges w;
    w.show();
    c<QRadioButton>(w, "Option2")->setChecked(true);
    c<QLabel>(w, "Label29")->setText("/srv/velmora/altro");
    c<QLineEdit>(w, "text51")->setText("40");
    w.command1_Click();
    EXPECT_EQ(u.testi(), QStringList{"Non è stato inserito il percorso di rete"});
    EXPECT_EQ(u.messaggi[0].stile, 48);
    EXPECT_EQ(u.messaggi[0].titolo, "Errore");
    EXPECT_EQ(salvato().righe_pagina, 70);
    // The path is checked before anything is written, so neither the record nor rr changes.
    EXPECT_FALSE(QFile::exists(cartella_impostazioni + "/rr"));
    EXPECT_TRUE(w.isVisible());
    // The focus on the path's button, its page in front.
    EXPECT_EQ(c<QTabWidget>(w, "TabPro1")->currentWidget()->objectName(), "tabRete");
    EXPECT_EQ(w.focusWidget(), c<QPushButton>(w, "Command9"));

    // The caption names the program's file the save asks for.
    const QString didascalia = c<QLabel>(w, "Label28")->text();
    EXPECT_EQ(didascalia, "Percorso completo del programma (velmora7) sul server");
    // Takes the text between the brackets, "velmora7", from the caption itself, so the test fails
    // if the caption and the name the save accepts drift apart.
    const QString programma = didascalia.section('(', 1).section(')', 0, 0);

    // Sfoglia: the chosen program; its name in capitals passes.
    u.file_scelti = {"/srv/velmora/" + programma.toUpper()};
    c<QPushButton>(w, "Command9")->click();
    w.command1_Click();
    EXPECT_EQ(salvato().righe_pagina, 40);
    // The program's name is cut off before writing, leaving the folder with its final slash, the
    // same form that loading expects.
    EXPECT_EQ(leggi_file(cartella_impostazioni + "/rr"), "/srv/velmora/\r\n");
    EXPECT_FALSE(w.isVisible());
}

// The settings folder is replaced by a plain file, so creating rr beneath it fails whatever rights
// the user running the tests has.
TEST_F(ParametriFinestra, UnRrNonScrivibileVieneDettoELaFinestraRestaAperta) {
    cartella_impostazioni = tmp.path() + "/file";
    scrivi_file(cartella_impostazioni, "non una cartella");
    Parges w;
    w.show();
    w.command1_Click();
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_TRUE(u.messaggi[0].testo.startsWith("Non è possibile scrivere il file "));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(ParametriFinestra, IMarginiSonoNumeriELeLettereSonoRifiutate) {
    Parges w;
    w.show();
    auto* alto = c<QLineEdit>(w, "text801");
    alto->clear();
    // keyClicks goes through the field's input check key by key: "a" and "x" are dropped and the
    // comma stays, giving "13,5".
    QTest::keyClicks(alto, "1a3,5x");
    EXPECT_EQ(alto->text(), "13,5");
    auto* righe = c<QLineEdit>(w, "text51");
    righe->clear();
    QTest::keyClicks(righe, "6o0");
    EXPECT_EQ(righe->text(), "60");

    // A text that did not come from the keys is checked when saving.
    c<QTabWidget>(w, "TabPro1")->setCurrentIndex(0);
    // setText bypasses the check made on typed keys, which leaves the save as the one place to
    // catch this text.
    alto->setText("dieci");
    w.command1_Click();
    EXPECT_EQ(u.testi(), QStringList{"Il margine inserito non è valido"});
    EXPECT_EQ(u.messaggi[0].stile, 48);
    EXPECT_EQ(salvato().margine_alto, 12.5);
    // The 60 typed above was valid, yet one bad margin holds back the whole record.
    EXPECT_EQ(salvato().righe_pagina, 70);
    EXPECT_EQ(c<QTabWidget>(w, "TabPro1")->currentIndex(), 1);
    EXPECT_TRUE(w.isVisible());

    alto->setText("13,5");
    w.command1_Click();
    EXPECT_EQ(salvato().margine_alto, 13.5);
    EXPECT_EQ(salvato().righe_pagina, 60);
}

// The minimum is also applied on leaving the field, before any save. The focus event is sent by
// hand, so the result does not depend on how the desktop hands focus around.
TEST_F(ParametriFinestra, LaDimensioneSottoSetteDiventaSetteLasciandoIlCampo) {
    Parges w;
    w.show();
    auto* campo = c<QLineEdit>(w, "text50");
    metti_fuoco(campo);
    campo->setText("5");
    QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &uscita);
    EXPECT_EQ(campo->text(), "7");
    campo->setText("9");
    QApplication::sendEvent(campo, &uscita);
    EXPECT_EQ(campo->text(), "9");
}

TEST_F(ParametriFinestra, LeListeNonSuperanoCentounoVoci) {
    Parges w;
    auto* lista = c<QListWidget>(w, "List4");
    auto* testo = c<QLineEdit>(w, "text201");
    // Starts from the rows already loaded: the stored "Pulizia" is one, so 100 additions bring the
    // list to 101, the last count it accepts.
    for (int i = lista->count(); i < 101; ++i) {
        testo->setText(QString("voce %1").arg(i));
        c<QPushButton>(w, "Command10")->click();
    }
    EXPECT_EQ(lista->count(), 101);
    testo->setText("una di troppo");
    c<QPushButton>(w, "Command10")->click();
    EXPECT_EQ(lista->count(), 101);
    // Exactly one beep: the refused entry made it, and the accepted ones made none.
    EXPECT_EQ(u.beep_suonati, 1);
    lista->setCurrentRow(0);
    c<QPushButton>(w, "Command11")->click();
    EXPECT_EQ(lista->count(), 100);
}

TEST_F(ParametriFinestra, IlMenuApreIParametriComeFinestraFigliaSenzaGuardia) {
    QMainWindow principale;
    auto* area = new QMdiArea;
    principale.setCentralWidget(area);
    imposta_area_finestre(area);
    principale.show();
    registra_finestre_shell();
    // Run before c10 so that the count of one subwindow below also shows that the box left nothing
    // in the area.
    esegui_voce_menu("z1"); // the information box is closed again when its modal run ends
    esegui_voce_menu("c10");
    auto* w = qobject_cast<Parges*>(finestra_aperta("c10"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(area->subWindowList().size(), 1);
    // The area is destroyed with principale at the end of the test, so the global pointer to it is
    // dropped first.
    imposta_area_finestre(nullptr);
}

TEST_F(ParametriFinestra, LaFinestraInformazioni) {
    ABOUT a;
    EXPECT_EQ(a.windowTitle(), "Velmora 7");
    EXPECT_EQ(c<QLabel>(a, "Label2")->text(), "  Versione: 7.0.14");
    EXPECT_TRUE(c<QLabel>(a, "Label1")->text().startsWith("  Filename: "));
    EXPECT_TRUE(c<QPushButton>(a, "command1")->isDefault());
    // Set after the box is built, so the path must be read at the click and not kept from the
    // constructor.
    file_guida = "/programma/condo.html";
    c<QToolButton>(a, "Image1")->click();
    c<QToolButton>(a, "Image2")->click();
    c<QToolButton>(a, "Image4")->click();
    ASSERT_EQ(u.aperti_esterni.size(), 3);
    EXPECT_EQ(u.aperti_esterni[0], "/programma/condo.html");
    EXPECT_TRUE(u.aperti_esterni[1].startsWith("mailto:"));
    EXPECT_TRUE(u.aperti_esterni[1].endsWith("?subject=Richiesta assistenza per Velmora 7&body="));
    EXPECT_TRUE(u.aperti_esterni[2].endsWith("?subject=Invio suggerimento per Velmora 7"));
    // This picture answers with a message, while the other three open something outside the
    // program.
    c<QToolButton>(a, "Image3")->click();
    EXPECT_EQ(u.messaggi.size(), 1u);
    a.show();
    c<QPushButton>(a, "command1")->click();
    EXPECT_FALSE(a.isVisible());
}
