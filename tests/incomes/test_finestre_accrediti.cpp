/*
 * Drives the credit registration windows, the two list windows and the report window through their
 * real controls, then checks both what the controls show and what reaches the journal "mc". The
 * fixture prepares two credit items, and its subclasses swap in data with several buildings. A
 * typical test opens a window by key, fills controls found by name, clicks "command1" and reads
 * the collected messages and stored movements. Messages pile up in the shared object u, so tests
 * clear them between attempts. Lists and report are fed with movements registered beforehand,
 * without passing through the registration windows.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <tuple>

#include "ANTEP.h"
#include "F1Book.h"
#include "Foglio.h"
#include "ModelliIncassi.h"
#include "REGACCR.h"
#include "REGACCR2.h"
#include "STAACCR.h"
#include "VISACCR.h"
#include "VISINC.h"
#include "VSPrinter.h"
#include "accrediti.h"
#include "archivi.h"
#include "azione.h"
#include "campo_data.h"
#include "campo_importo.h"
#include "finestre_prova.h"
#include "lettori_file.h"
#include "record_prova.h"
#include "spese_prova.h"

namespace test_finestre_accrediti_cpp {

using namespace finestre_prova;

// The expense layer with credit items of both kinds.
class FinestreAccrediti : public SpeseTest {
protected:
    // The data set is passed up to the base fixture, so a subclass changes the buildings and units
    // while keeping the same two credit items.
    explicit FinestreAccrediti(const DatiSpeseProva& d = {}) : SpeseTest(d) {}
    void SetUp() override {
        // One item of each kind, so a window that lists the wrong kind is noticed. The 60 of the
        // individual item is the owner's percentage: the window later shows 60,00 and 40,00.
        registra_voce_prova("Interessi attivi", 1, VOCE_ACCREDITO, "Proventi");
        scrivi_voce_prova("Rimborso 60", 0, VOCE_ACCREDITO_INDIVIDUALE, 60);
    }
    // A credit registered as the window would, for the lists.
    QString accredito(const char* data, const char* importo) {
        // The amount text must be one that da_testo can parse, since its result is dereferenced
        // unchecked. Fields not set here keep their defaults. The returned value is the key of the
        // journal movement.
        Accredito a;
        a.data = data;
        a.voce = "Interessi attivi";
        a.descrizione = QStringLiteral("Accredito del %1").arg(data);
        a.importo = *Valuta::da_testo(importo);
        return registra_accredito(a).movimento;
    }
};

TEST_F(FinestreAccrediti, ControlliConNomiETesti) {
    // One row per window: the key that opens it, its title and its controls by name. These names
    // are what the other tests use to reach the controls, so renaming one breaks more than this
    // table.
    struct CasoFinestra {
        const char* chiave;
        const char* titolo;
        std::vector<std::pair<const char*, const char*>> controlli; // name, caption ("" = any)
    } casi[] = {
        {"bj2",
         "Registrazione accrediti con ripartizione tabellare",
         {{"Label1", "Data"},
          {"text1", ""},
          {"Label2", "Voce di spesa (accredito)"},
          {"combo1", ""},
          {"Label5", "Tabella"},
          {"Label4", ""},
          {"Label7", "Ripartizione"},
          {"Label6", ""},
          {"Label9", "Edificio"},
          {"combo2", ""},
          {"Combo100", ""},
          {"Label3", "Descrizione"},
          {"text2", ""},
          {"Label8", "Importo"},
          {"text3", ""},
          {"Option1", "Registrazione nella cassa in dare (entrate)"},
          {"Option2", "Registrazione nella cassa in avere (uscite)"},
          {"command1", "&Registra"},
          {"Command2", "&Annulla"}}},
        {"bj3",
         "Registrazione accrediti individuali",
         {{"Label1", "Data"},
          {"text1", ""},
          {"Label2", "Voce di spesa(accredito)"},
          {"combo1", ""},
          {"Label5", "% Prop."},
          {"Label4", ""},
          {"Label7", "% Inquil."},
          {"Label6", ""},
          {"Label3", "Descrizione"},
          {"text2", ""},
          {"Label8", "Importo"},
          {"text3", ""},
          {"Label9", "Edificio"},
          {"combo2", ""},
          {"Combo100", ""},
          {"Label13", "Unità           Scala Piano Interno"},
          {"combo5", ""},
          {"Combo500", ""},
          {"Label16", "Proprietario/Inquilino"},
          {"Label14", ""},
          {"Label15", ""},
          {"Label17", ""},
          {"Label18", ""},
          {"Option1", "Registrazione nella cassa in dare (entrate)"},
          {"Option2", "Registrazione nella cassa in avere (uscite)"},
          {"command1", "&Registra"},
          {"Command2", "&Annulla"}}},
        {"cj5",
         "Dettaglio incassi",
         {{"Grid1", ""},
          {"Label1", "Totale:"},
          {"Label2", ""},
          {"command1", "&Carica nel foglio elettronico"},
          {"Command2", "&Annulla"}}},
        {"bj4",
         "Visualizzazione accrediti",
         {{"Grid1", ""},
          {"Label1", "Totale:"},
          {"Label2", ""},
          {"command1", "Carica nel foglio elettronico"},
          {"Command2", "&Annulla"}}},
        {"bj5",
         "Stampa accrediti",
         {{"Label1", "Intestazione"},
          {"text1", ""},
          {"Check1", "Anteprima di stampa"},
          {"Check3", "Carica dati nel foglio elettronico"},
          {"command1", "OK"},
          {"Command2", "&Annulla"}}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.chiave);
        auto w = apri<QWidget>(caso.chiave);
        // A window that fails to open ends the whole test here, so the rows after it are not
        // examined; the trace tells which key was being tried.
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(caso.titolo));
        for (const auto& [nome, testo] : caso.controlli) {
            QWidget* x = controllo(w.get(), nome);
            // The null check lets the loop go on to the remaining controls when one isn't found.
            // Captions are compared as UTF-8 because some hold accented letters, such as "Unità".
            if (x && *testo) EXPECT_EQ(testo_di(x), QString::fromUtf8(testo)) << nome;
        }
    }
}

// The credit by table from its window: only credit items listed, the table
// shown, a typed item refused, the cash side, the fields reset but for the
// date and the side; no minus sign in the amount.
TEST_F(FinestreAccrediti, RegaccrRegistra) {
    auto w = apri<REGACCR>("bj2");
    // A widget whose window was never shown reports itself as not visible, so without show() the
    // hidden-control checks below would pass for the wrong reason.
    w->show();
    auto* voce = controllo<QComboBox>(w.get(), "combo1");
    // The fixture also registered "Rimborso 60", an individual credit item; its absence proves
    // that the list is filtered by kind.
    EXPECT_EQ(voci(voce), QStringList{"Interessi attivi"});
    EXPECT_FALSE(controllo(w.get(), "combo2")->isVisible());
    EXPECT_FALSE(controllo(w.get(), "Label6")->isVisible());
    EXPECT_FALSE(controllo(w.get(), "Combo100")->isVisible());
    EXPECT_TRUE(controllo<QRadioButton>(w.get(), "Option1")->isChecked());

    auto* importo = controllo<campo_importo>(w.get(), "text3");
    // Simulated key presses go through the field's own input handling, which is what drops the
    // minus: "-12,5" becomes "12,5".
    QTest::keyClicks(importo, "-12,5");
    EXPECT_EQ(importo->text(), "12,5");

    controllo<campo_data>(w.get(), "text1")->setText("15/03/2024");
    // setEditText types into the combo without choosing a row. "Interessi" is the beginning of a
    // registered item, so this also shows that a partial name is not completed or accepted.
    voce->setEditText("Interessi");
    controllo<QLineEdit>(w.get(), "text2")->setText("Interessi bancari");
    controllo<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"La voce di spesa non risulta registrata"});
    EXPECT_TRUE(spese.chiavi("mc").isEmpty());

    // Messages accumulate, so the earlier refusal must be removed before checking that the next
    // attempt gives none. Date, description and amount are not entered again: the second attempt
    // relies on the refusal having left them in place.
    u.messaggi.clear();
    scegli(voce, "Interessi attivi");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label4")->text(), "Generale");
    controllo<QRadioButton>(w.get(), "Option2")->click();
    controllo<QPushButton>(w.get(), "command1")->click();
    EXPECT_TRUE(u.messaggi.empty());
    // Must be an assertion that stops the test, because the next line indexes the first key.
    ASSERT_EQ(spese.chiavi("mc").size(), 1);
    const Movimento m = spese.movimento(spese.chiavi("mc")[0]);
    EXPECT_EQ(m.voce, "Interessi attivi");
    // The amount is stored in dare even though the "avere" side was chosen for the cash; the
    // choice of side is checked through the cash balance instead.
    EXPECT_EQ(m.dare, 12.5);
    EXPECT_EQ(spese.saldo_cassa(), 487.5);

    EXPECT_EQ(voce->currentText(), "");
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "text2")->text(), "");
    EXPECT_EQ(importo->valore(), Valuta());
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label4")->text(), "");
    EXPECT_EQ(controllo<campo_data>(w.get(), "text1")->testo(), "15/03/2024");
    EXPECT_TRUE(controllo<QRadioButton>(w.get(), "Option2")->isChecked());
}

// The checks' order from the window: with a good date and all else empty,
// the amount's message comes first and the focus goes to the amount.
TEST_F(FinestreAccrediti, RegaccrPrimoControlloImporto) {
    auto w = apri<REGACCR>("bj2");
    w->show();
    controllo<campo_data>(w.get(), "text1")->setText("15/03/2024");
    controllo<QPushButton>(w.get(), "command1")->click();
    // Comparing the whole list also proves that checking stops at the first failure: the empty
    // item and description add no messages of their own.
    EXPECT_EQ(u.testi(), QStringList{"Non è stato inserito l'importo"});
}

// GoogleTest builds a fixture through its default constructor, so a different data set needs its
// own subclass. The list gives the units per building: three buildings with 1, 1 and 2 units.
class FinestreAccreditiSuper : public FinestreAccrediti {
protected:
    FinestreAccreditiSuper() : FinestreAccrediti(spese_supercondominio({1, 1, 2})) {}
};

// In a supercondominium: an item of supercondominium scope disables and
// clears the building; one of building scope asks for it; the third building
// is "03"; after a registration the building stays disabled until an item is chosen.
TEST_F(FinestreAccreditiSuper, RegaccrEdifici) {
    // Registered before the window opens so that it is in the item list. The final true gives it
    // supercondominium scope, which Label6 then displays.
    registra_voce_prova("Contributo regionale", 1, VOCE_ACCREDITO, "Proventi", 100, true);
    auto w = apri<REGACCR>("bj2");
    w->show();
    // QApplication::focusWidget() answers for the active window, so the window is activated for
    // the focus check further down.
    QApplication::setActiveWindow(w.get());
    auto* voce = controllo<QComboBox>(w.get(), "combo1");
    auto* edificio = controllo<QComboBox>(w.get(), "combo2");
    EXPECT_TRUE(edificio->isVisible());
    EXPECT_EQ(voci(edificio), (QStringList{"Edificio 1", "Edificio 2", "Edificio 3"}));
    // A building is chosen first so that there is something to clear when the supercondominium
    // item is picked.
    scegli(edificio, "Edificio 2");
    scegli(voce, "Contributo regionale");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label6")->text(), "Supercondominio ");
    EXPECT_FALSE(edificio->isEnabled());
    EXPECT_EQ(edificio->currentText(), "");

    scegli(voce, "Interessi attivi");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label6")->text(), "Singolo edificio");
    // Going back to a building-scope item enables the combo but does not bring back "Edificio 2".
    // That empty choice is what causes the refusal below.
    EXPECT_TRUE(edificio->isEnabled());
    controllo<campo_data>(w.get(), "text1")->setText("15/03/2024");
    controllo<QLineEdit>(w.get(), "text2")->setText("Interessi");
    controllo<campo_importo>(w.get(), "text3")->setText("10");
    controllo<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"Non è stato inserito l'edificio"});
    EXPECT_EQ(QApplication::focusWidget(), edificio);

    u.messaggi.clear();
    scegli(edificio, "Edificio 3");
    controllo<QPushButton>(w.get(), "command1")->click();
    EXPECT_TRUE(u.messaggi.empty());
    // value(0) gives an empty key when nothing was registered, so a failed registration shows up
    // as a mismatch and not as an out-of-range access.
    EXPECT_EQ(spese.movimento(spese.chiavi("mc").value(0)).edificio, "03");
    EXPECT_FALSE(edificio->isEnabled());
    EXPECT_EQ(edificio->currentText(), "");
}

// The individual credit from its window: the units of building "01", the
// persons of the chosen unit at the date, the date moved past a takeover
// after the unit was chosen crediting the incoming owner.
TEST_F(FinestreAccrediti, Regaccr2DataSpostataOltreIlSubentro) {
    const QString verdi = spese.persona("VERDI LUCA");
    // The takeover on 10 March 2024 is written before the window opens. The test then uses one
    // date on either side of it, 1 March and 20 March, on the same unit.
    Unita un = spese.leggi_unita("01002");
    un.subentro_proprietario = 1;
    un.data_subentro_proprietario = "20240310";
    un.nuovo_proprietario = verdi;
    spese.scrivi_unita("01002", un);

    auto w = apri<REGACCR2>("bj3");
    w->show();
    QApplication::setActiveWindow(w.get());
    auto* unita = controllo<QComboBox>(w.get(), "combo5");
    EXPECT_FALSE(controllo(w.get(), "combo2")->isVisible());
    EXPECT_FALSE(controllo(w.get(), "Combo500")->isVisible());
    ASSERT_EQ(unita->count(), 3);
    // The visible row packs the unit into fixed columns: the name padded to 16 characters, then
    // staircase, floor and internal number, in line with the caption of Label13.
    EXPECT_EQ(unita->itemText(1), QString("Appartamento 2").leftJustified(16) + "A     2     2");
    // The hidden Combo500 holds the unit keys in the same order as the visible rows, so row 1 of
    // combo5 stands for "01002". The two lists must stay in step.
    EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "Combo500")), (QStringList{"01001", "01002", "01003"}));

    auto* data = controllo<campo_data>(w.get(), "text1");
    data->setText("01/03/2024");
    ASSERT_TRUE(data->verifica());
    unita->setCurrentIndex(1);
    // Qt emits activated for a user's choice and not for setCurrentIndex, so the signal is sent by
    // hand to make the window load the persons of the unit.
    emit unita->activated(1);
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label14")->text(), "ROSSI MARIO");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label17")->text(), "00051");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label15")->text(), "BIANCHI ANNA");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label18")->text(), "00052");

    // The unit is not chosen again. Moving the date past 10 March has to be enough to replace
    // ROSSI MARIO with the incoming owner; otherwise the credit would go to the previous one.
    data->setText("20/03/2024");
    ASSERT_TRUE(data->verifica());
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label14")->text(), "VERDI LUCA");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label17")->text(), verdi);

    scegli(controllo<QComboBox>(w.get(), "combo1"), "Rimborso 60");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label4")->text(), "60,00");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label6")->text(), "40,00");
    controllo<QLineEdit>(w.get(), "text2")->setText("Rimborso");
    auto* importo = controllo<campo_importo>(w.get(), "text3");
    QTest::keyClicks(importo, "-50");
    EXPECT_EQ(importo->text(), "50");
    controllo<QPushButton>(w.get(), "command1")->click();
    EXPECT_TRUE(u.messaggi.empty());
    const Movimento m = spese.movimento(spese.chiavi("mc").value(0));
    // The movement links two due entries, one for the owner and one for the tenant. Of the 50
    // credited, 60% goes to the owner: 50 × 60 / 100 = 30. The takeover concerned the owner, so
    // the tenant is still "00052".
    EXPECT_EQ(spese.leggi_scadenza(m.scadenza).persona, verdi);
    EXPECT_EQ(spese.leggi_scadenza(m.scadenza).avere, 30);
    EXPECT_EQ(spese.leggi_scadenza(m.scadenza_inquilino).persona, "00052");

    // Reset: the unit and the persons cleared, the date kept, the focus on the units.
    EXPECT_EQ(unita->currentText(), "");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label14")->text(), "");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label18")->text(), "");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label4")->text(), "");
    EXPECT_EQ(data->testo(), "20/03/2024");
    EXPECT_EQ(QApplication::focusWidget(), unita);
}

// A typed line that names no unit is refused; so is a unit whose tenant is
// no longer registered (told when the unit is chosen and again on "&Registra").
TEST_F(FinestreAccrediti, Regaccr2UnitaERifiuti) {
    Unita un = spese.leggi_unita("01002");
    // Key "00999" belongs to no registered person, which leaves the unit itself valid but its
    // tenant unresolvable.
    un.inquilino = "00999";
    spese.scrivi_unita("01002", un);
    auto w = apri<REGACCR2>("bj3");
    w->show();
    controllo<campo_data>(w.get(), "text1")->setText("15/03/2024");
    scegli(controllo<QComboBox>(w.get(), "combo1"), "Rimborso 60");
    controllo<QLineEdit>(w.get(), "text2")->setText("Rimborso");
    controllo<campo_importo>(w.get(), "text3")->setText("10");
    auto* unita = controllo<QComboBox>(w.get(), "combo5");
    // All other fields are already valid, so the message can come just from the unit. The text is
    // typed and matches no row.
    unita->setEditText("Appartamento 9");
    controllo<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{QString::fromUtf8("L'unità immobiliare non risulta registrata")});

    u.messaggi.clear();
    unita->setCurrentIndex(1);
    emit unita->activated(1);
    EXPECT_EQ(u.testi(), QStringList{"Il nominativo non risulta più registrato"});
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label15")->text(), "");
    controllo<QPushButton>(w.get(), "command1")->click();
    // The messages were not cleared after the unit was chosen, so the expected list has two equal
    // entries: one from the choice, one from the click.
    EXPECT_EQ(u.testi(), (QStringList{"Il nominativo non risulta più registrato",
                                      "Il nominativo non risulta più registrato"}));
    EXPECT_TRUE(spese.chiavi("mc").isEmpty());
}

// Two buildings with 1 and 2 units. The different counts make it visible when the unit list
// belongs to the wrong building.
class FinestreAccreditiSuper2 : public FinestreAccrediti {
protected:
    FinestreAccreditiSuper2() : FinestreAccrediti(spese_supercondominio({1, 2})) {}
};

// In a supercondominium the unit list waits for a building and follows it.
TEST_F(FinestreAccreditiSuper2, Regaccr2UnitaPerEdificio) {
    auto w = apri<REGACCR2>("bj3");
    w->show();
    auto* unita = controllo<QComboBox>(w.get(), "combo5");
    EXPECT_EQ(unita->count(), 0);
    scegli(controllo<QComboBox>(w.get(), "combo2"), "Edificio 2");
    EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "Combo500")), (QStringList{"02001", "02002"}));
    scegli(controllo<QComboBox>(w.get(), "combo2"), "Edificio 1");
    // Going back to the smaller building proves that the list is replaced and not appended to: one
    // key remains, with none of the "02" units.
    EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "Combo500")), QStringList{"01001"});
}

// The lists: dates of a day merged into one cell, the total, the model sound;
// with a background texture chosen, the credits list alone keeps the plain colour.
TEST_F(FinestreAccrediti, VisaccrEVisinc) {
    // rec_param is shared by the whole program, so the style is saved and put back before other
    // windows are opened. The two windows below are temporaries, each gone by the end of its
    // statement.
    const std::int16_t sfondo = rec_param.stile_sfondo;
    rec_param.stile_sfondo = 2;
    EXPECT_FALSE(apri<VISACCR>("bj4")->autoFillBackground());
    EXPECT_TRUE(apri<VISINC>("cj5")->autoFillBackground());
    rec_param.stile_sfondo = sfondo;
    accredito("01/03/2024", "10");
    accredito("01/03/2024", "20");
    accredito("01/03/2024", "30,5");
    accredito("02/03/2024", "40");
    auto w = apri<VISACCR>("bj4");
    auto* griglia_accrediti = controllo<QTableView>(w.get(), "Grid1");
    // Attached before loading so that the tester also watches the model while it is being filled.
    // The window is its parent and deletes it. In Warning mode, broken model rules are logged
    // instead of aborting the run.
    new QAbstractItemModelTester(w->modello(), QAbstractItemModelTester::FailureReportingMode::Warning, w.get());
    w->carica_griglia_accrediti();
    EXPECT_EQ(w->modello()->rowCount(), 4);
    // Rows 0 to 2 share 1 March and become one date cell of height 3; row 3 is alone on its day.
    // Column 1 is not merged even though the item is the same in all rows.
    EXPECT_EQ(griglia_accrediti->rowSpan(0, 0), 3);
    EXPECT_EQ(griglia_accrediti->rowSpan(3, 0), 1);
    EXPECT_EQ(griglia_accrediti->rowSpan(0, 1), 1);
    EXPECT_EQ(w->modello()->index(2, 2).data().toString(), "30,50");
    EXPECT_EQ(w->modello()->index(0, 4).data().toString(), "Generale");
    // 10 + 20 + 30,5 + 40 = 100,50.
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label2")->text(), "100,50");
    EXPECT_EQ(griglia_accrediti->font().family(), "Courier New");

    auto v = apri<VISINC>("cj5");
    new QAbstractItemModelTester(v->modello(), QAbstractItemModelTester::FailureReportingMode::Warning, v.get());
    v->carica_griglia_incassi();
    // The four credits are already in the journal, so an empty list here proves that receipts are
    // selected by movement type. The columns exist even without rows.
    EXPECT_EQ(v->modello()->rowCount(), 0);
    EXPECT_EQ(v->modello()->columnCount(), 8);
    EXPECT_EQ(controllo<QLabel>(v.get(), "Label2")->text(), "0,00");

    // Receipts as the income windows leave them: two of a day, one of the next.
    for (const auto& [chiave, data, importo] : {std::tuple{"00000101", "20240305", 80.0},
                                                 std::tuple{"00000102", "20240305", 20.5},
                                                 std::tuple{"00000103", "20240306", 100.0}}) {
        Movimento m;
        m.data = data;
        m.tipo = MOV_INCASSO;
        m.dare = importo;
        m.persona = "00051";
        m.unita = "01001";
        m.descrizione = "Incasso ROSSI MARIO";
        // Written straight to the journal file, with no registration window involved. The type
        // MOV_INCASSO is what makes these records appear in the receipts list.
        scrivi_record(nome_file_gestione("mc"), chiave, m);
    }
    // The same window is loaded a second time, so rows, merged cells and total must all be rebuilt
    // from the journal: 80 + 20,5 + 100 = 200,50.
    v->carica_griglia_incassi();
    auto* griglia = controllo<QTableView>(v.get(), "Grid1");
    ASSERT_EQ(v->modello()->rowCount(), 3);
    EXPECT_EQ(griglia->rowSpan(0, 0), 2);
    EXPECT_EQ(griglia->rowSpan(2, 0), 1);
    EXPECT_EQ(v->modello()->index(1, 2).data().toString(), "20,50");
    EXPECT_EQ(v->modello()->index(0, 3).data().toString(), "ROSSI MARIO");
    // The record holds the unit key "01001"; the list turns it into the unit's name.
    EXPECT_EQ(v->modello()->index(0, 4).data().toString(), "Appartamento 1");
    EXPECT_EQ(controllo<QLabel>(v.get(), "Label2")->text(), "200,50");
}

// A journal record that cannot be read is reported; the list and its total
// are made of the movements that can.
TEST_F(FinestreAccrediti, GiornaleIlleggibileIlTotaleDeiMovimentiLeggibili) {
    accredito("01/03/2024", "10");
    accredito("02/03/2024", "20");
    // The archives are closed before a separate process changes the same SQLite file; the windows
    // below read it again afterwards.
    chiudi_archivi_di_prova();
    // Overwrites the stored content of the 2 March movement with a single zero byte while leaving
    // its index date intact, so the record is still found but cannot be decoded. If the script
    // fails the test stops, since nothing would be damaged.
    ASSERT_TRUE(esegui_python("import sqlite3, sys\n"
                              "c = sqlite3.connect(sys.argv[1])\n"
                              "c.execute(\"update mc set r = x'00' where i1 = '20240302'\")\n"
                              "c.commit()\n",
                              {cartella_dati + codice_condominio + codice_gestione + ".ISD"}));
    for (const char* chiave : {"bj4", "cj5"}) {
        SCOPED_TRACE(chiave);
        attesa_utente_archivi();
        u.messaggi.clear();
        auto w = apri<QWidget>(chiave);
        // The windows are opened by key as plain widgets, so the cast decides which loading method
        // to call; for each key one of the two casts gives null.
        if (auto* a = qobject_cast<VISACCR*>(w.get())) a->carica_griglia_accrediti();
        if (auto* i = qobject_cast<VISINC*>(w.get())) i->carica_griglia_incassi();
        ASSERT_FALSE(u.messaggi.empty());
        EXPECT_TRUE(u.messaggi[0].testo.startsWith("Record illeggibile"));
        // Of the two credits, 10 is readable and 20 is not, so one row and a total of 10,00
        // remain. The receipts window is checked for the message alone, because neither movement
        // is a receipt.
        if (std::string(chiave) == "bj4") {
            EXPECT_EQ(controllo<QTableView>(w.get(), "Grid1")->model()->rowCount(), 1);
            EXPECT_EQ(controllo<QLabel>(w.get(), "Label2")->text(), "10,00");
        }
    }
}

// The report's window: the heading, the two boxes exclusive, the preview and the sheet.
TEST_F(FinestreAccrediti, Staaccr) {
    accredito("01/03/2024", "10");
    auto w = apri<STAACCR>("bj5");
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "text1")->text(), "ACCREDITI");
    auto* anteprima = controllo<QCheckBox>(w.get(), "Check1");
    auto* foglio_el = controllo<QCheckBox>(w.get(), "Check3");
    anteprima->click();
    EXPECT_FALSE(foglio_el->isEnabled());
    QStringList righe;
    // Called with a modal dialog when the report opens one. It gathers the text of the preview's
    // lines from all pages into one list, so the checks below don't depend on page breaks.
    u.su_modale = [&](QDialog& d) {
        if (auto* a = qobject_cast<ANTEP*>(&d))
            for (const auto& p : a->componente().pagine())
                for (const auto& r : p.righe)
                    righe << r.testo;
        return 0;
    };
    controllo<QPushButton>(w.get(), "command1")->click();
    // Stops the test before righe[4] is read if the preview gave too few lines or never appeared.
    ASSERT_GE(righe.size(), 6);
    EXPECT_EQ(righe[4], QString(36, ' ') + "ACCREDITI");
    // The item name fills 31 columns and the amount is right-aligned in the following 12, so this
    // also checks the alignment of the printed columns.
    EXPECT_TRUE(righe.contains(QString("Interessi attivi").leftJustified(31) + "       10,00"));

    // The preview box must be unticked first: while it is ticked, the spreadsheet box is disabled
    // and a click on it would have no effect.
    anteprima->click();
    EXPECT_TRUE(foglio_el->isEnabled());
    foglio_el->click();
    EXPECT_FALSE(anteprima->isEnabled());
    controllo<QPushButton>(w.get(), "command1")->click();
    ASSERT_NE(foglio_aperto(), nullptr);
    EXPECT_EQ(foglio_aperto()->libro().testo(1, 1), "ACCREDITI");
    // In the sheet the heading is in row 1 and the first credit item in row 4, both in column 1.
    EXPECT_EQ(foglio_aperto()->libro().testo(4, 1), "Interessi attivi");
    // The open sheet is reached through a global function and does not belong to the report
    // window, so the test closes it explicitly.
    chiudi_foglio();
}

} // namespace test_finestre_accrediti_cpp
