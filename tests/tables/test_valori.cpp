/*
 * Checks the editable grid of table values, from parsing one typed cell to saving whole rows. Data
 * goes from the files through carica_edificio or carica_pesi into ModelloGriglia, is edited with
 * setData, and goes back through registra_valori or registra_pesi. Text columns come first, so
 * value column k sits at model column k plus the number of text headers. Meter tables have no
 * column, and saving treats them differently: unit records keep their readings, while building
 * weights for them become 0.
 */
#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

#include "ModelloTesti.h"
#include "modello_piede.h"
#include "tabelle_prova.h"
#include "utente.h"
#include "valori.h"

// The comma is the only decimal mark, and at least one digit is needed. Empty text gives no value
// rather than 0, so a blank cell stays distinct from a zero.
TEST(CellaGriglia, LetturaETasti) {
    EXPECT_EQ(leggi_cella("12,5"), 12.5);
    EXPECT_EQ(leggi_cella(",5"), 0.5);
    EXPECT_EQ(leggi_cella("7"), 7.0);
    for (const char* no : {"", ",", "1,2,3", "-1", "1.5", "a"})
        EXPECT_FALSE(leggi_cella(no).has_value()) << no;
    // The first argument is the text already in the cell: a comma is accepted after 12 but not
    // after 1,2, which already has one.
    EXPECT_TRUE(carattere_cella_ammesso("", '7'));
    EXPECT_TRUE(carattere_cella_ammesso("12", ','));
    EXPECT_FALSE(carattere_cella_ammesso("1,2", ','));
    for (char c : {'-', '.', 'a', ' '})
        EXPECT_FALSE(carattere_cella_ammesso("1", c)) << c;
}

TEST(ModelloGriglia, TotaliDelCaricamentoPerColonna) {
    // Each column its own total over its filled cells; loading ends twice without adding up twice.
    ModelloGriglia m({"Edificio"});
    m.prepara(3, {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}});
    const std::optional<double> celle[3][4] = {
        {1.5, {}, 0.0001, {}}, {2, 7, {}, {}}, {{}, 3.25, 0.0002, {}}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k)
            if (celle[r][k]) m.imposta_valore(r, k, *celle[r][k]);
    m.fine_caricamento();
    m.fine_caricamento();
    // Raw units are ten-thousandths: 1.5 + 2 = 3.5 gives 35000, 7 + 3.25 = 10.25 gives 102500, and
    // 0.0001 + 0.0002 gives 3. A column with no filled cell totals zero.
    EXPECT_EQ(m.totale(0), Valuta::grezzo(35000));
    EXPECT_EQ(m.totale(1), Valuta::grezzo(102500));
    EXPECT_EQ(m.totale(2), Valuta::grezzo(3));
    EXPECT_EQ(m.totale(3), Valuta());
    EXPECT_FALSE(m.valore(0, 1).has_value());
}

