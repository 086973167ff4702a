// Every supplier window is registered under its menu key, with its caption and
// its named controls; the report windows run their reports from their controls.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "F1Book.h"
#include "Foglio.h"
#include "aiuti_tesoreria.h"
#include "campo_data.h"
#include "condominio_prova.h"
#include "date.h"
#include "finestre.h"
#include "finestre_prova.h"
#include "fornitori_prova.h"
#include "ritenute.h"

// Builds the supplier windows from the register by menu key, without going through a menu, and
// reaches their controls by object name. Two tables check captions, control names and button
// texts; the other tests act on the windows as a user would, by choosing entries, leaving fields,
// clicking and pressing keys, and then read the controls, the grid or the spreadsheet. They rely
// on the suppliers that the fixture registers, with ALFA SRL first. Windows are created without a
// parent, so each test owns and destroys its own.
class FinestreFornitori : public FornitoriTest {};

TEST_F(FinestreFornitori, OgniFinestraColSuoTitoloEISuoiControlli) {
    // Each entry gives the key, the caption, a flag and the object names to look for. The flag is
    // true for the cancellations and for e16, false for the rest. Qt matches object names by case,
    // so command1 and Command2 must be spelled exactly as the windows name them.
    finestre_prova::verifica_finestre({
        {"e1",
         "Scheda fornitore",
         false,
         {"combo1", "TabPro1", "Label17", "Label18", "Label19", "RichTextBox1", "Grid1", "Option1", "Option2",
          "Label30", "Label20"}},
        {"e2",
         "Registrazione fornitore",
         false,
         {"TabPro1", "text1", "text2", "text3", "text4", "text5", "text6", "text7", "text8", "text9",
          "text10", "RichTextBox1", "text201", "text202", "text203", "Option1", "Option2", "command1",
          "Command2"}},
        {"e3",
         "Variazione dati fornitore",
         false,
         {"combo1", "TabPro1", "text1", "text10", "Option1", "command1", "Command2"}},
        {"e4", "Annullamento fornitore", true, {"combo1", "command1", "Command2"}},
        {"e5",
         "Stampa fornitori",
         false,
         {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7", "Check8", "Check9", "Check10",
          "Check11", "command1", "Command2"}},
        {"e7",
         "Elenco fornitori con fatturato maggiore di ..",
         false,
         {"text1", "text2", "combo2", "command1", "Command2"}},
        {"e9",
         "Registrazione pagamenti fornitori",
         false,
         {"combo1", "List1", "Label3", "Label7", "text1", "Option1", "Option2", "Option3", "Combo4",
          "combo1F", "Label12", "text4", "command1", "Command2"}},
        {"e10",
         "Registrazione pagamento fornitore (pagamento parziale)",
         false,
         {"combo1", "List1", "text2", "text1", "Option1", "Option2", "Option3", "Combo4", "combo1F",
          "Label12", "text4", "command1", "Command2"}},
        {"e13",
         "Registrazione manuale scadenza fornitore",
         false,
         {"combo1", "text1", "text2", "text3", "command1", "Command2"}},
        {"e6",
         "Stampa estratto conto fornitore",
         false,
         {"combo1", "Combo100", "text2", "Check1", "command1", "Command2"}},
        {"e8",
         "Scadenze non pagate fornitori",
         false,
         {"text1", "text2", "Grid1", "Label20", "Check1", "command1", "Command2", "Command3"}},
        {"e16",
         "Copia/aggiorna dati fornitori dal condominio corrente a tutti gli altri",
         true,
         {"combo1", "combo2", "Combo3", "Check1", "text3", "command1", "Command2", "Command3"}},
        {"e14",
         "Registrazione manuale saldo prec. gestione fornitore",
         false,
         {"combo1", "Combo100", "text1", "text2", "text3", "command1", "Command2"}},
        {"e15",
         "Annullamento scadenza fornitore",
         true,
         {"combo1", "Combo100", "Label1", "List1", "command1", "Command2"}},
        {"e11",
         "Annullamento registrazione pagamento fornitore",
         true,
         {"combo1", "Combo100", "Label1", "List1", "Label2", "command1", "Command2"}},
        {"e12",
         "Annullamento registrazione pagamento parziale fornitore",
         true,
         {"combo1", "Combo100", "Label1", "List1", "command1", "Command2"}},
        {"fj1",
         "Registrazione ritenuta d'acconto",
         false,
         {"text1", "combo1", "Combo100", "text2", "text4", "text5", "text3", "text7", "text6", "command1",
          "Command2"}},
        {"fj2",
         "Visualizzazione registrazioni ritenute d'acconto",
         false,
         {"text1", "Grid1", "command1", "Label2", "Label3"}},
        {"fj3", "Riepilogo ritenute d'acconto", false, {"text1", "Label1", "command1", "Command2", "Combo1"}},
        {"fj4",
         "Stampa certificazione ritenuta d'acconto",
         false,
         {"Option1", "Option2", "combo1", "text1", "text2_1", "text2_5", "Check1", "command1", "Command2"}},
        {"fj5",
         "Annullamento registrazione ritenuta d'acconto",
         true,
         {"text1", "Label2", "List1", "command1", "Command2"}},
    });
    // The texts include the "&" that marks the keyboard shortcut, so moving a shortcut to another
    // letter means changing this table too.
    finestre_prova::verifica_didascalie({
        {"e2", "command1", "&Registra"},
        {"e4", "command1", "&Elimina"},
        {"e15", "command1", "&Elimina"},
        {"e11", "command1", "&Elimina"},
        {"e12", "Command2", "&Annulla"},
        {"e14", "command1", "&Registra"},
        {"e8", "command1", "Carica nel foglio"},
        {"e16", "Command2", "Aggi&orna"},
        {"e16", "Check1", "Richiesta conferma per ogni gestione"},
        {"e5", "Check10", "Anteprima di stampa"},
        {"e5", "Check11", "Carica dati nel foglio elettronico"},
        {"e5", "Check9", "Fax"},
        {"e9", "Option1", "Contanti"},
        {"e9", "Option2", "Conto corrente"},
        {"e9", "Option3", "Fondo"},
        {"fj2", "command1", "&Copia nel foglio el."},
        {"fj3", "command1", "OK"},
        {"fj4", "Option1", "Singolo fornitore"},
        {"fj4", "Option2", "Tutti i fornitori"},
        {"e1", "Option2", "Fino ad oggi"},
    });
    std::unique_ptr<QWidget> ra(finestre_registrate().at("fj5")(nullptr));
    // The blanks belong to the expected text: they place each title over its column in the list
    // below, where the date takes ten characters and a blank.
    EXPECT_EQ(ra->findChild<QLabel*>("Label2")->text(),
              "Data       Fornitore                          Ritenuta ");
    std::unique_ptr<QWidget> elenco(finestre_registrate().at("e5")(nullptr));
    EXPECT_TRUE(elenco->findChild<QCheckBox*>("Check1")->isChecked());
    // Preview and loading into the spreadsheet exclude each other. setChecked() emits toggled but
    // not clicked, so the window has to react to the state of the box and not just to a click.
    elenco->findChild<QCheckBox*>("Check10")->setChecked(true);
    EXPECT_FALSE(elenco->findChild<QCheckBox*>("Check11")->isEnabled());
}

