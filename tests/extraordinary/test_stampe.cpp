/*
 * Checks how an extraordinary budget is laid out on paper and in spreadsheets, down to the
 * character column and the cell. Rows loaded by category or by table go either to a VSPrinter,
 * whose pages are read back as lines of text, or to an F1Book, whose cells are read in memory or
 * from a saved xlsx file. The allocation per unit is tested on units built here, and its stored
 * shares through the window and a direct call. The fixture supplies the printer and the budget
 * Tetto that many of the expected figures come from.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "campo_data.h"
#include "campo_importo.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include "F1Book.h"
#include "STASTRA.h"
#include "STASTRA2.h"
#include "VSPrinter.h"
#include "contesto.h"
#include "finestre_prova.h"
#include "foglio_xlsx.h"
#include "generazione_straordinaria.h"
#include "lettori_file.h"
#include "stampa_straordinario.h"
#include "straordinari_prova.h"

using namespace finestre_prova;

namespace test_stampe_straordinari_cpp {
QString bianchi(int n) {
    return QString(n, ' ');
}

// Each page's lines, bold ones marked with a leading "*".
std::vector<QStringList> pagine(const VSPrinter& s) {
    std::vector<QStringList> v;
    for (const auto& p : s.pagine()) {
        QStringList l;
        for (const auto& r : p.righe)
            l << (r.grassetto ? "*" : "") + r.testo;
        v.push_back(l);
    }
    return v;
}

// Seeds a budget whose items, 1200, 300.50 and 99.50, add up to 1600, and opens a document on the
// printer. GoogleTest builds the fixture anew for each test, so printed pages do not carry over.
class StampeStraordinari : public StraordinariTest {
protected:
    StampeStraordinari() {
        // Facciata has to be registered as an item, or loading the budget would report it as
        // missing, as happens with Sparita further down.
        scrivi_voce_prova("Facciata", 1);
        scrivi_bilancio_prova("Tetto", {{"Pulizia", 1200}, {"Ascensore", 300.5}, {"Facciata", 99.5}});
        s.inizia_documento();
        // Columns are lined up with blanks, which works only in a fixed-width font.
        s.imposta_carattere("Courier New");
        s.imposta_dimensione(10);
    }
    VSPrinter s;
    QTemporaryDir dir;
};
} // namespace test_stampe_straordinari_cpp

using namespace test_stampe_straordinari_cpp;

// Each category prints a heading, its items and a subtotal, here 300,50 and then 99,50 + 1.200,00
// = 1.299,50; the grand total of 1.600,00 closes the page.
TEST_F(StampeStraordinari, PerCategoriaColonneETotali) {
    const auto righe = straordinari::carica_righe_per_categoria("Tetto");
    ASSERT_TRUE(righe);
    stampa_per_categoria(s, *righe, "Bilancio straordinario: Tetto", straordinari::schema_straordinario);
    const QStringList l = pagine(s)[0];
    EXPECT_EQ(l.mid(0, 8), (QStringList{"Condominio Aurora", rec_condo.indirizzo, rec_condo.citta, "",
                                        "Gestione dal 01/01/2024 al 31/12/2024", "",
                                        "*" + bianchi(26) + "Bilancio straordinario: Tetto", ""}))
        << l.join("|").toStdString();
    // "Impianti" (Ascensore) before "Ordinarie" (Facciata, Pulizia).
    EXPECT_EQ(l.mid(8), (QStringList{"*Impianti", "", " Ascensore" + bianchi(21) + "      300,50",
                                     bianchi(32) + "------------  ------------",
                                     bianchi(31) + "      300,50" + "  " + "      300,50", "", "*Ordinarie",
                                     "", " Facciata" + bianchi(22) + "       99,50",
                                     " Pulizia" + bianchi(23) + "    1.200,00",
                                     bianchi(32) + "------------  ------------",
                                     bianchi(31) + "    1.299,50" + "  " + "    1.299,50", "",
                                     "*" + bianchi(39) + "Totale" + "    1.600,00"}));
    // Amounts in columns 32–43, the second subtotal and the total in 46–57.
    EXPECT_EQ(l[10].size(), 43);
    EXPECT_EQ(l[12].size(), 57);
    // The 58 includes the star that pagine puts before bold lines, so the printed text ends in
    // column 57, like the second subtotal.
    EXPECT_EQ(l.last().size(), 58);
}

TEST_F(StampeStraordinari, PerTabellaEImportoLungoIntero) {
    scrivi_bilancio_prova("Grande", {{"Pulizia", 1234567890.5}});
    const auto righe = straordinari::carica_righe_per_tabella("Grande");
    ASSERT_TRUE(righe);
    stampa_per_tabella(s, *righe, "", straordinari::schema_straordinario);
    const QStringList l = pagine(s)[0];
    EXPECT_EQ(l[6], "*" + bianchi(40));
    // 16 characters in a field of 12: the blanks before it give way, so it still ends in column 43.
    EXPECT_EQ(l.mid(8), (QStringList{"*Generale", "", "Pulizia" + bianchi(20) + "1.234.567.890,50",
                                     bianchi(32) + "------------", bianchi(27) + "1.234.567.890,50", "",
                                     "*" + bianchi(25) + "Totale" + "1.234.567.890,50"}))
        << l.join("|").toStdString();
    EXPECT_EQ(l[10].size(), 43);

    // The document is closed before the export. Reading the text back from the PDF also catches an
    // amount that is whole in the page lines but cut in the output.
    s.fine_documento();
    const QString pdf = dir.filePath("grande.pdf");
    ASSERT_TRUE(s.esporta_pdf(pdf));
    const QString testo = testo_pdf(pdf);
    EXPECT_TRUE(testo.contains("1.234.567.890,50")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("Gestione dal 01/01/2024 al 31/12/2024"));
}

TEST_F(StampeStraordinari, IntestazioneCentrata) {
    // The title is centred on column 40: the blanks are 40 minus half its length, with halves
    // going to the even number. A length of 50 gives 40 - 25 = 15, a length of 5 gives 37.5 and so
    // 38, a length of 7 gives 36.5 and so 36. An empty title still prints 40 blanks.
    struct CasoTitolo {
        int lunghezza, bianchi;
    } casi[] = {{50, 15}, {5, 38}, {7, 36}, {0, 40}};
    for (const auto& c : casi) {
        // A new printer for each title keeps the line read below on the first page of its own
        // document.
        VSPrinter v;
        v.inizia_documento();
        const QString t(c.lunghezza, 'x');
        stampa_per_tabella(v, {}, t, straordinari::schema_straordinario);
        EXPECT_EQ(pagine(v)[0][6], "*" + bianchi(c.bianchi) + t) << c.lunghezza;
    }
}

TEST_F(StampeStraordinari, ContatoriDiPagina9E7) {
    // 20 item lines of one group and righe_stampa 25: by category the count starts at
    // 9 and breaks after 17 lines, by table at 7 and after 19.
    const std::int16_t prima = righe_stampa;
    // The page breaks once the count passes this limit: 9 + 17 and 7 + 19 both make 26, the first
    // value above 25.
    righe_stampa = 25;
    // All rows share one category and one table, so no second heading or subtotal disturbs the
    // count.
    std::vector<RigaStampaPreventivo> righe;
    for (int i = 1; i <= 20; ++i)
        righe.push_back({"Ordinarie", QString("Voce %1").arg(i, 2, 10, QChar('0')), {}, "Generale", 10});
    VSPrinter c, t;
    c.inizia_documento();
    t.inizia_documento();
    stampa_per_categoria(c, righe, "T", straordinari::schema_straordinario);
    stampa_per_tabella(t, righe, "T", straordinari::schema_straordinario);
    // Restored before the ASSERTs, because a failed ASSERT leaves the test at once and the global
    // would keep 25 for the tests that follow.
    righe_stampa = prima;
    const auto pc = pagine(c), pt = pagine(t);
    ASSERT_EQ(pc.size(), 2u);
    ASSERT_EQ(pt.size(), 2u);
    EXPECT_TRUE(pc[0].last().startsWith(" Voce 17"));
    EXPECT_TRUE(pt[0].last().startsWith("Voce 19"));
    // Continuation: address, heading not bold, no period.
    EXPECT_EQ(pt[1].mid(0, 6), (QStringList{"Condominio Aurora", rec_condo.indirizzo, rec_condo.citta, "",
                                            bianchi(40) + "T", ""}));
    // The item comes straight after the six heading lines: the group name is not repeated on a
    // continuation page.
    EXPECT_TRUE(pt[1][6].startsWith("Voce 20"));
}

// A budget may name an item that is no longer registered. Loading reports it but keeps the row,
// with empty category and table.
TEST_F(StampeStraordinari, VoceMancanteCategoriaVuotaENomeIgnoto) {
    scrivi_bilancio_prova("Rotto", {{"Pulizia", 10}, {"Sparita", 20}});
    const auto righe = straordinari::carica_righe_per_categoria("Rotto");
    ASSERT_TRUE(righe);
    EXPECT_EQ(u.testi(), QStringList({"La spesa Sparita non risulta più registrata"}));
    ASSERT_EQ(righe->size(), 2u);
    EXPECT_EQ((*righe)[0].voce, "Sparita"); // empty category first, no heading
    EXPECT_TRUE((*righe)[0].categoria.isEmpty());
    EXPECT_TRUE((*righe)[0].tabella.isEmpty());
    // A typed name that is no budget produces nothing.
    EXPECT_FALSE(straordinari::carica_righe_per_tabella("Tett"));
}

TEST_F(StampeStraordinari, FogliLettiDaOpenpyxl) {
    const auto righe = straordinari::carica_righe_per_categoria("Tetto");
    F1Book f;
    foglio_per_categoria(f, *righe, "Intestazione", straordinari::schema_straordinario);
    const QString xlsx = dir.filePath("categorie.xlsx");
    ASSERT_TRUE(scrivi_xlsx(f, xlsx));
    // The script leaves its list in out and the values come back as JSON in the same order, so the
    // indexes below follow the positions in that list and must change with it. An empty cell, None
    // in Python, arrives as null.
    const QJsonValue v = leggi_xlsx(xlsx, R"(
out = [ws['A1'].value, ws['A2'].value, ws['A3'].value, ws['A4'].value, ws['A5'].value, ws['B5'].value,
       ws['B6'].value, ws['C6'].value, ws['B6'].border.top.style, ws['A8'].value, ws['C11'].value,
       ws['A13'].value, ws['C13'].value, ws['C13'].border.top.style, ws['A13'].font.b, ws['A4'].font.b,
       ws['B5'].number_format, ws['A1'].font.b, ws['A5'].font.b]
)");
    const QJsonArray a = v.toArray();
    ASSERT_EQ(a.size(), 19);
    EXPECT_EQ(a[0].toString(), "Condominio Aurora  Gestione dal 01/01/2024 al 31/12/2024");
    EXPECT_EQ(a[1].toString(), "Intestazione");
    EXPECT_TRUE(a[2].isNull());
    EXPECT_EQ(a[3].toString(), "Impianti");
    EXPECT_EQ(a[4].toString(), "Ascensore");
    EXPECT_EQ(a[5].toDouble(), 300.5);
    EXPECT_EQ(a[6].toDouble(), 300.5);
    EXPECT_EQ(a[7].toDouble(), 300.5);
    EXPECT_EQ(a[8].toString(), "medium");
    EXPECT_EQ(a[9].toString(), "Ordinarie");
    EXPECT_EQ(a[10].toDouble(), 1299.5);
    EXPECT_EQ(a[11].toString(), "Totale");
    EXPECT_EQ(a[12].toDouble(), 1600);
    EXPECT_EQ(a[13].toString(), "medium");
    EXPECT_TRUE(a[14].toBool());
    EXPECT_TRUE(a[15].toBool());
    EXPECT_EQ(a[16].toString(), "#,##0.00");
    EXPECT_TRUE(a[17].toBool());
    EXPECT_FALSE(a[18].toBool());

    // All three items belong to the table Generale, so there is a single group: heading in row 4,
    // items in rows 5 to 7, subtotal in row 8 and total in row 10, both 1600. Cells are addressed
    // by row, then column.
    F1Book g;
    foglio_per_tabella(g, *straordinari::carica_righe_per_tabella("Tetto"), "I",
                       straordinari::schema_straordinario);
    EXPECT_EQ(g.testo(4, 1), "Generale");
    EXPECT_EQ(g.numero(8, 2), 1600);
    EXPECT_EQ(g.testo(10, 1), "Totale");
    EXPECT_EQ(g.numero(10, 2), 1600);
    EXPECT_EQ(g.stile(10, 2).alto.stile, 2);
}

TEST_F(StampeStraordinari, FinestraStampaControlliEMessaggio) {
    auto w = apri<STASTRA2>("bmf3");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Stampa bilancio straordinario");
    EXPECT_TRUE(controllo<QRadioButton>(w.get(), "Option1")->isChecked());
    w->show();
    // Focus can be observed only in a shown, active window, and the pending events must run before
    // it is read.
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    // click() does not move the focus, so the button takes it first; otherwise the list might
    // never have lost it and the check below would prove nothing.
    controllo(w.get(), "command1")->setFocus(Qt::MouseFocusReason);
    controllo<QPushButton>(w.get(), "command1")->click();
    QApplication::processEvents();
    EXPECT_EQ(u.testi(), QStringList({"Nessun bilancio straordinario selezionato"}));
    EXPECT_EQ(u.beep_suonati, 1);
    // The refusal gives the focus back to the list of budgets.
    EXPECT_EQ(QApplication::focusWidget(), controllo(w.get(), "combo2"));
    scegli(controllo<QComboBox>(w.get(), "combo2"), "Tetto");
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "text1")->text(), "Bilancio straordinario: Tetto");
    controllo<QCheckBox>(w.get(), "Check3")->click();
    EXPECT_FALSE(controllo<QCheckBox>(w.get(), "Check1")->isEnabled());
    controllo<QCheckBox>(w.get(), "Check3")->click();
    EXPECT_TRUE(controllo<QCheckBox>(w.get(), "Check1")->isEnabled());
}

namespace test_stampe_straordinari_cpp {
// The sheet of the allocation per unit from units at hand.
class FoglioRipartizione : public StampeStraordinari {
protected:
    // Builds a row without storing it: unit 1 serves as a base and is overwritten, and the key is
    // the building followed by n on three digits, so "01" and 2 give 01002.
    std::pair<QString, Unita> riga(const QString& edificio, int n, double prop, double inq = 0) {
        Unita x = unita(1);
        x.edificio = edificio;
        x.descrizione = QString("Appartamento %1").arg(n);
        x.scala = "A";
        x.piano = QString::number(n);
        x.straordinario_proprietario = prop;
        x.straordinario_inquilino = inq;
        return {edificio + QString("%1").arg(n, 3, 10, QChar('0')), x};
    }
};
} // namespace test_stampe_straordinari_cpp

TEST_F(FoglioRipartizione, RateUgualiArrotondate) {
    BilancioStraordinario b = leggi_bilancio_prova("Tetto");
    b.numero_rate = 3;
    b.rate_uguali = 1;
    // One of 3 equal instalments: 301.50 / 3 is 100.50, which becomes 101 with the rounding on;
    // 300.02 / 3 is 100.0066..., which becomes 100 with it and 100.01 without, where only the
    // cents are rounded.
    struct CasoFoglio {
        double quota;
        std::int16_t arrotondamento;
        double rata;
    } casi[] = {{301.50, 1, 101}, {301.50, 0, 100.50}, {300.02, 1, 100}, {300.02, 0, 100.01}};
    // The braces start every column at false; with one ticked, its values land in column 1 of the
    // sheet.
    ColonneRipartizione c{};
    c[COL_RATA_PROPRIETARIO] = true;
    for (const auto& k : casi) {
        b.arrotondamento = k.arrotondamento;
        F1Book f;
        foglio_ripartizione(f, {riga("01", 1, k.quota)},
                            straordinari::schema_ripartizione_straordinaria(b, "Tetto"), c,
                            {{"00051", "ROSSI MARIO"}});
        EXPECT_EQ(
            f.testo(1, 1),
            "Condominio Aurora   Bilancio straordinario: Tetto    gestione dal 01/01/2024 al 31/12/2024");
        EXPECT_EQ(f.testo(3, 1), "Importo rata prop.");
        EXPECT_EQ(f.numero(4, 1), k.rata) << k.quota << " " << k.arrotondamento;
    }
    // Without equal instalments there is no single amount to show, and the cell holds 0.
    b.rate_uguali = 0;
    F1Book f;
    foglio_ripartizione(f, {riga("01", 1, 301.5)},
                        straordinari::schema_ripartizione_straordinaria(b, "Tetto"), c,
                        {{"00051", "ROSSI MARIO"}});
    EXPECT_EQ(f.numero(4, 1), 0);
}

// With several buildings each gets its own block: name in bold, column heads, units. An empty row
// parts them, so the first block fills rows 3 to 6 and the second starts at row 8.
TEST_F(FoglioRipartizione, ColonneSpuntateEPiuEdifici) {
    rec_condo.supercondominio = 1;
    rec_condo.numero_edifici = 2;
    rec_condo.nomi_edifici[1] = "Edificio A";
    rec_condo.nomi_edifici[2] = "Edificio B";
    BilancioStraordinario b = leggi_bilancio_prova("Tetto");
    ColonneRipartizione c;
    // The declaration gives c no values, so fill must come before the two columns are switched
    // off. Those leave no gap: Piano moves to column 2 and Inquilino to column 4.
    c.fill(true);
    c[COL_SCALA] = false;
    c[COL_PROPRIETARIO] = false;
    auto x = riga("02", 1, 50, 5);
    x.second.inquilino = "00052";
    // With this flag set, the sheet prints the new tenant, 00053, instead of 00052.
    x.second.subentro_inquilino = 1;
    x.second.nuovo_inquilino = "00053";
    F1Book f;
    foglio_ripartizione(f, {riga("01", 1, 100), riga("01", 2, 200), x},
                        straordinari::schema_ripartizione_straordinaria(b, "Tetto"), c,
                        {{"00051", "ROSSI MARIO"}, {"00052", "BIANCHI ANNA"}, {"00053", "VERDI LUCA"}});
    rec_condo.supercondominio = 0;
    EXPECT_EQ(f.testo(3, 1), "Edificio A");
    EXPECT_TRUE(f.font(3, 1).grassetto);
    EXPECT_EQ(f.testo(4, 2), "Piano");
    EXPECT_EQ(f.testo(4, 4), "Inquilino");
    EXPECT_EQ(f.testo(4, 5), "Importo propr.");
    EXPECT_EQ(f.testo(5, 2), "1");
    EXPECT_EQ(f.numero(6, 5), 200);
    EXPECT_EQ(f.tipo(7, 1), Cella::Vuota);
    EXPECT_EQ(f.testo(8, 1), "Edificio B");
    EXPECT_EQ(f.testo(9, 1), "Descrizione");
    EXPECT_TRUE(f.font(9, 9).grassetto);
    EXPECT_EQ(f.testo(10, 4), "VERDI LUCA"); // the incoming tenant
    EXPECT_EQ(f.numero(10, 6), 5);
    EXPECT_EQ(f.formato(10, 5), "#.##0,00");
}

// Each pair from quote() is the share of owner and tenant for one of three units; zeros after the
// first click show that an unknown name stored nothing.
TEST_F(StampeStraordinari, FinestraRipartizioneRiscriveLeQuote) {
    auto w = apri<STASTRA>("bmf4");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Stampa ripartizione bilancio straordinario");
    EXPECT_EQ(testo_di(controllo<QCheckBox>(w.get(), "Check10")), "Importo rata proprietario");
    EXPECT_EQ(testo_di(controllo<QLabel>(w.get(), "Label1")),
              "I dati vengono caricati nel foglio elettronico");
    // A name typed that is no budget: nothing.
    controllo<QComboBox>(w.get(), "combo2")->setEditText("Tett");
    controllo<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(quote(), (std::vector<std::pair<double, double>>{{0, 0}, {0, 0}, {0, 0}}));
    // Never generated: the instalment boxes hidden and unticked; the shares still computed.
    scegli(controllo<QComboBox>(w.get(), "combo2"), "Tetto");
    EXPECT_TRUE(controllo<QCheckBox>(w.get(), "Check10")->isHidden());
    EXPECT_FALSE(controllo<QCheckBox>(w.get(), "Check11")->isChecked());
    // Only the registered item is shared out: 50 + 30 + 20 is the 100 of Pulizia, while the 20 of
    // Sparita is reported and charged to no unit.
    scrivi_bilancio_prova("Rotto", {{"Pulizia", 100}, {"Sparita", 20}});
    const auto unita = ripartisci_bilancio_straordinario(leggi_bilancio_prova("Rotto"));
    ASSERT_TRUE(unita);
    // This is the only message of the whole test, so the unknown name typed earlier was passed
    // over in silence.
    EXPECT_EQ(u.testi(), QStringList({"La spesa Sparita non risulta più registrata"}));
    EXPECT_EQ(quote(), (std::vector<std::pair<double, double>>{{50, 0}, {30, 0}, {20, 0}}));
}
