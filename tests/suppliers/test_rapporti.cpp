// The reports of suppliers and withholding tax: the summary and the lists in
// the sheet read back from XLSX, the certificate and the list read back from PDF.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ANTEP.h"
#include "F1Book.h"
#include "Foglio.h"
#include "VSPrinter.h"
#include "aiuti_tesoreria.h"
#include "archivi.h"
#include "campo_importo.h"
#include "cartelle.h"
#include "contesto.h"
#include "elenchi_fornitori.h"
#include "finestre.h"
#include "formato.h"
#include "fornitori_prova.h"
#include "rapporti_ritenute.h"
#include "ritenute.h"
#include "stampa_prova.h"

namespace test_rapporti {
// Returns the printed lines of one page in order, empty ones included, so a test can name a line
// by its index: t[14] is the fifteenth line from the top.
QStringList testi_pagina(const PaginaStampa& p) {
    QStringList t;
    for (const auto& r : p.righe)
        t << r.testo;
    return t;
}
// Builds a record in memory with its derived fields filled, without touching the archive or the
// counter. The date is given as year, month, day without separators. With 1000 subject, 200 not
// subject and a rate of 20, the tax is 200 and the amount paid 1000 + 200 - 200 = 1000.
Ritenuta ritenuta(const QString& fornitore, const QString& data, double imponibile, double non_soggetto,
                  double aliquota, const QString& causale = {}) {
    Ritenuta r;
    r.data = data;
    r.fornitore = fornitore;
    // Supplier code followed by the date: for one supplier these texts sort in order of day, which
    // holds only while the date keeps its year-first form.
    r.fornitore_data = fornitore + data;
    r.imponibile = imponibile;
    r.non_soggetto = non_soggetto;
    r.aliquota = aliquota;
    // The tax is rounded in the currency flag_euro holds at that moment, so the fixture's records
    // agree with what a registration would compute.
    r.ritenuta = arrotonda_ritenuta(imponibile, non_soggetto, aliquota, flag_euro).ritenuta.in_double();
    r.corrisposto = imponibile + non_soggetto - r.ritenuta;
    r.causale = causale;
    return r;
}
} // namespace test_rapporti

using namespace test_rapporti;

class RapportiFornitori : public FornitoriTest {
protected:
    // The supplier codes are read from forn straight away, so both suppliers must already exist
    // when this runs. ALFA is then completed with the personal data that the summary and the
    // certificate print.
    void SetUp() override {
        alfa = forn.codici_fornitori[0];
        beta = forn.codici_fornitori[1];
        Fornitore f = record_di<Fornitore>(nome_file_gestione("ff"), alfa);
        f.codice_fiscale = "ALFCF";
        f.sesso = "M";
        // The blank mask of a date field, not an empty text. The reports must show it as nothing:
        // the tests expect an empty D3 in the sheet and nothing after the birth label on the
        // certificate.
        f.data_nascita = "__/__/____";
        f.citta = "Milano";
        scrivi_record(nome_file_gestione("ff"), alfa, f);
    }
    // Writes under the key the test chooses, past the numbering and the checks of
    // registra_ritenuta. That is how a test can store an unknown supplier, or records whose keys
    // do not follow their dates.
    void registra(const QString& chiave, const Ritenuta& r) {
        scrivi_record(nome_file_condominio("mra"), chiave, r);
    }
    QString alfa, beta;
};

