/*
 * Checks how the journal of movements is read back and shown: as a list from a date, as a list of
 * expenses with its total, on paper, in two windows and in a spreadsheet. The tests on the
 * Giornale fixture first write the twelve movements of giornale_di_prova, then go through a loader
 * such as carica_giornale or carica_spese and check what comes out at the other end. Row numbers,
 * cell spans and totals are worked out from those twelve movements, so changing one of them
 * affects several tests. The currency is the global flag_euro, which the tests without a fixture
 * set and put back themselves.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>

#include "F1Book.h"
#include "Foglio.h"
#include "ModelliElenco.h"
#include "VISSPE.h"
#include "VISSPES.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "campo_data.h"
#include "cella_intera.h"
#include "finestre.h"
#include "finestre_prova.h"
#include "foglio_xlsx.h"
#include "giornale.h"
#include "lettori_file.h"
#include "misure_finestra.h"
#include "record_prova.h"
#include "spese_prova.h"
#include "stampa_giornale.h"
#include "stampa_prova.h"

namespace test_giornale_cpp {

using namespace finestre_prova;

// A movement of any kind as the registrations leave it.
void scrivi_movimento(const QString& chiave, const QString& data, std::int16_t tipo, double dare,
                      double avere, const QString& voce = "Pulizia", const QString& fornitore = {}) {
    Movimento m;
    m.data = data;
    m.voce = voce;
    // Item and date are joined with no separator, the date as year, month, day: "Pulizia" on
    // 10/01/2024 gives "Pulizia20240110". The registration tests expect the same form.
    m.voce_data = voce + data;
    m.fornitore = fornitore;
    // toInt() drops the leading zeros, so key "00000001" gives "Movimento 1", the text by which
    // the tests recognise a row.
    m.descrizione = QStringLiteral("Movimento %1").arg(chiave.toInt());
    m.tipo = tipo;
    m.dare = dare;
    m.avere = avere;
    scrivi_record(nome_file_gestione("mc"), chiave, m);
}

// The journal the views read: every kind, two on one day, an unknown kind.
void giornale_di_prova() {
    // Money spent goes in avere and money received in dare. The supplier code must be one the
    // fixture's data knows, because the expense list is expected to show its name.
    scrivi_movimento("00000001", "20240110", MOV_SPESA_DA_RIPARTIRE, 0, 120.5, "Pulizia", "00201");
    scrivi_movimento("00000002", "20240110", MOV_INCASSO, 300, 0);
    scrivi_movimento("00000003", "20240110", MOV_SPESA_INDIVIDUALE, 0, 40, "Riparazioni");
    scrivi_movimento("00000004", "20240205", MOV_SPESA_INDIVIDUALE_COLLETTIVA, 0, 1234.56, "Riparazioni");
    scrivi_movimento("00000005", "20240206", MOV_INCASSO_ACCONTO, 50, 0);
    scrivi_movimento("00000006", "20240207", MOV_ACCREDITO_DA_RIPARTIRE, 0, 10);
    scrivi_movimento("00000007", "20240208", MOV_ACCREDITO_INDIVIDUALE, 5, 0);
    scrivi_movimento("00000008", "20240209", MOV_UTILIZZO_FONDO, 0, 70);
    // Types 2 and 12 are written as bare numbers. The journal still lists both: 2 is labelled like
    // a credit to be shared, 12 gets an empty label.
    scrivi_movimento("00000009", "20240210", 2, 0, 0);
    scrivi_movimento("00000010", "20240211", 12, 0, 0);
    // Neither this item nor this supplier can be looked up, and the amount is negative: the row
    // must survive both lookups and still count in the total.
    scrivi_movimento("00000011", "20240301", MOV_SPESA_DA_RIPARTIRE, 0, -20, "Voce cancellata", "00999");
    // An expense of zero. It is a row of the journal but not of the expense list, so the two
    // loaders differ on it.
    scrivi_movimento("00000012", "20240302", MOV_SPESA_DA_RIPARTIRE, 0, 0);
}

class Giornale : public SpeseTest {};

TEST_F(Giornale, DallaDataConEtichetteEImportiVuotiAZero) {
    giornale_di_prova();
    ModelloGiornale m;
    // Attached before the rows are loaded, so that it also watches the change from an empty model
    // to a full one. In Warning mode it logs a broken model rule instead of failing the test
    // itself.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Warning);
    // The starting day is included: the three movements of 10/01 are among the twelve rows.
    m.imposta_righe(carica_giornale("20240110"));
    ASSERT_EQ(m.rowCount(), 12);
    EXPECT_EQ(m.testo(0, 0), "10/01/2024");
    EXPECT_EQ(m.testo(0, 1), "Movimento 1");
    EXPECT_EQ(m.testo(0, 2), "");
    EXPECT_EQ(m.testo(0, 3), "120,50");
    EXPECT_EQ(m.testo(3, 3), "1.234,56");
    EXPECT_EQ(m.testo(1, 2), "300,00");
    EXPECT_EQ(m.testo(1, 3), "");
    // One label per row, in key order. Individual and individual-collective expenses share a
    // label, so rows 2 and 3 read the same although their types differ.
    const QStringList etichette = {"Spesa da ripartire",     "Incasso",
                                   "Spesa individuale",      "Spesa individuale",
                                   "Incasso acconto",        "Accredito da ripartire",
                                   "Accredito individuale",  "Utilizzo fondo",
                                   "Accredito da ripartire", "",
                                   "Spesa da ripartire",     "Spesa da ripartire"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(m.testo(i, 4), etichette[i]) << i;
    // From a day with no movement: the first one after it; after the last: nothing.
    EXPECT_EQ(carica_giornale("20240206").front().descrizione, "Movimento 5");
    // Nothing happened on 11/01, so the list starts at movement 4 of 05/02 and runs to movement
    // 12: nine rows.
    EXPECT_EQ(carica_giornale("20240111").size(), 9u);
    EXPECT_TRUE(carica_giornale("20240303").empty());
    EXPECT_EQ(carica_giornale("20231201").size(), 12u);
}

TEST_F(Giornale, SpeseConFiltroTabellaFornitoreETotale) {
    giornale_di_prova();
    const ElencoSpese e = carica_spese();
    // Movements 1, 3, 4 and 11 remain. Movements 6 and 8 also have an amount in avere but are not
    // expenses, and movement 12 is an expense of zero.
    ASSERT_EQ(e.righe.size(), 4u);
    EXPECT_EQ(e.righe[0].data, "20240110");
    EXPECT_EQ(e.righe[0].voce, "Pulizia");
    EXPECT_EQ(e.righe[0].tabella, "Generale");
    EXPECT_EQ(e.righe[0].fornitore, "IDRAULICA SRL");
    // An individual expense has no table of its own to show, so a fixed text in brackets takes the
    // place of the name.
    EXPECT_EQ(e.righe[1].tabella, "(Spesa individuale)");
    EXPECT_EQ(e.righe[2].tabella, "(Spesa individuale)");
    EXPECT_EQ(e.righe[2].importo, 1234.56);
    // An item and a supplier that are gone leave their cells empty; a negative amount lowers the total.
    EXPECT_EQ(e.righe[3].tabella, "");
    EXPECT_EQ(e.righe[3].fornitore, "");
    EXPECT_EQ(e.righe[3].importo, -20);
    // 120,50 + 40 + 1234,56 - 20 = 1375,06. The expected value is parsed from text into a Valuta,
    // so it is compared as a currency amount.
    EXPECT_EQ(e.totale, *Valuta::da_testo("1375,06"));
    EXPECT_EQ(totale_spese(e.totale), "1.375,06");
}

// The journal's 80 columns in a large font: each line still one line of the paper.
TEST_F(Giornale, LaStampaInUnCarattereGrandeRestaSullaCarta) {
    giornale_di_prova();
    const auto righe = giornale_del_periodo("20240101", "20241231");
    // Two separate conditions: the result must exist before it can be dereferenced, and it must
    // hold rows, or the print check below would pass on an empty page.
    ASSERT_TRUE(righe && !righe->empty());
    VSPrinter s;
    s.inizia_documento();
    s.imposta_dimensione(14);
    scrivi_giornale(s, *righe);
    // scrivi_giornale has to reduce the size it finds to make the lines fit, so the size read
    // afterwards is below the 14 set above.
    EXPECT_LT(s.dimensione(), 14);
    EXPECT_TRUE(righe_intere(s));
}

TEST(TotaleSpese, ZeroVuotoInLireEZeroVirgolaInEuro) {
    // The flag is shared by the whole program, so the old value is kept and put back at the end.
    // The checks between are EXPECTs, which let the test go on after a failure and reach that last
    // line.
    const auto prima = flag_euro;
    flag_euro = VALUTA_LIRE;
    EXPECT_EQ(totale_spese(Valuta()), "");
    EXPECT_EQ(totale_spese(Valuta::intero(1234567)), "1.234.567");
    EXPECT_EQ(importo_giornale(1234567), "1.234.567");
    flag_euro = VALUTA_EURO;
    // A zero total is blank in lire but written out in euro, while a zero amount in a journal cell
    // is blank in euro too. The two formatters are therefore not interchangeable.
    EXPECT_EQ(totale_spese(Valuta()), "0,00");
    EXPECT_EQ(importo_giornale(0), "");
    flag_euro = prima;
}

TEST_F(Giornale, VisspeVuotoAllAperturaPoiDateUnite) {
    giornale_di_prova();
    auto w = apri<VISSPE>("j1");
    auto* grid = w->findChild<QTableView*>("Grid1");
    auto* data = w->findChild<campo_data*>("text1");
    // Both widgets are looked up by object name, so renaming one gives a null pointer here. The
    // ASSERT stops the test before it is used.
    ASSERT_TRUE(grid && data);
    QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(w->windowTitle(), "Visualizzazione registrazioni");
    EXPECT_EQ(data->testo(), "01/01/2024");
    // The date field is already filled at opening, yet no row is loaded: loading waits for the
    // field to be verified.
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(grid->model()->columnCount(), 5);
    EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString(), "Tipo");
    ASSERT_TRUE(data->verifica());
    EXPECT_EQ(grid->model()->rowCount(), 12);
    // The three movements of 10/01 share one date cell; a day alone has none.
    EXPECT_EQ(grid->rowSpan(0, 0), 3);
    EXPECT_EQ(grid->rowSpan(3, 0), 1);
    EXPECT_EQ(grid->rowSpan(0, 1), 1);
    // The role returns a set of flags that may also hold a vertical alignment, so the horizontal
    // bit is masked out before comparing.
    EXPECT_EQ(grid->model()->index(0, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);
    // A valid date two days after the last movement: it is accepted, and the rows loaded before
    // must disappear.
    data->setText("04/03/2024");
    ASSERT_TRUE(data->verifica());
    EXPECT_EQ(grid->model()->rowCount(), 0);
    // An invalid date loads nothing.
    data->setText("31/02/2024");
    EXPECT_FALSE(data->verifica());
    // The list holds exactly one message, so the earlier valid dates, the one with no movements
    // included, raised none.
    EXPECT_EQ(u.testi(), QStringList{"La data inserita non è valida"});
}

TEST_F(Giornale, VisspesGrigliaTotaleEFoglio) {
    giornale_di_prova();
    auto w = apri<VISSPES>("aj7");
    // This window is filled by an explicit call, with no date to verify first.
    w->carica();
    auto* grid = w->findChild<QTableView*>("Grid1");
    ASSERT_TRUE(grid);
    QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(w->windowTitle(), "Visualizzazione spese");
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->model()->index(2, 2).data().toString(), "1.234,56");
    EXPECT_EQ(grid->model()->index(1, 4).data().toString(), "(Spesa individuale)");
    // Movements 1 and 3 share 10/01. The receipt between them in the journal is not an expense, so
    // they become neighbours and their date cells join: a span of 2, against 3 in the journal
    // window.
    EXPECT_EQ(grid->rowSpan(0, 0), 2);
    EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), "Totale:");
    EXPECT_EQ(w->findChild<QLabel*>("Label2")->text(), "1.375,06");
}

namespace {
struct RigaImporti {
    double piu = 0, meno = 0;
};
// Counts the amounts turned into text, which is how the test tells whether a column was measured
// from a few rows or from all of them.
int formattati = 0;
QString conta_e_formatta(double importo) {
    ++formattati;
    return importo_giornale(importo);
}
} // namespace

// A column of amounts is as wide as measuring every row makes it, found from
// its largest and its smallest amounts alone: the widest a large amount in
// the middle of one column, a large debit in the middle of the other.
TEST(ColonneDiImporti, LarghezzaDalPiuGrandeEDalPiuPiccolo) {
    const auto prima = flag_euro;
    flag_euro = VALUTA_EURO;
    std::vector<RigaImporti> righe(600);
    for (std::size_t i = 0; i < righe.size(); ++i)
        righe[i] = {double(i * 37 % 1000) / 10, -double(i * 53 % 1000) / 10};
    // The base values stay between 0 and 99,9 in size, so these two rows decide the widths. They
    // sit far from both ends, where measuring just the first or last rows would miss them.
    righe[250].piu = 987654.32;
    righe[410].meno = -4321987.5;
    // Each column has two functions: one gives the text and counts, the other gives the bare
    // number. The extremes can be found with the second, without formatting.
    ModelloRighe<RigaImporti> modello({"Entrate", "Uscite"}, {0, 1},
                                      {{[](const RigaImporti& r) { return conta_e_formatta(r.piu); },
                                        [](const RigaImporti& r) { return r.piu; }},
                                       {[](const RigaImporti& r) { return conta_e_formatta(r.meno); },
                                        [](const RigaImporti& r) { return r.meno; }}},
                                      nullptr);
    modello.imposta_righe(righe);
    // The reference: the same texts as plain items, with no numbers behind them to shorten the
    // measuring.
    QStandardItemModel misurato(int(righe.size()), 2);
    for (int r = 0; r < misurato.rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            misurato.setItem(r, c, new QStandardItem(modello.testo(r, c)));
    QTableView a, b;
    a.setModel(&misurato);
    b.setModel(&modello);
    // Filling the reference asked the model for 1200 texts, which must not count against the limit
    // below.
    formattati = 0;
    // Both grids start from the same narrow width, so equal widths at the end come from
    // adatta_colonne and not from a default.
    for (QTableView* g : {&a, &b}) {
        for (int c = 0; c < 2; ++c)
            g->setColumnWidth(c, 20);
        adatta_colonne(g);
    }
    // Two columns, each with a largest and a smallest amount, make at most four texts.
    EXPECT_LE(formattati, 4);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(b.columnWidth(c), a.columnWidth(c)) << c;
    EXPECT_TRUE(cella_intera(&b, modello.index(250, 0)));
    EXPECT_TRUE(cella_intera(&b, modello.index(410, 1)));
    flag_euro = prima;
}

// The sheet as another program reads it: title, headings, dates as text,
// amounts as numbers with the currency's format, the total under a top border.
TEST_F(Giornale, FoglioRilettoDaOpenpyxl) {
    giornale_di_prova();
    F1Book libro;
    scrivi_foglio_spese(libro, carica_spese());
    const QString file = spese.installazione.cartella() + "spese.xlsx";
    ASSERT_TRUE(scrivi_xlsx(libro, file));
    // The snippet runs on the saved file and its "out" comes back as JSON. Row 1 holds the title,
    // row 3 the headings, rows 4 to 7 the four expenses and row 8 the total, so C6 is the 1234,56
    // of movement 4.
    const QJsonObject o = leggi_xlsx(file, R"(
out = {
  'a1': ws['A1'].value,
  'titolo_grassetto': ws['A1'].font.b,
  'intestazioni': [ws.cell(3, c).value for c in range(1, 7)],
  'data': ws['A4'].value, 'data_tipo': ws['A4'].data_type,
  'importo': ws['C6'].value, 'importo_tipo': ws['C6'].data_type, 'formato': ws['C6'].number_format,
  'totale': ws['C8'].value, 'bordo': ws['C8'].border.top.style, 'b8': ws['B8'].value,
  'tabella': ws['E5'].value, 'fornitore': ws['F4'].value,
}
)")
                              .toObject();
    EXPECT_EQ(o["a1"].toString(), "Dettaglio spese registrate");
    EXPECT_TRUE(o["titolo_grassetto"].toBool());
    EXPECT_EQ(o["intestazioni"].toArray(),
              (QJsonArray{"Data", "Descrizione", "Importo", "Voce di spesa", "Tabella", "Fornitore"}));
    EXPECT_EQ(o["data"].toString(), "10/01/2024");
    EXPECT_EQ(o["data_tipo"].toString(), "s");
    EXPECT_EQ(o["importo"].toDouble(), 1234.56);
    EXPECT_EQ(o["importo_tipo"].toString(), "n");
    EXPECT_EQ(o["formato"].toString(), "#,##0.00");
    EXPECT_DOUBLE_EQ(o["totale"].toDouble(), 1375.06);
    EXPECT_EQ(o["bordo"].toString(), "thin");
    // The total stands without a label: the cell to its left is empty, which arrives here as a
    // JSON null.
    EXPECT_TRUE(o["b8"].isNull());
    EXPECT_EQ(o["tabella"].toString(), "(Spesa individuale)");
    EXPECT_EQ(o["fornitore"].toString(), "IDRAULICA SRL");
}

class GiornaleInLire : public SpeseTest {
protected:
    // Static because it is called while the base class is still to be constructed, when no member
    // function of the object may be used yet.
    static DatiSpeseProva in_lire() {
        DatiSpeseProva d;
        d.euro = false;
        return d;
    }
    GiornaleInLire() : SpeseTest(in_lire()) {}
};

// No movement is written here, so window and sheet meet an empty list. The window shows a blank
// total, as lire does for zero, while the sheet keeps a numeric 0.
TEST_F(GiornaleInLire, GestioneSenzaSpese) {
    auto w = apri<VISSPES>("aj7");
    w->carica();
    EXPECT_EQ(w->findChild<QTableView*>("Grid1")->model()->rowCount(), 0);
    EXPECT_EQ(w->findChild<QLabel*>("Label2")->text(), "");
    F1Book libro;
    scrivi_foglio_spese(libro, carica_spese());
    EXPECT_EQ(libro.testo(1, 1), "Dettaglio spese registrate");
    EXPECT_EQ(libro.testo(3, 3), "Importo");
    // With no expense rows the total moves up to row 4, directly under the headings.
    EXPECT_EQ(libro.tipo(4, 3), Cella::Numero);
    EXPECT_EQ(libro.numero(4, 3), 0);
    EXPECT_EQ(libro.formato(4, 3), "#.##0");
}

} // namespace test_giornale_cpp
