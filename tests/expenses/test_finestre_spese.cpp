#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "REGSPE.h"
#include "REGSPECO.h"
#include "REGSPEIN.h"
#include "archivi.h"
#include "campo_data.h"
#include "campo_importo.h"
#include "date.h"
#include "finestre.h"
#include "finestre_prova.h"
#include "record_prova.h"
#include "spese_prova.h"

namespace test_finestre_spese_cpp {

using namespace finestre_prova;

class FinestreSpese : public SpeseTest {};

TEST_F(FinestreSpese, ControlliConNomiETesti) {
    struct CasoFinestra {
        const char* chiave;
        const char* titolo;
        std::vector<std::pair<const char*, const char*>> controlli; // name, caption ("" = any)
    } casi[] = {
        {"aj2",
         "Registrazione spese con ripartizione tabellare",
         {{"text1", ""},
          {"combo1", ""},
          {"Label4", ""},
          {"Label6", ""},
          {"text2", ""},
          {"text3", ""},
          {"combo2", ""},
          {"Combo3", ""},
          {"Option1", "Non pagato"},
          {"Option2", "Pagato in contanti"},
          {"Option3", "Pagato con c/c"},
          {"text4", ""},
          {"Combo4", ""},
          {"command1", "&Registra"},
          {"Command2", "&Annulla"},
          {"tabellaLabel", "Tabella"},
          {"ripartizioneLabel", "Ripartizione"},
          {"contoLabel", "Conto corrente"},
          {"fornitoreLabel", "Fornitore"}}},
        {"aj3",
         "Registrazione spese individuali",
         {{"text1", ""},
          {"combo2", ""},
          {"combo5", ""},
          {"Label14", ""},
          {"Label15", ""},
          {"combo1", ""},
          {"Label4", ""},
          {"Label6", ""},
          {"text2", ""},
          {"text3", ""},
          {"Combo3", ""},
          {"Option1", "Non pagato"},
          {"Option2", "Pagato in contanti"},
          {"Option3", "Pagato con c/c"},
          {"text4", ""},
          {"Combo4", ""},
          {"command1", "&Registra"},
          {"Command2", "&Annulla"},
          {"proprietarioLabel", "% Prop."},
          {"inquilinoLabel", "% Inquil."},
          {"personeLabel", "Proprietario/Inquilino"}}},
        {"aj4",
         "Registrazione spese individuali collettive",
         {{"text1", ""},
          {"List1", ""},
          {"Command3", "&Seleziona tutto"},
          {"combo1", ""},
          {"Label4", ""},
          {"Label6", ""},
          {"text2", ""},
          {"text3", ""},
          {"Label9", ""},
          {"command1", "&Registra"},
          {"Command2", "&Annulla"},
          {"importoLabel", "Importo individuale"},
          {"totaleLabel", "Importo totale"},
          {"intestazioneLabel", "  Unità           Scala Piano Interno"}}},
        {"j1", "Visualizzazione registrazioni", {{"Label1", "Dalla data:"}, {"text1", ""}, {"Grid1", ""}}},
        {"aj7",
         "Visualizzazione spese",
         {{"Grid1", ""},
          {"Label1", "Totale:"},
          {"Label2", ""},
          {"command1", "&Carica nel foglio elettronico"},
          {"Command2", "&Annulla"}}},
    };
    for (const auto& caso : casi)
        verifica_controlli(caso.chiave, caso.titolo, caso.controlli);
}

// Opening fills the lists; a simple condominium hides the building; the
// payment options enable and prefill the payment fields.
TEST_F(FinestreSpese, RegspeListeEOpzioniDiPagamento) {
    auto w = apri<REGSPE>("aj2");
    w->show();
    auto* voce = controllo<QComboBox>(w.get(), "combo1");
    EXPECT_EQ(voci(voce), QStringList{"Pulizia"});
    EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "Combo3")), (QStringList{"EDILIZIA BETA", "IDRAULICA SRL"}));
    EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "Combo4")), QStringList{"Banca del Borgo"});
    EXPECT_FALSE(controllo(w.get(), "combo2")->isVisible());
    EXPECT_FALSE(controllo(w.get(), "Label6")->isVisible());
    EXPECT_TRUE(controllo<QRadioButton>(w.get(), "Option1")->isChecked());
    EXPECT_FALSE(controllo(w.get(), "text4")->isEnabled());
    EXPECT_FALSE(controllo(w.get(), "Combo4")->isEnabled());

    scegli(voce, "Pulizia");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label4")->text(), "Generale");
    controllo<QLineEdit>(w.get(), "text2")->setText("  Pulizia scale  ");
    controllo<QRadioButton>(w.get(), "Option2")->click();
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "text4")->text(), "Pagamento Pulizia scale");
    EXPECT_TRUE(controllo(w.get(), "text4")->isEnabled());
    EXPECT_FALSE(controllo(w.get(), "Combo4")->isEnabled());
    scegli(controllo<QComboBox>(w.get(), "Combo3"), "IDRAULICA SRL");
    controllo<QRadioButton>(w.get(), "Option3")->click();
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "text4")->text(), "Pagamento IDRAULICA SRL");
    EXPECT_TRUE(controllo(w.get(), "Combo4")->isEnabled());
    // Delete clears the supplier's choice.
    QTest::keyClick(controllo(w.get(), "Combo3"), Qt::Key_Delete);
    EXPECT_EQ(controllo<QComboBox>(w.get(), "Combo3")->currentIndex(), -1);
    controllo<QRadioButton>(w.get(), "Option1")->click();
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "text4")->text(), "");
    EXPECT_FALSE(controllo(w.get(), "text4")->isEnabled());
}