TEST_F(RapportiFornitori, RiepilogoPerAnnoSolare) {
    registra("00000001", ritenuta(alfa, "20240310", 1000, 200, 20));
    registra("00000002", ritenuta(alfa, "20241110", 500, 0, 20));
    registra("00000003", ritenuta(beta, "20231215", 300, 0, 20));    // December of the year before
    registra("00000004", ritenuta("99999", "20240101", 100, 0, 20)); // a supplier no longer registered
    const QStringList codici = {alfa, beta};
    const auto righe = riepilogo_ritenute("2024", codici);
    // One row is left of four records: the two of ALFA are added together, BETA has nothing in
    // 2024, and the code 99999 is not among those asked for.
    ASSERT_EQ(righe.size(), 1);
    F1Book b;
    riempi_foglio_riepilogo(b, righe);
    const auto c = celle_xlsx(b);
    EXPECT_EQ(c.at("A1").valore.toString(), "Codice fiscale");
    EXPECT_EQ(c.at("J1").valore.toString(), "Lordo corrisposto");
    EXPECT_EQ(c.at("M1").valore.toString(), "Ritenute operate");
    EXPECT_TRUE(c.at("M1").grassetto);
    EXPECT_EQ(c.at("A1").font.toUpper(), "ARIAL");
    // An empty cell may have no entry at all in what is read back, so its presence is asked before
    // its value. Row 2 stays blank between the headings and the first supplier in row 3.
    EXPECT_FALSE(c.count("A2") && !c.at("A2").valore.toString().isEmpty());
    EXPECT_EQ(c.at("A3").valore.toString(), "ALFCF");
    EXPECT_EQ(c.at("B3").valore.toString(), "ALFA SRL");
    EXPECT_EQ(c.at("C3").valore.toString(), "M");
    EXPECT_TRUE(!c.count("D3") || c.at("D3").valore.toString().isEmpty());
    EXPECT_EQ(c.at("G3").valore.toString(), "Milano");
    // The gross: amount subject plus amount not subject.
    EXPECT_EQ(c.at("J3").valore.toDouble(), 1700);
    // The 200 comes from the first record alone; the next two figures are sums, 1000 + 500 = 1500
    // subject and 200 + 100 = 300 of tax. With the 200 not subject, the gross is 1700.
    EXPECT_EQ(c.at("K3").valore.toDouble(), 200);
    EXPECT_EQ(c.at("L3").valore.toDouble(), 1500);
    EXPECT_EQ(c.at("M3").valore.toDouble(), 300);
    EXPECT_EQ(c.at("J3").formato, "#,##0.00");
    // The totals row right after, no label.
    EXPECT_TRUE(!c.count("A4") || c.at("A4").valore.toString().isEmpty());
    EXPECT_EQ(c.at("M4").valore.toDouble(), 300);
    // Row 4 and column 10, counted from 1, are the cell J4: the totals row is set off by a border
    // on its upper edge.
    EXPECT_EQ(b.stile(4, 10).alto.stile, 1);

    const auto anno_prima = riepilogo_ritenute("2023", codici);
    ASSERT_EQ(anno_prima.size(), 1);
    EXPECT_EQ(anno_prima[0].fornitore.nominativo, "BETA SNC");
    // The year must be given with four digits: "24" is not completed to 2024 and finds nothing.
    EXPECT_TRUE(riepilogo_ritenute("24", codici).isEmpty());
}