TEST_F(FinestreFornitori, ElencoRitenuteNelFoglioComeTesto) {
    // 20 per cent of 1000, with nothing left out of the taxable amount, gives the 200,00 expected
    // in Label3.
    ASSERT_EQ(registra_ritenuta(forn.codici_fornitori[0], {"15/03/2024", 1000, 0, 20, "Compenso"}),
              EsitoRitenuta::Fatto);
    std::unique_ptr<QWidget> w(finestre_registrate().at("fj2")(nullptr));
    figlio<campo_data>(w.get(), "text1")->setText("01/01/2024");
    // Setting the text is not the same as entering it: the test also leaves the field, as a user
    // would, before it reads the grid. The start date comes before the registration of 15/03, so
    // that row must be listed.
    esci_da(figlio<campo_data>(w.get(), "text1"));
    auto* griglia = figlio<QTableView>(w.get(), "Grid1")->model();
    // An ASSERT, because the cells of row 0 are read next.
    ASSERT_EQ(griglia->rowCount(), 1);
    EXPECT_EQ(griglia->index(0, 1).data().toString(), "ALFA SRL");
    EXPECT_EQ(griglia->index(0, 2).data().toString(), "1.000,00");
    EXPECT_EQ(griglia->index(0, 3).data().toString(), "20,00");
    EXPECT_EQ(griglia->index(0, 5).data().toString(), "0,00");
    EXPECT_EQ(figlio<QLabel>(w.get(), "Label3")->text(), "200,00");
    figlio<QPushButton>(w.get(), "command1")->click();
    // Must hold before the book is read through the pointer on the next line.
    ASSERT_NE(foglio_aperto(), nullptr);
    const auto c = celle_xlsx(foglio_aperto()->libro());
    // The headings take row 1, so the grid's row 0 arrives in row 2, and its column 2, counted
    // from 0, becomes C.
    EXPECT_EQ(c.at("A1").valore.toString(), "Data");
    EXPECT_EQ(c.at("C2").valore.toString(), "1.000,00"); // the text as shown
    EXPECT_EQ(c.at("H2").valore.toString(), "Compenso");
    // The spreadsheet is reached through a function and does not belong to the window, so it is
    // closed here; another test in this group expects none to be open.
    chiudi_foglio();
}

