/*
 * Follows a budget from stored records to finished output: lines are loaded or divided among
 * units, laid out, exported to PDF or xlsx, and read back from the file. The fixture holds one
 * small condominium whose amounts can be worked out by hand, and its records are shared state: a
 * test that changes lines, units or currency does so before the call it checks. Write faults are
 * injected to show that a failed run leaves the stored units as they were. The last test builds
 * its own condominium for mixed tables.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include "F1Book.h"
#include "VSPrinter.h"
#include "contesto.h"
#include "foglio_xlsx.h"
#include "generazione.h"
#include "lettori_file.h"
#include "preventivo_prova.h"
#include "righe_preventivo.h"
#include "ripartizione_tabelle.h"
#include "ripartizione_unita.h"
#include "stampa_preventivo.h"
#include "stampa_prova.h"

namespace test_stampe_cpp {
// Every cell of the first sheet as [row, column, value] triples, values cached for formulas.
const char* celle_xlsx = R"(
out = [[c.row, c.column, c.value] for r in wv.iter_rows() for c in r if c.value is not None]
)";

// The cell value read back at (r, c), or a null JSON value.
QJsonValue cella(const QJsonValue& celle, int r, int c) {
    // A missing cell gives null, which reads as "" or 0, so a check against a real text or amount
    // still fails when the cell is absent.
    for (const auto& v : celle.toArray()) {
        const QJsonArray a = v.toArray();
        if (a[0].toInt() == r && a[1].toInt() == c) return a[2];
    }
    return {};
}

// Three units valued 500, 300, 200 in "Generale" (001); "Acqua" (002) is a
// meter table; persons 2, 0 and 3; unit 2 has a tenant.
DatiPreventivoProva dati_stampe() {
    DatiPreventivoProva d;
    d.tabelle.valori = false;
    d.tabelle.tabelle = {{"Generale", TABELLA_MILLESIMALE},
                         {"Acqua", TABELLA_CONTATORE},
                         {"Persone", TABELLA_PERSONE},
                         {"Vuota", TABELLA_MILLESIMALE}};
    // Items point to their table by its position in the list above, counted from 1. The default
    // lines are dropped so that the fixture's own are the whole budget.
    d.tabelle.voci = {{"Pulizia", 1}, {"Acqua fredda", 2, VOCE_INDIVIDUALE}, {"Portineria", 3}};
    d.righe.clear();
    return d;
}

class Stampe : public ::testing::Test {
protected:
    Stampe() : p(dati_stampe()) {
        p.unita("01", {riga_unita_prova("Appartamento 1", "A", "1", "1", "ROSSI MARIO", {}, "2"),
                       riga_unita_prova("Appartamento 2", "A", "2", "2", "ROSSI MARIO", "BIANCHI ANNA", "0"),
                       riga_unita_prova("Appartamento 3", "B", "3", "3", "ROSSI MARIO", {}, "3")});
        // The values add up to 1000, so table 1 splits an amount 50, 30 and 20 %. Table 4 gets
        // zeros and no expense, to see what becomes of a table without amounts.
        p.valori("01", 1, {500, 300, 200});
        p.valori("01", 4, {0, 0, 0});
        // 70 is the owner's percentage where there is a tenant: of unit 2's 300 for the lift, 210
        // go to the owner and 90 to the tenant. Units 1 and 3 have no tenant, so their owners bear
        // the whole share.
        registra_voce_prova("Ascensore", 1, VOCE_ORDINARIA, "Straordinarie", 70);
        // 1200 + 1000 = 2200 go by table 1 and 500 by persons, 2700 in all. With 2, 0 and 3
        // persons that is 100 each: 200, 0 and 300.
        p.righe({{"Scale", "Pulizia", 1200},
                 {"Manutenzione", "Ascensore", 1000},
                 {"Custode", "Portineria", 500}});
        // Drops what the set-up may have reported, so that a test can expect an empty list after
        // its own calls.
        p.utente.messaggi.clear();
    }
    PreventivoProva p;
    QTemporaryDir dir;
};
} // namespace test_stampe_cpp

using namespace test_stampe_cpp;

TEST_F(Stampe, BilancioStampatoInPdf) {
    const auto righe = carica_righe_per_categoria();
    ASSERT_TRUE(righe.has_value());
    ASSERT_EQ(righe->size(), 3u);
    // "Ordinarie" before "Straordinarie", and inside it item by item.
    EXPECT_EQ((*righe)[0].voce, "Portineria");
    EXPECT_EQ((*righe)[1].voce, "Pulizia");
    EXPECT_EQ((*righe)[2].voce, "Ascensore");
    VSPrinter s;
    s.inizia_documento();
    s.imposta_carattere("Courier New");
    s.imposta_dimensione(10);
    stampa_per_categoria(s, *righe, "Bilancio preventivo 2024");
    s.fine_documento();
    const QString pdf = dir.filePath("bilancio.pdf");
    ASSERT_TRUE(s.esporta_pdf(pdf));
    const QStringList righe_pdf = testo_pdf(pdf).split('\n');
    // Gives the first PDF line containing the text, or an empty string, which then fails the check
    // on the amount.
    auto riga_con = [&](const QString& t) {
        for (const QString& r : righe_pdf)
            if (r.contains(t)) return r;
        return QString();
    };
    EXPECT_FALSE(riga_con("Condominio Aurora").isEmpty());
    const QString scale = riga_con("Scale");
    const QString custode = riga_con("Custode");
    EXPECT_TRUE(scale.trimmed().endsWith("1.200,00")) << scale.toStdString();
    EXPECT_TRUE(custode.trimmed().endsWith("500,00")) << custode.toStdString();
    // Amounts end in one column.
    EXPECT_EQ(scale.trimmed().size() + scale.indexOf("Scale"),
              custode.trimmed().size() + custode.indexOf("Custode"));
    EXPECT_TRUE(riga_con("Totale").trimmed().endsWith("2.700,00"));

    // In a large font each line is still one line of the paper.
    VSPrinter grande;
    grande.inizia_documento();
    grande.imposta_carattere("Courier New");
    grande.imposta_dimensione(16);
    stampa_per_categoria(grande, *righe, "Bilancio preventivo 2024");
    // The printer lowers the size it was given until the lines fit the width of the paper; a
    // wrapped line would break the columns.
    EXPECT_LT(grande.dimensione(), 16);
    EXPECT_TRUE(righe_intere(grande));
}

TEST_F(Stampe, ImportoLungoInLireStampatoIntero) {
    Gestione g = record_di<Gestione>(nome_file_gestione("ges"), "1");
    g.euro = VALUTA_LIRE;
    scrivi_record(nome_file_gestione("ges"), "1", g);
    // The currency has just been changed in the stored record; choosing the condominium again
    // makes the working context take it up before lines are loaded and printed.
    ASSERT_TRUE(scegli_condominio_prova(p.codice()));
    p.righe({{"Facciata", "Pulizia", 1000000000}, {"Scale", "Pulizia", 1200}});
    const auto righe = carica_righe_per_tabella();
    ASSERT_TRUE(righe.has_value());
    VSPrinter s;
    s.inizia_documento();
    s.imposta_carattere("Courier New");
    s.imposta_dimensione(10);
    stampa_per_tabella(s, *righe, "Lire");
    s.fine_documento();
    const QString pdf = dir.filePath("lire.pdf");
    ASSERT_TRUE(s.esporta_pdf(pdf));
    const QString testo = testo_pdf(pdf);
    QString facciata, scale;
    // Keeps the last line that matches each text; both descriptions occur once among the rows.
    for (const QString& r : testo.split('\n')) {
        if (r.contains("Facciata")) facciata = r;
        if (r.contains("Scale")) scale = r;
    }
    EXPECT_TRUE(facciata.endsWith("1.000.000.000")) << facciata.toStdString();
    EXPECT_TRUE(scale.endsWith("1.200")) << scale.toStdString();
    // Both end in the amount field's last column.
    EXPECT_EQ(facciata.size() - facciata.indexOf("Facciata"), scale.size() - scale.indexOf("Scale"));
    EXPECT_TRUE(testo.contains("1.000.001.200"));
}

TEST_F(Stampe, BilancioNelFoglioLettoDaOpenpyxl) {
    const auto righe = carica_righe_per_tabella();
    ASSERT_TRUE(righe.has_value());
    F1Book f;
    foglio_per_tabella(f, *righe, "Bilancio");
    const QString xlsx = dir.filePath("bilancio.xlsx");
    ASSERT_TRUE(scrivi_xlsx(f, xlsx));
    const QJsonValue c = leggi_xlsx(xlsx, celle_xlsx);
    EXPECT_EQ(cella(c, 1, 1).toString(), "Condominio Aurora   Bilancio");
    EXPECT_EQ(cella(c, 3, 1).toString(), "Generale");
    // "Manutenzione" comes before "Scale" although it was entered after it: the loader sorts the
    // rows within a table.
    EXPECT_EQ(cella(c, 4, 1).toString(), "Manutenzione");
    EXPECT_EQ(cella(c, 4, 2).toDouble(), 1000);
    EXPECT_EQ(cella(c, 5, 1).toString(), "Scale");
    // 1000 + 1200. Read from the values cached in the file, so the writer must store a result for
    // formulas too, not just their text.
    EXPECT_EQ(cella(c, 6, 2).toDouble(), 2200);
    EXPECT_EQ(cella(c, 8, 1).toString(), "Persone");
    EXPECT_EQ(cella(c, 12, 1).toString(), "Totale");
    EXPECT_EQ(cella(c, 12, 2).toDouble(), 2700);
    const QJsonValue formato = leggi_xlsx(xlsx, "out = [ws['B4'].number_format, ws['A12'].font.b]");
    // The sheet's format "#.##0,00" has its separators swapped in the file, because xlsx stores
    // number formats in the English notation.
    EXPECT_EQ(formato.toArray()[0].toString(), "#,##0.00");
    EXPECT_TRUE(formato.toArray()[1].toBool());

    // By category: "Ordinarie" (Portineria, Pulizia) before "Straordinarie" (Ascensore).
    const auto per_categoria = carica_righe_per_categoria();
    ASSERT_TRUE(per_categoria.has_value());
    F1Book g;
    foglio_per_categoria(g, *per_categoria, "Bilancio");
    const QString xlsx2 = dir.filePath("categorie.xlsx");
    ASSERT_TRUE(scrivi_xlsx(g, xlsx2));
    const QJsonValue d = leggi_xlsx(xlsx2, celle_xlsx);
    EXPECT_EQ(cella(d, 3, 1).toString(), "Ordinarie");
    EXPECT_EQ(cella(d, 4, 1).toString(), "Portineria");
    EXPECT_EQ(cella(d, 5, 2).toDouble(), 500);
    EXPECT_EQ(cella(d, 6, 2).toDouble(), 500);   // the item's subtotal
    // "Pulizia" closes "Ordinarie" on row 10: its own 1200 in column 2 and 500 + 1200 = 1700 in
    // column 3.
    EXPECT_EQ(cella(d, 10, 2).toDouble(), 1200); // the last item's, beside the category's
    EXPECT_EQ(cella(d, 10, 3).toDouble(), 1700);
    EXPECT_EQ(cella(d, 12, 1).toString(), "Straordinarie");
    EXPECT_EQ(cella(d, 17, 1).toString(), "Totale");
    EXPECT_EQ(cella(d, 17, 3).toDouble(), 2700);
}

TEST_F(Stampe, RipartizionePerUnita) {
    // A gap in the keys ends the lines: "00003" is not allocated.
    RigaPreventivo oltre;
    oltre.descrizione = "Oltre";
    oltre.voce = "Pulizia";
    oltre.importo = 999;
    scrivi_record(nome_file_gestione("bp"), "00004", oltre);
    elimina_record(nome_file_gestione("bp"), "00002");
    const auto unita = ripartisci_preventivo();
    ASSERT_TRUE(unita.has_value());
    const Unita u2 = p.leggi_unita("01002");
    // 1200 x 300 / 1000 = 360 for the cleaning, plus 70 % of the lift's 300. The tenant has the
    // other 30 %, 90.
    EXPECT_DOUBLE_EQ(u2.preventivo_proprietario, 360 + 210);
    EXPECT_EQ(u2.preventivo_inquilino, 90);
    EXPECT_EQ(u2.preventivo_inquilino_copia, 90);
    // The whole lift share of 500, as unit 1 has no tenant. Neither the 200 by persons nor a part
    // of the 999 is in the sum.
    EXPECT_DOUBLE_EQ(p.leggi_unita("01001").preventivo_proprietario, 600 + 500);
    // Twice gives the same.
    EXPECT_TRUE(ripartisci_preventivo().has_value());
    EXPECT_EQ(p.leggi_unita("01002").preventivo_inquilino_copia, 90);

    Gestione g = record_di<Gestione>(nome_file_gestione("ges"), "1");
    ColonneRipartizione tutte;
    tutte.fill(true);
    F1Book f;
    foglio_ripartizione(f, *unita, g, tutte, nominativi());
    const QString xlsx = dir.filePath("unita.xlsx");
    ASSERT_TRUE(scrivi_xlsx(f, xlsx));
    const QJsonValue c = leggi_xlsx(xlsx, celle_xlsx);
    EXPECT_EQ(cella(c, 3, 7).toString(), "Importo propr.");
    EXPECT_EQ(cella(c, 5, 1).toString(), "Appartamento 2");
    EXPECT_EQ(cella(c, 5, 5).toString(), "ROSSI MARIO");
    EXPECT_EQ(cella(c, 5, 6).toString(), "BIANCHI ANNA");
    EXPECT_EQ(cella(c, 5, 7).toDouble(), 570);
    EXPECT_EQ(cella(c, 5, 9).toDouble(), 4);
    // The management has four instalments: 570 / 4 = 142.50 for the owner and 90 / 4 = 22.50 for
    // the tenant.
    EXPECT_EQ(cella(c, 5, 10).toDouble(), 142.5);
    EXPECT_EQ(cella(c, 5, 11).toDouble(), 22.5);
    EXPECT_TRUE(p.utente.messaggi.empty());
}

TEST_F(Stampe, RipartizionePerUnitaScritturaFallita) {
    // A first good run stores 600 + 500 + 200 = 1300 for unit 1. The new line alone would give it
    // 1200, so an old value and a new one can be told apart.
    ASSERT_TRUE(ripartisci_preventivo().has_value());
    p.righe({{"Scale", "Pulizia", 2400}});
    for (int n : {1, 2, 3}) {
        // The fault is moved along the first, second and third write. Even when it strikes after a
        // unit has been written, unit 1 must read 1300 again: the run keeps all its writes or
        // none.
        vmx::VmxGuastoScrittura(n, vmx::VMX_ERRORE_DISCO);
        EXPECT_FALSE(ripartisci_preventivo().has_value()) << n;
        // The fault is cleared before reading back and before the next round, so that it cannot
        // reach other writes.
        vmx::VmxGuastoScrittura(0, 0);
        EXPECT_DOUBLE_EQ(p.leggi_unita("01001").preventivo_proprietario, 1300) << n;
    }
}

TEST_F(Stampe, RipartizioneDettagliataPerTabella) {
    // Working fields that the run must clear, and previous-year balances.
    Unita u1 = p.leggi_unita("01001");
    // Leftovers in fields that the run uses for its own work; non-zero values show that it clears
    // them first.
    u1.consuntivo_pagato_inquilino = 7;
    u1.consuntivo_accrediti_proprietario = 3;
    p.scrivi_unita("01001", u1);
    // Stores a due for a unit; the kind decides whether it counts as a previous balance and for
    // whom, and the balance is dare less avere.
    auto saldo = [&](const QString& chiave, const QString& unita, std::int16_t tipo, double dare,
                     double avere) {
        Scadenza s;
        s.unita = unita;
        s.data = "20240101";
        s.tipo = tipo;
        s.dare = dare;
        s.avere = avere;
        p.scrivi_scadenza(s, chiave);
    };
    saldo("00000001", "01001", TIPO_SALDO_PREC_PROPRIETARIO, 100, 0);
    saldo("00000002", "01001", TIPO_SALDO_PREC_PROPRIETARIO + TIPO_ASSORBITO, 50, 10);
    saldo("00000003", "01002", TIPO_SALDO_PREC_INQUILINO, 0, 25);
    saldo("00000004", "01002", TIPO_SCADENZA_MANUALE, 80, 0);

    std::vector<std::pair<int, int>> avanzamento;
    F1Book f;
    ASSERT_TRUE(ripartizione_per_tabelle(f, true, [&](int v, int m) { avanzamento.emplace_back(v, m); }));
    EXPECT_TRUE(p.utente.messaggi.empty());
    // Listed: Generale, Persone, Vuota (the meter table is not); Vuota's total is 0, so it left.
    const std::vector<std::tuple<int, int, QString>> testi{
        {3, 1, "Unità"},       {3, 4, "Interno"},       {3, 5, "Tabella:"},
        {3, 6, "Generale"},    {3, 7, "Tabella:"},      {3, 8, "Persone"},
        {3, 9, "Totale"},      {3, 11, "Saldo"},        {4, 1, "Proprietario/Inquilino"},
        {4, 9, "Spese"},       {4, 11, "Precedente"},   {5, 1, "Appartamento 1"},
        {6, 1, "ROSSI MARIO"}, {6, 5, "500,000"},       {6, 7, "2"},
        {9, 1, "ROSSI MARIO"}, {10, 1, "BIANCHI ANNA"}, {15, 1, "Totali"}};
    for (const auto& [r, c, t] : testi)
        EXPECT_EQ(f.testo(r, c), t) << r << "," << c;
    EXPECT_EQ(f.numero(6, 6), 600 + 500); // owner of unit 1, table Generale
    // Two persons at 100 each.
    EXPECT_EQ(f.numero(6, 8), 200);       // owner of unit 1, persons' table
    EXPECT_EQ(f.numero(6, 9), 1300);      // "Totale" from the cells
    EXPECT_EQ(f.numero(10, 6), 90);       // tenant of unit 2
    EXPECT_EQ(f.numero(15, 6), 2200);
    EXPECT_EQ(f.numero(15, 8), 500);
    EXPECT_EQ(f.numero(15, 9), 2700);
    // (100 - 0) + (50 - 10) = 140: an absorbed balance counts along with the plain one. The
    // tenant's 0 - 25 stays negative, a credit.
    EXPECT_EQ(f.numero(6, 11), 140);  // kinds 7 and 17
    EXPECT_EQ(f.numero(10, 11), -25); // kind 8; the manual due does not count
    EXPECT_EQ(f.ultima_colonna(), 11);
    EXPECT_TRUE(f.font(3, 1).grassetto);
    EXPECT_TRUE(f.font(15, 9).grassetto);
    EXPECT_EQ(f.stile(5, 1).alto.stile, 2);
    EXPECT_EQ(f.stile(8, 9).alto.stile, 2);
    EXPECT_EQ(f.stile(10, 6).destra.stile, 2);

    // The working fields: the last listed table's shares (Vuota: none), the rest 0.
    const Unita dopo = p.leggi_unita("01001");
    EXPECT_EQ(dopo.consuntivo_tabelle_proprietario, 0);
    EXPECT_EQ(dopo.consuntivo_pagato_inquilino, 0);
    EXPECT_EQ(dopo.consuntivo_accrediti_proprietario, 0);
    // The detailed run leaves the stored budget shares alone; what it writes to the units is in
    // the working fields.
    EXPECT_EQ(dopo.preventivo_proprietario, u1.preventivo_proprietario);
    // The counter "bp" was never advanced: maximum 10, reached at the end.
    ASSERT_FALSE(avanzamento.empty());
    EXPECT_EQ(avanzamento.back(), std::make_pair(10, 10));

    const QString xlsx = dir.filePath("tabelle.xlsx");
    ASSERT_TRUE(scrivi_xlsx(f, xlsx));
    const QJsonValue c = leggi_xlsx(xlsx, celle_xlsx);
    EXPECT_EQ(cella(c, 3, 8).toString(), "Persone");
    EXPECT_EQ(cella(c, 15, 9).toDouble(), 2700);
    // Values by table are written as text, with three decimals and a comma, and reach the file
    // unchanged; the amounts beside them are numbers.
    EXPECT_EQ(cella(c, 6, 5).toString(), "500,000");
}

TEST_F(Stampe, RipartizioneDettagliataSenzaSaldoEScritturaFallita) {
    Unita u1 = p.leggi_unita("01001");
    u1.consuntivo_pagato_inquilino = 7;
    p.scrivi_unita("01001", u1);
    // The second write fails, after the first has gone through. The field must read 7 again and
    // the sheet stay empty, so the caller never gets half a table.
    vmx::VmxGuastoScrittura(2, vmx::VMX_ERRORE_DISCO);
    F1Book f;
    EXPECT_FALSE(ripartizione_per_tabelle(f, false));
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_EQ(f.ultima_riga(), 0);
    EXPECT_EQ(p.leggi_unita("01001").consuntivo_pagato_inquilino, 7);

    // The same sheet is used again after the failure. Without balances the columns stop at
    // "Totale": two tables take 5 to 8, so 9 is the last.
    ASSERT_TRUE(ripartizione_per_tabelle(f, false));
    EXPECT_EQ(f.testo(3, 9), "Totale");
    EXPECT_TRUE(f.testo(3, 11).isEmpty());
    EXPECT_EQ(f.ultima_colonna(), 9);
}

// A mixed table's rest goes by the values at its rest table's number in every
// allocation of the budget: 20 % fixed over four units, the rest by
// thousandths 100, 100, 200 and 600 ("Scale"), or by a meter table whose
// readings are 100, 100, 200 and 600 ("Acqua e quota fissa"): 1000.00 on
// each gives 130, 130, 210 and 530 a table. The generation and the print per
// unit add the two lines up; the print by table shows each with the values
// its rest went by.
TEST(StampeTabellaMista, RestoSuMillesimiESuContatore) {
    DatiPreventivoProva d;
    // The ready-made tables are taken out so that the four defined below have the numbers 1 to 4
    // to themselves.
    d.tabelle = senza_tabelle(condominio_semplice(4));
    d.righe.clear();
    PreventivoProva p(d);
    p.tabella(1, "Millesimi", TABELLA_MILLESIMALE);
    p.tabella(2, "Acqua", TABELLA_CONTATORE);
    // The last two arguments are the fixed percentage and the number of the table by which the
    // rest goes: "001" for the thousandths, "002" for the meter.
    p.tabella(3, "Scale", TABELLA_MISTA, 20, "001");
    p.tabella(4, "Acqua e quota fissa", TABELLA_MISTA, 20, "002");
    p.valori("01", 1, {100, 100, 200, 600});
    const double letture[] = {100, 100, 200, 600};
    for (int n = 1; n <= 4; ++n) { // the readings, as the metered expenses leave them
        Unita u = p.leggi_unita(chiave_unita("01", n));
        // valori_tabelle is indexed by table number, so these are the readings of "Acqua". They
        // equal the thousandths on purpose: both mixed tables must give the same shares.
        u.valori_tabelle[2] = letture[n - 1];
        p.scrivi_unita(chiave_unita("01", n), u);
    }
    registra_voce_prova("Pulizia scale", 3);
    registra_voce_prova("Acqua", 4);
    p.righe({{"Scale", "Pulizia scale", 1000}, {"Acqua", "Acqua", 1000}});
    p.utente.messaggi.clear();

    // Of each 1000, 200 are split evenly, 50 a unit, and 800 by value: 100 / 1000 gives 80, so
    // 130; 200 gives 160, so 210; 600 gives 480, so 530. The two lines double these.
    const double quote[] = {260, 260, 420, 1060};
    ASSERT_EQ(genera_preventivo(false, false), EsitoGenerazione::Effettuata);
    for (int n = 1; n <= 4; ++n)
        EXPECT_DOUBLE_EQ(p.leggi_unita(chiave_unita("01", n)).preventivo_proprietario, quote[n - 1]) << n;
    // The shares are already stored by the generation; dividing again must arrive at the same
    // figures, not at twice as much.
    const auto unita = ripartisci_preventivo();
    ASSERT_TRUE(unita.has_value());
    for (int n = 1; n <= 4; ++n)
        EXPECT_DOUBLE_EQ((*unita)[std::size_t(n - 1)].second.preventivo_proprietario, quote[n - 1]) << n;

    // Millesimi (nothing charged) leaves the sheet; the meter table is not listed.
    F1Book f;
    // The two mixed tables stay apart here, in columns 5 to 6 and 7 to 8, so each shows its own
    // 130, 130, 210 and 530 instead of the sum.
    ASSERT_TRUE(ripartizione_per_tabelle(f, false));
    EXPECT_EQ(f.testo(3, 6), "Scale");
    EXPECT_EQ(f.testo(3, 8), "Acqua e quota fissa");
    const double attese[] = {130, 130, 210, 530};
    for (int n = 1; n <= 4; ++n) {
        const int riga = 3 + 3 * n; // the owner's row
        // The value shown is the one read at the rest table's number, 1 or 2, with three decimals:
        // "100,000" for unit 1.
        const QString valore = QString::number(letture[n - 1]) + ",000";
        EXPECT_EQ(f.testo(riga, 5), valore) << n;
        EXPECT_EQ(f.testo(riga, 7), valore) << n;
        EXPECT_DOUBLE_EQ(f.numero(riga, 6), attese[n - 1]) << n;
        EXPECT_DOUBLE_EQ(f.numero(riga, 8), attese[n - 1]) << n;
    }
    // Four units of three rows end on row 16; after an empty row the totals are on 18.
    EXPECT_EQ(f.testo(18, 1), "Totali");
    EXPECT_EQ(f.numero(18, 6), 1000);
    EXPECT_EQ(f.numero(18, 8), 1000);
    // The two lines of 1000 come out whole: the shares add up to the amount charged, with nothing
    // lost between fixed part and rest.
    EXPECT_EQ(f.numero(18, 9), 2000);
    EXPECT_EQ(p.utente.testi(), QStringList{"Operazione effettuata"}); // the generation's
}
