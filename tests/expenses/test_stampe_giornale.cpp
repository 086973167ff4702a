/*
 * Checks the journal's printouts and sheets against movements that the tests write themselves. A
 * test fills the journal with mov and scrivi_movimenti, loads it back through the program's own
 * readers, then renders the rows into a VSPrinter kept in memory or into an F1Book. Printed pages
 * are compared line by line through testi, and some are exported to PDF and read back as text;
 * sheets are saved as xlsx and read from Python, or asked cell by cell. Movements must be written
 * before the loaders run, because the layouts work on rows already loaded.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>
#include <functional>

#include "F1Book.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "azione.h"
#include "foglio_xlsx.h"
#include "lettori_file.h"
#include "record_prova.h"
#include "rendiconto.h"
#include "situazione.h"
#include "spese.h"
#include "spese_prova.h"
#include "stampa_giornale.h"

namespace test_stampe_giornale_cpp {

// Dates are yyyymmdd, so comparing them as text also orders them in time. In these tests an
// expense goes in avere and a receipt in dare.
Movimento mov(const QString& data, std::int16_t tipo, double dare, double avere,
              const QString& voce = "Pulizia", const QString& descrizione = "Movimento") {
    Movimento m;
    m.data = data;
    m.tipo = tipo;
    m.dare = dare;
    m.avere = avere;
    m.voce = voce;
    // Item and date joined, for example "Pulizia20240310"; it has to agree with voce and data
    // above.
    m.voce_data = voce + data;
    m.descrizione = descrizione;
    return m;
}

// Journal movements written as other registrations leave them, under keys
// 00050001 … in one action.
void scrivi_movimenti(const std::vector<Movimento>& movimenti) {
    // Static, so a second call in the same run goes on from the last number instead of writing
    // over the first call's records. The first key is 50001 padded to eight digits.
    static int chiave = 50000;
    apri_mc();
    {
        // The inner block ends the action before chiudi_mc closes the file it writes to.
        AzioneAtomica azione;
        for (const Movimento& m : movimenti)
            VmxPut(h_mc, QStringLiteral("%1").arg(++chiave, 8, 10, QChar('0')), m, 0);
        EXPECT_TRUE(azione.concludi());
    }
    chiudi_mc();
}

// A document written by `scrivi` and kept (not printed).
template <class F> std::unique_ptr<VSPrinter> documento(F&& scrivi) {
    // Preview is switched on before the document begins, so the pages stay in the object for testi
    // and esporta_pdf. The document is ended before it is returned, so callers see finished pages.
    auto st = std::make_unique<VSPrinter>();
    st->imposta_anteprima(true);
    st->azione(VSPrinter::NUOVO_DOCUMENTO);
    scrivi(*st);
    st->azione(VSPrinter::FINE_DOCUMENTO);
    return st;
}

// pagina counts from 0, while testo_pdf is given 1 for the first page.
QStringList testi(const VSPrinter& st, int pagina) {
    QStringList t;
    for (const auto& r : st.pagine()[std::size_t(pagina)].righe)
        t << r.testo;
    return t;
}
QStringList testi(const VSPrinter& st) {
    QStringList t;
    for (int p = 0; p < st.numero_pagine(); ++p)
        t += testi(st, p);
    return t;
}

class StampeGiornale : public SpeseTest {};

// Bounds included, a page of righe_stampa - 6 movements with the heading
// block, a last page of the heading alone, zero amounts blank; the PDF as a
// reader sees it.
TEST_F(StampeGiornale, GiornaleAPagineDiCinquantanoveRighe) {
    // The counts below rest on this value, 65 - 6 = 59 movements to a page, so a change stops the
    // test here and not on some later line.
    ASSERT_EQ(righe_stampa, 65);
    // The first and last movements fall one day outside the period; those of the 10th and the 20th
    // lie exactly on its bounds.
    std::vector<Movimento> mm{mov("20240309", MOV_SPESA_DA_RIPARTIRE, 0, 5, "Pulizia", "Prima")};
    mm.push_back(mov("20240310", MOV_INCASSO, 1234.5, 0, "", "Incasso del primo giorno"));
    mm.push_back(mov("20240311", MOV_SPESA_DA_RIPARTIRE, 0, 0, "Pulizia", "Senza importi"));
    // These 56, with the two before them and the one of the 20th, make the 59 that fill a page
    // exactly.
    for (int i = 0; i < 56; ++i)
        mm.push_back(mov("20240315", MOV_SPESA_DA_RIPARTIRE, 0, 10 + i));
    mm.push_back(mov("20240320", MOV_UTILIZZO_FONDO, 0, 99.99, "Pulizia",
                     "Una descrizione di quarantacinque caratteri!!"));
    mm.push_back(mov("20240321", MOV_SPESA_DA_RIPARTIRE, 0, 5, "Pulizia", "Dopo"));
    scrivi_movimenti(mm);

    const auto righe = giornale_del_periodo("20240310", "20240320");
    ASSERT_TRUE(righe.has_value());
    ASSERT_EQ(righe->size(), 59u);
    const auto st = documento([&](VSPrinter& s) { scrivi_giornale(s, *righe); });
    ASSERT_EQ(st->numero_pagine(), 2);
    const QStringList p1 = testi(*st, 0), p2 = testi(*st, 1);
    // Seven heading lines and 59 movements, so index 65 is the page's last movement.
    ASSERT_EQ(p1.size(), 66);
    EXPECT_EQ(p2, intestazione_giornale());
    EXPECT_EQ(p1.mid(0, 7), intestazione_giornale());
    EXPECT_EQ(p1[0], "Condominio Aurora");
    EXPECT_EQ(p1[4], QString(30, ' ') + "GIORNALE DI CONTABILITA'");
    EXPECT_EQ(p1[6].size(), 80);
    // A line is 80 columns: ten of date, a space, 41 of description, then 14 for dare and 14 for
    // avere. The zero avere leaves its 14 columns blank.
    EXPECT_EQ(p1[7], "10/03/2024 " + QString("Incasso del primo giorno").leftJustified(41) +
                         "      1.234,50" + QString(14, ' '));
    EXPECT_EQ(p1[8], "11/03/2024 " + QString("Senza importi").leftJustified(41) + QString(28, ' '));
    // The description has 45 characters and is cut to 41, so the amounts stay in their columns.
    EXPECT_EQ(p1[65],
              "20/03/2024 Una descrizione di quarantacinque caratte" + QString(14, ' ') + "         99,99");

    QTemporaryDir dir;
    const QString pdf = dir.filePath("giornale.pdf");
    ASSERT_TRUE(st->esporta_pdf(pdf));
    const QString testo = testo_pdf(pdf, 1);
    EXPECT_TRUE(testo.contains("GIORNALE DI CONTABILITA'"));
    EXPECT_TRUE(testo.contains(QRegularExpression("10/03/2024 Incasso del primo giorno +1\\.234,50")));
    EXPECT_TRUE(testo_pdf(pdf, 2).contains("Data       Descrizione"));

    // A first date after the last selects nothing.
    EXPECT_TRUE(giornale_del_periodo("20240320", "20240310")->empty());
}

// The sheet: headings, dates as text, amounts as number cells, zero blank.
TEST_F(StampeGiornale, GiornaleNelFoglio) {
    scrivi_movimenti({mov("20240310", MOV_INCASSO, 1234.5, 0, "", "Incasso"),
                      mov("20240311", MOV_SPESA_DA_RIPARTIRE, 0, 80, "Pulizia", "Pulizia scale")});
    F1Book b;
    scrivi_giornale_foglio(b, *giornale_del_periodo("20240101", "20241231"));
    QTemporaryDir dir;
    const QString f = dir.filePath("giornale.xlsx");
    ASSERT_TRUE(scrivi_xlsx(b, f));
    // repr tells text from numbers: '10/03/2024' comes back quoted, 1234.5 and 80 do not, and D4,
    // the receipt's zero avere, is None because the cell is left empty.
    const QString visto =
        leggi_xlsx(f, R"(out = "|".join(repr(ws[c].value) for c in ("A1","A3","D3","A4","B4","C4","D4","D5"))
out += "|" + ws["C4"].number_format + "|" + str(ws["A1"].font.b) + "|" + str(ws["C3"].alignment.horizontal))")
            .toString();
    EXPECT_EQ(visto.toStdString(),
              "\"GIORNALE DI "
              "CONTABILITA'\"|'Data'|'Avere'|'10/03/2024'|'Incasso'|1234.5|None|80|#,##0.00|True|right");
}

// The statements by category and by table on a journal of expenses and others.
TEST_F(StampeGiornale, RendicontoPerVoceEPerTabella) {
    spese.scrivi_tabella(10, "A", TABELLA_MILLESIMALE);
    spese.scrivi_tabella(11, "AB", TABELLA_MILLESIMALE);
    spese.scrivi_voce("A", 10);
    spese.scrivi_voce("Z", 10);
    spese.scrivi_voce("C", 11);
    // What counts is 10 + 20 + 30 - 40 = 20. The two Pulizia amounts cancel out and the item is
    // dropped, the receipt and the fund use are no expenses, and "Voce sparita", which this test
    // does not register, stays out of both the lines and the total.
    scrivi_movimenti({
        mov("20240301", MOV_SPESA_DA_RIPARTIRE, 0, 100, "Pulizia"),
        mov("20240302", MOV_SPESA_DA_RIPARTIRE, 0, -100, "Pulizia"), // Pulizia adds up to 0
        mov("20240303", MOV_SPESA_INDIVIDUALE, 0, -40, "Riparazioni"),
        mov("20240304", MOV_SPESA_DA_RIPARTIRE, 0, 10, "A"),
        mov("20240305", MOV_SPESA_DA_RIPARTIRE, 0, 20, "Z"),
        mov("20240306", MOV_SPESA_DA_RIPARTIRE, 0, 30, "C"),
        mov("20240307", MOV_INCASSO, 500, 0, "A"),
        mov("20240308", MOV_UTILIZZO_FONDO, 0, 700, "A"),
        mov("20240309", MOV_SPESA_DA_RIPARTIRE, 0, 5, "Voce sparita"),
    });

    auto per_tabella = carica_voci_per_tabella();
    ASSERT_TRUE(per_tabella.has_value());
    ordina_per_tabella(*per_tabella);
    const auto t = documento([&](VSPrinter& s) { stampa_per_tabella(s, *per_tabella, "RENDICONTO SPESE"); });
    const QStringList righe = testi(*t);
    EXPECT_EQ(righe.mid(3, 3), QStringList({"", QString(32, ' ') + "RENDICONTO SPESE", ""}));
    const QStringList corpo = righe.mid(6);
    // Tables "A" and "AB" one group each; the individual items under "Spese individuali".
    const QStringList attese = {
        "A",
        QString("A").leftJustified(31) + "       10,00",
        QString("Z").leftJustified(31) + "       20,00",
        QString(32, ' ') + QString(12, '-'),
        QString(31, ' ') + "       30,00",
        "",
        "AB",
        QString("C").leftJustified(31) + "       30,00",
        QString(32, ' ') + QString(12, '-'),
        QString(31, ' ') + "       30,00",
        "",
        "Generale",
        "Spese individuali",
        QString("Riparazioni").leftJustified(31) + "      -40,00",
        QString(32, ' ') + QString(12, '-'),
        QString(31, ' ') + "      -40,00",
        "",
        "Totale" + QString(25, ' ') + "       20,00",
    };
    EXPECT_EQ(corpo, attese);

    auto per_voce = carica_voci_per_categoria();
    ASSERT_TRUE(per_voce.has_value());
    const auto v = documento([&](VSPrinter& s) { stampa_per_voce(s, *per_voce, "RENDICONTO SPESE"); });
    const QStringList voce = testi(*v).mid(6);
    // The same movements by category must reach the same total of 20,00.
    EXPECT_EQ(voce.first(), "Ordinarie");
    EXPECT_FALSE(voce.join("|").contains("Pulizia"));
    EXPECT_EQ(voce.last(), "Totale" + QString(25, ' ') + "       20,00");

    // The sheet by table: values, number cells, formats, the medium top border of a subtotal.
    F1Book b;
    // Rows 4 and 5 are the items A and Z and B6 is their subtotal, 30; row 7 is empty, so the next
    // table starts in A8.
    foglio_per_tabella(b, *per_tabella, "RENDICONTO SPESE");
    QTemporaryDir dir;
    const QString f = dir.filePath("rendiconto.xlsx");
    ASSERT_TRUE(scrivi_xlsx(b, f));
    const QString visto =
        leggi_xlsx(f, R"(out = "|".join("%s=%r" % (c, ws[c].value) for c in ("A1","A3","A4","B4","B6","A8"))
out += "|" + ws["B6"].number_format + "|" + str(ws["B6"].border.top.style) + "|" + str(ws["A3"].font.b))")
            .toString();
    EXPECT_EQ(visto.toStdString(),
              "A1='RENDICONTO SPESE'|A3='A'|A4='A'|B4=10|B6=30|A8='AB'|#,##0.00|medium|True");
}

// Headings, centring, the empty journal, a lire amount too wide for its field.
TEST_F(StampeGiornale, TitoloEGiornaleVuoto) {
    // The margins fit 80 less the trimmed length, halved, with a half going to the even number: 16
    // characters give 32, 15 give 32.5 and so 32, 17 give 31.5 and so 32. Leading spaces are kept
    // in the text but not counted.
    EXPECT_EQ(titolo_centrato("RENDICONTO SPESE"), QString(32, ' ') + "RENDICONTO SPESE");
    EXPECT_EQ(titolo_centrato("RENDICONTO SPES"), QString(32, ' ') + "RENDICONTO SPES");
    EXPECT_EQ(titolo_centrato("  RENDICONTO SPESE."), QString(32, ' ') + "  RENDICONTO SPESE.");
    // A title wider than the page gets no margin and is not cut.
    EXPECT_EQ(titolo_centrato(QString(90, 'X')), QString(90, 'X'));

    // No movement was written, yet the result must hold a value: an empty list is an answer, not a
    // failed read.
    auto vuoto = carica_voci_per_categoria();
    ASSERT_TRUE(vuoto.has_value());
    const auto st = documento([&](VSPrinter& s) { stampa_per_voce(s, *vuoto, "RENDICONTO SPESE"); });
    EXPECT_EQ(testi(*st).mid(6), QStringList({"Totale" + QString(25, ' ') + "        0,00"}));
    auto movimenti = carica_movimenti_spesa();
    ASSERT_TRUE(movimenti.has_value());
    F1Book b;
    foglio_dettagliato(b, *movimenti, "RENDICONTO SPESE");
    // testo and numero take the row, then the column, both from 1. With no items the total comes
    // right after the title's empty row, in row 3.
    EXPECT_EQ(b.testo(1, 1), "RENDICONTO SPESE");
    EXPECT_EQ(b.testo(3, 1), "Totale");
    EXPECT_EQ(b.numero(3, 2), 0);
}

class StampeInLire : public SpeseTest {
protected:
    // The currency has to be known before SpeseTest is built, so the data comes from a lambda in
    // the initialiser list; the constructor's body would be too late.
    StampeInLire()
        : SpeseTest([] {
              DatiSpeseProva d;
              d.euro = false;
              return d;
          }()) {}
};

TEST_F(StampeInLire, UnMiliardoStampatoIntero) {
    scrivi_movimenti({mov("20240301", MOV_SPESA_DA_RIPARTIRE, 0, 600000000),
                      mov("20240302", MOV_SPESA_DA_RIPARTIRE, 0, 400000000)});
    const auto righe = carica_voci_per_categoria();
    ASSERT_TRUE(righe.has_value());
    const auto st = documento([&](VSPrinter& s) { stampa_per_voce(s, *righe, "RENDICONTO SPESE"); });
    const QStringList t = testi(*st).mid(6);
    // The name is padded to 30 instead of 31: the extra character takes a column from the gap, and
    // the right edge stays at column 43.
    EXPECT_EQ(t[1], QString("Pulizia").leftJustified(30) + "1.000.000.000");
    EXPECT_EQ(t.last(), "Totale" + QString(24, ' ') + "1.000.000.000");
    QTemporaryDir dir;
    ASSERT_TRUE(st->esporta_pdf(dir.filePath("r.pdf")));
    EXPECT_TRUE(
        testo_pdf(dir.filePath("r.pdf")).contains(QRegularExpression("Pulizia +1\\.000\\.000\\.000")));
    // The journal's 14 columns hold it as specified.
    EXPECT_EQ(riga_giornale({"20240301", "X", 0, 1e9, 1, ""}).right(14), " 1.000.000.000");
}

// Every expense movement is listed, however many; grouped by item, sorted by
// description then date.
TEST_F(StampeGiornale, DettaglioSenzaLimite) {
    std::vector<Movimento> mm;
    // i % 28 fixes the day, the item and the description together, since 2 and 7 both divide 28.
    // The 5000 movements thus hold only 28 different combinations, each repeated about 178 times,
    // and equal ones must not be merged.
    for (int i = 0; i < 5000; ++i)
        mm.push_back(mov(QStringLiteral("202403%1").arg(1 + i % 28, 2, 10, QChar('0')),
                         MOV_SPESA_DA_RIPARTIRE, 0, 1, i % 2 ? "Pulizia" : "Acqua fredda",
                         QStringLiteral("Spesa %1").arg(i % 7)));
    scrivi_movimenti(mm);
    auto righe = carica_movimenti_spesa();
    ASSERT_TRUE(righe.has_value());
    ASSERT_EQ(righe->size(), 5000u);
    ordina_per_voce(*righe);
    EXPECT_EQ(righe->front().etichetta, "Acqua fredda");
    EXPECT_TRUE(std::is_sorted(righe->begin(), righe->end(), [](const auto& a, const auto& b) {
        return std::tie(a.etichetta, a.testo, a.gruppo) < std::tie(b.etichetta, b.testo, b.gruppo);
    }));
    F1Book b;
    foglio_dettagliato(b, *righe, "RENDICONTO SPESE");
    // Title, empty row, two item headings, 5000 rows, two subtotals with their empty rows, the total.
    EXPECT_EQ(b.ultima_riga(), 2 + 2 + 5000 + 4 + 1);
    EXPECT_EQ(b.testo(b.ultima_riga(), 1), "Totale");
    EXPECT_EQ(b.numero(b.ultima_riga(), 2), 5000);
}

// The economic situation: deficit, surplus, balanced; fund uses ignored.
TEST_F(StampeGiornale, SituazioneEconomica) {
    // This date is dd/mm/yyyy, unlike the yyyymmdd of the movements and of persone_alla_data.
    Spesa s;
    s.data = "15/03/2024";
    s.voce = "Pulizia";
    s.descrizione = "Pulizia";
    s.importo = Valuta::intero(1000);
    ASSERT_TRUE(registra_spesa(s).registrata);
    s.voce = "Riparazioni";
    s.importo = Valuta::intero(500);
    ASSERT_TRUE(registra_spesa_individuale(s, "01002", persone_alla_data("01002", "20240315")).registrata);
    // Receipts are 600 + 400 = 1000 and credits 200, against expenses of 1000 + 500 = 1500, so the
    // deficit is 300. Had the fund use counted, the expenses would be 2200.
    scrivi_movimenti({mov("20240310", MOV_INCASSO, 600, 0), mov("20240311", MOV_INCASSO_ACCONTO, 400, 0),
                      mov("20240312", MOV_ACCREDITO_DA_RIPARTIRE, 200, 0),
                      mov("20240313", MOV_UTILIZZO_FONDO, 0, 700)});
    const QStringList r = calcola_situazione();
    const QString regola = "                      ------------", sette(7, ' '), margine(21, ' ');
    // The deficit is added under the entries so that both sides close on 1500; a surplus goes
    // under the expenses instead.
    const QStringList attese = {
        "                            Situazione Economica",
        "Entrate                                  Uscite   ",
        "Incassi Condomini    " + QString("     1.000,00") + sette + "Totale Spese         " +
            "     1.500,00",
        "Accrediti            " + QString("       200,00"),
        regola + sette + regola,
        margine + "     1.200,00" + sette + margine + "     1.500,00",
        "Disavanzo di gestione" + QString("       300,00"),
        regola,
        margine + "     1.500,00",
    };
    EXPECT_EQ(r, attese);

    // The values are receipts, credits and expenses: 900 + 100 - 600 leaves 400, which brings the
    // expenses' side to 1000 as well.
    const QStringList a = righe_situazione({Valuta::intero(900), Valuta::intero(100), Valuta::intero(600)});
    ASSERT_EQ(a.size(), 9);
    EXPECT_EQ(a[6], QString(41, ' ') + "Avanzo di gestione   " + "       400,00");
    EXPECT_EQ(a[7], QString(41, ' ') + regola);
    EXPECT_EQ(a[8], QString(62, ' ') + "     1.000,00");
    // In balance there is nothing to add on either side, so the last three lines are left out: 9 -
    // 3 = 6.
    EXPECT_EQ(righe_situazione({Valuta::intero(500), {}, Valuta::intero(500)}).size(), 6);
    EXPECT_EQ(righe_situazione({}).at(2), "Incassi Condomini    " + QString("         0,00") + sette +
                                              "Totale Spese         " + "         0,00");
}

// A journal record that cannot be read is reported, naming its file, and every
// report is made of the movements that can: the one before it and the one after.
TEST_F(StampeGiornale, GiornaleIlleggibile) {
    scrivi_movimenti({mov("20240301", MOV_SPESA_DA_RIPARTIRE, 0, 100),
                      mov("20240302", MOV_SPESA_DA_RIPARTIRE, 0, 5),
                      mov("20240303", MOV_SPESA_DA_RIPARTIRE, 0, 20)});
    // The second record's stored bytes damaged, as another program could leave them.
    chiudi_archivi_di_prova();
    // The damage is done from another process, on the database file itself. i1 holds the
    // movement's date, so only the record of the 2nd is hit, and its contents become a single zero
    // byte.
    ASSERT_TRUE(esegui_python("import sqlite3, sys\n"
                              "c = sqlite3.connect(sys.argv[1])\n"
                              "c.execute(\"update mc set r = x'00' where i1 = '20240302'\")\n"
                              "c.commit()\n",
                              {cartella_dati + codice_condominio + codice_gestione + ".ISD"}));
    // Each case reads the journal in its own way and only when called, so its message appears
    // inside the loop, after the list has been cleared.
    struct CasoIlleggibile {
        const char* nome;
        std::function<bool()> letto;
    } casi[] = {
        {"giornale",
         [] {
             // The dates are checked as well as the count: reading has to go on past the damaged
             // record to the one of the 3rd.
             const auto g = giornale_del_periodo("20240101", "20241231");
             return g && g->size() == 2 && g->at(0).data == "20240301" && g->at(1).data == "20240303";
         }},
        {"situazione", [] { return !calcola_situazione().isEmpty(); }},
        {"per voce", [] { return carica_voci_per_categoria().has_value(); }},
        {"dettaglio", [] { return carica_movimenti_spesa().has_value(); }},
        {"elenco", [] { return carica_giornale("").size() == 2; }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        attesa_utente_archivi();
        u.messaggi.clear();
        EXPECT_TRUE(c.letto());
        ASSERT_EQ(u.messaggi.size(), 1u);
        EXPECT_EQ(u.messaggi[0].titolo, "Errore durante operazione sugli archivi");
        EXPECT_TRUE(u.messaggi[0].testo.startsWith("Record illeggibile"));
        EXPECT_TRUE(u.messaggi[0].testo.contains("Archivio: movimenti spese"));
    }
}

} // namespace test_stampe_giornale_cpp