// A registration from the window, and the state it leaves: the date kept,
// every other field empty, "Non pagato", the focus on the item.
TEST_F(FinestreSpese, RegspeRegistraEAzzera) {
    auto w = apri<REGSPE>("aj2");
    w->show();
    QApplication::setActiveWindow(w.get());
    controllo<campo_data>(w.get(), "text1")->setText("20/03/2024");
    scegli(controllo<QComboBox>(w.get(), "combo1"), "Pulizia");
    controllo<QLineEdit>(w.get(), "text2")->setText("Pulizia scale");
    controllo<campo_importo>(w.get(), "text3")->setText("150,25");
    scegli(controllo<QComboBox>(w.get(), "Combo3"), "IDRAULICA SRL");
    controllo<QRadioButton>(w.get(), "Option3")->click();
    // No account yet: refused, the focus on the account list, the fields kept.
    controllo<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"Non è stato inserito il conto corrente"});
    EXPECT_EQ(QApplication::focusWidget(), controllo(w.get(), "Combo4"));
    scegli(controllo<QComboBox>(w.get(), "Combo4"), "Banca del Borgo");
    controllo<QAbstractButton>(w.get(), "command1")->click();
    const Movimento m = spese.movimento("00000001");
    EXPECT_EQ(m.avere, 150.25);
    EXPECT_EQ(m.fornitore, "00201");
    EXPECT_FALSE(m.movimento_conto.isEmpty());
    EXPECT_EQ(spese.saldo_conto("00301"), 1000 - 150.25);
    EXPECT_EQ(controllo<campo_data>(w.get(), "text1")->testo(), "20/03/2024");
    for (const char* l : {"combo1", "Combo3", "Combo4"})
        EXPECT_EQ(controllo<QComboBox>(w.get(), l)->currentIndex(), -1) << l;
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "text2")->text(), "");
    EXPECT_EQ(controllo<campo_importo>(w.get(), "text3")->valore(), Valuta());
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label4")->text(), "");
    EXPECT_TRUE(controllo<QRadioButton>(w.get(), "Option1")->isChecked());
    EXPECT_FALSE(controllo(w.get(), "text4")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), controllo(w.get(), "combo1"));
}

TEST_F(FinestreSpese, RegspeUnaVoceSenzaTabellaLoDice) {
    spese.scrivi_voce("Voce orfana", 77);
    auto w = apri<REGSPE>("aj2");
    scegli(controllo<QComboBox>(w.get(), "combo1"), "Voce orfana");
    EXPECT_EQ(u.testi(), QStringList{"La tabella corrispondente non risulta più registrata"});
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label4")->text(), "");
}

TEST_F(FinestreSpese, RegspeinPersoneDellUnitaEAzzera) {
    auto w = apri<REGSPEIN>("aj3");
    w->show();
    EXPECT_FALSE(controllo(w.get(), "combo2")->isVisible());
    auto* unita = controllo<QComboBox>(w.get(), "combo5");
    ASSERT_EQ(unita->count(), 3);
    EXPECT_EQ(unita->itemText(1), "Appartamento 2  A     2     2");
    EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "combo1")),
              (QStringList{"Acqua fredda", "Consumi inquilino", "Riparazioni"}));
    controllo<campo_data>(w.get(), "text1")->setText("15/03/2024");
    scegli(unita, unita->itemText(1));
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label14")->text(), "ROSSI MARIO");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label15")->text(), "BIANCHI ANNA");
    scegli(controllo<QComboBox>(w.get(), "combo1"), "Riparazioni");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label4")->text(), "50,00");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label6")->text(), "50,00");
    controllo<QLineEdit>(w.get(), "text2")->setText("Rubinetto");
    controllo<campo_importo>(w.get(), "text3")->setText("0,15");
    controllo<QAbstractButton>(w.get(), "command1")->click();
    const Movimento m = spese.movimento("00000001");
    EXPECT_EQ(m.unita, "01002");
    EXPECT_EQ(m.persona, "00052");
    EXPECT_EQ(record_di<Scadenza>(nome_file_gestione("sd"), m.scadenza).dare, 0.07);
    EXPECT_EQ(record_di<Scadenza>(nome_file_gestione("sd"), m.scadenza_inquilino).dare, 0.08);
    EXPECT_EQ(unita->currentIndex(), -1);
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label14")->text(), "");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label4")->text(), "");
    EXPECT_TRUE(w->persone().proprietario.isEmpty());
    EXPECT_EQ(controllo<campo_data>(w.get(), "text1")->testo(), "15/03/2024");
    // Without a unit chosen: refused, no beep.
    scegli(controllo<QComboBox>(w.get(), "combo1"), "Riparazioni");
    controllo<QLineEdit>(w.get(), "text2")->setText("Rubinetto");
    controllo<campo_importo>(w.get(), "text3")->setText("10");
    controllo<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.testi().last(), "Non è stata inserita l'unità immobiliare");
}

