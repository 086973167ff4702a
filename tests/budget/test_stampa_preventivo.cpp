/*
 * Checks the budget printed as fixed-width text pages and written as a spreadsheet, grouped by
 * category and item or by table. Rows made by hand go to the stampa_ functions, which fill a
 * VSPrinter, or to the foglio_ functions, which fill an F1Book. Expected lines are spelled out
 * blank by blank, because the columns of the amounts are part of the result. The heading, the
 * number format and the page length depend on globals that ContestoStampa sets.
 */
#include <gtest/gtest.h>

#include "F1Book.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "contesto.h"
#include "records/records.h"
#include "stampa_preventivo.h"

namespace test_stampa_preventivo_cpp {
// The working context a print reads, set for one test and put back after it.
class ContestoStampa {
public:
    // The old globals are saved in the initialiser list, before the body changes them. The
    // document is started and its font set here, so a test can print straight away and read the
    // pages back without closing the document.
    ContestoStampa(std::int16_t valuta = VALUTA_EURO, std::int16_t righe = 65)
        : condo_(rec_condo), euro_(flag_euro), righe_(righe_stampa) {
        rec_condo = Condominio{};
        rec_condo.descrizione = "Condominio Aurora";
        rec_condo.indirizzo = "Via Roma 1";
        rec_condo.citta = "Milano";
        flag_euro = valuta;
        righe_stampa = righe;
        stampa.inizia_documento();
        stampa.imposta_carattere("Courier New");
        stampa.imposta_dimensione(9);
    }
    // Contexts may be nested within one test: the inner one is destroyed first and restores the
    // outer one's values, then the outer one restores the originals.
    ~ContestoStampa() {
        rec_condo = condo_;
        flag_euro = euro_;
        righe_stampa = righe_;
    }
    // Each page's lines, bold ones marked with a leading "*".
    std::vector<QStringList> pagine() const {
        // The "*" stands for bold and takes no place on the paper, so leave it out when counting
        // the columns of a marked line.
        std::vector<QStringList> v;
        for (const auto& p : stampa.pagine()) {
            QStringList l;
            for (const auto& r : p.righe)
                l << (r.grassetto ? "*" : "") + r.testo;
            v.push_back(l);
        }
        return v;
    }

    VSPrinter stampa;

private:
    Condominio condo_;
    std::int16_t euro_, righe_;
};

// Puts the fields in the order of RigaStampaPreventivo. The tests by table pass empty category and
// item, those by category still name a table.
RigaStampaPreventivo riga(const QString& categoria, const QString& voce, const QString& descrizione,
                          const QString& tabella, double importo) {
    return {categoria, voce, descrizione, tabella, importo};
}

QString spazi(int n) {
    return QString(n, ' ');
}
} // namespace test_stampa_preventivo_cpp

using namespace test_stampa_preventivo_cpp;

TEST(StampaPreventivo, CentraturaIntestazione) {
    struct CasoCentratura {
        // The blanks are half of what is left of 80 columns, with halves rounded to the even
        // number: 49 characters leave 15.5, which gives 16, while 47 leave 16.5, which also gives
        // 16. Plain rounding up would fail on 47, and cutting off on 49, 45 and 1.
        int lunghezza, bianchi;
    } casi[] = {{48, 16}, {49, 16}, {47, 16}, {46, 17}, {45, 18}, {1, 40}, {0, 40}, {80, 0}};
    for (const auto& c : casi) {
        const QString testo(c.lunghezza, 'x');
        EXPECT_EQ(riga_intestazione_preventivo(testo), spazi(c.bianchi) + testo) << c.lunghezza;
    }
    // Blanks around the text do not count, but are printed as typed.
    EXPECT_EQ(riga_intestazione_preventivo("  ab  "), spazi(39) + "  ab  ");

    Gestione g;
    g.data_inizio = "20240101";
    g.data_fine = "20241231";
    EXPECT_EQ(intestazione_preventivo(g), "Bilancio preventivo dal 01/01/2024 al 31/12/2024");
    // At 48 characters this heading is the first case of the table above: 16 blanks before it.
    EXPECT_EQ(intestazione_preventivo(g).size(), 48);
}

TEST(StampaPreventivo, UnaRigaPerCategoria) {
    ContestoStampa c;
    stampa_per_categoria(c.stampa, {riga("Ordinarie", "Pulizia", "Scale e androne", "Generale", 1234.5)},
                         "Titolo");
    const auto p = c.pagine();
    ASSERT_EQ(p.size(), 1u);
    // Twelve characters, the width of an amount field. The first field covers columns 32 to 43,
    // the second 46 to 57.
    const QString importo = "    1.234,50";
    // One item that is also the last of its category closes both groups on one line: the item's
    // subtotal in the first field, the category's in the second. The grand total stands in the
    // second field, 6 + 39 + 12 = 57 columns. The dashes start one column to the right of the
    // amounts.
    EXPECT_EQ(p[0], (QStringList{"Condominio Aurora", "Via Roma 1", "Milano", "", "*" + spazi(37) + "Titolo",
                                 "", "*Ordinarie", "", "*Pulizia", " Scale e androne" + spazi(15) + importo,
                                 spazi(32) + "------------  ------------",
                                 spazi(31) + importo + "  " + importo, "", "*Totale" + spazi(39) + importo}));
}

