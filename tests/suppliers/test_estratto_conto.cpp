// The supplier statement: its rows and total as the worked examples give
// them, the last date, the page breaks and the columns read back from the PDF.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QPushButton>

#include "VSPrinter.h"
#include "aiuti_tesoreria.h"
#include "annullamenti_fornitori.h"
#include "campo_data.h"
#include "contesto.h"
#include "date.h"
#include "estratto_conto_fornitore.h"
#include "finestre.h"
#include "fornitori_prova.h"
#include "pagamenti_fornitori.h"
#include "scadenze_fornitori.h"
#include "stampa_prova.h"

namespace test_estratto_conto {
// Registers dues, carried balances and payments, prints the supplier statement into a VSPrinter
// and compares the lines that come out. The helpers flatten the printed pages into one list of
// strings, so the tests can count on fixed positions: 9 heading lines, then the rows, then a blank
// line and the total. A document must be prepared before the statement is printed and closed
// before its pages are read. Further tests read the columns back from the PDF and drive the window
// that starts the print. Some of them change global print settings, which have to be put back for
// the tests that follow.
QStringList testi(const VSPrinter& s, int pagina) {
    QStringList t;
    for (const RigaStampa& r : s.pagine()[pagina].righe)
        t << r.testo;
    return t;
}
// The last date is written year first, unlike the dates given to the registrations. The default
// falls after every date these tests register, so rows are left out only when a test passes an
// earlier one. The title is fixed to ALFA SRL whatever code is passed.
QStringList estratto(const QString& fornitore, const QString& fino_a = "20241231") {
    VSPrinter s;
    prepara_documento(s);
    stampa_estratto_conto_fornitore(s, fornitore, "ALFA SRL", fino_a);
    s.fine_documento();
    QStringList t;
    for (int p = 0; p < s.numero_pagine(); ++p)
        t << testi(s, p);
    return t;
}
DatiPagamento in_contanti(const QString& data) {
    return {data, "Pagamento", FontePagamento::Contanti, {}, {}};
}
} // namespace test_estratto_conto

using namespace test_estratto_conto;

class EstrattoContoFornitore : public FornitoriTest {
protected:
    QString alfa() const { return forn.codici_fornitori[0]; }
    QString beta() const { return forn.codici_fornitori[1]; }
};

TEST_F(EstrattoContoFornitore, DueScadenzeELaPrimaPagata) {
    const QString k1000 = scadenza_fornitore_prova(alfa(), 1000, "10/01/2024", "Fattura 1");
    scadenza_fornitore_prova(alfa(), 500, "20/01/2024", "Fattura 2");
    ASSERT_EQ(
        registra_pagamento_fornitore(alfa(), {k1000}, Valuta::intero(1000), in_contanti("15/01/2024")).esito,
        EsitoPagamento::Fatto);
    // Another supplier's due, which must stay out: if it entered, there would be one more row and
    // the total would be 570,00.
    scadenza_fornitore_prova(beta(), 70);
    const QStringList t = estratto(alfa());
    // 9 heading lines, 3 rows, then the blank line and the total. The check is an ASSERT because
    // the lines are read by index below.
    ASSERT_EQ(t.size(), 9 + 3 + 2);
    EXPECT_EQ(t.mid(0, 9),
              (QStringList{rec_condo.descrizione, rec_condo.indirizzo, rec_condo.citta, "", "",
                           "ESTRATTO CONTO: ALFA SRL", "", "",
                           "Data       Descrizione                                     Dare       Avere  "}));
    // The payment follows its due (the index carries the due's date) and shows its own.
    EXPECT_EQ(t[9],
              "10/01/2024 " + QString("Fattura 1").leftJustified(40) + QString(12, ' ') + "    1.000,00");
    // A payment fills the first amount column and leaves 12 blanks in the second, the reverse of a
    // due. Its text is followed by that of the due it pays.
    EXPECT_EQ(t[10], "15/01/2024 " + QString("Pagamento Fattura 1").leftJustified(40) + "    1.000,00" +
                         QString(12, ' '));
    EXPECT_EQ(t[11],
              "20/01/2024 " + QString("Fattura 2").leftJustified(40) + QString(12, ' ') + "      500,00");
    EXPECT_EQ(t[12], "");
    // 1000 and 500 due less 1000 paid leaves 500 owed to the supplier, which the statement calls
    // credit.
    EXPECT_EQ(t[13], "Totale a credito: 500,00");
}