TEST_F(RapportiFornitori, CertificatoANovantanoveColonne) {
    registra("00000001", ritenuta(alfa, "20240310", 1000, 200, 20, "Manutenzione ascensore"));
    registra("00000002", ritenuta(alfa, "20240110", 10000000, 0, 100, "Grande opera"));
    registra("00000003", ritenuta(beta, "20240110", 50, 0, 20));
    registra("00000004", ritenuta(alfa, "20230110", 50, 0, 20));
    const auto per_fornitore = registrazioni_dell_anno("2024");
    // The record of 2023 is dropped and the one of BETA is filed under its own code, which leaves
    // two for ALFA.
    ASSERT_EQ(per_fornitore.value(alfa).size(), 2);
    const auto& righe = per_fornitore[alfa];
    EXPECT_EQ(righe[0].data, "10/01/2024"); // date order
    // The March record, though stored under the lower key, comes second, since the rows follow the
    // date. Its figures are the amount subject, the rate, the tax, the amount not subject and the
    // amount paid.
    const QString riga = riga_certificato(righe[1]);
    EXPECT_EQ(riga, "10/03/2024 Manutenzione ascensore         " + QString("    1.000,00") + "  " + "20,00" +
                        "      200,00" + " " + "      200,00" + " " + "    1.000,00");
    EXPECT_EQ(riga.size(), 99);
    // Ten million euro is 13 characters and a rate of 100 six: printed whole,
    // the tax withheld a blank after the rate, the next figures back in their columns.
    const QString grande = riga_certificato(righe[0]);
    // The amount subject, 13 characters long, starts a column early and still ends at 54, and the
    // rate fills 56 to 61. The tax then ends at 75 instead of 73, and the padding after it shrinks
    // by two, so the last two figures end at 86 and 99 as on an ordinary line.
    EXPECT_EQ(grande, "10/01/2024 Grande opera" + QString(18, ' ') + "10.000.000,00 100,00 10.000.000,00" +
                          QString(7, ' ') + "0,00" + QString(9, ' ') + "0,00");
    EXPECT_EQ(grande.size(), 99);
    EXPECT_EQ(riga_totali_certificato(righe).left(6), "Totali");
    // Whatever fills or passes its columns, every figure of a line and of the
    // totals stands apart from the next.
    const Valuta enorme = Valuta::da_double(123456789012.5), dodici = Valuta::da_double(1234567.89);
    const struct {
        double aliquota;
        Valuta importo;
        const char* testo_aliquota;
    } casi[] = {
        {20, dodici, "20,00"},   // a tax of exactly 12 characters after a full rate
        {100, dodici, "100,00"}, // a rate of 6 before it
        {100, enorme, "100,00"}, // and every amount longer than its column
        {4, Valuta::intero(5), "4,00"},
    };
    for (const auto& c : casi) {
        const QString importo = formatta(c.importo, "###,##0.00");
        SCOPED_TRACE(importo.toStdString() + " " + c.testo_aliquota);
        // The same amount goes into all four money fields, so every column meets the long figure,
        // and 30 letters without a blank fill the description.
        const RigaCertificato r{"10/01/2024", QString(30, 'x'), c.importo, c.aliquota,
                                c.importo,    c.importo,        c.importo};
        // Splitting on blanks ignores the padding and tests only the separation: two figures that
        // touched would come out as one part and the lists would differ.
        EXPECT_EQ(riga_certificato(r).split(' ', Qt::SkipEmptyParts),
                  (QStringList{"10/01/2024", QString(30, 'x'), importo, c.testo_aliquota, importo, importo,
                               importo}));
        // The totals line has no rate, so four sums follow the label. Two rows of 1.234.567,89
        // give 2.469.135,78 in each.
        EXPECT_EQ(riga_totali_certificato({r, r}).split(' ', Qt::SkipEmptyParts),
                  (QStringList{"Totali", formatta(c.importo + c.importo, "###,##0.00"),
                               formatta(c.importo + c.importo, "###,##0.00"),
                               formatta(c.importo + c.importo, "###,##0.00"),
                               formatta(c.importo + c.importo, "###,##0.00")}));
    }

    VSPrinter s;
    prepara_documento(s);
    Fornitore f = record_di<Fornitore>(nome_file_gestione("ff"), alfa);
    // The five notes close the page one line each, the empty ones too, which is why the first is
    // found five lines from the end and the fifth is the last line.
    scrivi_certificato(s, f, righe, {"Nota uno", "", "", "", "Nota cinque"});
    const QStringList t = testi_pagina(s.pagine()[0]);
    EXPECT_EQ(t[10], QString(20, ' ') + "CERTIFICAZIONE DEI COMPENSI ASSOGGETTATI A RITENUTA D'ACCONTO");
    EXPECT_EQ(t[14], "Cognome e nome:          ALFA SRL");
    EXPECT_EQ(t[15], "Luogo e data di nascita:  ");
    EXPECT_EQ(t[22].size(), 97);
    EXPECT_EQ(t[23].size(), 99);
    EXPECT_EQ(t[26], QString(99, '-'));
    EXPECT_EQ(t.last(), "Nota cinque");
    EXPECT_EQ(t[t.size() - 5], "Nota uno");
    // Keeps a copy of the PDF for looking at by hand, only when the variable gives a path; the
    // checks do not depend on it.
    if (qEnvironmentVariableIsSet("VELMORA_PDF_FORNITORI"))
        s.esporta_pdf(qEnvironmentVariable("VELMORA_PDF_FORNITORI"));
    const QStringList pdf = pagine_pdf(s);
    ASSERT_EQ(pdf.size(), 1);
    EXPECT_TRUE(pdf[0].contains("Manutenzione ascensore")) << pdf[0].toStdString();
    EXPECT_TRUE(pdf[0].contains("100,00")) << pdf[0].toStdString();
}