TEST(ModelloGriglia, TotaliInVirgolaFissaEModelloCorretto) {
    ModelloGriglia m({"Edificio"});
    // The tester is attached before prepara so that it also watches the model change shape; in
    // Fatal mode a broken model rule aborts the run.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.prepara(3, {{1, "Millesimi"}, {4, "Scale"}});
    m.imposta_testi(0, {"A"});
    for (int r = 0; r < 3; ++r)
        m.imposta_valore(r, 0, 0.1);
    m.fine_caricamento();
    // 0.1 three times in binary floating point is 0.30000000000000004.
    EXPECT_EQ(m.totale(0), Valuta::grezzo(3000));
    EXPECT_EQ(m.piede(1), "0,300");
    EXPECT_EQ(m.piede(2), "0,000");
    EXPECT_EQ(m.data(m.index(0, 1), Qt::DisplayRole).toString(), "0,100");
    EXPECT_TRUE(m.setData(m.index(1, 1), "", Qt::EditRole));
    EXPECT_EQ(m.piede(1), "0,200");
    EXPECT_EQ(m.data(m.index(1, 1), Qt::DisplayRole).toString(), "");
    EXPECT_TRUE(m.setData(m.index(2, 2), "1234,5", Qt::EditRole));
    EXPECT_EQ(m.piede(2), "1234,500");
    // The arguments are source then target, counted in value columns, while piede counts model
    // columns. The target is overwritten whole: a leftover 0.1 would make its total differ from
    // 1234,500.
    m.copia_colonna(1, 0);
    EXPECT_EQ(m.piede(1), "1234,500");
    EXPECT_EQ(m.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Scale");
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
}

namespace {
// Sets one table's value by reading the unit, changing one slot and writing the whole record back,
// so the owner and the other values survive. A failed ASSERT here returns only from the helper;
// the calling test goes on.
void fissa_valore(CondominioProva& c, const QString& chiave, int tabella, double v) {
    Unita u = c.leggi_unita(chiave);
    u.valori_tabelle[std::size_t(tabella)] = v;
    vmx::Handle h = 0;
    ASSERT_EQ(VmxOpen(nome_file_gestione("edi"), 0, 3, h, password_archivi), 0);
    ASSERT_EQ(VmxPut(h, chiave, u, 0), 0);
    VmxClose(h);
}
} // namespace

TEST(ValoriUnita, TabelleMostrateInOrdineDiNumero) {
    TabelleProva c(senza_tabelle());
    c.tabella(9, "Alfa", TABELLA_PERCENTUALE);
    c.tabella(2, "Zeta", TABELLA_MILLESIMALE);
    c.tabella(3, "Acqua", TABELLA_CONTATORE);
    c.tabella(4, "Persone", TABELLA_PERSONE);
    c.tabella(5, "Mista", TABELLA_MISTA, 10, "002");
    c.tabella(6, "Superfici", TABELLA_METRI_QUADRATI);
    std::vector<int> numeri;
    for (const auto& t : tabelle_mostrate())
        numeri.push_back(t.numero);
    // Meter, persons and mixed tables get no column for unit values, which leaves 2, 6 and 9; the
    // building weights below leave out only the meter table. Order follows the number, not
    // creation or name: Alfa, created first, comes last.
    EXPECT_EQ(numeri, (std::vector<int>{2, 6, 9}));
    numeri.clear();
    for (const auto& t : tabelle_pesi())
        numeri.push_back(t.numero);
    EXPECT_EQ(numeri, (std::vector<int>{2, 4, 5, 6, 9}));
}

TEST(ValoriUnita, CaricaSalvaConservaIContatori) {
    TabelleProva c(senza_tabelle(condominio_semplice(4)));
    UtenteDiProva u;
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    c.tabella(2, "Acqua", TABELLA_CONTATORE);
    c.tabella(3, "Scale", TABELLA_MILLESIMALE);
    fissa_valore(c, "01001", 1, 250);
    fissa_valore(c, "01001", 2, 4711); // a meter reading
    fissa_valore(c, "01002", 3, 80);
    // Unit 3 is missing from the file.
    vmx::Handle h = 0;
    ASSERT_EQ(VmxOpen(nome_file_gestione("edi"), 0, 3, h, password_archivi), 0);
    ASSERT_EQ(VmxDelete(h, "01003"), 0);
    VmxClose(h);

    ModelloGriglia m({"", "Descrizione", "Scala", "Piano", "Interno"});
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    prepara_griglia_valori(m);
    const auto tab = tabelle_mostrate();
    carica_edificio(m, "01", 4, tab);
    ASSERT_EQ(m.rowCount(), 4);
    // Five text columns plus tables 1 and 3 make seven; meter table 2 has none, so column 5 is
    // table 1 and column 6 is table 3.
    ASSERT_EQ(m.columnCount(), 7);
    EXPECT_EQ(m.data(m.index(0, 1), Qt::DisplayRole).toString(), "Appartamento 1");
    EXPECT_EQ(m.data(m.index(0, 5), Qt::DisplayRole).toString(), "250,000");
    EXPECT_EQ(m.data(m.index(2, 0), Qt::DisplayRole).toString(), ""); // the missing unit's row is empty
    EXPECT_FALSE(m.presente(2));
    EXPECT_EQ(m.piede(5), "250,000");
    EXPECT_EQ(m.piede(6), "80,000");

    m.setData(m.index(1, 5), "333,25", Qt::EditRole);
    m.setData(m.index(0, 5), "", Qt::EditRole);   // emptied: saved as 0
    m.setData(m.index(2, 5), "99", Qt::EditRole); // typed into the missing unit: not saved
    ASSERT_TRUE(registra_valori(m, "01"));
    EXPECT_EQ(c.leggi_unita("01001").valori_tabelle[1], 0);
    // Neither the meter reading nor the owner has a grid column, so saving must start from the
    // stored record or both would be lost.
    EXPECT_EQ(c.leggi_unita("01001").valori_tabelle[2], 4711);
    EXPECT_EQ(c.leggi_unita("01001").proprietario, "00051");
    EXPECT_EQ(c.leggi_unita("01002").valori_tabelle[1], 333.25);
    EXPECT_EQ(c.leggi_unita("01002").valori_tabelle[3], 80);
    vmx::Handle h2 = 0;
    QString ci, cp;
    Unita x;
    ASSERT_EQ(VmxOpen(nome_file_gestione("edi"), 0, 3, h2, password_archivi), 0);
    EXPECT_EQ(VmxGet(h2, 0, 1, "01003", ci, cp, x), vmx::VMX_NON_TROVATO);
    VmxClose(h2);
    EXPECT_TRUE(u.messaggi.empty());
}

TEST(ValoriUnita, SalvataggioTuttoONiente) {
    TabelleProva c(senza_tabelle(condominio_semplice(3)));
    UtenteDiProva u;
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    ModelloGriglia m({"", "Descrizione", "Scala", "Piano", "Interno"});
    carica_edificio(m, "01", 3, tabelle_mostrate());
    for (int r = 0; r < 3; ++r)
        m.setData(m.index(r, 5), "10", Qt::EditRole);
    // Three units are to be saved and the third write fails. The first two must still read 0, not
    // 10, so that a failure cannot leave a building half updated.
    vmx::VmxGuastoScrittura(3, vmx::VMX_ERRORE_DISCO);
    EXPECT_FALSE(registra_valori(m, "01"));
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_EQ(c.leggi_unita("01001").valori_tabelle[1], 0);
    EXPECT_EQ(c.leggi_unita("01002").valori_tabelle[1], 0);
    ASSERT_FALSE(u.messaggi.empty());
    EXPECT_TRUE(u.testi().join("|").contains("789"));
}

TEST(ValoriUnita, EdificioSenzaUnitaETabelle) {
    TabelleProva c(senza_tabelle(condominio_semplice(2)));
    ModelloGriglia m({"", "Descrizione", "Scala", "Piano", "Interno"});
    carica_edificio(m, "01", 0, tabelle_mostrate());
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.columnCount(), 5);
    carica_edificio(m, "01", 2, {});
    ASSERT_TRUE(registra_valori(m, "01")); // rewrites the units unchanged
    EXPECT_EQ(c.leggi_unita("01002").descrizione, "Appartamento 2");
}