TEST_F(FinestreSpese, RegspecoTotaleSelezionaTuttoERegistra) {
    auto w = apri<REGSPECO>("aj4");
    w->show();
    auto* lista = controllo<QListWidget>(w.get(), "List1");
    ASSERT_EQ(lista->count(), 3);
    EXPECT_EQ(lista->item(0)->text(), "Appartamento 1  A     1     1" + QString(40, ' ') + "01001");
    controllo<campo_importo>(w.get(), "text3")->setText("50");
    lista->item(0)->setSelected(true);
    lista->item(2)->setSelected(true);
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label9")->text(), "100,00");
    w->seleziona_tutto();
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label9")->text(), "150,00");
    EXPECT_EQ(lista->currentRow(), 0);
    controllo<campo_data>(w.get(), "text1")->setText("15/03/2024");
    scegli(controllo<QComboBox>(w.get(), "combo1"), "Riparazioni");
    controllo<QLineEdit>(w.get(), "text2")->setText("Tinteggiatura");
    controllo<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(chiavi_record(nome_file_gestione("mc")).size(), 3);
    EXPECT_EQ(spese.saldo_cassa(), 350);
    EXPECT_TRUE(lista->selectedItems().isEmpty());
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label9")->text(), "0,00");
    EXPECT_EQ(controllo<QComboBox>(w.get(), "combo1")->currentIndex(), -1);
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "text2")->text(), "");
    // Nothing selected: nothing happens, nothing is said.
    controllo<campo_importo>(w.get(), "text3")->setText("50");
    controllo<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(chiavi_record(nome_file_gestione("mc")).size(), 3);
}

class FinestreSupercondominio : public SpeseTest {
protected:
    FinestreSupercondominio() : SpeseTest(spese_supercondominio({2, 3})) {
        spese.voce_supercondominio("Giardino", 1);
    }
};

// In a supercondominium the building follows the item's scope.
TEST_F(FinestreSupercondominio, RegspeEdificioSecondoLaRipartizione) {
    auto w = apri<REGSPE>("aj2");
    w->show();
    auto* edificio = controllo<QComboBox>(w.get(), "combo2");
    EXPECT_TRUE(edificio->isVisible());
    EXPECT_EQ(voci(edificio), (QStringList{"Edificio 1", "Edificio 2"}));
    scegli(edificio, "Edificio 2");
    scegli(controllo<QComboBox>(w.get(), "combo1"), "Giardino");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label6")->text(), "Supercondominio ");
    EXPECT_FALSE(edificio->isEnabled());
    EXPECT_EQ(edificio->currentIndex(), -1);
    scegli(controllo<QComboBox>(w.get(), "combo1"), "Pulizia");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label6")->text(), "Singolo edificio");
    EXPECT_TRUE(edificio->isEnabled());
    controllo<campo_data>(w.get(), "text1")->setText("15/03/2024");
    controllo<QLineEdit>(w.get(), "text2")->setText("Pulizia");
    controllo<campo_importo>(w.get(), "text3")->setText("10");
    controllo<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"Non è stato inserito l'edificio"});
    scegli(edificio, "Edificio 2");
    controllo<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_EQ(spese.movimento("00000001").edificio, "02");
    EXPECT_FALSE(edificio->isEnabled());
}

TEST_F(FinestreSupercondominio, ListeDelleUnitaPerEdificio) {
    auto in = apri<REGSPEIN>("aj3");
    auto* unita = controllo<QComboBox>(in.get(), "combo5");
    EXPECT_EQ(unita->count(), 0);
    scegli(controllo<QComboBox>(in.get(), "combo2"), "Edificio 2");
    EXPECT_EQ(unita->count(), 3);
    EXPECT_EQ(unita->itemData(2).toString(), "02003");
    auto co = apri<REGSPECO>("aj4");
    auto* lista = controllo<QListWidget>(co.get(), "List1");
    ASSERT_EQ(lista->count(), 5);
    EXPECT_EQ(controllo<QLabel>(co.get(), "intestazioneLabel")->text(),
              "  Edificio             Unità           Scala Piano Interno");
    EXPECT_EQ(lista->item(2)->text(), QString("Edificio 2").leftJustified(21) +
                                          "Appartamento 1  A     1     1" + QString(30, ' ') + "02001");
}

} // namespace test_finestre_spese_cpp
