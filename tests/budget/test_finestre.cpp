/*
 * Drives the budget windows amf1 to amf6 through their Qt controls and checks the outcome where it
 * lands: in the window, the scripted user's messages, the saved records or the open sheet. Each
 * test first builds a PreventivoProva, which supplies the records and the answers, then opens a
 * window by its key, finds controls by object name and clicks them. The window's guard is declared
 * after the data, so the window is deleted while the data still stands. The open sheet and
 * flag_euro are global, so a test that changes them puts them back before it ends.
 */
#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "F1Book.h"
#include "Foglio.h"
#include "contesto.h"
#include "finestra.h"
#include "finestre.h"
#include "generazione.h"
#include "preventivo_prova.h"

namespace test_finestre_cpp {
// A window made as the dispatcher makes it; it may close (and delete) itself.
QPointer<QWidget> apri_finestra_preventivo(const char* chiave) {
    auto it = finestre_registrate().find(chiave);
    EXPECT_NE(it, finestre_registrate().end()) << chiave;
    // EXPECT_NE only records the failure and goes on, so an unknown key must leave here, before
    // end() is dereferenced below.
    if (it == finestre_registrate().end()) return nullptr;
    QWidget* w = it->second(nullptr);
    mostra_finestra_funzione(w);
    return w;
}

// Finds a control by type and object name at any depth under the window. A null window or a
// missing control gives null and a recorded failure that carries the name. EXPECT is used because
// ASSERT cannot stand in a function that returns a value.
template <class T> T* controllo(QWidget* w, const char* nome) {
    T* c = w ? w->findChild<T*>(nome) : nullptr;
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

// Check boxes, radio buttons and push buttons all answer through QAbstractButton. The text keeps
// its mnemonic mark, so the expected caption is "&Inserisci" with the ampersand. A widget of
// another kind gives an empty string.
QString didascalia(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return QString();
}

// Whether a window closed itself (without a main window it is only hidden).
bool chiusa(const QPointer<QWidget>& w) {
    // The QPointer becomes null when the window is destroyed, so the null test must come before
    // isVisible().
    return w.isNull() || !w->isVisible();
}

// Deletes a window the test left open.
struct Chiudi {
    // Follows the window without keeping it alive: once the window has deleted itself this is
    // null, and deleting null does nothing, so no window is destroyed twice.
    QPointer<QWidget> w;
    ~Chiudi() { delete w.data(); }
};

// The sheet outlives the click that filled it, so a test that loads one calls this before it ends,
// or a later test could find the old sheet. With no sheet open it does nothing. The modified mark
// is cleared first, and it is the container that is deleted, not the Foglio itself.
void chiudi_foglio_di_prova() {
    if (Foglio* f = foglio_aperto()) {
        f->modificato = 0;
        delete f->contenitore();
    }
}
} // namespace test_finestre_cpp

using namespace test_finestre_cpp;

TEST(FinestrePreventivo, ControlliConNomiEDidascalie) {
    PreventivoProva p;
    struct CasoFinestra {
        const char* chiave;
        const char* titolo;
        std::vector<std::pair<const char*, const char*>> controlli; // name, caption ("" = any)
    } casi[] = {
        {"amf1",
         "Registrazione bilancio preventivo",
         {{"descrizioneLabel", "Descrizione"},
          {"text1", ""},
          {"voceLabel", "Voce di spesa"},
          {"combo1", ""},
          {"importoLabel", "Importo"},
          {"text2", ""},
          {"tabellaLabel", "Tabella"},
          {"ripartizioneLabel", "Ripartizione"},
          {"edificioLabel", "Edificio"},
          {"combo2", ""},
          {"TDBGrid1", ""},
          {"totaleLabel", "Totale"},
          {"inserisciButton", "&Inserisci"},
          {"eliminaRigaButton", "&Elimina riga"},
          {"registraButton", "&Registra"},
          {"richiamaButton", "Ri&chiama"},
          {"annullaButton", "&Annulla"}}},
        {"amf2",
         "Generazione bilancio preventivo",
         {{"titoloLabel", "Generazione bilancio preventivo"},
          {"Check1", "Arrotonda importi ad 1 Euro"},
          {"check2", "Definitivo"},
          {"okButton", "OK"},
          {"annullaButton", "&Annulla"}}},
        {"amf3",
         "Stampa bilancio preventivo",
         {{"Label1", "Intestazione"},
          {"text1", ""},
          {"Option1", "Per categoria di spesa"},
          {"Option2", "Per tabella"},
          {"Check1", "Anteprima di stampa"},
          {"Check3", "Carica dati nel foglio elettronico"},
          {"command1", "OK"},
          {"Command2", "&Annulla"},
          {"Image1", ""}}},
        {"amf4",
         "Stampa ripartizione bilancio preventivo",
         {{"notaLabel", "I dati vengono caricati nel foglio elettronico"},
          {"descrizioneCheck", "Descrizione unità"},
          {"proprietarioCheck", "Proprietario"},
          {"rataInquilinoCheck", "Importo rata inquilino"},
          {"okButton", "OK"},
          {"annullaButton", "&Annulla"}}},
        {"amf5",
         "Ripartizione bilancio preventivo dettagliato per tabella",
         {{"notaLabel", "I dati vengono caricati nel foglio elettronico"},
          {"saldoCheck", "Mostra anche saldo precedente gestione"},
          {"ProgressBar1", ""},
          {"command1", "OK"},
          {"annullaButton", "&Annulla"}}},
        {"amf6",
         "Annullamento bilancio preventivo",
         {{"avvisoLabel",
           "Annullamento della generazione del bilancio preventivo. Vengono cancellate tutte le scadenze "
           "relative. "
           "Sarà possibile modificare il bilancio preventivo e generare di nuovo le scadenze."},
          {"eliminaButton", "&Elimina"},
          {"annullaButton", "&Annulla"}}},
    };
    // One pass per window, each deleted at the end of its turn by the guard inside the loop. A
    // failed ASSERT leaves the whole test, so the windows after it are not checked.
    for (const auto& k : casi) {
        Chiudi w{apri_finestra_preventivo(k.chiave)};
        ASSERT_TRUE(w.w) << k.chiave;
        EXPECT_EQ(w.w->windowTitle(), k.titolo) << k.chiave;
        for (const auto& [nome, testo] : k.controlli) {
            // Looked up as a plain QWidget, since the table mixes labels, fields, buttons and a
            // grid; the name alone decides.
            auto* c = w.w->findChild<QWidget*>(nome);
            ASSERT_NE(c, nullptr) << k.chiave << " " << nome;
            // An empty caption in the table asks only that the control exists: fields such as
            // text1 have no caption to compare.
            if (*testo) {
                EXPECT_EQ(didascalia(c), testo) << k.chiave << " " << nome;
            }
        }
    }
    // While the budget is still open to changes, opening these windows gives no message; a final
    // budget makes amf1 give one, as a later test shows.
    EXPECT_TRUE(p.utente.messaggi.empty());
}

// Follows one line through the window: the stored line of 1200 is shown, one of 250.50 is added,
// the stored one is removed and what remains is saved.
TEST(FinestraREGPREV, InserisciEliminaRegistra) {
    DatiPreventivoProva d;
    // The items are out of alphabetical order, with an individual one in the middle, so the check
    // of the combo covers both the sorting and the filter.
    d.tabelle.voci = {{"Pulizia", 1}, {"Acqua fredda", 2, VOCE_INDIVIDUALE}, {"Luce", 1}};
    PreventivoProva p(d);
    Chiudi w{apri_finestra_preventivo("amf1")};
    ASSERT_TRUE(w.w);
    auto* griglia = controllo<QTableView>(w.w, "TDBGrid1");
    // Stays attached to the model until the test ends, so the insertion and the removal below are
    // watched too. In Warning mode a broken model rule is logged and does not fail the test.
    QAbstractItemModelTester tester(griglia->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    // Only ordinary items are offered; a simple condominium hides the building.
    auto* voce = controllo<QComboBox>(w.w, "combo1");
    QStringList voci;
    for (int i = 0; i < voce->count(); ++i)
        voci << voce->itemText(i);
    EXPECT_EQ(voci, (QStringList{"Luce", "Pulizia"}));
    EXPECT_TRUE(controllo<QComboBox>(w.w, "combo2")->isHidden());
    EXPECT_TRUE(griglia->isColumnHidden(5));
    // The window opens with the line already saved, so the total starts from it and not from zero.
    ASSERT_EQ(griglia->model()->rowCount(), 1);
    EXPECT_EQ(griglia->model()->index(0, 3).data().toString(), "1.200,00");
    EXPECT_EQ(controllo<QLabel>(w.w, "totaleValore")->text(), "1.200,00");

    // A line typed in and inserted.
    QTest::keyClicks(controllo<QLineEdit>(w.w, "text1"), "Lampadine");
    voce->setCurrentIndex(0);
    // setCurrentIndex() changes the choice without sending activated(), which Qt keeps for a
    // choice made by the user. It is emitted by hand so that the window reacts and shows the
    // item's table.
    emit voce->activated(0);
    EXPECT_EQ(controllo<QLabel>(w.w, "tabellaValore")->text(), "Generale");
    auto* importo = controllo<QLineEdit>(w.w, "text2");
    // keyClicks() types into what the field already holds, so the field is emptied first.
    importo->clear();
    QTest::keyClicks(importo, "250,5");
    controllo<QAbstractButton>(w.w, "inserisciButton")->click();
    EXPECT_TRUE(p.utente.messaggi.empty());
    ASSERT_EQ(griglia->model()->rowCount(), 2);
    EXPECT_EQ(griglia->model()->index(1, 0).data().toString(), "Ordinarie");
    EXPECT_EQ(griglia->model()->index(1, 1).data().toString(), "Luce");
    EXPECT_EQ(griglia->model()->index(1, 2).data().toString(), "Lampadine");
    // 1200.00 + 250.50 = 1450.50: the amount typed with one decimal counts as fifty hundredths.
    EXPECT_EQ(controllo<QLabel>(w.w, "totaleValore")->text(), "1.450,50");
    // An insertion empties the description but leaves the item chosen, ready for another line of
    // the same item.
    EXPECT_TRUE(controllo<QLineEdit>(w.w, "text1")->text().isEmpty());
    EXPECT_EQ(voce->currentText(), "Luce");

    // Refused: the empty description first.
    controllo<QAbstractButton>(w.w, "inserisciButton")->click();
    EXPECT_EQ(p.utente.testi(), QStringList{"Non è stata inserita la descrizione"});

    // The first line removed, the rest saved; the window closes.
    griglia->selectRow(0);
    controllo<QAbstractButton>(w.w, "eliminaRigaButton")->click();
    EXPECT_EQ(griglia->model()->rowCount(), 1);
    EXPECT_EQ(controllo<QLabel>(w.w, "totaleValore")->text(), "250,50");
    controllo<QAbstractButton>(w.w, "registraButton")->click();
    EXPECT_TRUE(chiusa(w.w));
    // Saving replaces the stored lines and numbers them from zero: Lampadine, the second row when
    // it was inserted, now has key 00000, which belonged to the removed line.
    const QStringList chiavi = chiavi_record(nome_file_gestione("bp"));
    EXPECT_EQ(chiavi, QStringList{"00000"});
    EXPECT_EQ(record_di<RigaPreventivo>(nome_file_gestione("bp"), "00000").descrizione, "Lampadine");
}

// A day's budget typed from the keyboard: Tab from the amount reaches
// "&Inserisci", a space inserts the line, and the list of lines never holds
// Tab: it leads on to the buttons.
TEST(FinestraREGPREV, LeRigheSiInserisconoDaTastiera) {
    DatiPreventivoProva d;
    d.tabelle.voci = {{"Pulizia", 1}, {"Luce", 1}};
    PreventivoProva p(d);
    Chiudi w{apri_finestra_preventivo("amf1")};
    ASSERT_TRUE(w.w);
    // Keyboard focus needs an active window. Without this and the event pass after it,
    // focusWidget() could be null and the keys would have no target.
    QApplication::setActiveWindow(w.w);
    QApplication::processEvents();
    auto* griglia = controllo<QTableView>(w.w, "TDBGrid1");
    // The rest of the test types into whatever has the focus, so it stops here unless the
    // description has it.
    ASSERT_EQ(QApplication::focusWidget(), controllo<QLineEdit>(w.w, "text1"));
    // Sends Tab to the focused widget and returns the one that has the focus afterwards, so the
    // test walks the window in the order a user meets.
    auto tab = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        return QApplication::focusWidget();
    };
    QTest::keyClicks(QApplication::focusWidget(), "Lampadine");
    tab();
    // The focus is now on the item's combo, where typing a name picks the entry.
    QTest::keyClicks(QApplication::focusWidget(), "Luce");
    tab();
    QTest::keyClicks(QApplication::focusWidget(), "250,5");
    // The widget reached after the amount is kept because it is first checked and then given the
    // space that presses it.
    QWidget* dopo_importo = tab();
    ASSERT_EQ(dopo_importo, controllo<QAbstractButton>(w.w, "inserisciButton"));
    QTest::keyClick(dopo_importo, Qt::Key_Space);
    EXPECT_TRUE(p.utente.messaggi.empty()) << p.utente.testi().join("|").toStdString();
    ASSERT_EQ(griglia->model()->rowCount(), 2);
    EXPECT_EQ(griglia->model()->index(1, 2).data().toString(), "Lampadine");
    griglia->setFocus();
    // From the first cell a table view would by default use Tab to move on to the next cell, so a
    // focus that leaves the grid here shows that Tab is let through.
    griglia->setCurrentIndex(griglia->model()->index(0, 0));
    EXPECT_NE(tab(), griglia);
}

// Alt+I presses "&Inserisci": no other control of the window has its letter
// (two would only pass the focus between them).
TEST(FinestraREGPREV, AltIInserisceLaRiga) {
    DatiPreventivoProva d;
    d.tabelle.voci = {{"Pulizia", 1}, {"Luce", 1}};
    PreventivoProva p(d);
    Chiudi w{apri_finestra_preventivo("amf1")};
    ASSERT_TRUE(w.w);
    QApplication::setActiveWindow(w.w);
    QApplication::processEvents();
    auto* griglia = controllo<QTableView>(w.w, "TDBGrid1");
    QTest::keyClicks(controllo<QLineEdit>(w.w, "text1"), "Lampadine");
    auto* voce = controllo<QComboBox>(w.w, "combo1");
    // Found by its text, so the test does not depend on the order of the list.
    voce->setCurrentIndex(voce->findText("Luce"));
    emit voce->activated(voce->currentIndex());
    auto* importo = controllo<QLineEdit>(w.w, "text2");
    importo->setFocus();
    QTest::keyClicks(importo, "250,5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
    // A shortcut presses the button with a short animated click, so the line is inserted only
    // after the event loop has run. The wait polls for the second row for up to a second instead
    // of counting at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return griglia->model()->rowCount() == 2; }, 1000));
    EXPECT_TRUE(p.utente.messaggi.empty()) << p.utente.testi().join("|").toStdString();
}

// Opens a budget already generated as final: the window gives its notice but lets the lines be
// edited, and the refusal comes at the save. The same run covers the building columns and the
// choice of a building.
TEST(FinestraREGPREV, SupercondominioEdDefinitivo) {
    DatiPreventivoProva d;
    d.tabelle.condominio = supercondominio(std::vector<int>{1, 1});
    d.righe = {{"Scale", "Pulizia", 100, "02"}};
    PreventivoProva p(d);
    registra_voce_prova("Cancello", 1);
    ASSERT_EQ(genera_preventivo(false, true), EsitoGenerazione::Effettuata);
    // The generation leaves messages of its own; they are cleared so that only the window's notice
    // is compared.
    p.utente.messaggi.clear();
    Chiudi w{apri_finestra_preventivo("amf1")};
    ASSERT_TRUE(w.w);
    EXPECT_EQ(
        p.utente.testi(),
        QStringList{
            "Il bilancio preventivo è stato generato in maniera definitiva e non può essere modificato"});
    EXPECT_EQ(p.utente.messaggi[0].stile, 64);
    auto* griglia = controllo<QTableView>(w.w, "TDBGrid1");
    // With more than one building the grid shows where a line goes: column 5 says that it is for a
    // single building and column 6 which one, here the "02" of the saved line.
    EXPECT_FALSE(griglia->isColumnHidden(6));
    EXPECT_EQ(griglia->model()->index(0, 6).data().toString(), "Edificio 2");
    EXPECT_EQ(griglia->model()->index(0, 5).data().toString(), "Singolo edificio");
    // Still editable in the window, but not saved.
    griglia->selectRow(0);
    controllo<QAbstractButton>(w.w, "eliminaRigaButton")->click();
    EXPECT_EQ(griglia->model()->rowCount(), 0);
    p.utente.messaggi.clear();
    controllo<QAbstractButton>(w.w, "registraButton")->click();
    EXPECT_TRUE(p.utente.messaggi.empty()); // nothing to save
    QTest::keyClicks(controllo<QLineEdit>(w.w, "text1"), "Nuova");
    auto* voce = controllo<QComboBox>(w.w, "combo1");
    voce->setCurrentIndex(voce->findText("Cancello"));
    emit voce->activated(voce->currentIndex());
    // With this item the building can be chosen, and it is then required: the insertion without
    // one is refused below.
    EXPECT_TRUE(controllo<QComboBox>(w.w, "combo2")->isEnabled());
    controllo<QLineEdit>(w.w, "text2")->setText("10");
    controllo<QAbstractButton>(w.w, "inserisciButton")->click();
    EXPECT_EQ(p.utente.testi(), QStringList{"Non è stato inserito l'edificio"});
    // The refusal left the typed fields as they were, so choosing the building is enough for the
    // second click to insert the line.
    controllo<QComboBox>(w.w, "combo2")->setCurrentIndex(0);
    controllo<QAbstractButton>(w.w, "inserisciButton")->click();
    EXPECT_EQ(griglia->model()->rowCount(), 1);
    p.utente.messaggi.clear();
    controllo<QAbstractButton>(w.w, "registraButton")->click();
    // The refused save keeps the window open and the stored line untouched: key 00000 still holds
    // Scale, although the grid now has only Nuova.
    EXPECT_FALSE(chiusa(w.w));
    EXPECT_EQ(p.utente.messaggi.size(), 1u);
    EXPECT_EQ(p.utente.messaggi[0].titolo, "Errore");
    EXPECT_EQ(record_di<RigaPreventivo>(nome_file_gestione("bp"), "00000").descrizione, "Scale");
}

TEST(FinestraGENPREV, DefinitivoConLeRisposte) {
    PreventivoProva p;
    // Set before the window is made, because the rounding caption depends on the currency: 1 euro
    // or 1000 lire.
    flag_euro = VALUTA_LIRE;
    {
        Chiudi w{apri_finestra_preventivo("amf2")};
        EXPECT_EQ(controllo<QCheckBox>(w.w, "Check1")->text(), "Arrotonda importi alle 1000 Lire");
    }
    // Back to the euro for the second window and for the tests that follow. The block above has
    // already deleted the window in lire.
    flag_euro = VALUTA_EURO;
    Chiudi w{apri_finestra_preventivo("amf2")};
    ASSERT_TRUE(w.w);
    controllo<QCheckBox>(w.w, "check2")->setChecked(true);
    // One scripted answer, a no. The first OK uses it up, so nothing is generated and the window
    // stays. The second OK finds the list empty and goes through.
    p.utente.risposte = {7};
    controllo<QAbstractButton>(w.w, "okButton")->click();
    EXPECT_FALSE(chiusa(w.w));
    EXPECT_TRUE(p.scadenze().empty());
    controllo<QAbstractButton>(w.w, "okButton")->click();
    EXPECT_TRUE(chiusa(w.w));
    EXPECT_FALSE(p.scadenze().empty());
    EXPECT_EQ(p.utente.messaggi.back().testo, "Operazione effettuata");
}

TEST(FinestraANNPREV, EliminaLeRate) {
    PreventivoProva p;
    // The cancellation is refused unless a final generation came first.
    ASSERT_EQ(genera_preventivo(false, true), EsitoGenerazione::Effettuata);
    Chiudi w{apri_finestra_preventivo("amf6")};
    ASSERT_TRUE(w.w);
    auto* d = qobject_cast<QDialog*>(w.w.data());
    ASSERT_NE(d, nullptr);
    controllo<QAbstractButton>(w.w, "eliminaButton")->click();
    // A hidden window alone would not tell a completed cancellation from a press of Annulla; the
    // dialog's result does.
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(p.scadenze().empty());
}

TEST(FinestraSTAPREV, IntestazioneScelteEFoglio) {
    PreventivoProva p;
    Chiudi w{apri_finestra_preventivo("amf3")};
    ASSERT_TRUE(w.w);
    EXPECT_EQ(controllo<QLineEdit>(w.w, "text1")->text(), "Bilancio preventivo dal 01/01/2024 al 31/12/2024");
    auto* anteprima = controllo<QCheckBox>(w.w, "Check1");
    auto* foglio_el = controllo<QCheckBox>(w.w, "Check3");
    // Preview and sheet exclude each other: while one is ticked the other is disabled. click()
    // acts as the user does and also sends clicked(), which setChecked() does not.
    anteprima->click();
    EXPECT_FALSE(foglio_el->isEnabled());
    anteprima->click();
    EXPECT_TRUE(foglio_el->isEnabled());
    foglio_el->click();
    EXPECT_FALSE(anteprima->isEnabled());

    controllo<QRadioButton>(w.w, "Option2")->setChecked(true);
    controllo<QLineEdit>(w.w, "text1")->setText("Preventivo");
    controllo<QAbstractButton>(w.w, "command1")->click();
    ASSERT_NE(foglio_aperto(), nullptr);
    const F1Book& libro = foglio_aperto()->libro();
    // The title joins the condominium's name and the heading typed in the window. Row 3 holds the
    // table's name because Option2 groups the lines by table.
    EXPECT_EQ(libro.testo(1, 1), "Condominio Aurora   Preventivo");
    EXPECT_EQ(libro.testo(3, 1), "Generale");
    EXPECT_EQ(libro.testo(7, 1), "Totale");
    chiudi_foglio_di_prova();
    EXPECT_FALSE(chiusa(w.w)); // the window stays for another report

    // Through the preview, shown modally (the scripted user closes it).
    foglio_el->click();
    anteprima->click();
    controllo<QAbstractButton>(w.w, "command1")->click();
    EXPECT_TRUE(p.utente.modali.contains("ANTEP"));

    // No budget: the message, no report.
    elimina_record(nome_file_gestione("bp"), "00000");
    controllo<QAbstractButton>(w.w, "command1")->click();
    EXPECT_EQ(p.utente.testi(), QStringList{"Nessun bilancio preventivo registrato"});
}

TEST(FinestraSTAPREV2, RatePerPercentualiNascoste) {
    PreventivoProva p;
    // The two instalments are 60 and 40 % of the share, so no single amount fits both; the boxes
    // for the instalment amount are hidden and unticked.
    imposta_piano_rate_prova({"01/01/2024", "01/07/2024"}, {60, 40});
    Chiudi w{apri_finestra_preventivo("amf4")};
    ASSERT_TRUE(w.w);
    for (const char* n : {"rataProprietarioCheck", "rataInquilinoCheck"}) {
        EXPECT_TRUE(controllo<QCheckBox>(w.w, n)->isHidden()) << n;
        EXPECT_FALSE(controllo<QCheckBox>(w.w, n)->isChecked()) << n;
    }
    controllo<QCheckBox>(w.w, "scalaCheck")->setChecked(false);
    controllo<QAbstractButton>(w.w, "okButton")->click();
    ASSERT_NE(foglio_aperto(), nullptr);
    const F1Book& libro = foglio_aperto()->libro();
    EXPECT_EQ(libro.testo(3, 2), "Piano");
    EXPECT_EQ(libro.testo(3, 8), "Numero rate");
    // The hidden amounts add no columns, so the number of instalments is the last one.
    EXPECT_EQ(libro.ultima_colonna(), 8);
    // Row 3 holds the headings, so row 4 is the first unit, 01001, and its owner's share must
    // equal the one in the unit's record.
    EXPECT_EQ(libro.numero(4, 6), p.leggi_unita("01001").preventivo_proprietario);
    chiudi_foglio_di_prova();
    EXPECT_FALSE(chiusa(w.w));
}

TEST(FinestraSTAPREV3, CaricaIlFoglioESiChiude) {
    PreventivoProva p;
    Chiudi w{apri_finestra_preventivo("amf5")};
    ASSERT_TRUE(w.w);
    auto* barra = controllo<QProgressBar>(w.w, "ProgressBar1");
    QPointer<QProgressBar> b = barra;
    controllo<QCheckBox>(w.w, "saldoCheck")->setChecked(true);
    controllo<QAbstractButton>(w.w, "command1")->click();
    // Unlike amf3 and amf4, which stay for another report, this window closes once the sheet is
    // loaded, and the sheet stays open without it.
    EXPECT_TRUE(chiusa(w.w));
    ASSERT_NE(foglio_aperto(), nullptr);
    const F1Book& libro = foglio_aperto()->libro();
    EXPECT_EQ(libro.testo(3, 6), "Generale");
    // The balance asked for with saldoCheck has its own column, after that of the table.
    EXPECT_EQ(libro.testo(3, 9), "Saldo");
    chiudi_foglio_di_prova();
}