TEST(PesiEdifici, CaricaESalva) {
    TabelleProva c(senza_tabelle(supercondominio({2, 3, 1})));
    UtenteDiProva u;
    c.tabella(1, "Generale", TABELLA_MILLESIMALE);
    c.tabella(2, "Acqua", TABELLA_CONTATORE);
    c.tabella(3, "Scale", TABELLA_MISTA, 20, "001");
    // Building 1 has weights, including one for the meter table; the others have no record.
    RipartizioneEdificio r;
    r.quote[1] = 400;
    r.quote[2] = 77;
    r.quote[3] = 5;
    vmx::Handle h = 0;
    ASSERT_EQ(VmxOpen(nome_file_condominio("ted"), 0, 3, h, password_archivi), 0);
    ASSERT_EQ(VmxPut(h, "01", r, 0), 0);
    ASSERT_EQ(VmxPut(h, "04", r, 0), 0); // a building above numero_edifici: untouched
    VmxClose(h);

    ModelloGriglia m({"Edificio"});
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    prepara_griglia_pesi(m);
    carica_pesi(m, tabelle_pesi());
    ASSERT_EQ(m.rowCount(), 3);
    ASSERT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.data(m.index(1, 0), Qt::DisplayRole).toString(), "Edificio 2");
    EXPECT_EQ(m.data(m.index(1, 1), Qt::DisplayRole).toString(), "");
    EXPECT_EQ(m.piede(0), "Totali:");
    EXPECT_EQ(m.piede(1), "400,000");
    m.setData(m.index(1, 1), "350,5", Qt::EditRole);
    m.setData(m.index(0, 2), "", Qt::EditRole);
    EXPECT_EQ(m.piede(1), "750,500");
    // Saving also creates the records that buildings 02 and 03 lacked, with blank cells stored as
    // 0; 04 lies beyond the three rows and keeps its 77.
    ASSERT_TRUE(registra_pesi(m));

    // The checks inside are EXPECT because the lambda returns a value, and a fatal ASSERT can only
    // be used in a function returning void.
    auto leggi = [](const QString& k) {
        vmx::Handle h = 0;
        RipartizioneEdificio x;
        QString ci, cp;
        EXPECT_EQ(VmxOpen(nome_file_condominio("ted"), 0, 3, h, password_archivi), 0);
        EXPECT_EQ(VmxGet(h, 0, 1, k, ci, cp, x), 0) << k.toStdString();
        VmxClose(h);
        return x;
    };
    EXPECT_EQ(leggi("01").quote[1], 400);
    EXPECT_EQ(leggi("01").quote[2], 0); // meter tables' weights become 0
    EXPECT_EQ(leggi("01").quote[3], 0); // emptied: 0
    EXPECT_EQ(leggi("02").quote[1], 350.5);
    EXPECT_EQ(leggi("03").quote[1], 0);
    EXPECT_EQ(leggi("04").quote[2], 77);
    EXPECT_TRUE(u.messaggi.empty());
}