TEST_F(EstrattoContoFornitore, TotaliEUltimaData) {
    // The raw amounts are in ten-thousandths: 2000000 is 200,00. Zero counts as debit, and a
    // negative total is printed without its sign, as credit.
    struct CasoTotale {
        std::int64_t decimillesimi;
        const char* testo;
    } casi[] = {{2000000, "Totale a debito: 200,00"},
                {0, "Totale a debito: 0,00"},
                {-50000, "Totale a credito: 5,00"}};
    for (const auto& c : casi)
        EXPECT_EQ(totale_estratto_conto(Valuta::grezzo(c.decimillesimi)), c.testo);
    // With true the carried balance goes to the debit side, as the total on the next line shows.
    ASSERT_EQ(registra_saldo_precedente_fornitore(alfa(), {"01/01/2024", "Saldo", 200}, true),
              EsitoSaldoPrecedente::Fatto);
    EXPECT_EQ(estratto(alfa()).last(), "Totale a debito: 200,00");

    // A due of 01/02 paid on 10/03; a due of 01/03. Up to 01/03: the payment
    // after the date is skipped, the later due still listed.
    const QString feb = scadenza_fornitore_prova(alfa(), 100, "01/02/2024", "Febbraio");
    ASSERT_EQ(
        registra_pagamento_fornitore(alfa(), {feb}, Valuta::intero(100), in_contanti("10/03/2024")).esito,
        EsitoPagamento::Fatto);
    scadenza_fornitore_prova(alfa(), 40, "01/03/2024", "Marzo");
    // One day past the last date used next, so this due must be missing from that statement.
    scadenza_fornitore_prova(alfa(), 7, "02/03/2024", "Dopo");
    const QStringList t = estratto(alfa(), "20240301");
    // The three rows are the carried balance, Febbraio and Marzo.
    ASSERT_EQ(t.size(), 9 + 3 + 2);
    EXPECT_TRUE(t[10].contains("Febbraio"));
    EXPECT_TRUE(t[11].startsWith("01/03/2024 Marzo")); // on the last date: listed
    // 200 - 100 - 40 = 60: neither the payment of 10/03 nor the due of 02/03 counts yet.
    EXPECT_EQ(t.last(), "Totale a debito: 60,00");
    // Up to 10/03 both come in: 200 - 100 + 100 - 40 - 7 = 153.
    EXPECT_EQ(estratto(alfa(), "20240310").last(), "Totale a debito: 153,00");
}

