// The unpaid supplier dues: the residuals after partial payments, the dates,
// the signed total, the print's pages and columns and the sheet.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "F1Book.h"
#include "VSPrinter.h"
#include "aiuti_tesoreria.h"
#include "campo_data.h"
#include "contesto.h"
#include "date.h"
#include "finestre.h"
#include "fornitori_prova.h"
#include "pagamenti_fornitori.h"
#include "scadenze_fornitori.h"
#include "scadenze_non_pagate_fornitori.h"
#include "stampa_prova.h"

namespace test_scadenze_non_pagate {
// Payment details shared by the tests; only the date matters to them, so it is the one value that
// can be changed.
DatiPagamento acconto(const QString& data = "15/03/2024") {
    return {data, "Acconto", FontePagamento::Contanti, {}, {}};
}
} // namespace test_scadenze_non_pagate

using namespace test_scadenze_non_pagate;

class ScadenzeNonPagateFornitori : public FornitoriTest {
protected:
    QString alfa() const { return forn.codici_fornitori[0]; }
    QString beta() const { return forn.codici_fornitori[1]; }
};

TEST_F(ScadenzeNonPagateFornitori, ResiduiDopoIPagamentiParziali) {
    // The dues sit on the limits of January: one on the first day and one on the last, both to be
    // listed, and one on the first of February, to be left out.
    const QString primo = scadenza_fornitore_prova(alfa(), 100, "01/01/2024", "Primo giorno");
    const QString saldata = scadenza_fornitore_prova(alfa(), 60, "05/01/2024", "Saldata a rate");
    const QString tardi = scadenza_fornitore_prova(alfa(), 80, "06/01/2024", "Acconto tardivo");
    const QString ultimo = scadenza_fornitore_prova(beta(), 30, "31/01/2024", "Ultimo giorno");
    scadenza_fornitore_prova(beta(), 999, "01/02/2024", "Fuori periodo");
    const QString pagata = scadenza_fornitore_prova(beta(), 45, "10/01/2024");
    ASSERT_EQ(registra_pagamento_fornitore(beta(), {pagata}, Valuta::intero(45), acconto()).esito,
              EsitoPagamento::Fatto);
    // Two part payments, 40 + 20, cover the due of 60 exactly, so it must leave the list just like
    // the one paid in a single time.
    for (double d : {40.0, 20.0})
        ASSERT_EQ(registra_pagamento_parziale(alfa(), saldata, d, acconto()), EsitoPagamento::Fatto);
    // Dated after the last date, it still counts.
    ASSERT_EQ(registra_pagamento_parziale(alfa(), tardi, 30, acconto("20/12/2024")), EsitoPagamento::Fatto);
    // Of another supplier naming the same due number, and with dare 0: not deducted.
    ScadenzaFornitore estraneo;
    estraneo.fornitore = beta();
    estraneo.data = "20240115";
    estraneo.fornitore_data = beta() + estraneo.data;
    estraneo.dare = 50;
    estraneo.pagata = 1;
    estraneo.tipo = SF_PAGAMENTO;
    estraneo.parziale = 1;
    // The due paid is held as a number while its key is a text with leading zeros, which is why
    // the tests convert the key to compare them.
    estraneo.scadenza_pagata = primo.toDouble();
    scrivi_record(nome_file_gestione("sf"), "00000900", estraneo);
    estraneo.fornitore = alfa();
    estraneo.fornitore_data = alfa() + estraneo.data;
    estraneo.dare = 0;
    scrivi_record(nome_file_gestione("sf"), "00000901", estraneo);

    EXPECT_EQ(somma_pagamenti_parziali(alfa(), saldata), Valuta::intero(60));
    // Still zero with two payment records naming this due: the first belongs to another supplier,
    // the second has nothing in dare.
    EXPECT_EQ(somma_pagamenti_parziali(alfa(), primo), Valuta());
    const PagamentiParziali tutte = pagamenti_parziali_per_scadenza();
    // The key of the map is the supplier together with the number of the due, so equal numbers
    // under different suppliers are not mixed.
    EXPECT_EQ(tutte.value({alfa(), saldata.toLongLong()}), Valuta::intero(60));
    EXPECT_EQ(tutte.value({alfa(), tardi.toLongLong()}), Valuta::intero(30));

    const ElencoScadenzeNonPagate e = scadenze_non_pagate_fornitori("20240101", "20240131");
    ASSERT_EQ(e.righe.size(), 3);
    EXPECT_EQ(e.righe[0].chiave, primo);
    EXPECT_EQ(e.righe[0].residuo, Valuta::intero(100));
    EXPECT_EQ(e.righe[0].nominativo, "ALFA SRL");
    EXPECT_EQ(e.righe[1].chiave, tardi);
    EXPECT_EQ(e.righe[1].residuo, Valuta::intero(50));
    EXPECT_EQ(e.righe[2].chiave, ultimo);
    // The residuals, not the original amounts: 100 + 50 + 30 = 180.
    EXPECT_EQ(e.totale, Valuta::intero(180));
    // A period whose end comes before its start gives an empty list, not an error.
    EXPECT_TRUE(scadenze_non_pagate_fornitori("20240201", "20240131").righe.isEmpty());
}

