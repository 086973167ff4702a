/*
 * Checks the lists of receipts, credits and expenses drawn from the journal, and the sheets and
 * prints made from them. The tests write movements straight into the journal, load them through
 * the list functions and compare the rows, the totals, the cells of a sheet or the printed lines.
 * The workbook files are read back by a Python script, so what is compared is the saved file and
 * not the object in memory. The fixtures build on one another: the base one registers the credit
 * items, and the derived ones change the currency or the buildings through the data passed to the
 * constructor.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <random>

#include "F1Book.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "azione.h"
#include "elenchi_incassi.h"
#include "foglio_xlsx.h"
#include "giornale.h"
#include "lettori_file.h"
#include "record_prova.h"
#include "spese_prova.h"

namespace test_elenchi_incassi_cpp {

// Fills only the "Dare" side; a test that needs an expense amount sets avere on the result. Dates
// are in the stored form, 20240301 for 1 March 2024.
Movimento movimento(const QString& data, std::int16_t tipo, double dare, const QString& voce = {},
                    const QString& persona = {}, const QString& unita = {}) {
    Movimento m;
    m.data = data;
    m.tipo = tipo;
    m.dare = dare;
    m.voce = voce;
    // Joins item and date, as in "Interessi attivi20240301", so a caller that later changes either
    // field must rebuild this one too.
    m.voce_data = voce + data;
    m.persona = persona;
    m.unita = unita;
    m.descrizione = QStringLiteral("Movimento del ") + data;
    return m;
}

// Journal movements written as the registrations leave them, in one action.
void scrivi_giornale(const std::vector<Movimento>& movimenti) {
    // Static, so the keys go on growing from one call to the next and two calls never write the
    // same key. The number is raised before use and padded to eight digits: the first key is
    // 00060001.
    static int chiave = 60000;
    apri_mc();
    {
        // The inner block ends the action's life before the journal is closed. A failed concludi()
        // is recorded without leaving the function, so chiudi_mc() still runs.
        AzioneAtomica azione;
        for (const Movimento& m : movimenti)
            VmxPut(h_mc, QStringLiteral("%1").arg(++chiave, 8, 10, QChar('0')), m, 0);
        EXPECT_TRUE(azione.concludi());
    }
    chiudi_mc();
}

// Joins the lines of all pages into one list, so an index counts from the start of the document
// and page breaks leave no trace.
QStringList righe_stampate(const VSPrinter& st) {
    QStringList t;
    for (const auto& p : st.pagine())
        for (const auto& r : p.righe)
            t << r.testo;
    return t;
}

// The expense layer with the credit items the lists name.
class ElenchiTest : public SpeseTest {
protected:
    // Hands the test data on to the base fixture, which is how the derived fixtures choose lire or
    // several buildings.
    explicit ElenchiTest(const DatiSpeseProva& d = {}) : SpeseTest(d) {}
    void SetUp() override {
        // The tests expect "Interessi attivi" to show the table "Generale" and "Rimborsi", an
        // individual credit, to show the person instead. Both belong to the group "Proventi",
        // which the report puts after "Ordinarie".
        registra_voce_prova("Interessi attivi", 1, VOCE_ACCREDITO, "Proventi");
        registra_voce_prova("Rimborsi", 0, VOCE_ACCREDITO_INDIVIDUALE, "Proventi");
    }
    // One movement of every kind, and credits and receipts of zero.
    void giornale_di_ogni_tipo() {
        // The totals in the tests come from these amounts. Receipts: 120 + 30,50 + 75 = 225,50.
        // Credits: 40 + 15 + 8 + 2 = 65. The report by item leaves out the 2 on "Voce sparita" and
        // gives 63. Changing a movement here means working these out again in several tests.
        scrivi_giornale({
            movimento("20240301", MOV_INCASSO, 120, {}, "00051", "01001"),
            movimento("20240301", MOV_INCASSO_ACCONTO, 30.5, {}, "00052", "01002"),
            movimento("20240301", MOV_ACCREDITO_DA_RIPARTIRE, 40, "Interessi attivi"),
            movimento("20240302", MOV_INCASSO, 0, {}, "00051", "01001"),
            movimento("20240302", MOV_ACCREDITO_INDIVIDUALE, 0, "Rimborsi", "00051", "01001"),
            movimento("20240303", MOV_SPESA_DA_RIPARTIRE, 0, "Pulizia"),
            movimento("20240303", MOV_SPESA_INDIVIDUALE, 0, "Acqua fredda"),
            movimento("20240303", MOV_SPESA_INDIVIDUALE_COLLETTIVA, 0, "Acqua fredda"),
            movimento("20240303", MOV_UTILIZZO_FONDO, 0, "Pulizia"),
            movimento("20240304", MOV_ACCREDITO_INDIVIDUALE, 15, "Rimborsi", "00052", "01002"),
            movimento("20240305", MOV_INCASSO, 75, {}, "00051", "01003"),
            // On an expense item, and on an item no longer registered.
            movimento("20240306", MOV_ACCREDITO_DA_RIPARTIRE, 8, "Pulizia"),
            movimento("20240307", MOV_ACCREDITO_DA_RIPARTIRE, 2, "Voce sparita"),
        });
    }
};

// Receipts of kinds 5 and 6 with a "Dare" only, each with its payer and unit;
// a unit that is gone leaves its columns empty and still counts.
TEST_F(ElenchiTest, IncassiConPersonaEUnita) {
    giornale_di_ogni_tipo();
    // Removed after the journal is written, so the receipt of 75 still points to a unit that no
    // longer exists.
    ASSERT_TRUE(elimina_record(nome_file_gestione("edi"), "01003"));
    const auto elenco = carica_incassi();
    ASSERT_TRUE(elenco.has_value());
    ASSERT_EQ(elenco->righe.size(), 3u);
    const RigaIncasso& a = elenco->righe[0];
    EXPECT_EQ(a.data, "20240301");
    EXPECT_EQ(a.importo, 120);
    EXPECT_EQ(a.nominativo, "ROSSI MARIO");
    EXPECT_EQ((QStringList{a.unita, a.scala, a.piano, a.interno, a.edificio}),
              (QStringList{"Appartamento 1", "A", "1", "1", ""}));
    EXPECT_EQ(elenco->righe[1].nominativo, "BIANCHI ANNA");
    EXPECT_EQ(elenco->righe[1].importo, 30.5);
    const RigaIncasso& c = elenco->righe[2];
    EXPECT_EQ(c.nominativo, "ROSSI MARIO");
    EXPECT_EQ((QStringList{c.unita, c.scala, c.piano, c.interno}), (QStringList{"", "", "", ""}));
    // The amounts of all three rows are in the total, including the 75 whose unit is gone.
    EXPECT_EQ(elenco->totale, *Valuta::da_testo("225,5"));
    EXPECT_EQ(importo_elenco(elenco->totale), "225,50");
    EXPECT_TRUE(u.messaggi.empty());
}

// Many receipts read their units in one pass: each row still shows its own
// unit, a unit that is gone none.
TEST_F(ElenchiTest, MoltiIncassiUnitaLetteInUnaPassata) {
    ASSERT_TRUE(elimina_record(nome_file_gestione("edi"), "01003"));
    std::vector<Movimento> movimenti;
    // The units 01001, 01002 and 01003 take turns, 40 receipts each. At 1 apiece the total must be
    // 120.
    for (int i = 0; i < 120; ++i)
        movimenti.push_back(movimento("20240301", MOV_INCASSO, 1, {}, "00051", QStringLiteral("0100%1").arg(i % 3 + 1)));
    scrivi_giornale(movimenti);
    const auto elenco = carica_incassi();
    ASSERT_TRUE(elenco.has_value());
    ASSERT_EQ(elenco->righe.size(), 120u);
    // All the movements have the same date, so finding row i at position i also shows that
    // movements of one day keep the order of their keys.
    for (std::size_t i = 0; i < elenco->righe.size(); ++i) {
        const RigaIncasso& r = elenco->righe[i];
        const QString n = QString::number(i % 3 + 1);
        // A remainder of 2 is unit 01003, deleted above. For the other two the number n serves as
        // unit name, floor and door, so a row given its neighbour's unit would show.
        const QStringList attese = i % 3 == 2 ? QStringList{"", "", "", ""}
                                              : QStringList{"Appartamento " + n, "A", n, n};
        EXPECT_EQ((QStringList{r.unita, r.scala, r.piano, r.interno}), attese) << i;
    }
    EXPECT_EQ(elenco->totale, Valuta::intero(120));
}

// Credits of kinds 7 and 8 with a "Dare" only: the item's table, or the person
// credited; an item no longer registered shows no table.
TEST_F(ElenchiTest, AccreditiConTabellaOPersona) {
    giornale_di_ogni_tipo();
    const auto elenco = carica_accrediti();
    ASSERT_TRUE(elenco.has_value());
    QStringList visti;
    for (const auto& r : elenco->righe)
        visti << r.data + "|" + r.voce + "|" + r.tabella + "|" + QString::number(r.importo);
    // The credit on "Pulizia" shows that an expense item still gives its table. "Voce sparita" has
    // nothing between its two bars because no item is left to take a table from.
    EXPECT_EQ(visti, (QStringList{"20240301|Interessi attivi|Generale|40",
                                  "20240304|Rimborsi|Accredito individuale BIANCHI ANNA|15",
                                  "20240306|Pulizia|Generale|8", "20240307|Voce sparita||2"}));
    EXPECT_EQ(elenco->totale, Valuta::intero(65));
}

// A journal registered out of date order (days registered late, days of
// several movements), naming more persons than are looked up one by one and
// a person who is gone: each list shows the rows, and the receipts their
// payers, that the journal read through its date index gives.
TEST_F(ElenchiTest, RigheNellOrdineDelGiornalePerData) {
    // The fixed seed gives the same journal on every run. The numbers are reduced with % and not
    // through a library distribution, whose results may differ between implementations.
    std::mt19937 caso(46);
    const std::int16_t tipi[] = {MOV_INCASSO,
                                 MOV_INCASSO_ACCONTO,
                                 MOV_ACCREDITO_DA_RIPARTIRE,
                                 MOV_ACCREDITO_INDIVIDUALE,
                                 MOV_SPESA_DA_RIPARTIRE,
                                 MOV_SPESA_INDIVIDUALE};
    // The third code has no entry in the map of names below, so its receipts are expected with an
    // empty payer.
    const QString persone[] = {"00051", "00052", "00999"};
    std::vector<Movimento> movimenti;
    for (int i = 0; i < 400; ++i) {
        // Days run from 01 to 28. With 400 movements over 28 days, at least one day holds 15 or
        // more, which puts the order within a day to the test.
        const QString data = QStringLiteral("202403%1").arg(1 + caso() % 28, 2, 10, QChar('0'));
        const std::int16_t tipo = tipi[caso() % 6];
        const double importo = 1 + caso() % 500;
        // The expense kinds are told from the others by number, so they must stay below the income
        // and credit kinds. They get their amount in avere and 0 in dare. Amounts run from 1 to
        // 500, so none is dropped for being zero. Only one random draw is made inside this call,
        // so the order in which arguments are evaluated cannot change the journal.
        Movimento m = movimento(data, tipo, tipo <= MOV_SPESA_INDIVIDUALE ? 0 : importo,
                                tipo == MOV_ACCREDITO_INDIVIDUALE ? "Rimborsi" : "Interessi attivi",
                                persone[caso() % 3], "01001");
        if (tipo <= MOV_SPESA_INDIVIDUALE) m.avere = importo;
        // The number makes each movement recognisable, so two rows of the same day in the wrong
        // order do not pass unnoticed.
        m.descrizione = QStringLiteral("Movimento %1").arg(i);
        movimenti.push_back(m);
    }
    scrivi_giornale(movimenti);
    const QHash<QString, QString> nomi = {{"00051", "ROSSI MARIO"}, {"00052", "BIANCHI ANNA"}};
    QStringList incassi, accrediti, spese;
    apri_mc();
    // One pass over the journal builds the three expected lists with the filters written out here,
    // apart from those of the loaders. The lists are then compared row by row, order included.
    ASSERT_TRUE(scorri_giornale(QString(), 1, [&](const Movimento& m, const QString&) {
        const QString riga = m.data + "|" + m.descrizione;
        if ((m.tipo == MOV_INCASSO || m.tipo == MOV_INCASSO_ACCONTO) && m.dare != 0)
            incassi << riga + "|" + nomi.value(m.persona);
        if ((m.tipo == MOV_ACCREDITO_DA_RIPARTIRE || m.tipo == MOV_ACCREDITO_INDIVIDUALE) && m.dare != 0)
            accrediti << riga;
        if (m.tipo < MOV_INCASSO && m.avere != 0) spese << riga;
    }));
    chiudi_mc();
    // Guards against comparing lists that are nearly empty. Two kinds out of six are receipts, so
    // about 133 of the 400 movements are expected.
    ASSERT_GT(incassi.size(), 100);
    const auto elenco_incassi = carica_incassi();
    const auto elenco_accrediti = carica_accrediti();
    const ElencoSpese elenco_spese = carica_spese();
    ASSERT_TRUE(elenco_incassi && elenco_accrediti);
    QStringList visti;
    for (const RigaIncasso& r : elenco_incassi->righe)
        visti << r.data + "|" + r.descrizione + "|" + r.nominativo;
    EXPECT_EQ(visti, incassi);
    visti.clear();
    for (const RigaAccredito& r : elenco_accrediti->righe)
        visti << r.data + "|" + r.descrizione;
    EXPECT_EQ(visti, accrediti);
    visti.clear();
    for (const RigaSpesa& r : elenco_spese.righe)
        visti << r.data + "|" + r.descrizione;
    EXPECT_EQ(visti, spese);
}

// The income details' sheet as another program reads it: title, headings,
// dates as text, amounts as numbers, the total under them with a medium rule.
TEST_F(ElenchiTest, FoglioIncassi) {
    giornale_di_ogni_tipo();
    F1Book b;
    scrivi_foglio_incassi(b, *carica_incassi());
    QTemporaryDir dir;
    const QString f = dir.filePath("incassi.xlsx");
    ASSERT_TRUE(scrivi_xlsx(b, f));
    // The title is in row 1, the headings in row 3 and the three receipts in rows 4 to 6, which
    // puts the total in C7. I3 is empty because the building column has a heading only where there
    // are several buildings. The values pass through repr, so quotes mark text and a bare 120 is a
    // number.
    const QString visto =
        leggi_xlsx(f, R"(out = "|".join(repr(ws[c].value) for c in ("A1","A3","E3","H3","I3","A4","C4","D4","E4","C7"))
out += "|" + ws["C7"].number_format + "|" + str(ws["C7"].border.top.style) + "|" + str(ws["A1"].font.b)
out += "|" + str(ws["C3"].alignment.horizontal))")
            .toString();
    EXPECT_EQ(visto.toStdString(), "'Dettaglio incassi'|'Data'|'Unità'|'Interno'|None|'01/03/2024'|120|"
                                   "'ROSSI MARIO'|'Appartamento 1'|225.5|#,##0.00|medium|True|right");
}

TEST_F(ElenchiTest, FoglioAccrediti) {
    giornale_di_ogni_tipo();
    F1Book b;
    scrivi_foglio_accrediti(b, *carica_accrediti());
    QTemporaryDir dir;
    const QString f = dir.filePath("accrediti.xlsx");
    ASSERT_TRUE(scrivi_xlsx(b, f));
    // Four credits fill rows 4 to 7 and the total falls in C8. Row 5 is the individual credit,
    // whose table column names the person.
    const QString visto =
        leggi_xlsx(f, R"(out = "|".join(repr(ws[c].value) for c in ("A1","B3","E3","A5","C5","D5","E5","C8"))
out += "|" + ws["C8"].number_format + "|" + str(ws["E3"].font.b))")
            .toString();
    EXPECT_EQ(visto.toStdString(), "'Dettaglio accrediti registrate'|'Descrizione'|'Tabella'|'04/03/2024'|15|"
                                   "'Rimborsi'|'Accredito individuale BIANCHI ANNA'|65|#,##0.00|True");
}

// An empty journal: no rows, a total of 0 in the sheets' first row.
TEST_F(ElenchiTest, GiornaleVuoto) {
    const auto incassi = carica_incassi();
    const auto accrediti = carica_accrediti();
    ASSERT_TRUE(incassi && accrediti);
    EXPECT_TRUE(incassi->righe.empty());
    EXPECT_TRUE(accrediti->righe.empty());
    EXPECT_EQ(importo_elenco(incassi->totale), "0,00");
    F1Book a, b;
    scrivi_foglio_incassi(a, *incassi);
    scrivi_foglio_accrediti(b, *accrediti);
    // Cells are given as row and column: (4, 3) is C4, where the first amount would stand, and (3,
    // 9) is I3, the heading for the building.
    EXPECT_EQ(a.testo(4, 3), "0,00");
    EXPECT_EQ(a.testo(3, 9), "");
    EXPECT_EQ(b.testo(4, 3), "0,00");
}

// A journal record that cannot be read is reported, naming its file; the lists
// and totals are made of the movements that can be read.
TEST_F(ElenchiTest, GiornaleIlleggibile) {
    giornale_di_ogni_tipo();
    // The archives are closed first because the script changes the journal file from outside the
    // program.
    chiudi_archivi_di_prova();
    // Only the credit of 4 March has this date, so a single record is spoiled.
    ASSERT_TRUE(esegui_python("import sqlite3, sys\n"
                              "c = sqlite3.connect(sys.argv[1])\n"
                              "c.execute(\"update mc set r = x'00' where i1 = '20240304'\")\n"
                              "c.commit()\n",
                              {cartella_dati + codice_condominio + codice_gestione + ".ISD"}));
    // The spoiled record is a credit, yet the receipt loaders must report it too. Messages are
    // cleared before each loader because exactly one is expected from each, and the load must
    // still succeed.
    for (const auto& [nome, letto] : std::initializer_list<std::pair<const char*, std::function<bool()>>>{
             {"incassi", [] { return carica_incassi().has_value(); }},
             {"accrediti", [] { return carica_accrediti().has_value(); }},
             {"per voce", [] { return carica_accrediti_per_categoria().has_value(); }},
             {"foglio", [] { return carica_incassi_nel_foglio(); }}}) {
        SCOPED_TRACE(nome);
        attesa_utente_archivi();
        u.messaggi.clear();
        EXPECT_TRUE(letto());
        ASSERT_EQ(u.messaggi.size(), 1u);
        EXPECT_TRUE(u.messaggi[0].testo.startsWith("Record illeggibile"));
        EXPECT_TRUE(u.messaggi[0].testo.contains("Archivio: movimenti spese"));
    }
}

class ElenchiInLire : public ElenchiTest {
protected:
    // The data is prepared in a lambda because the base fixture is constructed before this
    // constructor's body runs; setting euro there would come too late.
    ElenchiInLire()
        : ElenchiTest([] {
              DatiSpeseProva d;
              d.euro = false;
              return d;
          }()) {}
};

// In lire a total of 0 shows nothing; amounts group their thousands; a
// credit wider than the print's 12 characters prints whole.
TEST_F(ElenchiInLire, ImportiInLire) {
    // Read before any movement is written. The same empty journal in euro gives "0,00".
    EXPECT_EQ(importo_elenco(carica_incassi()->totale), "");
    scrivi_giornale({movimento("20240301", MOV_INCASSO, 1250000, {}, "00051", "01001"),
                     movimento("20240302", MOV_ACCREDITO_DA_RIPARTIRE, 12345678901.0, "Interessi attivi")});
    EXPECT_EQ(importo_elenco(carica_incassi()->totale), "1.250.000");
    const auto righe = carica_accrediti_per_categoria();
    ASSERT_TRUE(righe.has_value());
    VSPrinter st;
    st.imposta_anteprima(true);
    st.azione(VSPrinter::NUOVO_DOCUMENTO);
    stampa_per_voce(st, *righe, "ACCREDITI");
    st.azione(VSPrinter::FINE_DOCUMENTO);
    EXPECT_TRUE(righe_stampate(st).contains(QString("Interessi attivi").leftJustified(29) + "12.345.678.901"));
}

class ElenchiSupercondominio : public ElenchiTest {
protected:
    ElenchiSupercondominio() : ElenchiTest(spese_supercondominio({1, 1})) {}
};

TEST_F(ElenchiSupercondominio, ColonnaEdificio) {
    // The unit's code starts with 02 and the row must name "Edificio 2". The same column has no
    // heading in the tests with the base data.
    scrivi_giornale({movimento("20240301", MOV_INCASSO, 10, {}, "00051", "02001")});
    const auto elenco = carica_incassi();
    ASSERT_TRUE(elenco && elenco->righe.size() == 1);
    EXPECT_EQ(elenco->righe[0].edificio, "Edificio 2");
    F1Book b;
    scrivi_foglio_incassi(b, *elenco);
    EXPECT_EQ(b.testo(3, 9), "Edificio");
    EXPECT_EQ(b.testo(4, 9), "Edificio 2");
}

// The credits report: every item a row in category order, expense items
// too; a credit on an item no longer registered adds to nothing; the
// heading after 36 spaces; the print as a PDF.
TEST_F(ElenchiTest, RendicontoAccrediti) {
    giornale_di_ogni_tipo();
    const auto righe = carica_accrediti_per_categoria();
    ASSERT_TRUE(righe.has_value());
    QStringList voci;
    for (const auto& r : *righe)
        voci << r.gruppo + "/" + r.etichetta + "=" + QString::number(r.importo.in_double());
    // Items without credits are kept here with 0, although the print below leaves them out. "Voce
    // sparita" is missing because the rows come from the registered items.
    EXPECT_EQ(voci, (QStringList{"Ordinarie/Acqua fredda=0", "Ordinarie/Consumi inquilino=0",
                                 "Ordinarie/Pulizia=8", "Ordinarie/Riparazioni=0",
                                 "Proventi/Interessi attivi=40", "Proventi/Rimborsi=15"}));

    VSPrinter st;
    st.imposta_anteprima(true);
    st.azione(VSPrinter::NUOVO_DOCUMENTO);
    stampa_per_voce(st, *righe, "ACCREDITI");
    st.azione(VSPrinter::FINE_DOCUMENTO);
    const QStringList t = righe_stampate(st);
    EXPECT_EQ(t[4], QString(36, ' ') + "ACCREDITI");
    // The items at 0 are not printed, so "Pulizia" is alone in its group. A group ends with a
    // rule, its subtotal and a blank line: 40 + 15 = 55, and with the 8 of the first group the
    // total is 63.
    EXPECT_EQ(t.mid(6), (QStringList{"Ordinarie",
                                     QString("Pulizia").leftJustified(31) + "        8,00",
                                     QString(32, ' ') + QString(12, '-'),
                                     QString(31, ' ') + "        8,00",
                                     "",
                                     "Proventi",
                                     QString("Interessi attivi").leftJustified(31) + "       40,00",
                                     QString("Rimborsi").leftJustified(31) + "       15,00",
                                     QString(32, ' ') + QString(12, '-'),
                                     QString(31, ' ') + "       55,00",
                                     "",
                                     "Totale" + QString(25, ' ') + "       63,00"}));
    QTemporaryDir dir;
    ASSERT_TRUE(st.esporta_pdf(dir.filePath("accrediti.pdf")));
    const QString pdf = testo_pdf(dir.filePath("accrediti.pdf"));
    EXPECT_TRUE(pdf.contains("ACCREDITI"));
    // The pattern accepts any run of blanks, so the test does not depend on how many the text
    // taken from the PDF keeps.
    EXPECT_TRUE(pdf.contains(QRegularExpression("Interessi attivi +40,00")));
    EXPECT_TRUE(pdf.contains(QRegularExpression("Totale +63,00")));

    F1Book b;
    foglio_per_voce(b, *righe, "ACCREDITI");
    const QString f = dir.filePath("accrediti.xlsx");
    ASSERT_TRUE(scrivi_xlsx(b, f));
    // The sheet also leaves out the items at 0: "Pulizia" comes right under its group in row 4.
    // The second group starts in row 7, with its items in rows 8 and 9 and the subtotal 55 in B10.
    const QString visto =
        leggi_xlsx(f, R"(out = "|".join(repr(ws[c].value) for c in ("A1","A3","A4","B4","A7","B8","B9","B10")))")
            .toString();
    EXPECT_EQ(visto.toStdString(), "'ACCREDITI'|'Ordinarie'|'Pulizia'|8|'Proventi'|40|15|55");
}

// With no credits the groups vanish along with their items, headings and subtotals included, and
// only the total line is left after the page heading.
TEST_F(ElenchiTest, RendicontoSenzaAccrediti) {
    const auto righe = carica_accrediti_per_categoria();
    ASSERT_TRUE(righe.has_value());
    VSPrinter st;
    st.imposta_anteprima(true);
    st.azione(VSPrinter::NUOVO_DOCUMENTO);
    stampa_per_voce(st, *righe, "ACCREDITI");
    st.azione(VSPrinter::FINE_DOCUMENTO);
    EXPECT_EQ(righe_stampate(st).mid(6), QStringList{"Totale" + QString(25, ' ') + "        0,00"});
}

} // namespace test_elenchi_incassi_cpp