// "Tutti i fornitori" makes one document of every certificate, each from a
// page of its own: one preview, or one print into one PDF with one message.
TEST_F(RapportiFornitori, TuttiIFornitoriInUnDocumento) {
    registra("00000001", ritenuta(alfa, "20240310", 1000, 200, 20, "Manutenzione ascensore"));
    registra("00000002", ritenuta(beta, "20240110", 50, 0, 20));
    // A year before the one asked for: it must not add a certificate or a line to that of BETA.
    registra("00000003", ritenuta(beta, "20230110", 50, 0, 20));
    std::unique_ptr<QWidget> w(finestre_registrate().at("fj4")(nullptr));
    w->findChild<QLineEdit*>("text1")->setText("2024");
    w->findChild<QRadioButton*>("Option2")->click();
    w->findChild<QCheckBox*>("Check1")->setChecked(true);
    QStringList nomi;
    // Runs while the preview is open and reads the supplier line, index 14, of each page. Two
    // names in order prove two certificates, each on its own page.
    u.su_modale = [&](QDialog&) {
        for (const auto& p : ANTEP::istanza()->componente().pagine())
            nomi << p.righe[14].testo;
        return 0;
    };
    w->findChild<QPushButton*>("command1")->click();
    EXPECT_EQ(u.modali, QStringList{"ANTEP"});
    EXPECT_EQ(nomi, (QStringList{"Cognome e nome:          ALFA SRL", "Cognome e nome:          BETA SNC"}));

    // With the box unticked the same button prints instead of previewing. Finding a single PDF
    // afterwards also shows that the preview had written none.
    w->findChild<QCheckBox*>("Check1")->setChecked(false);
    w->findChild<QPushButton*>("command1")->click();
    const QStringList pdf = QDir(cartella_temp()).entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(pdf.size(), 1);
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_TRUE(u.messaggi[0].testo.contains(pdf[0])) << u.messaggi[0].testo.toStdString();
    EXPECT_TRUE(righe_intere(ANTEP::istanza()->componente(), cartella_temp() + pdf[0]));
    ANTEP::scarica();
}

TEST_F(RapportiFornitori, ElencoConIntestazioneSuOgniPagina) {
    for (int i = 0; i < 6; ++i)
        registra_fornitore_prova(QString("FORNITORE %1").arg(i));
    // With the two suppliers of the fixture there are eight, four to a page: two full pages of 7
    // heading lines and 4 suppliers, then a third with the 7 heading lines alone.
    righe_stampa = 10;
    bool scelte[colonne_elenco_fornitori] = {true, false, false, false, true, false, false, false, true};
    EXPECT_EQ(intestazione_elenco_fornitori(scelte),
              "Ragione sociale" + QString(16, ' ') + "   " + "Fax" + QString(13, ' '));
    VSPrinter s;
    prepara_documento(s);
    scrivi_elenco_fornitori(s, fornitori_in_ordine(), scelte);
    // righe_stampa − 6 suppliers a page; the last filling its page leaves a page with the heading alone.
    ASSERT_EQ(s.numero_pagine(), 3);
    for (int p = 0; p < 3; ++p) {
        const QStringList t = testi_pagina(s.pagine()[std::size_t(p)]);
        EXPECT_EQ(t[4], QString(40, ' ') + "ELENCO FORNITORI");
        EXPECT_EQ(t.size(), p < 2 ? 11 : 7) << p;
    }
    // The name is padded to 31 characters and followed by the three blanks between columns. The
    // missing fax adds nothing: the last column is padded in the heading but not here.
    EXPECT_EQ(testi_pagina(s.pagine()[0])[7], "ALFA SRL" + QString(23, ' ') + "   ");

    // Every column: 163 characters a line, on landscape paper, each line whole.
    bool tutte[colonne_elenco_fornitori];
    std::fill(std::begin(tutte), std::end(tutte), true);
    VSPrinter o;
    prepara_documento(o);
    scrivi_elenco_fornitori(o, fornitori_in_ordine(), tutte);
    EXPECT_EQ(o.orientamento(), 1);
    EXPECT_TRUE(righe_intere(o));

    F1Book b;
    riempi_foglio_elenco_fornitori(b, fornitori_in_ordine(), scelte);
    const auto c = celle_xlsx(b);
    EXPECT_EQ(c.at("A1").valore.toString(), "Elenco fornitori");
    // The same choice of columns gives the sheet one for the province, which the printed heading
    // does not have.
    EXPECT_EQ(c.at("B3").valore.toString(), "Prov.");
    EXPECT_EQ(c.at("C3").valore.toString(), "Fax");
    EXPECT_EQ(c.at("A4").valore.toString(), "ALFA SRL");
}

