/*
 * Checks the yearly statement in its two forms, a spreadsheet and a printed report, starting from
 * data built in memory instead of archives. Each test fills units and opening balances, picks euro
 * or lire, and compares rows, totals and formats with hand-worked figures. Takeovers, empty
 * statements, buildings and page breaks each have their own case. The sheet is also exported to
 * xlsx and the print to PDF, and both are read back to confirm that the content survives.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include "F1Book.h"
#include "VSPrinter.h"
#include "contesto.h"
#include "foglio_xlsx.h"
#include "lettori_file.h"
#include "stampa_consuntivo.h"

namespace test_stampa_consuntivo_cpp {
// A statement's data in memory: the run's results as the statements read them.
struct DatiMemoria {
    DatiConsuntivo d;
    explicit DatiMemoria(bool super = false) {
        d.unita.reserve(64); // the tests keep references to the units they add
        d.condominio.descrizione = "Condominio Aurora";
        d.condominio.indirizzo = "Via Roma 1";
        d.condominio.citta = "Milano";
        d.condominio.supercondominio = super ? 1 : 0;
        // Building names are stored from index 1, matching codes "01" and "02".
        d.condominio.nomi_edifici[1] = "Edificio 1";
        d.condominio.nomi_edifici[2] = "Edificio 2";
        d.nomi = {{"00051", "ROSSI MARIO"}, {"00052", "BIANCHI ANNA"}, {"00053", "VERDI LUCA"},
                  {"00054", "NERI PAOLO"}};
    }
    // The key drives the rest: its first two characters are the building and its last digit ends
    // up in the description and the interior number, so "02018" gives "Appartamento 8". The
    // returned reference stays valid only while the list holds no more than the 64 units reserved.
    Unita& unita(const QString& chiave, const QString& proprietario, const QString& inquilino = {}) {
        Unita u;
        u.edificio = chiave.left(2);
        u.descrizione = "Appartamento " + chiave.right(1);
        u.scala = "A";
        u.piano = "1";
        u.interno = chiave.right(1);
        u.proprietario = proprietario;
        u.inquilino = inquilino;
        d.unita.emplace_back(chiave, u);
        return d.unita.back().second;
    }
};

// The euro or lire of a test, put back afterwards.
struct ValutaDiProva {
    // Both values are saved by member initializers, which run before the constructor's body
    // changes the currency.
    std::int16_t prima = flag_euro;
    // The page length is saved too, so a test may set righe_stampa freely after creating this
    // object.
    int righe_prima = righe_stampa;
    explicit ValutaDiProva(std::int16_t v) { flag_euro = v; }
    ~ValutaDiProva() {
        flag_euro = prima;
        righe_stampa = righe_prima;
    }
};

// Gives only the text of one page's lines, the first page by default.
QStringList righe_documento(const VSPrinter& s, int pagina = 0) {
    QStringList r;
    for (const RigaStampa& x : s.pagine()[std::size_t(pagina)].righe)
        r << x.testo;
    return r;
}

// Prints into the caller's printer when one is given, so that further pages or a PDF can be
// examined later; otherwise into a local one. In both cases the lines returned are those of the
// first page.
QStringList stampa(const DatiConsuntivo& d, bool subentro = true, VSPrinter* fuori = nullptr) {
    VSPrinter locale;
    VSPrinter& s = fuori ? *fuori : locale;
    s.imposta_anteprima(true);
    s.inizia_documento();
    // Small enough for 98 columns and the page's count of lines on A4.
    s.imposta_dimensione(7);
    stampa_consuntivo(s, d, "Bilancio consuntivo dal 01/01/2023 al 31/12/2023", subentro);
    s.fine_documento();
    return righe_documento(s);
}
} // namespace test_stampa_consuntivo_cpp

using namespace test_stampa_consuntivo_cpp;

TEST(FoglioConsuntivo, CondominioSemplice) {
    ValutaDiProva euro(VALUTA_EURO);
    DatiMemoria m;
    Unita& a = m.unita("01001", "00051", "00052");
    a.consuntivo_tabelle_proprietario = 420;
    a.consuntivo_individuali_proprietario = 10;
    a.consuntivo_pagato_proprietario = 300;
    a.consuntivo_accrediti_proprietario = 5;
    a.consuntivo_tabelle_inquilino = 180;
    // Opening balances are kept apart from the units and joined by the same key; a unit without an
    // entry counts as zero.
    m.d.saldi["01001"].proprietario = Valuta::intero(100);
    m.unita("01002", "00051"); // no tenant, all zero: no tenant row
    Unita& c = m.unita("01003", "00051");
    c.consuntivo_pagato_inquilino = 7; // a tenant figure without a tenant: the row is written
    F1Book f;
    foglio_consuntivo(f, m.d, "Bilancio consuntivo", true);
    EXPECT_EQ(f.testo(1, 1), "Condominio Aurora  Bilancio consuntivo");
    EXPECT_EQ(f.testo(3, 1), "Unità");
    EXPECT_EQ(f.testo(4, 1), "Proprietario/Inquilino");
    EXPECT_EQ(f.testo(3, 10), "");
    EXPECT_EQ(f.testo(4, 10), "Saldo");
    EXPECT_TRUE(f.font(4, 11).grassetto);
    EXPECT_EQ(f.stile(5, 10).alto.stile, 2);
    EXPECT_EQ(f.testo(5, 1), "Appartamento 1");
    EXPECT_EQ(f.testo(6, 1), "ROSSI MARIO");
    EXPECT_EQ(f.numero(6, 5), 100);
    // Opening balance plus charges, less payments and credits: 225.
    EXPECT_EQ(f.numero(6, 10), 100 + 420 + 10 - 300 - 5);
    EXPECT_EQ(f.testo(7, 1), "BIANCHI ANNA");
    EXPECT_EQ(f.numero(7, 10), 180);
    EXPECT_EQ(f.stile(8, 1).alto.stile, 2);
    EXPECT_EQ(f.testo(8, 1), "Appartamento 2");
    EXPECT_EQ(f.testo(9, 1), "ROSSI MARIO");
    EXPECT_EQ(f.testo(10, 1), "Appartamento 3");
    EXPECT_EQ(f.testo(12, 1), "");
    EXPECT_EQ(f.numero(12, 8), 7);
    // Totals two rows under the last person row; the balance is the sum of the rows'.
    EXPECT_EQ(f.testo(14, 1), "Totali");
    // Summed from the displayed rows, including the one without a name, so a figure held by a
    // missing tenant still reaches the total.
    EXPECT_EQ(f.numero(14, 10), f.numero(6, 10) + f.numero(7, 10) + f.numero(9, 10) + f.numero(11, 10) +
                                    f.numero(12, 10));
    EXPECT_EQ(f.numero(14, 6), 600);
    EXPECT_EQ(f.formato(14, 10), "#.##0,00");
    EXPECT_EQ(f.riga_attiva(), 1);
}

// With no units the totals sit two rows under the last heading: row 6 after headings on rows 3 and
// 4, row 7 when a building heading pushes them down by one.
TEST(FoglioConsuntivo, FogliVuotiESupercondominio) {
    ValutaDiProva lire(VALUTA_LIRE);
    {
        DatiMemoria m;
        F1Book f;
        foglio_consuntivo(f, m.d, "X", true);
        EXPECT_EQ(f.testo(6, 1), "Totali");
        EXPECT_EQ(f.numero(6, 10), 0);
        EXPECT_EQ(f.formato(6, 10), "#.##0");
    }
    {
        DatiMemoria m(true);
        F1Book f;
        foglio_consuntivo(f, m.d, "X", true);
        EXPECT_EQ(f.testo(3, 1), "Edificio 1");
        EXPECT_EQ(f.testo(7, 1), "Totali");
    }
    // The first unit in building 02: building 1's block stays empty above it.
    DatiMemoria m(true);
    m.unita("02001", "00051");
    F1Book f;
    foglio_consuntivo(f, m.d, "X", true);
    EXPECT_EQ(f.testo(3, 1), "Edificio 1");
    EXPECT_EQ(f.testo(4, 10), "Totale");
    EXPECT_EQ(f.testo(5, 10), "da pagare");
    EXPECT_EQ(f.testo(7, 1), "Edificio 2");
    EXPECT_EQ(f.testo(8, 1), "Unità");
    EXPECT_TRUE(f.font(9, 1).grassetto);
    EXPECT_EQ(f.testo(10, 1), "Appartamento 1");
    EXPECT_EQ(f.testo(11, 1), "ROSSI MARIO");
    EXPECT_EQ(f.testo(13, 1), "Totali");
}

// The incoming owner and tenant come first, then the outgoing ones with their own figures: 50 + 11
// = 61 for the owner and -4 for the tenant, hence the total of 57.
TEST(FoglioConsuntivo, RigheDelSubentro) {
    ValutaDiProva euro(VALUTA_EURO);
    DatiMemoria m;
    Unita& a = m.unita("01001", "00051", "00052");
    a.subentro_proprietario = 1;
    a.nuovo_proprietario = "00053";
    a.data_subentro_proprietario = "20230701";
    a.subentro_inquilino = 1;
    a.nuovo_inquilino = "00054";
    a.data_subentro_inquilino = "20230301";
    a.preventivo_proprietario = 11;
    a.straordinario_inquilino = 4;
    m.d.saldi["01001"].proprietario_uscente = Valuta::intero(50);
    F1Book f;
    foglio_consuntivo(f, m.d, "X", true);
    EXPECT_EQ(f.testo(6, 1), "VERDI LUCA (subentro 01/07/2023)");
    EXPECT_EQ(f.testo(7, 1), "NERI PAOLO (subentro 01/03/2023)");
    EXPECT_EQ(f.testo(8, 1), "ROSSI MARIO (precedente prop.)");
    EXPECT_EQ(f.numero(8, 5), 50);
    EXPECT_EQ(f.numero(8, 7), 11);
    EXPECT_EQ(f.numero(8, 10), 61);
    EXPECT_EQ(f.testo(9, 1), "BIANCHI ANNA (precedente inq.)");
    EXPECT_EQ(f.numero(9, 8), 4);
    EXPECT_EQ(f.numero(11, 10), 57);
    F1Book g;
    // Without the takeover option the dates and both outgoing rows disappear, even though those
    // people have figures, and the totals move up from row 11 to row 9.
    foglio_consuntivo(g, m.d, "X", false);
    EXPECT_EQ(g.testo(6, 1), "VERDI LUCA");
    EXPECT_EQ(g.testo(7, 1), "NERI PAOLO");
    EXPECT_EQ(g.testo(8, 1), "");
    EXPECT_EQ(g.testo(9, 1), "Totali");

    // The exported file, read by an independent reader.
    QTemporaryDir dir;
    const QString file = dir.filePath("consuntivo.xlsx");
    ASSERT_TRUE(scrivi_xlsx(f, file));
    // The six values come back in the order listed here, and the checks below address them by
    // position. The number format reads "#,##0.00" because xlsx files store formats in US notation
    // whatever the local separators.
    const QJsonValue v = leggi_xlsx(file, "out = [ws.cell(8,1).value, ws.cell(8,10).value, "
                                          "ws.cell(8,10).number_format, ws.cell(5,1).border.top.style, "
                                          "ws.cell(3,1).font.b, ws.cell(11,1).value]");
    EXPECT_EQ(v.toArray().at(0).toString(), "ROSSI MARIO (precedente prop.)");
    EXPECT_EQ(v.toArray().at(1).toDouble(), 61);
    EXPECT_EQ(v.toArray().at(2).toString(), "#,##0.00");
    EXPECT_FALSE(v.toArray().at(3).isNull());
    EXPECT_TRUE(v.toArray().at(4).toBool());
    EXPECT_EQ(v.toArray().at(5).toString(), "Totali");
}

TEST(StampaConsuntivo, IntestazioneRigheETotali) {
    ValutaDiProva euro(VALUTA_EURO);
    DatiMemoria m;
    m.unita("01001", "00051"); // three lines: unit, owner, separator
    Unita& b = m.unita("01002", "00051", "00052");
    m.d.saldi["01002"].proprietario = Valuta::da_double(12.345);
    m.d.saldi["01002"].inquilino = Valuta::da_double(12.345);
    b.subentro_proprietario = 1;
    b.nuovo_proprietario = "00053";
    b.preventivo_proprietario = 1;
    Unita& c = m.unita("01003", "00051", "00052");
    m.d.saldi["01003"].inquilino = Valuta::da_double(-12.345);
    c.consuntivo_tabelle_proprietario = 1000;
    // The 23 lines are 9 of headings, 3, 5 and 4 for the three units, a blank and the totals. The
    // second unit has 5 because its outgoing owner gets a line too.
    const QStringList r = stampa(m.d);
    ASSERT_EQ(r.size(), 23);
    EXPECT_EQ(r[0], "Condominio Aurora");
    EXPECT_EQ(r[3], "");
    // The heading is centred on 80 columns: it is 48 characters long, so (80 - 48) / 2 = 16 blanks
    // go before it.
    EXPECT_EQ(r[4], QString(16, ' ') + "Bilancio consuntivo dal 01/01/2023 al 31/12/2023");
    EXPECT_EQ(r[6].size(), 97);
    EXPECT_EQ(r[7].size(), 98);
    EXPECT_EQ(r[8], QString(98, '-'));
    EXPECT_EQ(r[9], "Appartamento 1  A     1     1");
    // The name field is 38 columns wide, 11 for the name and 27 blanks; five amounts of 12 columns
    // bring the line to 98.
    EXPECT_TRUE(r[10].startsWith("ROSSI MARIO" + QString(27, ' ')));
    EXPECT_EQ(r[10].size(), 98);
    EXPECT_EQ(r[11], QString(98, '-'));
    // The owner's balance through the format, the tenant's cut to the cent.
    EXPECT_TRUE(r[13].startsWith("VERDI LUCA (sub.)"));
    EXPECT_TRUE(r[13].endsWith("12,35")) << r[13].toStdString();
    EXPECT_TRUE(r[14].startsWith("BIANCHI ANNA "));
    EXPECT_TRUE(r[14].endsWith(" 12,34")) << r[14].toStdString();
    EXPECT_TRUE(r[15].startsWith("ROSSI MARIO (prec.)"));
    EXPECT_TRUE(r[15].endsWith(" 1,00"));
    // The tenant's cut goes downwards, not towards zero: 12.345 prints as 12,34 but -12.345 as
    // -12,35. Adding the printed rows would give 1.013,34, one cent less than the total expected
    // below.
    EXPECT_TRUE(r[19].endsWith("-12,35")) << r[19].toStdString();
    EXPECT_EQ(r[r.size() - 2], "");
    const QString totali = r.back();
    EXPECT_TRUE(totali.startsWith("Totali" + QString(32, ' ')));
    // 12.345 + 12.345 − 12.345 + 1 + 1000: from the column totals.
    EXPECT_TRUE(totali.endsWith("1.013,35")) << totali.toStdString();
}

TEST(StampaConsuntivo, LireIntereESaltoPagina) {
    ValutaDiProva lire(VALUTA_LIRE);
    // Fixes the page length the break is tested against; the currency object above restores the
    // earlier value.
    righe_stampa = 65;
    DatiMemoria m(true);
    for (int i = 1; i <= 30; ++i)
        m.unita(QStringLiteral("02%1").arg(i, 3, 10, QChar('0')), "00051");
    // A figure of 13 characters does not fit a 12-column field, so it takes two blanks from the
    // name's padding: 25 remain instead of 27.
    m.d.saldi["02001"].proprietario = Valuta::intero(1000000000);
    VSPrinter s;
    const QStringList r = stampa(m.d, true, &s);
    // Building 1's heading, then building 2's at once.
    EXPECT_EQ(r[6], "Edificio 1");
    EXPECT_EQ(r[10], "");
    EXPECT_EQ(r[11], "Edificio 2");
    // Lire: the thousand million printed whole, ending in the field's column.
    EXPECT_EQ(r[16], "ROSSI MARIO" + QString(25, ' ') + " 1.000.000.000" + QString(11, ' ') + "0" +
                         QString(11, ' ') + "0" + QString(11, ' ') + "0" + " 1.000.000.000");
    // Counter 10 + 5, then 3 per unit: the 17th unit takes it to 66, past 65.
    ASSERT_GE(s.numero_pagine(), 2);
    // The break is decided after a whole unit block, so the first page closes with the 17th unit
    // complete at 66 lines. The second page repeats the headings and opens with the 18th unit,
    // whose description ends in 8.
    const QStringList p2 = righe_documento(s, 1);
    EXPECT_EQ(p2[0], "Condominio Aurora");
    EXPECT_EQ(p2[7].left(5), "Propr");
    EXPECT_EQ(p2[8], "Appartamento 8  A     1     8");
    EXPECT_FALSE(s.pagine()[1].righe[6].grassetto);
    EXPECT_EQ(r.size(), 10 + 5 + 17 * 3); // the first page ends with the 17th unit's block
    EXPECT_EQ(r.back(), QString(98, '-'));
    // A heading over 80 characters gets no leading blanks.
    VSPrinter t;
    t.imposta_anteprima(true);
    t.inizia_documento();
    // Called directly because the stampa helper always prints its own fixed heading.
    stampa_consuntivo(t, m.d, QString(90, 'x'), true);
    EXPECT_EQ(righe_documento(t)[4], QString(90, 'x'));
}

TEST(StampaConsuntivo, PdfLetto) {
    ValutaDiProva euro(VALUTA_EURO);
    DatiMemoria m;
    Unita& a = m.unita("01001", "00051", "00052");
    a.consuntivo_tabelle_proprietario = 420;
    a.consuntivo_tabelle_inquilino = 180;
    VSPrinter s;
    stampa(m.d, true, &s);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("consuntivo.pdf");
    ASSERT_TRUE(s.esporta_pdf(pdf));
    const QString testo = testo_pdf(pdf);
    EXPECT_TRUE(testo.contains("Bilancio consuntivo dal 01/01/2023 al 31/12/2023"));
    // Both stay empty if the name is not found in the PDF, and the endsWith checks then fail.
    QString rossi, bianchi;
    for (const QString& r : testo.split('\n')) {
        if (r.contains("ROSSI MARIO")) rossi = r;
        if (r.contains("BIANCHI ANNA")) bianchi = r;
    }
    EXPECT_TRUE(rossi.trimmed().endsWith("420,00")) << rossi.toStdString();
    EXPECT_TRUE(bianchi.trimmed().endsWith("180,00")) << bianchi.toStdString();
    // Left indent plus trimmed length gives the column where each line ends; equal values show
    // that the amounts are aligned on the right although the names differ in length.
    EXPECT_EQ(rossi.indexOf("ROSSI") + rossi.trimmed().size(), bianchi.indexOf("BIANCHI") + bianchi.trimmed().size());
}
