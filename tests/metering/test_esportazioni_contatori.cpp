// The copy of the water window's rows into the spreadsheet, read back from XLSX.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "F1Book.h"
#include "Foglio.h"
#include "condominio_prova.h"
#include "contesto.h"
#include "esportazioni_contatori.h"
#include "foglio_parametri.h"
#include "foglio_xlsx.h"
#include "lettori_file.h"
#include "righe_contatore.h"

namespace test_esportazioni_contatori_cpp {

// Rows of the condominium with readings and amounts as after "&Calcola":
// row i consumes 10 × (i + 1) and pays 1,5 a unit, plus VAT at 10 %.
std::vector<RigaContatore> righe_calcolate() {
    auto righe = carica_righe_contatore();
    for (std::size_t i = 0; i < righe.size(); ++i) {
        RigaContatore& r = righe[i];
        r.precedente = 100.0 * double(i);
        r.attuale = *r.precedente + 10.0 * double(i + 1);
        r.importo = Valuta::da_double(r.consumo());
        r.importo_consumo = Valuta::da_double(r.consumo() * 1.5);
        r.quota_fissa = Valuta::da_double(2);
        r.accessorie_1 = Valuta::da_double(0.25);
        r.subtotale = *r.importo_consumo + *r.quota_fissa + *r.accessorie_1;
        r.iva = Valuta::da_double(r.subtotale->in_double() / 10);
        r.totale = *r.subtotale + *r.iva;
    }
    return righe;
}

class EsportaConsumi : public ::testing::Test {
protected:
    Parametri param_prima = rec_param;
    void TearDown() override {
        rec_param = param_prima;
        if (foglio_aperto()) {
            foglio_aperto()->modificato = 0;
            chiudi_foglio();
        }
    }
    // The next export goes to the external program: the file it was handed.
    void al_programma_esterno() {
        ParametriFoglio pf = parametri_foglio();
        pf.usa_excel = 1;
        pf.percorso_excel.clear();
        imposta_parametri_foglio(pf);
    }
};

// A supercondominium of 3 + 2 units: headings in row 3, the five units in rows
// 4 to 8 in the order of the unit keys, each with its building's name; the
// group names as typed (an empty one left empty); numbers with two decimals
// in euro, readings too; bold Arial headings, right-aligned from column 6.
TEST_F(EsportaConsumi, SupercondominioDiTrePiuDueUnita) {
    CondominioProva cond(supercondominio({{"Torre Nord", 3}, {"Torre Sud", 2}}));
    flag_euro = VALUTA_EURO;
    al_programma_esterno();
    const auto righe = righe_calcolate();
    ASSERT_EQ(righe.size(), 5u);
    ASSERT_TRUE(esporta_consumi(righe, "Fognatura", ""));
    ASSERT_EQ(cond.utente.aperti_esterni.size(), 1);
    const QJsonValue letto = leggi_xlsx(cond.utente.aperti_esterni[0], R"(
out = {
  'righe': [[ws.cell(r, c).value for c in range(1, 18)] for r in range(1, 10)],
  'formati': [ws.cell(r, c).number_format for (r, c) in ((4, 7), (4, 16), (8, 10))],
  'grassetto': [ws.cell(3, c).font.b for c in range(1, 17)] + [ws.cell(4, 1).font.b],
  'font': [ws.cell(3, 1).font.name, ws.cell(3, 1).font.sz],
  'allineamento': [ws.cell(3, c).alignment.horizontal for c in range(1, 17)],
  'tipi': [type(ws.cell(4, c).value).__name__ for c in range(1, 17)],
})");
    ASSERT_TRUE(letto.isObject());
    const QJsonArray r = letto["righe"].toArray();
    EXPECT_TRUE(r[0].toArray()[0].isNull());
    EXPECT_TRUE(r[1].toArray()[0].isNull());
    const QStringList attese = {"Edificio",   "Descrizione", "Scala",   "Piano",   "Interno",     "Locatario",
                                "Precedente", "Attuale",     "Consumo", "Importo", "Quota fissa", "Fognatura",
                                "",           "Totale",      "Iva",     "Totale"};
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(r[2].toArray()[c].toString(), attese[c]) << c;
    EXPECT_TRUE(r[2].toArray()[12].isNull());
    EXPECT_TRUE(r[2].toArray()[16].isNull());
    const char* edifici[] = {"Torre Nord", "Torre Nord", "Torre Nord", "Torre Sud", "Torre Sud"};
    for (int i = 0; i < 5; ++i) {
        const QJsonArray riga = r[3 + i].toArray();
        EXPECT_EQ(riga[0].toString(), edifici[i]) << i;
        EXPECT_EQ(riga[1].toString(), righe[std::size_t(i)].descrizione) << i;
        EXPECT_EQ(riga[5].toString(), righe[std::size_t(i)].locatario) << i;
        EXPECT_EQ(riga[6].toDouble(), 100.0 * i);
        EXPECT_EQ(riga[8].toDouble(), 10.0 * (i + 1));
        EXPECT_EQ(riga[9].toDouble(), 15.0 * (i + 1));
        EXPECT_EQ(riga[11].toDouble(), 0.25);
        EXPECT_EQ(riga[12].toDouble(), 0); // never computed: 0
        EXPECT_EQ(riga[15].toDouble(), righe[std::size_t(i)].totale->in_double());
    }
    EXPECT_EQ(r[3].toArray()[4].toString(), "1");
    EXPECT_TRUE(r[8].toArray()[0].isNull());
    EXPECT_EQ(letto["formati"].toArray(), (QJsonArray{"#,##0.00", "#,##0.00", "#,##0.00"}));
    QJsonArray grassetti;
    for (int c = 0; c < 16; ++c)
        grassetti << true;
    grassetti << false;
    EXPECT_EQ(letto["grassetto"].toArray(), grassetti);
    EXPECT_EQ(letto["font"].toArray()[0].toString().toUpper(), "ARIAL");
    EXPECT_EQ(letto["font"].toArray()[1].toDouble(), 10);
    const QJsonArray al = letto["allineamento"].toArray();
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(al[c].toString() == "right", c >= 5) << c;
    const QJsonArray tipi = letto["tipi"].toArray();
    for (int c = 6; c < 16; ++c)
        EXPECT_NE(tipi[c].toString(), "str") << c;
}

// A simple condominium in lire: no building column, the fifteen columns from
// column 1, whole numbers; a second copy replaces the sheet of the first.
TEST_F(EsportaConsumi, CondominioSempliceInLire) {
    CondominioProva cond(condominio_semplice(4));
    flag_euro = VALUTA_LIRE;
    auto righe = righe_calcolate();
    ASSERT_TRUE(esporta_consumi(righe, "Fognatura", "Depurazione"));
    ASSERT_NE(foglio_aperto(), nullptr);
    const F1Book& b = foglio_aperto()->libro();
    EXPECT_EQ(b.testo(3, 1), "Descrizione");
    EXPECT_EQ(b.testo(3, 5), "Locatario");
    EXPECT_EQ(b.testo(3, 10), "Quota fissa");
    EXPECT_EQ(b.testo(3, 11), "Fognatura");
    EXPECT_EQ(b.testo(3, 12), "Depurazione");
    EXPECT_EQ(b.testo(3, 15), "Totale");
    EXPECT_EQ(b.ultima_riga(), 7);
    EXPECT_EQ(b.ultima_colonna(), 15);
    EXPECT_EQ(b.testo(4, 1), righe[0].descrizione);
    EXPECT_EQ(b.tipo(4, 6), Cella::Numero);
    EXPECT_EQ(b.numero(5, 8), 20);
    EXPECT_EQ(b.formato(9, 16), "#.##0");

    QTemporaryDir dir;
    const QString file = dir.filePath("consumi.xlsx");
    ASSERT_TRUE(scrivi_xlsx(b, file));
    const QJsonValue letto = leggi_xlsx(file, R"(
out = [ws.cell(4, 9).value, ws.cell(4, 9).number_format, ws.cell(3, 5).alignment.horizontal,
       ws.cell(3, 6).alignment.horizontal, ws.cell(3, 6).font.b])");
    EXPECT_EQ(letto.toArray(), (QJsonArray{15, "#,##0", QJsonValue(), "right", true}));

    righe.resize(2);
    ASSERT_TRUE(esporta_consumi(righe, "Fognatura", "Depurazione"));
    EXPECT_EQ(foglio_aperto()->libro().ultima_riga(), 5);
}

} // namespace test_esportazioni_contatori_cpp