TEST(ModelliElenco, PiedeETestiSottoIlVerificatoreDeiModelli) {
    ModelloGriglia m({"Edificio"});
    ModelloPiede pie(&m);
    QAbstractItemModelTester t1(&pie, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The fixed footer text is set before prepara and must survive it.
    m.imposta_piede_fisso(0, "Totali:");
    m.prepara(2, {{1, "Generale"}});
    m.fine_caricamento();
    EXPECT_EQ(pie.columnCount(), 2);
    // The edit is made on the grid but read through pie, so the footer model must follow the
    // grid's current totals.
    m.setData(m.index(1, 1), "2,5", Qt::EditRole);
    EXPECT_EQ(pie.data(pie.index(0, 1), Qt::DisplayRole).toString(), "2,500");
    EXPECT_EQ(pie.data(pie.index(0, 0), Qt::DisplayRole).toString(), "Totali:");

    ModelloTesti testi({"A", "B"});
    QAbstractItemModelTester t2(&testi, QAbstractItemModelTester::FailureReportingMode::Fatal);
    testi.allinea_a_destra({1});
    // The second row has one text for two columns; the missing cell must read as empty.
    testi.imposta_righe({{"x", "1"}, {"y"}});
    EXPECT_EQ(testi.rowCount(), 2);
    EXPECT_EQ(testi.data(testi.index(1, 1), Qt::DisplayRole).toString(), "");
    EXPECT_EQ(testi.data(testi.index(0, 1), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
}
