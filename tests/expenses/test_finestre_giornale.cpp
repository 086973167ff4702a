#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "ANNSPE.h"
#include "ModelliElenco.h"
#include "SITECON.h"
#include "STAGIORN.h"
#include "STASPE.h"
#include "annullamento_registrazioni.h"
#include "campo_data.h"
#include "date.h"
#include "finestre_prova.h"
#include "record_prova.h"
#include "spese.h"
#include "spese_prova.h"

namespace test_finestre_giornale_cpp {

using namespace finestre_prova;

class FinestreGiornale : public SpeseTest {
protected:
    QString spesa(const char* data, int importo) {
        Spesa s;
        s.data = data;
        s.voce = "Pulizia";
        s.descrizione = QStringLiteral("Spesa del %1").arg(data);
        s.importo = Valuta::intero(importo);
        return registra_spesa(s).movimenti.value(0);
    }
};

TEST_F(FinestreGiornale, ControlliConNomiETesti) {
    struct CasoControlli {
        const char* chiave;
        const char* titolo;
        std::vector<std::pair<const char*, const char*>> controlli;
    } casi[] = {
        {"j3",
         "Annullamento registrazioni",
         {{"Label1", "Dalla data:"},
          {"text1", ""},
          {"Label2", "Data       Descrizione                                      Dare       Avere Tipo      "
                     "           "},
          {"List1", ""},
          {"command1", "&Elimina"},
          {"Command2", "&Annulla"}}},
        {"j2",
         "Stampa giornale di contabilità",
         {{"Label1", "Dalla data:"},
          {"text1", ""},
          {"Label2", "Alla data:"},
          {"text2", ""},
          {"Check1", "Anteprima di stampa"},
          {"Check3", "Carica dati nel foglio elettronico"},
          {"command1", "OK"},
          {"Command2", "&Annulla"}}},
        {"aj8",
         "Stampa rendiconto spese",
         {{"Label1", "Intestazione"},
          {"text1", ""},
          {"Option1", "Voce di spesa"},
          {"Option2", "Tabella"},
          {"check2", "Rendiconto dettagliato "},
          {"Check1", "Anteprima di stampa"},
          {"Check3", "Carica dati nel foglio elettronico"},
          {"command1", "OK"},
          {"Command2", "&Annulla"},
          {"Image1", ""}}},
        {"j4",
         "Situazione economica",
         {{"List1", ""}, {"command1", "&Stampa"}, {"Command2", "Aggi&orna"}, {"Command3", "&Annulla"}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.chiave);
        auto w = apri<QWidget>(c.chiave);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titolo));
        for (const auto& [nome, testo] : c.controlli) {
            QWidget* x = controllo(w.get(), nome);
            if (x && *testo) EXPECT_EQ(testo_di(x), QString::fromUtf8(testo)) << nome;
        }
    }
}

// The list from the typed date (a date without movements starts at the next
// one), "NO" changes nothing, "SI" cancels and reloads from the same date.
TEST_F(FinestreGiornale, AnnspeElencoEAnnullamento) {
    spesa("01/03/2024", 10);
    const QString secondo = spesa("10/03/2024", 20);
    const QString terzo = spesa("20/03/2024", 30);
    auto w = apri<ANNSPE>("j3");
    new QAbstractItemModelTester(w->modello(), QAbstractItemModelTester::FailureReportingMode::Warning,
                                 w.get());
    auto* data = controllo<campo_data>(w.get(), "text1");
    EXPECT_EQ(data->testo(), maschera_anno());
    EXPECT_EQ(w->modello()->rowCount(), 0);
    // Prefilled once: entering an emptied field puts no year in it.
    w->show();
    data->clear();
    data->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(data->testo(), "__/__/____");
    data->setText("05/03/2024");
    ASSERT_TRUE(data->verifica());
    ASSERT_EQ(w->modello()->rowCount(), 2);
    EXPECT_EQ(
        w->modello()->index(0).data().toString(),
        riga_annullamento({"20240310", "Spesa del 10/03/2024", 0, 20, MOV_SPESA_DA_RIPARTIRE, secondo}));

    auto* lista = controllo<QListView>(w.get(), "List1");
    // Each line's text shows, never the key at its end.
    QApplication::processEvents();
    const QFontMetrics fm(lista->font());
    EXPECT_EQ(lista->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const QString piu_lunga = riga_annullamento(
        {"20240310", QString(40, 'X'), 99999.99, 99999.99, MOV_ACCREDITO_DA_RIPARTIRE, secondo});
    EXPECT_LE(fm.horizontalAdvance(piu_lunga.chopped(8).trimmed()), lista->viewport()->width());
    for (int i = 0; i < w->modello()->rowCount(); ++i)
        EXPECT_GE(fm.horizontalAdvance(w->modello()->index(i).data().toString().chopped(8)),
                  lista->viewport()->width());
    controllo<QPushButton>(w.get(), "command1")->click(); // nothing chosen: nothing asked
    EXPECT_TRUE(u.messaggi.empty());
    lista->setCurrentIndex(w->modello()->index(0));
    u.risposte = {7};
    controllo<QPushButton>(w.get(), "command1")->click();
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo, "Cancellare la registrazione selezionata?");
    EXPECT_EQ(u.messaggi[0].stile, 292);
    EXPECT_EQ(u.messaggi[0].titolo, "Attenzione");
    EXPECT_TRUE(esiste_record(nome_file_gestione("mc"), secondo));

    u.risposte = {6};
    controllo<QPushButton>(w.get(), "command1")->click();
    EXPECT_FALSE(esiste_record(nome_file_gestione("mc"), secondo));
    ASSERT_EQ(w->modello()->rowCount(), 1);
    EXPECT_EQ(w->modello()->chiave(0), terzo);
    EXPECT_EQ(data->testo(), "05/03/2024");
}