TEST_F(ScadenzeNonPagateFornitori, TotaleNegativoColSegnoEColonneStampate) {
    const QString due = scadenza_fornitore_prova(alfa(), 10, "02/01/2024", "Pagata troppo");
    // Paying 25 on a due of 10 leaves -15. The due stays on the list with its sign, since only a
    // residual of zero takes it off.
    ASSERT_EQ(registra_pagamento_parziale(alfa(), due, 25, acconto()), EsitoPagamento::Fatto);
    const ElencoScadenzeNonPagate e = scadenze_non_pagate_fornitori("20240101", "20241231");
    ASSERT_EQ(e.righe.size(), 1);
    EXPECT_EQ(e.totale, -Valuta::intero(15));
    EXPECT_EQ(totale_scadenze_non_pagate(e.totale), "-15,00");

    auto w = std::unique_ptr<QWidget>(finestre_registrate().at("e8")(nullptr));
    auto* griglia = figlio<QTableView>(w.get(), "Grid1")->model();
    ASSERT_EQ(griglia->rowCount(), 1); // from the management's start to today
    EXPECT_EQ(griglia->headerData(2, Qt::Horizontal).toString(), "Importo");
    EXPECT_EQ(griglia->index(0, 2).data().toString(), "-15,00");
    EXPECT_EQ(figlio<QLabel>(w.get(), "Label20")->text(), "-15,00");

    // A bad first date: the grid stays, the focus goes back.
    auto* text1 = figlio<campo_data>(w.get(), "text1");
    auto* text2 = figlio<campo_data>(w.get(), "text2");
    text1->setText("32/01/2024");
    // The focus leaves the second field, but the wrong date is in the first: both are checked at
    // that point.
    esci_da(text2);
    EXPECT_EQ(u.testi(), QStringList{"La data inserita non è valida"});
    EXPECT_EQ(griglia->rowCount(), 1);
    // The print checks the dates too.
    u.messaggi.clear();
    int anteprime = 0;
    // Counts the previews opened. None may open while a date is wrong, and the one after the
    // correction opens even though the list is empty.
    u.su_modale = [&](QDialog&) {
        ++anteprime;
        return 0;
    };
    figlio<QCheckBox>(w.get(), "Check1")->setChecked(true);
    figlio<QPushButton>(w.get(), "Command2")->click();
    EXPECT_EQ(anteprime, 0);
    EXPECT_EQ(u.testi(), QStringList{"La data inserita non è valida"});
    // A day after the only due, so the grid empties and the total becomes 0,00.
    text1->setText("03/01/2024");
    esci_da(text2);
    EXPECT_EQ(griglia->rowCount(), 0);
    EXPECT_EQ(figlio<QLabel>(w.get(), "Label20")->text(), "0,00");
    figlio<QPushButton>(w.get(), "Command2")->click();
    EXPECT_EQ(anteprime, 1);

    // The print: an amount wider than its field whole, ending at column 54.
    flag_euro = 0;
    ScadenzaNonPagata larga{"00000001", "20240102", alfa(),
                            "ALFA SRL", "Grande",   Valuta::intero(1234567890123)};
    const QString riga = riga_scadenza_non_pagata(larga);
    EXPECT_TRUE(riga.contains("1.234.567.890.123")) << riga.toStdString();
    EXPECT_EQ(riga.indexOf(" Grande"), 54);
    // The currency is a global, so it is put back to euro for the code that runs afterwards.
    flag_euro = 1;
}

