// The water bills and the copy of the water rows into the spreadsheet.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include "ANTEP.h"
#include "F1Book.h"
#include "Foglio.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "bollette.h"
#include "contesto.h"
#include "esportazioni_contatori.h"
#include "foglio_parametri.h"
#include "foglio_xlsx.h"
#include "installazione_prova.h"
#include "lettori_file.h"
#include "stampanti.h"
#include "utente.h"

namespace test_bollette_cpp {

Valuta v(double x) {
    return Valuta::da_double(x);
}

// A row as the water window holds it after "&Calcola" and "&Inserisci ".
RigaContatore riga_acqua(const QString& locatario, double totale) {
    RigaContatore r;
    r.locatario = locatario;
    r.scala = "A";
    r.piano = "2";
    r.interno = "5";
    r.precedente = 1234;
    r.attuale = 1300;
    r.importo = v(66);
    r.importo_consumo = v(1234.5);
    r.quota_fissa = v(10);
    r.accessorie_1 = v(5);
    r.accessorie_2 = v(0);
    r.subtotale = v(1249.5);
    r.iva = v(124.95);
    r.totale = v(totale);
    return r;
}

std::vector<RigaContatore> righe_con_totali(const std::vector<double>& totali) {
    std::vector<RigaContatore> righe;
    for (std::size_t i = 0; i < totali.size(); ++i)
        righe.push_back(riga_acqua("INQUILINO " + QString::number(i + 1), totali[i]));
    return righe;
}

QStringList testi(const PaginaStampa& p) {
    QStringList t;
    for (const auto& r : p.righe)
        t << r.testo;
    return t;
}

// The occupants whose bills stand on a page, in order.
QStringList locatari(const PaginaStampa& p) {
    QStringList l;
    for (const QString& t : testi(p))
        if (t.startsWith("  Locatario: ")) l << t.mid(13);
    return l;
}

class Bollette : public ::testing::Test {
protected:
    // A data folder for the PDF printer's files.
    InstallazioneProva installazione{false};
    UtenteDiProva utente;
    Condominio condominio_prima = rec_condo;
    void SetUp() override {
        rec_condo.descrizione = "Condominio Aurora";
        rec_condo.indirizzo = "Via Roma 1";
        rec_condo.citta = "20100 Milano";
        rec_condo.codice_fiscale = "80012345678";
        imposta_stampante_corrente(STAMPANTE_PDF);
        flag_euro = VALUTA_EURO;
        font_stampa = "Courier New";
        dimensione_font = 10;
        margine_alto_mm = 10;
        margine_sinistro_mm = 10;
    }
    void TearDown() override {
        ANTEP::scarica();
        rec_condo = condominio_prima;
    }
};

// Every label 23 characters, every value ending in column 34: 1.234,50 within
// its 11 characters, a figure longer than the field whole, in the same column.
TEST_F(Bollette, LaBollettaRigaPerRiga) {
    OpzioniBollette o;
    o.intestazione = "Bolletta acqua primo semestre";
    o.nome_accessorie_1 = "Fognatura";
    o.nome_accessorie_2 = "Depurazione";
    o.note = {"Pagare entro il 30/06", "", "Grazie"};
    const QStringList l = righe_bolletta(riga_acqua("VERDI LUCA", 123456789.5), o, true);
    const QStringList attese = {
        "",
        "  Condominio Aurora",
        "  Via Roma 1",
        "  20100 Milano",
        "  80012345678",
        "",
        "",
        "  Bolletta acqua primo semestre",
        "",
        "",
        "  Locatario: VERDI LUCA",
        "  Scala:     A",
        "  Piano:     2",
        "  Interno:   5",
        "",
        "",
        "  Lettura precedente:        1.234",
        "  Lettura attuale:           1.300",
        "                       -----------",
        "  Consumo:                      66",
        "",
        "  Importo consumo:        1.234,50",
        "  Quota fissa:               10,00",
        "  Fognatura:                  5,00",
        "  Depurazione:                0,00",
        "                       -----------",
        "  Totale importi:         1.249,50",
        "  Iva:                      124,95",
        "                       -----------",
        "  Totale:           123.456.789,50",
        "",
        "  Pagare entro il 30/06",
        "  Grazie",
    };
    EXPECT_EQ(l, attese);

    // In lire the amounts have no decimals; the readings are the same in both.
    RigaContatore lire = riga_acqua("VERDI LUCA", 1374450);
    lire.importo_consumo = v(1234500);
    const QStringList ll = righe_bolletta(lire, o, false);
    EXPECT_EQ(ll[16], "  Lettura precedente:        1.234");
    EXPECT_EQ(ll[21], "  Importo consumo:       1.234.500");
    EXPECT_EQ(ll[29], "  Totale:                1.374.450");
    EXPECT_EQ(ll[27], "  Iva:                         125");
}

TEST_F(Bollette, OpzioniENomiDelleSpeseAccessorie) {
    OpzioniBollette o;
    o.intestazione = "";
    o.note = {"", "Nota due", "", "", ""};
    o.intestazione_condominio = o.lettura_precedente = o.lettura_attuale = o.consumo = o.importo_consumo =
        o.quota_fissa = o.accessorie_1 = o.accessorie_2 = o.totale_importi = o.iva = o.totale = false;
    // Nothing but the empty lines, the heading (printed empty), occupant and location, the notes.
    EXPECT_EQ(righe_bolletta(riga_acqua("VERDI LUCA", 10), o, true),
              QStringList({"", "  ", "", "", "  Locatario: VERDI LUCA", "  Scala:     A", "  Piano:     2",
                           "  Interno:   5", "", "", "", "", "  Nota due"}));

    // The caption the window gives an empty name at opening, and a name emptied later.
    o.accessorie_1 = o.accessorie_2 = true;
    o.nome_accessorie_1 = "(spese accessorie)";
    o.nome_accessorie_2 = "";
    const QStringList l = righe_bolletta(riga_acqua("VERDI LUCA", 10), o, true);
    ASSERT_EQ(l.size(), 15);
    EXPECT_EQ(l[11], "  (spese accessorie):         5,00");
    EXPECT_EQ(l[12], "  :" + QString(20, ' ') + "       0,00");
}

// One bill a page for every row whose total is not 0 (a negative one too);
// two to a sheet: a page break after every second printed bill, four empty
// lines between the two.
TEST_F(Bollette, PagineDelleBollette) {
    struct CasoPagine {
        std::vector<double> totali;
        bool due_per_foglio;
        std::vector<QStringList> pagine;
    } casi[] = {
        {{10, 0, -5, 20}, false, {{"INQUILINO 1"}, {"INQUILINO 3"}, {"INQUILINO 4"}}},
        {{1, 2, 3, 4, 5, 6},
         true,
         {{"INQUILINO 1", "INQUILINO 2"}, {"INQUILINO 3", "INQUILINO 4"}, {"INQUILINO 5", "INQUILINO 6"}}},
        {{1, 0, 2, 3, 0, 4, 5},
         true,
         {{"INQUILINO 1", "INQUILINO 3"}, {"INQUILINO 4", "INQUILINO 6"}, {"INQUILINO 7"}}},
        {{0, 0}, true, {{}}},
    };
    for (const auto& c : casi) {
        VSPrinter s;
        s.imposta_anteprima(true);
        s.inizia_documento();
        scrivi_bollette(s, righe_con_totali(c.totali), OpzioniBollette{}, c.due_per_foglio);
        s.fine_documento();
        ASSERT_EQ(s.numero_pagine(), int(c.pagine.size())) << c.totali.size();
        for (std::size_t p = 0; p < c.pagine.size(); ++p)
            EXPECT_EQ(locatari(s.pagine()[p]), c.pagine[p]) << p;
    }
    // Between the two bills of a sheet, four empty lines after the first one's own last.
    VSPrinter s;
    s.imposta_anteprima(true);
    scrivi_bollette(s, righe_con_totali({1, 2}), OpzioniBollette{}, true);
    const QStringList t = testi(s.pagine()[0]);
    const int seconda = int(t.indexOf("  Locatario: INQUILINO 2"));
    const int una = int(righe_bolletta(riga_acqua("X", 1), {}, true).size());
    EXPECT_EQ(t.mid(una, 5), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(seconda, una + 4 + 10);
}

// The real print on the PDF printer, read back by poppler: three sheets for
// six bills two to a sheet, the figures in one right-aligned column.
TEST_F(Bollette, StampaSuPdf) {
    OpzioniBollette o;
    o.intestazione = "Bolletta acqua";
    std::vector<RigaContatore> righe = righe_con_totali({1, 2, 3, 4, 5, 123456789.5});
    ASSERT_TRUE(stampa_bollette_due_per_foglio(righe, o));
    const QString file = ANTEP::istanza()->componente().ultimo_file();
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(info_pdf(file).contains(QRegularExpression("Pages:\\s+3\\n")));

    const QStringList pagina = testo_pdf(file, 3).split('\n');
    auto fine = [&](const QString& inizio) {
        for (const QString& l : pagina)
            if (l.trimmed().startsWith(inizio)) return int(l.trimmed().size() + l.indexOf(inizio));
        return -1;
    };
    EXPECT_GT(fine("Importo consumo:"), 0);
    EXPECT_TRUE(testo_pdf(file, 3).contains("1.234,50"));
    EXPECT_TRUE(testo_pdf(file, 3).contains("123.456.789,50"));
    EXPECT_EQ(fine("Importo consumo:"), fine("Totale importi:"));
    EXPECT_EQ(fine("Totale importi:"), fine("Totale:"));
    EXPECT_TRUE(testo_pdf(file, 1).contains("INQUILINO 2"));
    EXPECT_FALSE(testo_pdf(file, 1).contains("INQUILINO 3"));

    // One to a page: six pages, the last without a blank page after it.
    ASSERT_TRUE(stampa_bollette(righe, o));
    EXPECT_TRUE(info_pdf(ANTEP::istanza()->componente().ultimo_file())
                    .contains(QRegularExpression("Pages:\\s+6\\n")));
    // "Anteprima": the preview is shown modally with the document; nothing goes to the printer.
    o.anteprima = true;
    int pagine_viste = 0;
    utente.su_modale = [&](QDialog& d) {
        if (auto* a = qobject_cast<ANTEP*>(&d)) pagine_viste = a->componente().numero_pagine();
        return 0;
    };
    ASSERT_TRUE(stampa_bollette_due_per_foglio(righe, o));
    EXPECT_EQ(pagine_viste, 3);
    EXPECT_EQ(utente.modali.size(), 1);
    EXPECT_EQ(QDir(cartella_dati + "Temp").entryList({"*.pdf"}, QDir::Files).size(), 2);
    EXPECT_EQ(utente.clessidra_livello, 0);
    if (qEnvironmentVariableIsSet("VELMORA_PDF_BOLLETTE"))
        QFile::copy(file, qEnvironmentVariable("VELMORA_PDF_BOLLETTE"));
}

// Before any calculation no row has a total: "&Stampa" says there is nothing
// to print and writes nothing, with or without the preview, one or two to a sheet.
TEST_F(Bollette, PrimaDelCalcoloNullaDaStampare) {
    std::vector<RigaContatore> righe(3);
    righe[1].locatario = "INQUILINO 2";
    righe[2].totale = Valuta();
    for (const bool anteprima : {false, true})
        for (const auto stampa : {&stampa_bollette, &stampa_bollette_due_per_foglio}) {
            OpzioniBollette o;
            o.anteprima = anteprima;
            utente.messaggi.clear();
            EXPECT_FALSE(stampa(righe, o));
            EXPECT_EQ(
                utente.testi(),
                QStringList{"Non ci sono bollette da stampare: nessuna unità ha un totale da addebitare"});
        }
    EXPECT_TRUE(utente.modali.isEmpty());
    EXPECT_TRUE(QDir(cartella_dati + "Temp").entryList({"*.pdf"}, QDir::Files).isEmpty());
    EXPECT_EQ(utente.clessidra_livello, 0);
}

} // namespace test_bollette_cpp