// Preview and spreadsheet exclude each other; untouched dates fail at "OK";
// entering a date keeps it, an empty one takes the year, and leaving that gives today.
TEST_F(FinestreGiornale, StagiornCaselleEDate) {
    auto w = apri<STAGIORN>("j2");
    auto* dal = controllo<campo_data>(w.get(), "text1");
    auto* al = controllo<campo_data>(w.get(), "text2");
    EXPECT_EQ(dal->testo(), "__/__/____");
    w->show();
    QApplication::setActiveWindow(w.get());
    al->setFocus(Qt::TabFocusReason);
    dal->setText("05/03/2024");
    dal->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(dal->testo(), "05/03/2024");
    EXPECT_EQ(dal->selectedText(), "05/03/2024");
    al->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(dal->testo(), "05/03/2024");
    dal->clear();
    dal->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(dal->testo(), maschera_anno());
    al->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(dal->testo(), oggi());
    al->setText("32/13/2024");
    controllo<QWidget>(w.get(), "Check1")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(al->testo(), "32/13/2024"); // checked only at "OK"
    EXPECT_TRUE(u.messaggi.empty());
    dal->clear();
    al->clear();
    auto* anteprima = controllo<QCheckBox>(w.get(), "Check1");
    auto* foglio = controllo<QCheckBox>(w.get(), "Check3");
    anteprima->click();
    EXPECT_FALSE(foglio->isEnabled());
    anteprima->click();
    EXPECT_TRUE(foglio->isEnabled());
    foglio->click();
    EXPECT_FALSE(anteprima->isEnabled());
    EXPECT_FALSE(anteprima->isChecked());
    controllo<QPushButton>(w.get(), "command1")->click();
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo, "La data inserita non è valida");
}

// The detailed statement ticks the spreadsheet and keeps the item grouping.
TEST_F(FinestreGiornale, StaspeDettaglio) {
    auto w = apri<STASPE>("aj8");
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "text1")->text(), "RENDICONTO SPESE");
    auto* tabella = controllo<QRadioButton>(w.get(), "Option2");
    tabella->setChecked(true);
    controllo<QCheckBox>(w.get(), "Check1")->click();
    controllo<QCheckBox>(w.get(), "check2")->click();
    EXPECT_TRUE(controllo<QRadioButton>(w.get(), "Option1")->isChecked());
    EXPECT_FALSE(tabella->isEnabled());
    EXPECT_TRUE(controllo<QCheckBox>(w.get(), "Check3")->isChecked());
    EXPECT_FALSE(controllo<QCheckBox>(w.get(), "Check1")->isChecked());
    controllo<QCheckBox>(w.get(), "check2")->click();
    EXPECT_TRUE(tabella->isEnabled());
    EXPECT_TRUE(controllo<QCheckBox>(w.get(), "Check3")->isChecked());
}

// Computed when shown; a registration made meanwhile shows after "Aggi&orna".
TEST_F(FinestreGiornale, SiteconAggiorna) {
    spesa("01/03/2024", 10);
    auto w = apri<SITECON>("j4");
    w->calcola_situazione();
    auto* lista = controllo<QListWidget>(w.get(), "List1");
    ASSERT_EQ(lista->count(), 9);
    EXPECT_TRUE(lista->item(6)->text().startsWith("Disavanzo di gestione"));
    spesa("02/03/2024", 5);
    EXPECT_TRUE(lista->item(6)->text().endsWith("10,00"));
    controllo<QPushButton>(w.get(), "Command2")->click();
    EXPECT_TRUE(lista->item(6)->text().endsWith("15,00"));
}

} // namespace test_finestre_giornale_cpp