TEST_F(RapportiFornitori, FatturatoOltreLaSoglia) {
    // One supplier exactly at the threshold of 100 and one a cent above it, to fix the comparison
    // as strictly greater.
    scadenza_fornitore_prova(alfa, 100, "10/01/2024");
    scadenza_fornitore_prova(beta, 100.01, "10/01/2024");
    QMap<QString, Valuta> fatturato;
    ASSERT_TRUE(fatturato_per_fornitore("2024", {}, fatturato));
    auto righe = fornitori_oltre_soglia(fatturato, Valuta::intero(100));
    ASSERT_EQ(righe.size(), 1); // equal to the threshold is left out
    EXPECT_EQ(righe[0].fornitore.nominativo, "BETA SNC");

    // A second management: its dues count for the supplier of the same code.
    const QString seconda = apri_gestione_successiva_prova();
    ScadenzaFornitore s;
    s.fornitore = alfa;
    // The last day of the year, which still belongs to it. The due is written straight into the
    // other management's file, because nome_file_gestione names only that of the current one.
    s.data = "20241231";
    s.fornitore_data = alfa + s.data;
    s.avere = 5;
    scrivi_record(nome_file(codice_condominio, seconda, "sf"), "00000001", s);
    ASSERT_TRUE(fatturato_per_fornitore("2024", seconda, fatturato));
    righe = fornitori_oltre_soglia(fatturato, Valuta::intero(100));
    ASSERT_EQ(righe.size(), 2);
    // 100 from the current management plus 5 from the second. The map still held the first result,
    // so 105 and not 205 shows that each call starts from empty totals.
    EXPECT_EQ(righe[0].fatturato, Valuta::intero(105));
    // A management that does not exist is reported by the return value, not as a turnover of zero.
    EXPECT_FALSE(fatturato_per_fornitore("2024", "77", fatturato));
    F1Book b;
    riempi_foglio_fatturato(b, righe);
    const auto c = celle_xlsx(b);
    EXPECT_EQ(c.at("J3").valore.toString(), "Importo");
    EXPECT_EQ(c.at("J4").valore.toDouble(), 105);
    EXPECT_EQ(c.at("J4").formato, "#,##0.00");

    // The window offers every other management, never the current one.
    auto w = std::unique_ptr<QWidget>(finestre_registrate().at("e7")(nullptr));
    const QStringList gestioni = voci(figlio<QComboBox>(w.get(), "combo2"));
    ASSERT_EQ(gestioni.size(), 1);
    EXPECT_NE(gestioni[0], record_di<Gestione>(nome_file_gestione("ges"), "1").descrizione);
    // Its dues gone: said, and no sheet built.
    chiudi_archivi_di_prova();
    ASSERT_EQ(VmxKill(nome_file(codice_condominio, seconda, "sf")), 0);
    scegli_voce(figlio<QComboBox>(w.get(), "combo2"), 0);
    figlio<campo_importo>(w.get(), "text2")->setText("100");
    figlio<QLineEdit>(w.get(), "text1")->setText("2024");
    figlio<QPushButton>(w.get(), "command1")->click();
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_TRUE(u.messaggi[0].testo.startsWith("La gestione scelta non si può leggere"));
    EXPECT_EQ(foglio_aperto(), nullptr);
}