TEST(StampaPreventivo, GruppiPerCategoria) {
    ContestoStampa c(VALUTA_LIRE);
    stampa_per_categoria(c.stampa,
                         {riga("Ordinarie", "Luce", "Scale", "G", 1000),
                          riga("Ordinarie", "Luce", "Box", "G", 500),
                          riga("Ordinarie", "Pulizia", "Scale", "G", 2000),
                          riga("Riscaldamento", "Gasolio", "Inverno", "G", 1234567)},
                         "T");
    // Skips the six lines of the heading: three for the condominium, a blank, the title and a
    // blank.
    const QStringList l = c.pagine()[0].mid(6);
    // "Luce" is followed by another item of its category, so it closes with its own 1.500 alone.
    // "Pulizia" is the last one and adds the category's 1.500 + 2.000 = 3.500 beside its 2.000.
    // The total adds the categories: 3.500 + 1.234.567 = 1.238.067.
    EXPECT_EQ(l, (QStringList{"*Ordinarie",
                              "",
                              "*Luce",
                              " Scale" + spazi(25) + "       1.000",
                              " Box" + spazi(27) + "         500",
                              spazi(32) + "------------",
                              spazi(31) + "       1.500",
                              "",
                              "*Pulizia",
                              " Scale" + spazi(25) + "       2.000",
                              spazi(32) + "------------  ------------",
                              spazi(31) + "       2.000" + "  " + "       3.500",
                              "",
                              "*Riscaldamento",
                              "",
                              "*Gasolio",
                              " Inverno" + spazi(23) + "   1.234.567",
                              spazi(32) + "------------  ------------",
                              spazi(31) + "   1.234.567" + "  " + "   1.234.567",
                              "",
                              "*Totale" + spazi(39) + "   1.238.067"}));
}

TEST(StampaPreventivo, PaginaPienaPerTabella) {
    // righe_stampa 65 and one table of 70 lines: page 1 holds 59 of them.
    ContestoStampa c(VALUTA_EURO, 65);
    std::vector<RigaStampaPreventivo> righe;
    for (int i = 1; i <= 70; ++i)
        righe.push_back(riga("", "", QString("Riga %1").arg(i), "Generale", 10));
    stampa_per_tabella(c.stampa, righe, "Titolo");
    const auto p = c.pagine();
    ASSERT_EQ(p.size(), 2u);
    // Six heading lines, the table's name with a blank, and 59 rows: 67 lines in all, so
    // righe_stampa is not simply the number of lines on a page.
    EXPECT_EQ(p[0].size(), 6 + 2 + 59);
    EXPECT_EQ(p[0][4], "*" + spazi(37) + "Titolo");
    EXPECT_EQ(p[0][6], "*Generale");
    EXPECT_TRUE(p[0].last().startsWith("Riga 59 "));
    // Page 2: the heading again, its line not bold, then lines 60 to 70.
    EXPECT_EQ(p[1].mid(0, 6),
              (QStringList{"Condominio Aurora", "Via Roma 1", "Milano", "", spazi(37) + "Titolo", ""}));
    // The row follows the heading directly: a table that runs over to a new page does not have its
    // name printed again.
    EXPECT_TRUE(p[1][6].startsWith("Riga 60 "));
    EXPECT_EQ(p[1][16], "Riga 70" + spazi(24) + "       10,00");
    // The subtotal covers the whole table, 70 x 10 across both pages, not just the rows of page 2.
    // With no category column, the total stays in the first field: 6 + 25 + 12 = 43.
    EXPECT_EQ(p[1].mid(17), (QStringList{spazi(32) + "------------", spazi(31) + "      700,00", "",
                                         "*Totale" + spazi(25) + "      700,00"}));
}