// The dates as the window takes them: entering an empty one puts no year in
// it; leaving "Alla data:" empty takes the first date, so the list shows that
// day's dues; both left empty give today's.
TEST_F(ScadenzeNonPagateFornitori, AllaDataVuotaPrendeLaPrimaData) {
    scadenza_fornitore_prova(alfa(), 100, "02/01/2024", "Il due");
    scadenza_fornitore_prova(alfa(), 50, "03/01/2024", "Il tre");
    auto w = std::unique_ptr<QWidget>(finestre_registrate().at("e8")(nullptr));
    auto* griglia = figlio<QTableView>(w.get(), "Grid1")->model();
    auto* text1 = figlio<campo_data>(w.get(), "text1");
    auto* text2 = figlio<campo_data>(w.get(), "text2");
    text2->clear();
    QFocusEvent entrata(QEvent::FocusIn, Qt::TabFocusReason);
    // The event is delivered at once, without the window having to be shown or active, so the
    // field has already reacted when the next line reads it.
    QApplication::sendEvent(text2, &entrata);
    EXPECT_EQ(text2->testo(), "__/__/____");

    text1->setText("02/01/2024");
    esci_da(text2);
    EXPECT_EQ(text2->testo(), "02/01/2024");
    ASSERT_EQ(griglia->rowCount(), 1);
    EXPECT_EQ(griglia->index(0, 3).data().toString(), "Il due");

    text1->clear();
    text2->clear();
    esci_da(text2);
    EXPECT_EQ(text1->testo(), oggi());
    EXPECT_EQ(text2->testo(), oggi());
    // The two dues are of January 2024, so a list limited to today is empty. Nor is there a
    // message, since empty dates are filled in and not treated as errors.
    EXPECT_EQ(griglia->rowCount(), 0);
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
}

TEST_F(ScadenzeNonPagateFornitori, PagineDellaStampaEFoglio) {
    ElencoScadenzeNonPagate e;
    // The list is built by hand, without the archive. The first row has no supplier name and the
    // last has the longest description, so both extremes are printed among ordinary rows.
    for (int i = 0; i < 54; ++i) {
        // The last with a description of 40 characters, the most a due holds: 95 columns.
        e.righe.push_back({"0000000" + QString::number(i % 10), "20240110", alfa(), i == 0 ? "" : "ALFA SRL",
                           i == 53 ? QString(40, 'D') : QString("Fattura"), Valuta::intero(1)});
        e.totale += Valuta::intero(1);
    }
    const std::int16_t righe = righe_stampa;
    // Sixty lines leave room for 60 - 6 = 54 rows, exactly the length of the list, which forces
    // the total onto a second page.
    righe_stampa = 60;
    VSPrinter s;
    prepara_documento(s);
    stampa_scadenze_non_pagate(s, e);
    s.fine_documento();
    // Put back before the first assertion: a failed ASSERT leaves the test at once, and the
    // changed page length would stay for the following ones.
    righe_stampa = righe;
    // The last row fills the page: the heading again, the empty line and the total.
    ASSERT_EQ(s.numero_pagine(), 2);
    EXPECT_EQ(s.pagine()[0].righe.size(), 7u + 54u);
    EXPECT_EQ(s.pagine()[1].righe.size(), 7u + 2u);
    EXPECT_EQ(s.pagine()[1].righe.back().testo, "Totale: 54,00");
    // A missing supplier: 31 blanks for the name.
    EXPECT_EQ(s.pagine()[0].righe[7].testo, "10/01/2024 " + QString(31, ' ') + "        1,00 Fattura");
    EXPECT_EQ(s.pagine()[0].righe[60].testo.size(), 95);
    EXPECT_TRUE(righe_intere(s));
    const QStringList pdf = pagine_pdf(s);
    ASSERT_EQ(pdf.size(), 2);
    const QStringList linee = pdf[0].split('\n');
    int testata = -1, riga = -1;
    for (int i = 0; i < linee.size(); ++i) {
        // Only the first match counts for each. The row found is the second one printed, because
        // the first has no name.
        if (testata < 0 && linee[i].contains("Importo")) testata = i;
        if (riga < 0 && linee[i].contains("ALFA SRL")) riga = i;
    }
    ASSERT_GE(testata, 0);
    ASSERT_GE(riga, 0);
    // Adding the length of each text, 7 and 4, compares where they end: the heading and the
    // amounts must share their right edge in the PDF too.
    EXPECT_EQ(linee[testata].indexOf("Importo") + 7, linee[riga].indexOf("1,00") + 4);

    F1Book b;
    carica_scadenze_nel_foglio(b, celle_scadenze_non_pagate(e));
    const auto celle = celle_xlsx(b);
    EXPECT_EQ(celle.at("A1").valore.toString(), "Data");
    EXPECT_EQ(celle.at("C1").valore.toString(), "Importo");
    EXPECT_EQ(celle.at("A2").valore.toString(), "10/01/2024");
    EXPECT_EQ(celle.at("C3").valore.toString(), "1,00");
    // The headings take row 1 and the 54 dues rows 2 to 55, so row 54 is the last but one. Nothing
    // follows them: the sheet has no total row.
    EXPECT_EQ(celle.at("D54").valore.toString(), "Fattura");
    EXPECT_EQ(celle.count("A56"), 0u);
}
