/*
 * Checks the year-end statement split by table at three levels: the sheet builder fed with data
 * made in memory, the whole run over stored data followed by an xlsx export, and the windows that
 * start a run. The builder tests fill a DettaglioMemoria, set its shares and read cells of an
 * F1Book by row and column. The others first store units, entries and movements through
 * ConsuntivoProva, then run and inspect the sheet returned by foglio_aperto. That open sheet is
 * state shared between runs, so each test closes it when done.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include "F1Book.h"
#include "Foglio.h"
#include "STACONS1.h"
#include "STACONS2.h"
#include "consuntivo_dettagliato.h"
#include "consuntivo_prova.h"
#include "contesto.h"
#include "finestra.h"
#include "finestre_prova.h"
#include "foglio_xlsx.h"
#include "lettori_file.h"
#include "unita.h"

using namespace consuntivo_prova;
using namespace finestre_prova;

namespace test_consuntivo_dettagliato_cpp {
// The detailed statement's data in memory: units with owner and tenant rows,
// the tables listed and each row's share per table.
struct DettaglioMemoria {
    DatiConsuntivoDettagliato d;
    // Registers tables numbered from 1, all of the thousandths type. The shares in d.quote are
    // left to the caller, one entry per table in the same order.
    explicit DettaglioMemoria(int tabelle, bool super = false) {
        d.dati.condominio.descrizione = "Condominio Aurora";
        d.dati.condominio.supercondominio = super ? 1 : 0;
        d.dati.condominio.nomi_edifici[1] = "Edificio 1";
        d.dati.gestione.data_inizio = "20230101";
        d.dati.gestione.data_fine = "20231231";
        d.dati.nomi = {{"00051", "ROSSI MARIO"}, {"00052", "BIANCHI ANNA"}};
        for (int t = 1; t <= tabelle; ++t) {
            Tabella x;
            x.descrizione = "Tabella " + QString::number(t);
            x.tipo = TABELLA_MILLESIMALE;
            d.registro[t] = x;
        }
        // The list is derived from the registry, so it has to be built after the loop has added
        // the last table.
        d.tabelle = elenca_tabelle(d.registro);
    }
    // Appends a unit whose building is the first two characters of the key, with owner and tenant
    // both set so that both rows carry a name. The same value goes to tables 1 to 900, so it shows
    // up whichever tables a test lists.
    void unita(const QString& chiave, double valore) {
        Unita u;
        u.edificio = chiave.left(2);
        u.descrizione = "Appartamento";
        u.proprietario = "00051";
        u.inquilino = "00052";
        for (int t = 1; t <= 900; ++t)
            u.valori_tabelle[std::size_t(t)] = valore;
        d.dati.unita.emplace_back(chiave, u);
    }
};

// Discards the open sheet by deleting its container, after clearing the modified flag; does
// nothing when no sheet is open. Later checks that foglio_aperto is null depend on this having
// run.
void chiudi_foglio_consuntivo() {
    if (Foglio* f = foglio_aperto()) {
        f->modificato = 0;
        delete f->contenitore();
    }
}
} // namespace test_consuntivo_dettagliato_cpp

using namespace test_consuntivo_dettagliato_cpp;

// Fixes the layout for n listed tables: table t has its value in column 2t+4 and its share in
// 2t+5, then come individual expenses at 2n+6, total at 2n+7, paid, credits, and balance at 2n+10.
// With n = 3 those last five are columns 12 to 16.
TEST(FoglioDettagliato, ColonneDiTreTabelle) {
    DettaglioMemoria m(3);
    m.unita("01001", 500);
    // One pair per table, owner share first and tenant share second, since there is a single unit.
    m.d.quote = {{420, 180}, {10, 0}, {1, 2}};
    m.d.dati.unita[0].second.consuntivo_individuali_proprietario = 5;
    m.d.dati.unita[0].second.consuntivo_pagato_proprietario = 100;
    m.d.dati.unita[0].second.consuntivo_accrediti_inquilino = 2;
    m.d.dati.saldi["01001"].proprietario = Valuta::intero(100);
    F1Book f;
    foglio_consuntivo_dettagliato(f, m.d);
    EXPECT_EQ(f.testo(1, 1), "Condominio Aurora   Bilancio consuntivo dal 01/01/2023 al 31/12/2023");
    EXPECT_EQ(f.testo(3, 6), "Tabella:");
    EXPECT_EQ(f.testo(3, 7), "Tabella 1");
    EXPECT_EQ(f.testo(3, 11), "Tabella 3");
    EXPECT_EQ(f.testo(3, 12), "Spese");
    EXPECT_EQ(f.testo(4, 12), "Individuali");
    EXPECT_EQ(f.testo(3, 13), "Totale");
    EXPECT_EQ(f.testo(4, 14), "Pagato");
    EXPECT_EQ(f.testo(4, 15), "Accrediti");
    EXPECT_EQ(f.testo(4, 16), "Saldo");
    EXPECT_EQ(f.testo(5, 1), "Appartamento");
    EXPECT_EQ(f.testo(6, 6), "500,000"); // the value only on the owner row
    EXPECT_EQ(f.testo(7, 6), "");
    EXPECT_EQ(f.numero(6, 7), 420);
    EXPECT_EQ(f.numero(7, 7), 180);
    // The total starts from the previous balance and adds the shares and individual expenses: 536
    // for the owner. Payments and credits come off only in the balance, giving 436.
    EXPECT_EQ(f.numero(6, 13), 100 + 420 + 10 + 1 + 5);
    EXPECT_EQ(f.numero(6, 16), 100 + 420 + 10 + 1 + 5 - 100);
    // The tenant's shares are 180, 0 and 2, so the total is 182; the credit of 2 brings the
    // balance to 180.
    EXPECT_EQ(f.numero(7, 16), 180 + 2 - 2);
    // A unit takes three rows (heading, owner, tenant) from row 5, and one row is skipped before
    // the totals: 5 + 3 + 1 = 9.
    EXPECT_EQ(f.testo(9, 1), "Totali");
    EXPECT_EQ(f.numero(9, 7), 600);
    EXPECT_EQ(f.numero(9, 13), f.numero(6, 13) + f.numero(7, 13));
    EXPECT_EQ(f.stile(5, 16).alto.stile, 2);
    EXPECT_EQ(f.stile(6, 7).destra.stile, 2);
    EXPECT_TRUE(f.font(6, 13).grassetto);
    EXPECT_EQ(f.formato(9, 16), "#.##0,00");
}

TEST(FoglioDettagliato, TabelleVuoteTolteESaldoPrecedente) {
    // Table 2 has nothing; table 3's shares cancel out (+50 and −50) and stay.
    DettaglioMemoria m(3);
    m.unita("01001", 500);
    m.d.quote = {{420, 180}, {0, 0}, {50, -50}};
    F1Book f;
    foglio_consuntivo_dettagliato(f, m.d);
    EXPECT_EQ(f.testo(3, 7), "Tabella 1");
    EXPECT_EQ(f.testo(3, 9), "Tabella 3");
    EXPECT_EQ(f.numero(9, 9), 0);
    // Two tables are left, so the balance moves from column 16 to 2*2+10 = 14.
    EXPECT_EQ(f.testo(4, 14), "Saldo");

    // n = 0: the individual expenses in column 6, the balance in 10; a previous balance of 100 is total and balance.
    DettaglioMemoria z(0);
    z.unita("01001", 500);
    z.d.dati.saldi["01001"].proprietario = Valuta::intero(100);
    F1Book g;
    foglio_consuntivo_dettagliato(g, z.d);
    EXPECT_EQ(g.testo(4, 6), "Individuali");
    EXPECT_EQ(g.testo(4, 10), "Saldo");
    EXPECT_EQ(g.numero(6, 7), 100);
    EXPECT_EQ(g.numero(6, 10), 100);

    // A supercondominium: the first owner row is 7; no unit: totals in row 7.
    DettaglioMemoria s(1, true);
    s.unita("01001", 1);
    s.d.quote = {{1, 0}};
    F1Book h;
    foglio_consuntivo_dettagliato(h, s.d);
    EXPECT_EQ(h.testo(3, 1), "Edificio 1");
    EXPECT_EQ(h.testo(7, 1), "ROSSI MARIO");
    // Without units the shares stay empty too. The building row pushes everything down by one, so
    // the totals land on row 7.
    DettaglioMemoria vuoto(1, true);
    F1Book v;
    foglio_consuntivo_dettagliato(v, vuoto.d);
    EXPECT_EQ(v.testo(7, 1), "Totali");
}

// The whole run on files: the journal booked, each table allocated on its
// own, the units left with the last listed table's shares, the sheet exported.
TEST(ConsuntivoDettagliato, EsecuzioneSuiFile) {
    ConsuntivoProva c(dati(2023, 2));
    c.unita("01001", c.unita_base("01", ROSSI, BIANCHI, 600));
    c.unita("01002", c.unita_base("01", ROSSI, {}, 400));
    c.voce("Pulizia", 1, 70);
    c.voce("Luce", 3, 100);
    c.voce("Acqua", 4, 100);
    c.voce("Rata", 0);
    c.movimento(MOV_SPESA_DA_RIPARTIRE, "Pulizia", 0, 1000);
    c.movimento(MOV_SPESA_DA_RIPARTIRE, "Luce", 0, 100);
    c.movimento(MOV_SPESA_DA_RIPARTIRE, "Acqua", 0, 70); // a meter table: in no column
    c.movimento(MOV_INCASSO, "Rata", 50, 0, "01002", ROSSI, RUOLO_PROPRIETARIO);
    c.saldo("01002", ROSSI, TIPO_SALDO_PREC_PROPRIETARIO, 100);
    ASSERT_TRUE(esegui_consuntivo_dettagliato(true));
    ASSERT_NE(foglio_aperto(), nullptr);
    const F1Book& f = foglio_aperto()->libro();
    // Tables 1 and 3 keep their columns, table 2 (mixed, nothing charged) is gone.
    EXPECT_EQ(f.testo(3, 7), "Generale");
    EXPECT_EQ(f.testo(3, 9), "Consumi");
    EXPECT_EQ(f.testo(4, 14), "Saldo");
    // Of the 1000 spent, 600 thousandths give this unit 600, and the 70 percent set on the entry
    // splits it into 420 for the owner and 180 for the tenant.
    EXPECT_EQ(f.numero(6, 7), 420);
    EXPECT_EQ(f.numero(7, 7), 180);
    EXPECT_EQ(f.numero(6, 9), 60);
    EXPECT_EQ(f.numero(9, 7), 400);
    // Row 9 is the owner of the second unit: previous balance 100, 400 from table 1 and 40 from
    // table 3, less the 50 received, which makes 490.
    EXPECT_EQ(f.numero(9, 14), 100 + 400 + 40 - 50);
    // The last listed table is 003: its shares stay in the units.
    EXPECT_EQ(c.leggi_unita("01001").consuntivo_tabelle_proprietario, 60);
    EXPECT_EQ(c.leggi_unita("01002").consuntivo_pagato_proprietario, 50);

    QTemporaryDir dir;
    const QString file = dir.filePath("dettagliato.xlsx");
    ASSERT_TRUE(scrivi_xlsx(f, file));
    const QJsonValue v = leggi_xlsx(file, "out = [ws.cell(3,9).value, ws.cell(11,9).value, ws.cell(9,14).value, "
                                          "ws.cell(6,7).border.right.style, ws.cell(9,14).number_format, "
                                          "ws.max_column]");
    const QJsonArray a = v.toArray();
    EXPECT_EQ(a.at(0).toString(), "Consumi");
    // Two units fill rows 5 to 10, so row 11 is the gap before the totals and must stay empty in
    // the file.
    EXPECT_TRUE(a.at(1).isNull());
    EXPECT_EQ(a.at(2).toDouble(), 490);
    EXPECT_FALSE(a.at(3).isNull());
    // The book keeps the format with Italian separators, "#.##0,00"; xlsx stores format codes with
    // a comma for thousands and a point for decimals, so the export has to swap them.
    EXPECT_EQ(a.at(4).toString(), "#,##0.00");
    EXPECT_LE(a.at(5).toInt(), 15);
    chiudi_foglio_consuntivo();
}

TEST(FinestreConsuntivo, STACONS1ESTACONS2DalRegistro) {
    ConsuntivoProva c(dati(2023, 1));
    c.unita("01001", c.unita_base("01", ROSSI, {}, 1000));
    c.voce("Pulizia", 1);
    c.movimento(MOV_SPESA_DA_RIPARTIRE, "Pulizia", 0, 300);
    imposta_contatore("mc", 1);

    auto w = apri<STACONS1>("cmf1");
    ASSERT_TRUE(w);
    mostra_finestra_funzione(w.get());
    EXPECT_EQ(w->windowTitle(), "Stampa ripartizione bilancio consuntivo");
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "text1")->text(), "Bilancio consuntivo dal 01/01/2023 al 31/12/2023");
    EXPECT_TRUE(controllo<QCheckBox>(w.get(), "Check1")->isChecked());
    auto* anteprima = controllo<QCheckBox>(w.get(), "Check10");
    auto* foglio_el = controllo<QCheckBox>(w.get(), "Check3");
    // Preview and sheet exclude each other: ticking one disables the other, and unticking it
    // enables the other again.
    anteprima->click();
    EXPECT_FALSE(foglio_el->isEnabled());
    anteprima->click();
    EXPECT_TRUE(foglio_el->isEnabled());
    foglio_el->click();
    EXPECT_FALSE(anteprima->isEnabled());
    EXPECT_FALSE(anteprima->isChecked());
    controllo<QLineEdit>(w.get(), "text1")->setText("Consuntivo 2023");
    controllo<QAbstractButton>(w.get(), "command1")->click();
    ASSERT_NE(foglio_aperto(), nullptr);
    EXPECT_EQ(foglio_aperto()->libro().testo(1, 1), "Condominio Aurora  Consuntivo 2023");
    EXPECT_EQ(foglio_aperto()->libro().numero(6, 6), 300);
    chiudi_foglio_consuntivo();
    EXPECT_TRUE(w->isVisible()); // the window stays for another run
    // Through the preview, shown modally (the scripted user closes it).
    foglio_el->click();
    // The click just before unticked the sheet box, which enabled this one again. The order
    // matters, because Qt ignores click() on a disabled button.
    anteprima->click();
    controllo<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_TRUE(c.utente.modali.contains("ANTEP"));
    // The sheet of the first run was closed above, so null here shows that the preview run opened
    // none.
    EXPECT_EQ(foglio_aperto(), nullptr);

    // The guarded pointer turns null if the window deletes itself on closing, so the checks after
    // the run stay valid in either case.
    QPointer<QWidget> w2 = finestre_registrate().at("cmf2")(nullptr);
    ASSERT_TRUE(w2);
    mostra_finestra_funzione(w2);
    EXPECT_EQ(w2->windowTitle(), "Ripartizione bilancio consuntivo dettagliato per tabella");
    EXPECT_TRUE(controllo<QCheckBox>(w2, "Check1")->isChecked());
    controllo<QAbstractButton>(w2, "command1")->click();
    ASSERT_NE(foglio_aperto(), nullptr);
    EXPECT_EQ(foglio_aperto()->libro().numero(6, 7), 300);
    EXPECT_TRUE(w2.isNull() || !w2->isVisible()); // closed after the run
    // Deleting a null pointer does nothing, so this also holds when the window is already gone.
    delete w2.data();
    chiudi_foglio_consuntivo();
}