// The lists that choose a due or a registration by the key at the end of each
// line show the line up to its amount and keep the key out of sight.
TEST_F(FinestreFornitori, LaChiaveDelleRigheRestaFuoriVista) {
    const QString alfa = forn.codici_fornitori[0];
    // A description of 40 characters and an amount in the millions make a long line, the demanding
    // case for keeping the amount in view and the key out of it.
    scadenza_fornitore_prova(alfa, 1234567.89, "10/01/2024", QString(40, 'x'));
    ASSERT_EQ(registra_ritenuta(alfa, {"10/01/2024", 1000, 0, 20, "Compenso"}), EsitoRitenuta::Fatto);
    const struct Caso {
        const char* chiave;
        // What brings the single line into the list: choosing the supplier for the payments,
        // leaving the date field for the cancellation.
        std::function<void(QWidget*)> riempi;
        int visibili; // the characters before the blanks and the key
    } casi[] = {
        {"e9", [](QWidget* f) { scegli_voce(figlio<QComboBox>(f, "combo1"), 0); }, 62},
        {"e10", [](QWidget* f) { scegli_voce(figlio<QComboBox>(f, "combo1"), 0); }, 62},
        {"fj5",
         [](QWidget* f) {
             figlio<QLineEdit>(f, "text1")->setText("01/01/2024");
             esci_da(figlio<QLineEdit>(f, "text1"));
         },
         54},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.chiave);
        std::unique_ptr<QWidget> w(finestre_registrate().at(c.chiave)(nullptr));
        // The window has to be shown before measuring, so that the layout has given the list its
        // real width.
        w->show();
        c.riempi(w.get());
        auto* lista = figlio<QListWidget>(w.get(), "List1");
        // One due or one registration was written above, so there is exactly one line, and item(0)
        // can be read.
        ASSERT_EQ(lista->count(), 1);
        const QString riga = lista->item(0)->text();
        const QFontMetrics m = lista->fontMetrics();
        const int larghezza = lista->viewport()->width();
        // The width is measured in the list's own font, since what fits depends on the pixels of
        // the text and not on its number of characters.
        EXPECT_LE(m.horizontalAdvance(riga.left(c.visibili)), larghezza) << riga.toStdString();
        // Even without its last 8 characters the line is wider than the list, so those characters,
        // where the key stands, begin past the right edge.
        EXPECT_GT(m.horizontalAdvance(riga.left(riga.size() - 8)), larghezza) << riga.toStdString();
        // A horizontal scroll bar would let the user bring the key into view.
        EXPECT_EQ(lista->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Eliding would put dots at the visible end of the line, over part of what has to be read.
        EXPECT_EQ(lista->textElideMode(), Qt::ElideNone);
    }
}

// The dates of dues, payments and withholding tax open filled and take no year
// on entry: an emptied field entered again is still empty, so that leaving it
// means today (the list and the cancellation refuse the year alone).
TEST_F(FinestreFornitori, LeDateNonPrendonoLAnnoEntrando) {
    for (const char* chiave : {"e9", "e10", "e13", "fj1", "fj2", "fj5"}) {
        SCOPED_TRACE(chiave);
        std::unique_ptr<QWidget> w(finestre_registrate().at(chiave)(nullptr));
        w->show();
        auto* data = figlio<campo_data>(w.get(), "text1");
        ASSERT_NE(data, nullptr);
        // Checked before clearing, so that the empty mask found later is known to come from
        // clear() and not from a field that opened empty.
        EXPECT_NE(data->testo(), "__/__/____") << "opens with a date";
        data->clear();
        // Sent by hand with the reason of the Tab key, so the outcome does not depend on the
        // platform really giving the window the focus.
        QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(data, &entra);
        EXPECT_EQ(data->testo(), "__/__/____");
    }
}