TEST_F(EstrattoContoFornitore, PagineEColonneNelPdf) {
    // A global setting, put back to 1 below because the printed totals are expected with two
    // decimals.
    flag_euro = 0; // lire: blanks for 0, "###,###,##0" in the total
    EXPECT_EQ(riga_estratto_conto("20240110", "X", 0, 1500),
              "10/01/2024 " + QString("X").leftJustified(40) + QString(12, ' ') + "       1.500");
    // An amount wider than its column is printed whole, ending in the column.
    const QString larga = riga_estratto_conto("20240110", "X", 1234567890123.0, 5);
    EXPECT_TRUE(larga.contains("1.234.567.890.123")) << larga.toStdString();
    // 11 characters for the date and its blank, 40 for the description and 12 for each amount make
    // 75. The wide amount has 17 characters, so it takes 5 from the padding of the description and
    // the line grows no longer.
    EXPECT_EQ(larga.size(), 75);
    EXPECT_TRUE(larga.endsWith("           5"));
    flag_euro = 1;

    // As many dues as fill the first page under the heading (57) and the second (64), plus one
    // that forces a third.
    for (int i = 0; i < 57 + 64 + 1; ++i)
        ASSERT_FALSE(scadenza_fornitore_prova(alfa(), 1, "10/01/2024", "Riga").isEmpty());
    const std::int16_t righe = righe_stampa;
    righe_stampa = 65;
    VSPrinter s;
    prepara_documento(s);
    stampa_estratto_conto_fornitore(s, alfa(), "ALFA SRL", "20241231");
    s.fine_documento();
    // Restored before the checks, since a failed ASSERT leaves the test at once and would carry
    // the 65 into the following ones.
    righe_stampa = righe;
    ASSERT_EQ(s.numero_pagine(), 3);
    EXPECT_EQ(testi(s, 0).size(), 9 + 57);
    EXPECT_EQ(testi(s, 1).size(), 64);
    // The last row, then the blank line and the total.
    EXPECT_EQ(testi(s, 2).size(), 1 + 2);
    const QStringList pdf = pagine_pdf(s);
    ASSERT_EQ(pdf.size(), 3);
    EXPECT_TRUE(pdf[0].contains("ESTRATTO CONTO: ALFA SRL"));
    // 57 + 64 + 1 dues of 1 each.
    EXPECT_TRUE(pdf[2].contains("Totale a credito: 122,00"));
    // "Avere" ends over the amounts' last column.
    const QStringList linee = pdf[0].split('\n');
    // -1 means not found yet; the loop keeps the first match of each, so the heading is compared
    // with the first row of amounts.
    int testata = -1, riga = -1;
    for (int i = 0; i < linee.size(); ++i) {
        if (testata < 0 && linee[i].contains("Avere")) testata = i;
        if (riga < 0 && linee[i].contains("1,00")) riga = i;
    }
    ASSERT_GE(testata, 0);
    ASSERT_GE(riga, 0);
    // Adding the length of each text, 5 and 4, to its start compares the right-hand ends, where
    // the amounts are aligned.
    EXPECT_EQ(linee[testata].indexOf("Avere") + 5, linee[riga].indexOf("1,00") + 4);

    // In a large font each line is still one line of the paper.
    const std::int16_t dimensione = dimensione_font;
    dimensione_font = 14;
    VSPrinter grande;
    prepara_documento(grande);
    stampa_estratto_conto_fornitore(grande, alfa(), "ALFA SRL", "20241231");
    dimensione_font = dimensione;
    EXPECT_TRUE(righe_intere(grande));
}

TEST_F(EstrattoContoFornitore, LaFinestraStampaSoloUnFornitoreElencato) {
    scadenza_fornitore_prova(alfa(), 10);
    auto w = std::unique_ptr<QWidget>(finestre_registrate().at("e6")(nullptr));
    auto* combo1 = figlio<QComboBox>(w.get(), "combo1");
    figlio<QCheckBox>(w.get(), "Check1")->setChecked(true);
    int anteprime = 0;
    // Counts the modal dialogs and answers in the user's place, so the test does not stop at a
    // preview. The count must stay at 0 while the window refuses.
    u.su_modale = [&](QDialog&) {
        ++anteprime;
        return 0;
    };
    // Only the beginning of ALFA SRL, typed and not chosen from the list, so no supplier is
    // selected.
    digita_voce(combo1, "ALF");
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(anteprime, 0);
    EXPECT_EQ(u.testi(), QStringList{"Non è stato selezionato nessun fornitore"});
    u.messaggi.clear();
    scegli_voce(combo1, 0);
    // The supplier is now a valid choice, which leaves the impossible date as the reason for the
    // refusal.
    figlio<campo_data>(w.get(), "text2")->setText("31/02/2024");
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(anteprime, 0);
    EXPECT_EQ(u.testi(), QStringList{"La data inserita non è valida"});
    figlio<campo_data>(w.get(), "text2")->setText("31/12/2024");
    figlio<QPushButton>(w.get(), "command1")->click();
    EXPECT_EQ(anteprime, 1);
}

// Entering the emptied date puts no year in it; leaving it empty gives today.
TEST_F(EstrattoContoFornitore, LaDataVuotaDiventaOggi) {
    auto w = std::unique_ptr<QWidget>(finestre_registrate().at("e6")(nullptr));
    auto* text2 = figlio<campo_data>(w.get(), "text2");
    text2->clear();
    // The event is sent to the field directly, so entering it does not depend on the window being
    // shown or active.
    QFocusEvent entrata(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(text2, &entrata);
    EXPECT_EQ(text2->testo(), "__/__/____");
    esci_da(text2);
    // Lets whatever was queued on leaving the field run before its text is read.
    QApplication::processEvents();
    EXPECT_EQ(text2->testo(), oggi());
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
}
