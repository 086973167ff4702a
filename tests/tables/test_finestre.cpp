/*
 * Drives the windows for tables and expense items through their real controls, and checks both
 * what they show and what reaches the files. A test typically builds a small condominium, sets up
 * a UtenteDiProva that records messages and beeps and supplies answers, opens a window by its key
 * with apri and finds the controls by name with figlio. Clicks, typed keys and selections then run
 * the window's own handlers. Order matters: records written before a window opens fill its lists,
 * and an answer must be queued before the click that asks for it.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "ANNTAB.h"
#include "COPIASPE.h"
#include "COPIATAB.h"
#include "F1Book.h"
#include "Foglio.h"
#include "GrigliaCongelata.h"
#include "ModelloTesti.h"
#include "REGSPESE.h"
#include "REGTAB.h"
#include "REGTED.h"
#include "REGVAL.h"
#include "VARSPESE.h"
#include "VISSPESE.h"
#include "VISTAB.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_prova.h"
#include "principale_prova.h"
#include "tabelle_prova.h"
#include "utente.h"

namespace {
// Opens a window by its registered key and hands it over as its own class. The window is created
// without a parent, so the unique_ptr alone owns it. If the window is of another class, the
// failure is recorded and the result is null.
template <class W> std::unique_ptr<W> apri(const char* chiave) {
    auto it = finestre_registrate().find(chiave);
    EXPECT_NE(it, finestre_registrate().end()) << chiave;
    QWidget* w = it->second(nullptr);
    auto* f = qobject_cast<W*>(w);
    EXPECT_NE(f, nullptr) << chiave;
    return std::unique_ptr<W>(f);
}

// findChild compares the object name exactly, capitals included, so "text1" and "Option1" must be
// spelt as the window spells them. Nested children are searched too. A missing control is recorded
// with its name, and the null pointer is returned.
template <class T> T* figlio(QWidget* w, const char* nome) {
    T* c = w->findChild<T*>(nome);
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

// Push buttons, check boxes and radio buttons all derive from QAbstractButton, so one cast serves
// for the three. Other controls give an empty text, so the table of captions below must leave
// theirs empty.
QString testo_di(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return QString();
}

QStringList voci_lista(QListWidget* l) {
    QStringList v;
    for (int i = 0; i < l->count(); ++i)
        v << l->item(i)->text();
    return v;
}

// A budget line of the current year naming the item.
void riga_di_preventivo(const QString& voce) {
    // Naming the item is enough to put it in use, so the line's other fields keep their defaults.
    RigaPreventivo rp;
    rp.voce = voce;
    vmx::Handle h = 0;
    ASSERT_EQ(VmxOpen(nome_file_gestione("bp"), 0, 3, h, password_archivi), 0);
    ASSERT_EQ(VmxPut(h, "00000", rp, 0), 0);
    VmxClose(h);
}

// Serves for the visible names and also for the code lists, such as Combo100 and Combo200, whose
// entries must stay in the same order as the names.
QStringList voci_combo(QComboBox* c) {
    QStringList v;
    for (int i = 0; i < c->count(); ++i)
        v << c->itemText(i);
    return v;
}
} // namespace

// Creates each window without showing it and looks up its controls by name, the same names the
// other tests rely on. The condominium has two buildings because one of the windows, "c4", holds
// the weights of a supercondominium's buildings.
TEST(Finestre, ControlliConNomiETesti) {
    TabelleProva c(senza_tabelle(supercondominio({2, 2})));
    struct Caso {
        const char* chiave;
        const char* titolo;
        std::vector<std::pair<const char*, const char*>> controlli; // name, caption ("" = any)
    } casi[] = {
        {"c1",
         "Registrazione tabelle",
         {{"text1", ""},
          {"Label2", "Descrizione tabella"},
          {"Option1", "Millesimale"},
          {"Option2", "Percentuale"},
          {"Option3", "Metri quadrati"},
          {"Option4", "Persone"},
          {"option5", "Contatore"},
          {"Option6", "Mista"},
          {"text2", ""},
          {"Label3", "% quota fissa:"},
          {"Label4", "Rimanente quota secondo tabella:"},
          {"List2", ""},
          {"List1", ""},
          {"Label1", "Tabelle già registrate"},
          {"command1", "&Registra"},
          {"Command2", "&Annulla"}}},
        {"c2", "Tabelle", {{"Grid1", ""}}},
        {"c3",
         "Annullamento tabella",
         {{"combo1", ""},
          {"Combo100", ""},
          {"Label1", "Tabella"},
          {"command1", "&Elimina"},
          {"Command2", "&Annulla"}}},
        {"c4",
         "Tabelle ripartizione supercondominio",
         {{"TDBGrid1", ""}, {"command1", "&Registra"}, {"Command2", "&Annulla"}}},
        {"c5",
         "Valori tabelle per unità immobiliari",
         {{"Label1", "Edificio"},
          {"combo1", ""},
          {"Combo100", ""},
          {"TDBGrid1", ""},
          {"command1", "&Registra"},
          {"Command2", "&Annulla"},
          {"Command3", "&Copia tabella"}}},
        {"c6",
         "Registrazione voce di spesa (o voce di accredito)",
         {{"text1", ""},
          {"combo1", ""},
          {"combo2", ""},
          {"Combo200", ""},
          {"Option1", "Singolo edificio"},
          {"Option2", "Supercondominio"},
          {"Check1", "Spesa individuale"},
          {"check2", "Accredito"},
          {"text2", ""},
          {"text3", ""},
          {"Option3", "Proporzionale al tempo di permanenza"},
          {"Option4", "Secondo la data di registrazione"},
          {"List1", ""},
          {"command1", "&Registra"},
          {"Command2", "&Annulla"}}},
        {"c7",
         "Variazione voce di spesa",
         {{"Combo3", ""},
          {"combo1", ""},
          {"combo2", ""},
          {"Combo200", ""},
          {"Check1", "Spesa individuale"},
          {"check2", "Accredito"},
          {"command1", "&Registra"},
          {"Command3", "&Elimina"},
          {"Command2", "&Annulla"}}},
        {"c8",
         "Elenco voci di spesa",
         {{"TDBGrid1", ""}, {"command1", "&Ordina per tabella"}, {"Command2", "Copia nel foglio el."}}},
        {"c9",
         "Copia voci di spese e tabelle",
         {{"Label1", "Copia le voci di spesa e le tabelle dal condominio"},
          {"combo1", ""},
          {"Combo100", ""},
          {"command1", "OK"},
          {"Command2", "&Annulla"}}},
    };
    for (const auto& k : casi) {
        auto it = finestre_registrate().find(k.chiave);
        ASSERT_NE(it, finestre_registrate().end()) << k.chiave;
        std::unique_ptr<QWidget> w(it->second(nullptr));
        EXPECT_EQ(w->windowTitle(), k.titolo) << k.chiave;
        for (const auto& [nome, testo] : k.controlli) {
            auto* figlio = w->findChild<QWidget*>(nome);
            // ASSERT, since the caption is read from this pointer on the next line.
            ASSERT_NE(figlio, nullptr) << k.chiave << " " << nome;
            if (*testo) EXPECT_EQ(testo_di(figlio), testo) << k.chiave << " " << nome;
        }
    }
}

// Takes the table window through a refused mixed table, a successful one, and two refusals by
// description. The same window stays open throughout, so the test also covers which fields are
// cleared and which choices are kept between registrations.
TEST(FinestraREGTAB, TabellaMistaERifiuti) {
    TabelleProva c(senza_tabelle());
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    c.tabella(2, "Acqua", TABELLA_CONTATORE);
    c.tabella(3, "Persone", TABELLA_PERSONE);
    // The last number used is set to 3 both in memory and on file, so that the table registered
    // below becomes 004 and does not meet one of the three already there.
    rec_condo.ultima_tabella = 3;
    VmxPut(h_condo, "001", rec_condo, 0);
    UtenteDiProva u;
    auto w = apri<REGTAB>("c1");
    EXPECT_TRUE(figlio<QRadioButton>(w.get(), "Option1")->isChecked());
    EXPECT_FALSE(figlio<QLineEdit>(w.get(), "text2")->isEnabled());
    EXPECT_FALSE(figlio<QListWidget>(w.get(), "List2")->isEnabled());
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text2")->text(), "0,00");
    // On opening, the tables are sorted by name: Acqua comes first although its number is 002.
    EXPECT_EQ(voci_lista(figlio<QListWidget>(w.get(), "List1")),
              QStringList({"Acqua", "Generale", "Persone"}));
    // Any table may divide the rest: a persons or a meter table too.
    EXPECT_EQ(voci_lista(figlio<QListWidget>(w.get(), "List2")),
              QStringList({"Acqua", "Generale", "Persone"}));

    // Choosing the mixed type is what enables the share and the list for the rest, both disabled
    // until now.
    figlio<QRadioButton>(w.get(), "Option6")->click();
    EXPECT_TRUE(figlio<QLineEdit>(w.get(), "text2")->isEnabled());
    figlio<QLineEdit>(w.get(), "text1")->setText("Ascensore");
    // The share is still "0,00" and no table is selected for the rest, so the mixed data count as
    // missing.
    figlio<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.testi(), QStringList({"Non sono stati inseriti i dati della tabella mista"}));
    // The share typed with the keypad's decimal key, which gives a comma.
    auto* quota = figlio<QLineEdit>(w.get(), "text2");
    quota->clear();
    QTest::keyClicks(quota, "30");
    QTest::keyClick(quota, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(quota, "5");
    EXPECT_EQ(quota->text(), "30,5");
    // Row 1 of the sorted list is Generale, whose code is 001. The check on tabella_resto below
    // therefore shows that the row is turned into the table's code and not taken as a number.
    figlio<QListWidget>(w.get(), "List2")->setCurrentRow(1);
    figlio<QAbstractButton>(w.get(), "command1")->click();
    // The single message is still the earlier refusal, so this registration went through without
    // one.
    EXPECT_EQ(u.messaggi.size(), 1u);
    // A table just registered is added at the end and not sorted in: Ascensore follows Persone.
    EXPECT_EQ(voci_lista(figlio<QListWidget>(w.get(), "List1")),
              QStringList({"Acqua", "Generale", "Persone", "Ascensore"}));
    // A mixed table, too, is offered for another's rest.
    EXPECT_EQ(voci_lista(figlio<QListWidget>(w.get(), "List2")),
              QStringList({"Acqua", "Generale", "Persone", "Ascensore"}));
    EXPECT_EQ(record_di<Tabella>(nome_file_condominio("tab"), "004").tabella_resto, "001");
    EXPECT_EQ(record_di<Tabella>(nome_file_condominio("tab"), "004").percentuale_fissa, 30.5);
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text1")->text(), "");
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text2")->text(), "0,00");
    EXPECT_TRUE(figlio<QListWidget>(w.get(), "List2")->selectedItems().isEmpty());
    EXPECT_TRUE(figlio<QRadioButton>(w.get(), "Option6")->isChecked()); // ready for the next mixed table
    const auto el = elenco_tabelle_per_numero();
    ASSERT_EQ(el.size(), 4u);
    EXPECT_EQ(el[3].chiave, "004");

    figlio<QRadioButton>(w.get(), "Option2")->click();
    EXPECT_FALSE(figlio<QLineEdit>(w.get(), "text2")->isEnabled());
    figlio<QLineEdit>(w.get(), "text1")->setText("  ");
    figlio<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.messaggi.back().testo, "Non è stata inserita la descrizione della tabella");
    EXPECT_EQ(u.messaggi.back().titolo, "Errore");
    figlio<QLineEdit>(w.get(), "text1")->setText("Generale ");
    // Leaving the field runs the duplicate check before any click on the button. The trailing
    // space does not hide the duplicate, and this message has an empty title where the button's
    // own error is titled "Errore".
    finestre_prova::lascia_campo(figlio<QLineEdit>(w.get(), "text1"));
    EXPECT_EQ(u.messaggi.back().testo, "Tabella già registrata");
    EXPECT_EQ(u.messaggi.back().titolo, "");
    // One beep for each of the three refusals: missing mixed data, blank description and duplicate
    // name.
    EXPECT_EQ(u.beep_suonati, 3);
}

// Covers the four outcomes of the delete button: nothing chosen, a table in use, a deletion
// declined and a deletion confirmed.
TEST(FinestraANNTAB, EliminaSoloTabelleLibere) {
    TabelleProva c(senza_tabelle());
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    c.tabella(2, "Scale", TABELLA_MILLESIMALE);
    c.voce("Pulizia", 1);
    UtenteDiProva u;
    auto w = apri<ANNTAB>("c3");
    EXPECT_EQ(voci_combo(figlio<QComboBox>(w.get(), "combo1")), QStringList({"Generale", "Scale"}));
    EXPECT_EQ(voci_combo(figlio<QComboBox>(w.get(), "Combo100")), QStringList({"001", "002"}));
    figlio<QAbstractButton>(w.get(), "command1")->click(); // nothing chosen
    EXPECT_TRUE(u.messaggi.empty());
    // Generale is named by the item Pulizia. The refusal must be the only message, so the question
    // about deleting is not even asked.
    figlio<QComboBox>(w.get(), "combo1")->setCurrentIndex(0);
    figlio<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.testi(), QStringList({"La tabella selezionata non si può eliminare"}));
    figlio<QComboBox>(w.get(), "combo1")->setCurrentIndex(1);
    // The answer waits here for the question that the click raises. With 7 the table stays in the
    // list; with 6, further down, it is deleted.
    u.risposte = {7};
    figlio<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.messaggi.back().testo, "Cancellare la tabella registrata?");
    EXPECT_EQ(u.messaggi.back().stile, 292);
    EXPECT_EQ(figlio<QComboBox>(w.get(), "combo1")->count(), 2);
    u.risposte = {6};
    figlio<QComboBox>(w.get(), "combo1")->setCurrentIndex(1);
    figlio<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_EQ(voci_combo(figlio<QComboBox>(w.get(), "combo1")), QStringList({"Generale"}));
    EXPECT_EQ(elenco_tabelle().size(), 1u);
}

TEST(FinestraVISTAB, RigheEdEsc) {
    TabelleProva c(senza_tabelle());
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    c.tabella(2, "Box", TABELLA_MISTA, 5.5, "001");
    auto w = apri<VISTAB>("c2");
    ASSERT_EQ(w->modello->rowCount(), 2);
    // The share of 5.5 is shown as "05,50", and the table for the rest appears by its name
    // although the record holds only the code 001.
    EXPECT_EQ(w->modello->testo(0, 2), "05,50% quota fissa, rimamente quota secondo tabella Generale");
    EXPECT_EQ(w->modello->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Tipo");
    // Shown before the key is sent, because a window that was never visible would pass the last
    // check whatever Esc did.
    w->show();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

// Follows a value from the keyboard to the file: typed into a cell, committed to the model, copied
// to another table's column and saved. It also fixes how the columns are divided between the two
// panes.
TEST(FinestraREGVAL, CondominioSempliceSalvaEChiude) {
    TabelleProva c(senza_tabelle(condominio_semplice(2)));
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    c.tabella(2, "Acqua", TABELLA_CONTATORE);
    c.tabella(3, "Scale", TABELLA_PERCENTUALE);
    UtenteDiProva u;
    auto w = apri<REGVAL>("c5");
    // isVisibleTo tells whether the control would appear if the window were shown, which it is not
    // yet. With a single building there is nothing to choose, and the rows of its two units are
    // already loaded.
    EXPECT_FALSE(figlio<QComboBox>(w.get(), "combo1")->isVisibleTo(w.get()));
    ASSERT_EQ(w->modello->rowCount(), 2);
    // Five descriptive columns plus Generale and Scale make 7. The meter table Acqua gets no
    // column, so Scale, table 3, stands in column 6.
    ASSERT_EQ(w->modello->columnCount(), 7);
    EXPECT_EQ(w->modello->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), "Scale");
    // The grid's table columns stand in the right pane only.
    EXPECT_TRUE(figlio<GrigliaCongelata>(w.get(), "TDBGrid1")->riquadro_destro()->isColumnHidden(4));
    EXPECT_FALSE(figlio<GrigliaCongelata>(w.get(), "TDBGrid1")->riquadro_destro()->isColumnHidden(5));
    EXPECT_TRUE(figlio<GrigliaCongelata>(w.get(), "TDBGrid1")->riquadro_sinistro()->isColumnHidden(5));

    // Typing into a cell: digits and one comma; the keypad's decimal key gives a comma.
    w->show();
    QTableView* v = figlio<GrigliaCongelata>(w.get(), "TDBGrid1")->riquadro_destro();
    v->setCurrentIndex(w->modello->index(0, 5));
    // The line edit exists only while a cell is being edited, so it can be looked up only after
    // this call.
    v->edit(w->modello->index(0, 5));
    auto* ed = v->findChild<QLineEdit*>();
    ASSERT_NE(ed, nullptr);
    ed->clear();
    QTest::keyClicks(ed, "12a-.");
    QTest::keyClick(ed, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(ed, "5,");
    EXPECT_EQ(ed->text(), "12,5");
    // The letter, the minus and the full stop of the main keyboard are dropped with a beep each,
    // and so is the second comma: four beeps, leaving "12,5".
    EXPECT_EQ(u.beep_suonati, 4);
    // Acts on the copy dialog when the window opens it: source Generale, at position 0, and
    // destination Scale, at position 1. The meter table is missing from this list as well.
    u.su_modale = [](QDialog& d) {
        auto* dlg = qobject_cast<COPIATAB*>(&d);
        EXPECT_EQ(voci_combo(figlio<QComboBox>(dlg, "combo1")), QStringList({"Generale", "Scale"}));
        figlio<QComboBox>(dlg, "combo1")->setCurrentIndex(0);
        figlio<QComboBox>(dlg, "combo2")->setCurrentIndex(1);
        figlio<QAbstractButton>(dlg, "command1")->click();
        return d.result();
    };
    figlio<QAbstractButton>(w.get(), "Command3")
        ->click(); // commits nothing yet: the copy takes what the grid holds
    // Closing the editor moves 12,5 into the model. Only now does the total show it, and the
    // second copy has a value to carry over to Scale.
    figlio<GrigliaCongelata>(w.get(), "TDBGrid1")->concludi_modifica();
    EXPECT_EQ(w->modello->piede(5), "12,500");
    figlio<QAbstractButton>(w.get(), "Command3")->click();
    EXPECT_EQ(w->modello->piede(6), "12,500");
    figlio<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_FALSE(w->isVisible());
    // valori_tabelle is indexed by table number and not by grid column, so Scale is found at 3.
    // The value 12.5 has an exact binary form, so comparing for equality holds.
    EXPECT_EQ(c.leggi_unita("01001").valori_tabelle[1], 12.5);
    EXPECT_EQ(c.leggi_unita("01001").valori_tabelle[3], 12.5);
}

// A value typed into a cell and confirmed with Enter, then Esc: the window
// stays open with the value, which "&Registra" then saves.
TEST(FinestraREGVAL, EscNonChiudeEIlValoreResta) {
    TabelleProva c(senza_tabelle(condominio_semplice(2)));
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    UtenteDiProva u;
    PrincipaleProva p;
    // The unique_ptr is a temporary and would destroy the window at the end of this statement,
    // hence release. The QPointer becomes null if the window is deleted, so the test can detect a
    // close without touching a dead object.
    QPointer<REGVAL> w = apri<REGVAL>("c5").release();
    mostra_finestra_funzione(w);
    QApplication::processEvents();
    QTableView* v = figlio<GrigliaCongelata>(w, "TDBGrid1")->riquadro_destro();
    v->setCurrentIndex(w->modello->index(0, 5));
    v->edit(w->modello->index(0, 5));
    auto* ed = v->findChild<QLineEdit*>();
    ASSERT_NE(ed, nullptr);
    ed->clear();
    QTest::keyClicks(ed, "7");
    // Return confirms the cell and ends the editing, so the Esc that follows goes to the grid and
    // not to an editor.
    QTest::keyClick(ed, Qt::Key_Return);
    QTest::keyClick(v, Qt::Key_Escape);
    // Carries out any pending deleteLater at once. A window that closed and scheduled its own
    // deletion would then already be gone when the pointer is tested.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_FALSE(w.isNull()) << "Esc closed the window";
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->modello->piede(5), "7,000");
    figlio<QAbstractButton>(w, "command1")->click();
    EXPECT_EQ(c.leggi_unita("01001").valori_tabelle[1], 7);
}

// Esc while a cell is being typed in, in both windows of this grid: the
// typing stays in the cell, the window stays open, and the value counts in
// the total once the cell is left.
TEST(FinestreGriglia, EscMentreSiScriveLasciaIlTestoNellaCella) {
    const struct {
        const char* chiave;
        int colonna; // the first table column
    } casi[] = {{"c5", 5}, {"c4", 1}};
    // Both windows go through the same steps, each on its own condominium. The first table column
    // differs because the grid of units has five descriptive columns and the grid of buildings
    // only one.
    for (const auto& k : casi) {
        SCOPED_TRACE(k.chiave);
        TabelleProva c(senza_tabelle(supercondominio({2, 2})));
        c.tabella(1, "Generale", TABELLA_MILLESIMALE);
        UtenteDiProva u;
        PrincipaleProva p;
        QPointer<QWidget> w = finestre_registrate().at(k.chiave)(nullptr);
        mostra_finestra_funzione(w);
        QApplication::processEvents();
        // With two buildings, the window of units has no rows until a building is chosen. The
        // other window has no such combo, so the lookup gives null and the step is skipped.
        if (auto* edifici = w->findChild<QComboBox*>("combo1"); edifici && edifici->isVisibleTo(w)) {
            edifici->setCurrentIndex(0);
            // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the
            // user, so the test emits it to run the window's handler.
            emit edifici->activated(0);
        }
        auto* g = figlio<GrigliaCongelata>(w, "TDBGrid1");
        QTableView* v = g->riquadro_destro();
        ASSERT_GT(g->modello()->rowCount(), 0);
        v->setCurrentIndex(g->modello()->index(0, k.colonna));
        v->edit(g->modello()->index(0, k.colonna));
        // A QPointer again, this time to notice whether Esc destroyed the cell's editor.
        QPointer<QLineEdit> ed = v->findChild<QLineEdit*>();
        ASSERT_NE(ed, nullptr);
        ed->clear();
        QTest::keyClicks(ed, "600,55");
        // Sent to the editor itself, while its text has not yet reached the model.
        QTest::keyClick(ed, Qt::Key_Escape);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        ASSERT_FALSE(w.isNull()) << "Esc closed the window";
        ASSERT_FALSE(ed.isNull()) << "Esc closed the cell";
        EXPECT_EQ(ed->text(), "600,55");
        g->concludi_modifica();
        // The total is written with three decimals, so "600,55" appears as "600,550". The other
        // cells of the column are empty and add nothing.
        EXPECT_EQ(g->modello()->piede(k.colonna), "600,550");
        EXPECT_EQ(u.beep_suonati, 0);
        // Nothing else in the test deletes this window, and it must go before the condominium and
        // the user it works with are destroyed at the end of the round.
        delete w.data();
    }
}

// Both panes show the same model, so an index is valid in either: columns 0 to 4 belong to the
// left pane, 5 and 6 to the right. Tab must go from the last column of a row to the first of the
// next, from (0, 6) to (1, 0), and cross from column 4 to column 5 within a row.
TEST(FinestraREGVAL, TabAttraversaIRiquadri) {
    TabelleProva c(senza_tabelle(condominio_semplice(2)));
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    c.tabella(2, "Scale", TABELLA_MILLESIMALE);
    auto w = apri<REGVAL>("c5");
    w->show();
    auto* g = figlio<GrigliaCongelata>(w.get(), "TDBGrid1");
    QTableView* sx = g->riquadro_sinistro();
    QTableView* dx = g->riquadro_destro();
    dx->setCurrentIndex(w->modello->index(0, 6));
    QTest::keyClick(dx, Qt::Key_Tab);
    EXPECT_EQ(sx->currentIndex(), w->modello->index(1, 0));
    sx->setCurrentIndex(w->modello->index(1, 4));
    QTest::keyClick(sx, Qt::Key_Tab);
    EXPECT_EQ(dx->currentIndex(), w->modello->index(1, 5));
    QTest::keyClick(dx, Qt::Key_Tab);
    EXPECT_EQ(dx->currentIndex(), w->modello->index(1, 6));
}

TEST(FinestraREGVAL, SupercondominioPerEdificio) {
    TabelleProva c(senza_tabelle(supercondominio({2, 3})));
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    UtenteDiProva u;
    auto w = apri<REGVAL>("c5");
    EXPECT_TRUE(figlio<QComboBox>(w.get(), "combo1")->isVisibleTo(w.get()));
    // The entries match the numbers of units in the two buildings, 2 and 3, and not the building
    // numbers 01 and 02.
    EXPECT_EQ(voci_combo(figlio<QComboBox>(w.get(), "Combo100")), QStringList({"002", "003"}));
    EXPECT_EQ(w->modello->rowCount(), 0);
    // No building is chosen and the grid is empty, so there is nothing to save: a beep without a
    // message.
    figlio<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.beep_suonati, 1);
    EXPECT_TRUE(u.messaggi.empty());
    figlio<QComboBox>(w.get(), "combo1")->setCurrentIndex(1);
    // Loads the rows of the second building. Setting the index alone does not emit this signal.
    emit figlio<QComboBox>(w.get(), "combo1")->activated(1);
    ASSERT_EQ(w->modello->rowCount(), 3);
    // Goes in through the model as a cell editor would. Row 2 is the third unit and column 5 the
    // first table, hence unit "02003" and table 1 below.
    w->modello->setData(w->modello->index(2, 5), "7", Qt::EditRole);
    figlio<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_EQ(c.leggi_unita("02003").valori_tabelle[1], 7);
    // After saving, the grid and the choice are emptied so that another building can follow. With
    // a simple condominium the window closes instead.
    EXPECT_EQ(w->modello->rowCount(), 0);
    EXPECT_EQ(figlio<QComboBox>(w.get(), "combo1")->currentIndex(), -1);
}

// The dialog must stay open until both columns are chosen: its result is still 0 after the refusal
// and becomes Accepted only with the second choice.
TEST(FinestraCOPIATAB, SceltaMancante) {
    UtenteDiProva u;
    // The dialog returns its two choices through these globals, so values left by an earlier test
    // are cleared first.
    copia_colonna_da = copia_colonna_a = 0;
    COPIATAB d({"A", "B"});
    figlio<QComboBox>(&d, "combo1")->setCurrentIndex(1);
    figlio<QAbstractButton>(&d, "command1")->click();
    EXPECT_EQ(u.testi(), QStringList({"Non è stata selezionata la tabella"}));
    EXPECT_EQ(d.result(), 0);
    figlio<QComboBox>(&d, "combo2")->setCurrentIndex(0);
    figlio<QAbstractButton>(&d, "command1")->click();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    // The choices come back as positions in the list passed to the dialog, counted from 0: copying
    // from "B" gives 1.
    EXPECT_EQ(copia_colonna_da, 1);
    EXPECT_EQ(copia_colonna_a, 0);
}

TEST(FinestraREGTED, SalvaEChiude) {
    TabelleProva c(senza_tabelle(supercondominio({1, 1})));
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    c.tabella(2, "Acqua", TABELLA_CONTATORE);
    auto w = apri<REGTED>("c4");
    ASSERT_EQ(w->modello->rowCount(), 2);
    // One column for the building and one for Generale. The meter table has no weights and
    // therefore no column.
    ASSERT_EQ(w->modello->columnCount(), 2);
    EXPECT_EQ(w->modello->piede(0), "Totali:");
    w->show();
    // Row 1 is the second building, stored under key "02", and column 1 is the first table. The
    // total follows at once, before anything is saved.
    w->modello->setData(w->modello->index(1, 1), "600", Qt::EditRole);
    EXPECT_EQ(w->modello->piede(1), "600,000");
    figlio<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_FALSE(w->isVisible());
    vmx::Handle h = 0;
    RipartizioneEdificio r;
    QString ci, cp;
    // The record is read from the file itself, so the check covers what was saved and not what the
    // grid held.
    ASSERT_EQ(VmxOpen(nome_file_condominio("ted"), 0, 3, h, password_archivi), 0);
    ASSERT_EQ(VmxGet(h, 0, 1, "02", ci, cp, r), 0);
    VmxClose(h);
    // The weights are indexed by table number, so Generale is at 1.
    EXPECT_EQ(r.quote[1], 600);
}

// Goes through the window's rules in one sitting: how the two shares depend on each other, which
// choices the check boxes allow, and what is kept or cleared after a refusal and after a
// registration.
TEST(FinestraREGSPESE, PercentualiRegoleERegistrazione) {
    TabelleProva c(senza_tabelle());
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    c.tabella(2, "Acqua", TABELLA_CONTATORE);
    UtenteDiProva u;
    auto w = apri<REGSPESE>("c6");
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text2")->text(), "100,00");
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text3")->text(), "0,00");
    EXPECT_FALSE(figlio<QRadioButton>(w.get(), "Option1")->isEnabled()); // not a supercondominium
    EXPECT_EQ(voci_combo(figlio<QComboBox>(w.get(), "combo1")), QStringList({"Ordinarie", "Riscaldamento"}));
    EXPECT_EQ(voci_combo(figlio<QComboBox>(w.get(), "combo2")), QStringList({"Acqua", "Generale"}));
    // The codes follow the order of the names, not of the numbers: Acqua is 002 and comes first.
    EXPECT_EQ(voci_combo(figlio<QComboBox>(w.get(), "Combo200")), QStringList({"002", "001"}));

    figlio<QLineEdit>(w.get(), "text2")->setText("30");
    // Leaving the owner's share fills in the tenant's with the rest: 100 - 30 gives 70.
    finestre_prova::lascia_campo(figlio<QLineEdit>(w.get(), "text2"));
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text3")->text(), "70,00");
    figlio<QLineEdit>(w.get(), "text3")->setText("80");
    finestre_prova::lascia_campo(figlio<QLineEdit>(w.get(), "text3"));
    // The dependence goes one way only. Leaving the tenant's share does not change the owner's, so
    // 30 and 80 remain, and their sum of 110 is refused on registration.
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text2")->text(), "30");
    figlio<QLineEdit>(w.get(), "text1")->setText("Pulizia scale");
    figlio<QComboBox>(w.get(), "combo1")->setCurrentIndex(0);
    figlio<QComboBox>(w.get(), "combo2")->setCurrentIndex(1);
    figlio<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.testi(), QStringList({"La ripartizione fra proprietario ed inquilino è errata"}));

    // Ticking the credit box also renames the other box, whose caption goes back when the tick is
    // removed.
    figlio<QCheckBox>(w.get(), "check2")->setChecked(true);
    EXPECT_EQ(figlio<QCheckBox>(w.get(), "Check1")->text(), "Accredito individuale");
    figlio<QCheckBox>(w.get(), "Check1")->setChecked(true);
    EXPECT_FALSE(figlio<QRadioButton>(w.get(), "Option3")->isEnabled());
    figlio<QAbstractButton>(w.get(), "command1")
        ->click(); // individual with a thousandths table: refused, table cleared
    EXPECT_EQ(figlio<QComboBox>(w.get(), "combo2")->currentIndex(), -1);
    figlio<QCheckBox>(w.get(), "check2")->setChecked(false);
    figlio<QCheckBox>(w.get(), "Check1")->setChecked(false);
    EXPECT_EQ(figlio<QCheckBox>(w.get(), "Check1")->text(), "Spesa individuale");
    EXPECT_TRUE(figlio<QRadioButton>(w.get(), "Option3")->isEnabled());

    // The table has to be chosen again because the refusal cleared it. With the tenant's share at
    // 70, the split adds up to 100 once more.
    figlio<QComboBox>(w.get(), "combo2")->setCurrentIndex(1);
    figlio<QLineEdit>(w.get(), "text3")->setText("70");
    figlio<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_EQ(voci_lista(figlio<QListWidget>(w.get(), "List1")), QStringList({"Pulizia scale"}));
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text1")->text(), "");
    EXPECT_EQ(figlio<QComboBox>(w.get(), "combo1")->currentIndex(), 0); // kept for the next item
    EXPECT_EQ(leggi_voce("Pulizia scale")->percentuale_inquilino, 70);

    // Registered meanwhile elsewhere: the window says so and keeps the fields.
    c.voce("Ascensore", 1);
    // Earlier refusals have left messages in the list, so the new one is counted from here.
    const auto n = u.messaggi.size();
    figlio<QLineEdit>(w.get(), "text1")->setText("Ascensore");
    figlio<QAbstractButton>(w.get(), "command1")->click();
    ASSERT_EQ(u.messaggi.size(), n + 1);
    EXPECT_EQ(u.messaggi.back().testo, "Spesa già registrata");
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text1")->text(), "Ascensore");
    // The list still holds only the item registered through this window: the refused one is not
    // added to it.
    EXPECT_EQ(figlio<QListWidget>(w.get(), "List1")->count(), 1);

    // Keypad decimal key types a comma.
    figlio<QLineEdit>(w.get(), "text2")->clear();
    QTest::keyClick(figlio<QLineEdit>(w.get(), "text2"), Qt::Key_1);
    QTest::keyClick(figlio<QLineEdit>(w.get(), "text2"), Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(figlio<QLineEdit>(w.get(), "text2"), Qt::Key_5);
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text2")->text(), "1,5");
}

// A share takes 0 to 100: a keystroke that would pass 100 beeps and is
// dropped, so the tenant's share the owner's leaves never falls below 0.
TEST(FinestraREGSPESE, QuoteDaZeroACento) {
    TabelleProva c(senza_tabelle());
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    UtenteDiProva u;
    auto w = apri<REGSPESE>("c6");
    for (const char* nome : {"text2", "text3"}) {
        SCOPED_TRACE(nome);
        auto* quota = figlio<QLineEdit>(w.get(), nome);
        const struct {
            const char* tasti;
            const char* testo;
            int beep;
        } casi[] = {{"123", "12", 1}, {"100,5", "100,", 1}, {"99,99", "99,99", 0}, {"1000", "100", 1}};
        for (const auto& k : casi) {
            SCOPED_TRACE(k.tasti);
            quota->clear();
            // Set to zero after the field is cleared, so that only the beeps of the keys typed
            // below are counted.
            u.beep_suonati = 0;
            QTest::keyClicks(quota, k.tasti);
            EXPECT_EQ(quota->text(), k.testo);
            EXPECT_EQ(u.beep_suonati, k.beep);
        }
    }
    auto* proprietario = figlio<QLineEdit>(w.get(), "text2");
    proprietario->clear();
    QTest::keyClicks(proprietario, "123");
    finestre_prova::lascia_campo(proprietario);
    // The 3 was dropped, so the owner's share is 12 and the tenant gets 100 - 12 = 88.
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text3")->text(), "88,00");
    EXPECT_TRUE(u.messaggi.empty());
}

// Loads an item into the fields, changes its split, then tries to delete an item in use and one
// that is free. The credit on a meter table is there because it must tick both boxes when it is
// loaded.
TEST(FinestraVARSPESE, MostraModificaElimina) {
    TabelleProva c(senza_tabelle());
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    c.tabella(2, "Acqua", TABELLA_CONTATORE);
    c.voce("Acqua fredda", 2, VOCE_ACCREDITO_INDIVIDUALE);
    c.voce("Pulizia", 1);
    UtenteDiProva u;
    auto w = apri<VARSPESE>("c7");
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text2")->text(), "0,00");
    figlio<QComboBox>(w.get(), "Combo3")->setCurrentIndex(0);
    // Stands for the user's choice. The fields are filled from the chosen record, as the checks
    // that follow show.
    emit figlio<QComboBox>(w.get(), "Combo3")->activated(0);
    EXPECT_EQ(figlio<QComboBox>(w.get(), "combo1")->currentText(), "Ordinarie");
    EXPECT_EQ(figlio<QComboBox>(w.get(), "combo2")->currentText(), "Acqua");
    EXPECT_TRUE(figlio<QCheckBox>(w.get(), "Check1")->isChecked());
    EXPECT_TRUE(figlio<QCheckBox>(w.get(), "check2")->isChecked());
    EXPECT_EQ(figlio<QCheckBox>(w.get(), "Check1")->text(), "Accredito individuale");
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text2")->text(), "100,00");
    figlio<QLineEdit>(w.get(), "text2")->setText("0");
    figlio<QLineEdit>(w.get(), "text3")->setText("100");
    // The split is turned round from 100 and 0 to 0 and 100, which is still valid, so it is saved
    // without a message. The choice and the shares are then reset, ready for another item.
    figlio<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(leggi_voce("Acqua fredda")->percentuale_inquilino, 100);
    EXPECT_EQ(figlio<QComboBox>(w.get(), "Combo3")->currentIndex(), -1);
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "text3")->text(), "0,00");

    // An item of a budget line cannot be deleted.
    riga_di_preventivo("Pulizia");
    // Only the index is set, without activated, so the fields are not loaded: the deletion goes by
    // the item selected in the combo.
    figlio<QComboBox>(w.get(), "Combo3")->setCurrentIndex(1);
    figlio<QAbstractButton>(w.get(), "Command3")->click();
    EXPECT_EQ(u.testi(), QStringList({"Non è possibile cancellare la voce di spesa indicata"}));
    // This refusal shows its message without a beep, unlike those on registration.
    EXPECT_EQ(u.beep_suonati, 0);
    figlio<QComboBox>(w.get(), "Combo3")->setCurrentIndex(0);
    // Queued before the click. This item is named by no budget line or movement, so the window
    // asks for confirmation and then removes it from the list.
    u.risposte = {6};
    figlio<QAbstractButton>(w.get(), "Command3")->click();
    EXPECT_EQ(u.messaggi.back().testo, "Cancellare la voce di spesa registrata?");
    EXPECT_EQ(voci_combo(figlio<QComboBox>(w.get(), "Combo3")), QStringList({"Pulizia"}));
}

// Deleting a table or an item that something names is refused, and the
// choice takes the focus back for another.
TEST(Finestre, EliminazioneRifiutataRidaIlFuocoAllaScelta) {
    const struct {
        const char* chiave;
        const char* scelta;
        const char* pulsante;
        const char* messaggio;
    } casi[] = {
        {"c3", "combo1", "command1", "La tabella selezionata non si può eliminare"},
        {"c7", "Combo3", "Command3", "Non è possibile cancellare la voce di spesa indicata"},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.chiave);
        TabelleProva c(senza_tabelle());
        c.tabella(1, "Generale", TABELLA_MILLESIMALE);
        c.voce("Pulizia", 1);
        // One set of data blocks both deletions: the item names the table, and the budget line
        // names the item.
        riga_di_preventivo("Pulizia");
        UtenteDiProva u;
        std::unique_ptr<QWidget> w(finestre_registrate().at(k.chiave)(nullptr));
        w->show();
        // Keyboard focus belongs to the active window, so the window is made active before the
        // focus is moved about.
        QApplication::setActiveWindow(w.get());
        auto* scelta = figlio<QComboBox>(w.get(), k.scelta);
        scelta->setCurrentIndex(0);
        emit scelta->activated(0);
        auto* elimina = figlio<QAbstractButton>(w.get(), k.pulsante);
        // A click sent from code does not move the focus, so it is put on the button first. The
        // last check can then pass only if the window gives it back to the choice.
        elimina->setFocus();
        elimina->click();
        QApplication::processEvents();
        EXPECT_EQ(u.testi(), QStringList{k.messaggio});
        EXPECT_EQ(w->focusWidget(), scelta);
    }
}

// Checks the merged cells in both orders and then the copy to the spreadsheet, which must keep the
// order on screen.
TEST(FinestraVISSPESE, RaggruppaOrdinaEdEsporta) {
    TabelleProva c(senza_tabelle());
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    c.tabella(2, "Box", TABELLA_MILLESIMALE);
    c.voce("Alfa", 1);
    c.voce("Beta", 2);
    c.voce("Gamma", 1);
    auto w = apri<VISSPESE>("c8");
    QTableView* g = figlio<QTableView>(w.get(), "TDBGrid1");
    ASSERT_EQ(w->modello->rowCount(), 3);
    EXPECT_EQ(g->rowSpan(0, 0), 3); // one category
    EXPECT_EQ(w->modello->testo(0, 3), "100,00");
    figlio<QAbstractButton>(w.get(), "command1")->click();
    // Sorted by table name, Box comes before Generale, so Beta is first. Alfa and Gamma follow on
    // the same table, and their cells in column 2 are merged over two rows, while the category
    // column no longer starts with a merged cell.
    EXPECT_EQ(w->modello->testo(0, 1), "Beta");
    EXPECT_EQ(g->rowSpan(0, 0), 1);
    EXPECT_EQ(g->rowSpan(1, 2), 2);
    figlio<QAbstractButton>(w.get(), "Command2")->click();
    // ASSERT, since the next line takes a reference from the sheet.
    ASSERT_NE(foglio_aperto(), nullptr);
    F1Book& b = foglio_aperto()->libro();
    EXPECT_EQ(b.testo(1, 6), "Ripartizione");
    // The sheet counts from 1, with headings in row 1 and the first item in row 3 after this empty
    // row. Grid column 1 becomes sheet column 2, so the owner's share, grid column 3, is read from
    // column 4.
    EXPECT_EQ(b.testo(2, 1), "");
    EXPECT_EQ(b.testo(3, 2), "Beta"); // in the order shown
    EXPECT_EQ(b.testo(5, 4), "100,00");
    EXPECT_TRUE(b.font(1, 3).grassetto);
    EXPECT_EQ(b.stile(3, 4).orizzontale, ALLINEA_DESTRA);
    EXPECT_EQ(b.riga_attiva(), 1);
    // The sheet is reached through a global function, so it is closed here to keep it from the
    // tests that follow. The reference b must not be used after this.
    chiudi_foglio();
    w->show();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST(FinestraCOPIASPE, ElencoRifiutoECopia) {
    TabelleProva c(senza_tabelle());
    c.altro_condominio("Borea", "005");
    UtenteDiProva u;
    auto w = apri<COPIASPE>("c9");
    // Only the other condominium is offered as a source; the current one is left out.
    EXPECT_EQ(voci_combo(figlio<QComboBox>(w.get(), "combo1")), QStringList({"Borea"}));
    EXPECT_EQ(voci_combo(figlio<QComboBox>(w.get(), "Combo100")), QStringList({"005"}));
    // Added after the window has opened, so the refusal shows that existing tables are looked for
    // when the button is clicked.
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    figlio<QComboBox>(w.get(), "combo1")->setCurrentIndex(0);
    figlio<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.testi(),
              QStringList({"L'operazione non può essere effettuata. Ci sono delle tabelle già registrate."}));
    EXPECT_EQ(w->result(), 0);
    // With the table gone, the same choice in the same window is accepted on the second click.
    ASSERT_EQ(elimina_tabella("001"), true);
    figlio<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_EQ(w->result(), int(QDialog::Accepted));
    // After reading from another condominium, the copy must leave the current one's record in
    // memory.
    EXPECT_EQ(rec_condo.descrizione, "Condominio Aurora");
}