// The report windows as they open: the year fields on the current year, the list
// from the first of January with an empty grid, nothing chosen; the year fields
// take digits alone, "Tutti i fornitori" empties and disables the supplier
// choice, Delete empties the management choice.
TEST_F(FinestreFornitori, IRapportiAllApertura) {
    // Worked out from today's date, so the expectations hold in whatever year the tests run.
    const QString anno = QString::number(data_di_oggi().year());
    const struct {
        const char* chiave;
        const char* campo;
        QString testo;
    } aperture[] = {
        {"fj2", "text1", "01/01/" + anno},
        {"fj2", "Label3", ""},
        {"fj3", "text1", anno},
        {"fj4", "text1", anno},
        {"fj4", "combo1", ""},
        {"fj4", "text2_1", ""},
        {"e7", "text1", anno},
        {"e7", "text2", ""},
        {"e7", "combo2", ""},
    };
    for (const auto& k : aperture) {
        SCOPED_TRACE(std::string(k.chiave) + " " + k.campo);
        // The window is built anew for each row, even when the key repeats, so every control is
        // read as it opens.
        std::unique_ptr<QWidget> w(finestre_registrate().at(k.chiave)(nullptr));
        QWidget* c = figlio<QWidget>(w.get(), k.campo);
        ASSERT_NE(c, nullptr);
        QString t;
        // The fields are of different classes, so each cast is tried and the one that fits
        // supplies the text. A row naming another kind of control needs its own cast here: without
        // it t stays empty, which would match an expected empty text.
        if (auto* l = qobject_cast<QLineEdit*>(c)) t = l->text();
        if (auto* l = qobject_cast<QLabel*>(c)) t = l->text();
        if (auto* l = qobject_cast<QComboBox*>(c)) t = l->currentText();
        EXPECT_EQ(t, k.testo);
    }
    std::unique_ptr<QWidget> elenco(finestre_registrate().at("fj2")(nullptr));
    EXPECT_EQ(figlio<QTableView>(elenco.get(), "Grid1")->model()->rowCount(), 0);

    // The summary's hidden list: name, 30 blanks and the code, by name.
    std::unique_ptr<QWidget> riepilogo(finestre_registrate().at("fj3")(nullptr));
    auto* nascosta = figlio<QComboBox>(riepilogo.get(), "Combo1");
    // isVisibleTo() tells whether the list would appear if the window were shown. isVisible()
    // would prove nothing here, being false for every control of a window not yet shown.
    EXPECT_FALSE(nascosta->isVisibleTo(riepilogo.get()));
    ASSERT_EQ(nascosta->count(), forn.codici_fornitori.size());
    EXPECT_EQ(nascosta->itemText(0), "ALFA SRL" + QString(30, ' ') + forn.codici_fornitori[0]);
    // A letter in the year is dropped with a beep.
    auto* anno_riepilogo = figlio<QLineEdit>(riepilogo.get(), "text1");
    // The beeps are compared with the count just before the key, so earlier ones do not matter.
    const int beep = u.beep_suonati;
    // A real key event, because setText() would not pass through the handling of keys that drops
    // the letter.
    QTest::keyClick(anno_riepilogo, Qt::Key_A);
    EXPECT_EQ(anno_riepilogo->text(), anno);
    EXPECT_EQ(u.beep_suonati, beep + 1);

    std::unique_ptr<QWidget> certificato(finestre_registrate().at("fj4")(nullptr));
    auto* fornitore = figlio<QComboBox>(certificato.get(), "combo1");
    // The choice opens empty, so a supplier is picked first; otherwise finding it empty after
    // Option2 would prove nothing.
    scegli_voce(fornitore, 0);
    figlio<QRadioButton>(certificato.get(), "Option2")->click();
    EXPECT_EQ(fornitore->currentText(), "");
    EXPECT_FALSE(fornitore->isEnabled());
    EXPECT_FALSE(figlio<QLabel>(certificato.get(), "fornitoreLabel")->isEnabled());
    // Going back to the single supplier must enable both the choice and its label again.
    figlio<QRadioButton>(certificato.get(), "Option1")->click();
    EXPECT_TRUE(fornitore->isEnabled());
    EXPECT_TRUE(figlio<QLabel>(certificato.get(), "fornitoreLabel")->isEnabled());

    // Opened before the window is built, so that combo2 has an entry to offer when it is filled.
    const QString seconda = apri_gestione_successiva_prova();
    std::unique_ptr<QWidget> fatturato(finestre_registrate().at("e7")(nullptr));
    auto* gestione = figlio<QComboBox>(fatturato.get(), "combo2");
    ASSERT_EQ(gestione->count(), 1);
    // An entry must be selected for Delete to have something to remove; index -1 is Qt's value for
    // no selection.
    scegli_voce(gestione, 0);
    QTest::keyClick(gestione, Qt::Key_Delete);
    EXPECT_EQ(gestione->currentIndex(), -1);
    EXPECT_EQ(gestione->currentText(), "");
    // No threshold: "OK" asks for nothing.
    u.messaggi.clear();
    // text2 has been left empty, as it opens. The click must then end quietly, with no message and
    // no spreadsheet, which also requires that no earlier test left one open.
    figlio<QPushButton>(fatturato.get(), "command1")->click();
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(foglio_aperto(), nullptr);
}