TEST(StampaPreventivo, ImportoTroppoLungoStampatoIntero) {
    // Lire 1.000.000.000 has 13 characters: it still ends in the field's last column.
    ContestoStampa c(VALUTA_LIRE);
    stampa_per_tabella(c.stampa, {riga("", "", "Facciata", "Generale", 1e9)}, "T");
    const QStringList l = c.pagine()[0];
    // The extra character is taken from the blanks on the left: 8 + 22 + 13 = 43, where a
    // 12-character amount would have 23 blanks before it. Subtotal and total give up one blank in
    // the same way.
    EXPECT_EQ(l[8], "Facciata" + spazi(22) + "1.000.000.000");
    EXPECT_EQ(l[8].size(), 43);
    EXPECT_EQ(l[10], spazi(30) + "1.000.000.000");
    EXPECT_EQ(l[12], "*Totale" + spazi(24) + "1.000.000.000");
    // After a description of 30 characters there is no blank to take: the amount moves one column right.
    ContestoStampa d(VALUTA_EURO);
    stampa_per_categoria(d.stampa, {riga("C", "V", QString(30, 'd'), "G", 12345678.9)}, "T");
    // The indent and the description fill columns 1 to 31, so the 13 characters end in column 44.
    // Neither the text nor the amount is cut.
    EXPECT_EQ(d.pagine()[0][9], " " + QString(30, 'd') + "12.345.678,90");
}

TEST(StampaPreventivo, FoglioPerTabella) {
    ContestoStampa c(VALUTA_EURO);
    F1Book f;
    foglio_per_tabella(f,
                       {riga("", "", "Pulizia", "Generale", 100), riga("", "", "Luce", "Generale", 50.5),
                        riga("", "", "Acqua", "Consumi", 30)},
                       "Bilancio");
    // Title on row 1, first table from row 3. A table takes its name, its rows, a subtotal and an
    // empty row, so two rows put "Consumi" on row 8 and the total on row 12.
    EXPECT_EQ(f.testo(1, 1), "Condominio Aurora   Bilancio");
    EXPECT_EQ(f.testo(3, 1), "Generale");
    EXPECT_EQ(f.testo(4, 1), "Pulizia");
    EXPECT_EQ(f.numero(5, 2), 50.5);
    EXPECT_EQ(f.numero(6, 2), 150.5);
    // The line above the subtotal is a cell border, so it uses no row, unlike the dashes on paper.
    EXPECT_EQ(f.stile(6, 2).alto.stile, 2);
    EXPECT_EQ(f.tipo(7, 1), Cella::Vuota);
    EXPECT_EQ(f.testo(8, 1), "Consumi");
    EXPECT_EQ(f.numero(10, 2), 30);
    EXPECT_EQ(f.testo(12, 1), "Totale");
    EXPECT_EQ(f.numero(12, 2), 180.5);
    EXPECT_EQ(f.ultima_riga(), 12);
    for (auto [r, col] : {std::pair{1, 1}, {3, 1}, {8, 1}, {12, 1}, {12, 2}}) {
        EXPECT_TRUE(f.font(r, col).grassetto) << r << "," << col;
        EXPECT_EQ(f.font(r, col).nome.toUpper(), "ARIAL");
    }
    EXPECT_FALSE(f.font(4, 1).grassetto);
    EXPECT_EQ(f.formato(5, 2), "#.##0,00");
    // The number format reaches past the last row and column in use, yet ultima_riga still counts
    // only up to the total.
    EXPECT_EQ(f.formato(13, 4), "#.##0,00");
    EXPECT_EQ(f.riga_attiva(), 1);
}

TEST(StampaPreventivo, FoglioPerCategoria) {
    ContestoStampa c(VALUTA_LIRE);
    F1Book f;
    foglio_per_categoria(f,
                         {riga("Ordinarie", "Luce", "Scale", "G", 1000),
                          riga("Ordinarie", "Pulizia", "Scale", "G", 2000),
                          riga("Riscaldamento", "Gasolio", "Inverno", "G", 1234567)},
                         "");
    // With an empty title the three separating blanks stay after the name.
    EXPECT_EQ(f.testo(1, 1), "Condominio Aurora   ");
    const std::vector<std::tuple<int, int, QString>> testi{
        {3, 1, "Ordinarie"},      {4, 1, "Luce"},     {5, 1, "Scale"},    {8, 1, "Pulizia"}, {9, 1, "Scale"},
        {12, 1, "Riscaldamento"}, {13, 1, "Gasolio"}, {14, 1, "Inverno"}, {17, 1, "Totale"}};
    for (const auto& [r, col, t] : testi)
        EXPECT_EQ(f.testo(r, col), t) << r;
    EXPECT_EQ(f.numero(6, 2), 1000);  // the item's subtotal
    // Column 2 holds rows and item subtotals, column 3 the category subtotals and the total. Row
    // 10 carries both because "Pulizia" closes "Ordinarie".
    EXPECT_EQ(f.numero(10, 2), 2000); // the last item's, beside the category's
    EXPECT_EQ(f.numero(10, 3), 3000);
    EXPECT_EQ(f.numero(15, 3), 1234567);
    EXPECT_EQ(f.numero(17, 3), 1237567);
    // The cell keeps the number; its text follows the lire format, with points and no decimals.
    EXPECT_EQ(f.testo(17, 3), "1.237.567");
    EXPECT_EQ(f.formato(17, 3), "#.##0");
}
