// The unpaid-dues list: residuals, grid, the two prints and the sheet.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "SITSCAD.h"
#include "aiuti_scadenzario.h"
#include "azione.h"
#include "contesto.h"
#include "date.h"
#include "foglio_parametri.h"
#include "formato.h"
#include "scadenzario_prova.h"
#include "ModelloScadenzeNonPagate.h"
#include "scadenze_non_pagate.h"

namespace test_scadenze_non_pagate {
// Flattens each row into one string with "|" between the fields, so a whole list is compared at
// once and a mismatch shows the row and field that differ. The residual goes through the
// "###,##0.00" format, which is why the expected strings say "150,00". The unita_trovata flag is
// not part of the string, so tests that depend on it check it themselves.
QStringList righe_elenco(const ScadenzeNonPagate& e) {
    QStringList r;
    for (const auto& x : e.righe)
        r << x.data + "|" + x.nominativo + "|" + formatta(x.residuo, "###,##0.00") + "|" + x.descrizione +
                 "|" + x.unita + "|" + x.scala + "|" + x.piano + "|" + x.interno;
    return r;
}
} // namespace test_scadenze_non_pagate

using namespace test_scadenze_non_pagate;

// Runs the list over the dues that ScadenzarioProva sets up, with no additions. The expected rows
// therefore depend on that shared data: a change to its dues or advances changes the rows and the
// total here, and the grid figures checked further down.
TEST(ScadenzeNonPagate, LElencoConIResidui) {
    ScadenzarioProva cond;
    const ScadenzeNonPagate e = scadenze_non_pagate("20240101", "20241231");
    const QStringList attese{
        "01/01/2024|ROSSI MARIO|150,00|Saldo precedente gestione|Appartamento 1|A|1|1",
        "31/01/2024|BIANCHI ANNA|120,00|Rata 31/01/2024|Appartamento 2|A|2|2",
        "15/03/2024|ROSSI MARIO|80,50|Spese legali|Appartamento 3|A|3|3",
        "30/04/2024|ROSSI MARIO|200,00|Rata 30/04/2024|Appartamento 1|A|1|1",
        "30/04/2024|BIANCHI ANNA|120,00|Rata 30/04/2024|Appartamento 2|A|2|2",
        "31/07/2024|ROSSI MARIO|300,00|Rata 31/07/2024|Appartamento 1|A|1|1",
        "31/07/2024|VERDI LUCA|200,00|Rata 31/07/2024|Appartamento 3|A|3|3",
        "31/10/2024|VERDI LUCA|200,00|Rata 31/10/2024|Appartamento 3|A|3|3",
    };
    // Joined into one text and turned into std::string so that a failure prints readable lines.
    // The order of the rows is checked along with their contents.
    EXPECT_EQ(righe_elenco(e).join('\n').toStdString(), attese.join('\n').toStdString());
    // The total is the sum of the residuals: 150 + 120 + 80.50 + 200 + 120 + 300 + 200 + 200 =
    // 1370.50.
    EXPECT_EQ(e.totale, Valuta::da_double(1370.5));
    // Both limits are taken; a date after "Alla data" is not; "from" after "to" lists nothing.
    EXPECT_EQ(scadenze_non_pagate("20240131", "20240430").righe.size(), 4u);
    // One day less at each end drops the due of 31/01 and the two of 30/04, leaving only the one
    // of 15/03.
    EXPECT_EQ(scadenze_non_pagate("20240201", "20240429").righe.size(), 1u);
    EXPECT_TRUE(scadenze_non_pagate("20241231", "20240101").righe.empty());
}

// Checks which records reduce a due, first through PagamentiScadenze alone and then through the
// finished list. The three dues are all dated in June, so the window used at the end holds nothing
// from the shared data.
TEST(ScadenzeNonPagate, PagamentiCheContanoEQuelliCheNo) {
    ScadenzarioProva cond;
    const QString due_acconti = cond.scadenza("01001", cond.rossi, "20240601", TIPO_SCADENZA_MANUALE,
                                              RUOLO_PROPRIETARIO, 100, 0, "Due acconti");
    cond.pagamento(due_acconti, 60, "20240610", true);
    cond.pagamento(due_acconti, 40, "20240611", true);
    const QString troppo = cond.scadenza("01001", cond.rossi, "20240602", TIPO_SCADENZA_MANUALE,
                                         RUOLO_PROPRIETARIO, 50, 0, "Pagata troppo");
    cond.pagamento(troppo, 70, "20240612", true);
    const QString altrui = cond.scadenza("01001", cond.rossi, "20240603", TIPO_SCADENZA_MANUALE,
                                         RUOLO_PROPRIETARIO, 30, 0, "Pagata da altri");
    cond.pagamento(altrui, 30, "20240613", true, cond.bianchi);
    // A credit of kind 6 naming the due is not a payment.
    Scadenza accredito = cond.leggi_scadenza(altrui);
    // The record is a copy of the due, so everything not overwritten here stays the same, and it
    // names that due in riferimento. Its type is what must keep its 10 from being counted as paid.
    accredito.tipo = TIPO_ACCREDITO;
    accredito.dare = 0;
    accredito.avere = 10;
    accredito.riferimento = altrui;
    // Written under a key of its own, so the due it was copied from stays in place beside it.
    cond.scrivi_scadenza(accredito, "00000900");

    PagamentiScadenze p;
    apri_sd();
    // PagamentiScadenze is fed one record at a time and can answer only for what it has seen, so
    // the whole pass has to finish before the amounts are asked for. The pass uses the shared
    // handle h_sd, hence the opening before it and the closing after it.
    scorri_scadenzario(h_sd, 1, [&](const Scadenza& s, const QString&) {
        p.considera(s);
        return true;
    });
    chiudi_sd();
    // Several advances on one due add up: 60 + 40 = 100.
    EXPECT_EQ(p.importo_pagato_scadenza(cond.rossi, due_acconti), Valuta::intero(100));
    EXPECT_EQ(p.importo_pagato_scadenza(cond.rossi, cond.k.rata_rossi_1), Valuta::intero(300));
    // Amounts are kept by person and due together. The 30 was registered under another person, so
    // it shows for that person in the next check and not here; the credit of 10 does not show
    // either.
    EXPECT_EQ(p.importo_pagato_scadenza(cond.rossi, altrui), Valuta());
    EXPECT_EQ(p.importo_pagato_scadenza(cond.bianchi, altrui), Valuta::intero(30));

    const ScadenzeNonPagate e = scadenze_non_pagate("20240601", "20240630");
    // Paid up by advances though not settled: gone. Paid too much: negative.
    EXPECT_EQ(righe_elenco(e),
              (QStringList{"02/06/2024|ROSSI MARIO|-20,00|Pagata troppo|Appartamento 1|A|1|1",
                           "03/06/2024|ROSSI MARIO|30,00|Pagata da altri|Appartamento 1|A|1|1"}));
    // Negative residuals count in the total: -20 + 30 = 10.
    EXPECT_EQ(e.totale, Valuta::intero(10));
}

// The list is in date order whatever order the dues were written in: the
// later due written first lists last, same-day dues in the order written.
TEST(ScadenzeNonPagate, InOrdineDiDataNonDiScrittura) {
    ScadenzarioProva cond;
    // Written as 20, 5, 10 and 10 May. The two dues of the 10th differ only in their description,
    // so a sort that did not keep the order of equal dates could swap "Seconda A" and "Seconda B".
    for (const auto& [data, descrizione] : {std::pair{"20240520", "Terza"}, std::pair{"20240505", "Prima"},
                                            std::pair{"20240510", "Seconda A"}, std::pair{"20240510", "Seconda B"}})
        cond.scadenza("01001", cond.rossi, data, TIPO_SCADENZA_MANUALE, RUOLO_PROPRIETARIO, 10, 0, descrizione);
    QStringList descrizioni;
    for (const auto& r : scadenze_non_pagate("20240501", "20240531").righe)
        descrizioni << r.data + " " + r.descrizione;
    EXPECT_EQ(descrizioni, (QStringList{"05/05/2024 Prima", "10/05/2024 Seconda A", "10/05/2024 Seconda B",
                                        "20/05/2024 Terza"}));
}

// Fixes the page break at its boundary. The line counts hold only if the year contains no dues
// besides the 59 written here, so the setup differs from the one used by the other tests of the
// list.
TEST(ScadenzeNonPagate, LaStampaDelPeriodoADuePagine) {
    ScadenzarioProva cond(DatiScadenzarioProva{senza_tabelle(condominio_semplice(1)), false});
    righe_stampa = 65;
    {
        // The 59 writes are grouped in one action, and concludi must succeed before the print
        // reads them. The inner block ends the action's life before printing starts.
        AzioneAtomica azione;
        // Each due has its own number as amount, from 1 to 59, which makes the total 59 × 60 / 2 =
        // 1770.
        for (int i = 1; i <= 59; ++i)
            cond.scadenza("01001", cond.rossi, "20240301", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, i);
        ASSERT_TRUE(azione.concludi());
    }
    std::vector<Documento> documenti;
    cattura_anteprime(cond.utente, documenti);
    ASSERT_TRUE(stampa_scadenze_periodo("20240101", "20241231", true));
    ASSERT_EQ(documenti.size(), 1u);
    const Documento& d = documenti[0];
    // Two pages, because the 59 dues fill the first one and the total has to go on another.
    ASSERT_EQ(d.size(), 2u);
    const QStringList intestazione = {
        rec_condo.descrizione,
        rec_condo.indirizzo,
        rec_condo.citta,
        "",
        QString(20, ' ') + "    ELENCO SCADENZE CONDOMINI",
        "",
        "Data       Nominativo                     Scala  Piano  Interno      Importo"};
    EXPECT_EQ(d[0].mid(0, 7), intestazione);
    // Seven heading lines and 59 dues make 66 lines, one more than righe_stampa, and still no due
    // moves to the second page.
    EXPECT_EQ(d[0].size(), 7 + 59);
    // The dues share one date, so they keep the order of writing and the first row is the one of
    // amount 1. The column widths are part of the check.
    EXPECT_EQ(d[0][7].toStdString(),
              "01/03/2024 ROSSI MARIO                    A      1      1               1,00");
    // Exactly 59 dues: the total comes on a new page, under the heading again.
    EXPECT_EQ(d[1], intestazione + QStringList({"", "Totale: 1.770,00"}));
}

TEST(ScadenzeNonPagate, LaStampaDiUnGiornoPerNome) {
    ScadenzarioProva cond;
    // A third due on 30/04/2024, for someone who has none that day in the shared data. It is
    // written last and must also print last, but because of the name, not the writing order.
    cond.scadenza("01003", cond.verdi, "20240430", TIPO_ADDEBITO_INDIVIDUALE, RUOLO_NUOVO_PROPRIETARIO, 12.5);
    std::vector<Documento> documenti;
    cattura_anteprime(cond.utente, documenti);
    // The day is passed as dd/mm/yyyy, while the print of a period takes both its limits as
    // yyyymmdd.
    ASSERT_TRUE(stampa_scadenze_giorno("30/04/2024", true));
    ASSERT_EQ(documenti.size(), 1u);
    const QStringList r = tutte_le_righe(documenti[0]);
    EXPECT_EQ(r[4], QString(20, ' ') + "ELENCO SCADENZE CONDOMINI DEL 30/04/2024");
    EXPECT_EQ(r[6], "Nominativo                     Scala  Piano  Interno      Importo");
    // Rows go by name here: BIANCHI comes before ROSSI, although the list by date gives the same
    // two dues in the opposite order. The total is 120 + 200 + 12.50 = 332.50.
    EXPECT_EQ(r.mid(7).join('\n').toStdString(),
              QStringList({"BIANCHI ANNA                   A      2      2             120,00",
                           "ROSSI MARIO                    A      1      1             200,00",
                           "VERDI LUCA                     A      3      3              12,50", "",
                           "Totale: 332,50"})
                  .join('\n')
                  .toStdString());
}

TEST(ScadenzeNonPagate, IlFoglioRilettoComeXlsx) {
    // Two buildings are needed to show that the Edificio column names the right one: the first due
    // is on a unit of the second building and must say "Torre Sud".
    ScadenzarioProva cond(DatiScadenzarioProva{
        {supercondominio({{"Torre Nord", 1}, {"Torre Sud", 2}}), {"Ordinarie"}, {}, false, {}}, false});
    cond.scadenza("02002", cond.bianchi, "20240301", TIPO_RATA_PREVENTIVO, RUOLO_INQUILINO, 1234.5);
    const QString pagata =
        cond.scadenza("01001", cond.rossi, "20240302", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 10);
    // 25 paid on a due of 10 leaves a residual of -15.
    cond.pagamento(pagata, 25, "20240305", true);
    ParametriFoglio pf = parametri_foglio();
    pf.usa_excel = 1;
    pf.percorso_excel.clear();
    imposta_parametri_foglio(pf);
    ASSERT_TRUE(carica_foglio_scadenze("20240101", "20241231"));
    ASSERT_EQ(cond.utente.aperti_esterni.size(), 1);
    // The script counts cells from 1, while the arrays read back count from 0: righe[2] is sheet
    // row 3, the column headings, righe[3] and righe[4] are the two dues, and righe[5] is the
    // total. Adding a due would move the total row and the cells whose style is read.
    const QJsonValue letto = leggi_xlsx(cond.utente.aperti_esterni[0], R"(
out = {
  'righe': [[ws.cell(r, c).value for c in range(1, 10)] for r in range(1, 7)],
  'grassetto': [ws.cell(1, 1).font.b, ws.cell(3, 9).font.b, ws.cell(4, 1).font.b],
  'font': ws.cell(3, 2).font.name,
  'formato': ws.cell(4, 3).number_format,
  'bordo': ws.cell(6, 3).border.top.style,
  'destra': ws.cell(3, 3).alignment.horizontal,
})");
    ASSERT_TRUE(letto.isObject());
    const QJsonArray righe = letto["righe"].toArray();
    EXPECT_EQ(righe[0].toArray()[0].toString(), "Scadenze non pagate");
    EXPECT_EQ(righe[2].toArray()[0].toString(), "Data");
    EXPECT_EQ(righe[2].toArray()[8].toString(), "Edificio");
    const QJsonArray prima = righe[3].toArray();
    EXPECT_EQ(prima[0].toString(), "01/03/2024");
    EXPECT_EQ(prima[1].toString(), "BIANCHI ANNA");
    EXPECT_EQ(prima[2].toDouble(), 1234.5);
    EXPECT_EQ(prima[3].toString(), "Rata 01/03/2024");
    EXPECT_EQ(prima[4].toString(), "Appartamento 2");
    EXPECT_EQ(prima[8].toString(), "Torre Sud");
    // Paid more than due: its negative residual lowers the total, kept with its sign.
    EXPECT_EQ(righe[4].toArray()[2].toDouble(), -15);
    // The total row: 1234.5 - 15 = 1219.5.
    EXPECT_EQ(righe[5].toArray()[2].toDouble(), 1219.5);
    EXPECT_TRUE(righe[5].toArray()[0].isNull());
    // Title and column headings are bold, the rows of dues are not.
    EXPECT_EQ(letto["grassetto"].toArray(), (QJsonArray{true, true, false}));
    EXPECT_EQ(letto["font"].toString().toUpper(), "ARIAL");
    EXPECT_EQ(letto["formato"].toString(), "#,##0.00");
    EXPECT_EQ(letto["bordo"].toString(), "thin");
    EXPECT_EQ(letto["destra"].toString(), "right");
}

TEST(ScadenzeNonPagate, LaFinestraConLaGriglia) {
    ScadenzarioProva cond;
    std::vector<Documento> documenti;
    cattura_anteprime(cond.utente, documenti);
    SITSCAD w;
    // Stays attached to the model for the whole test and aborts at the first inconsistent signal
    // or index, so each reload of the list below is also checked for correct model notifications.
    QAbstractItemModelTester tester(w.modello(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto* dal = controllo<QLineEdit>(&w, "text1");
    auto* al = controllo<QLineEdit>(&w, "text2");
    auto* griglia = controllo<QTableView>(&w, "Grid1");
    EXPECT_EQ(dal->displayText(), "01/01/2024");
    // The upper date starts as today, so the rows first loaded depend on the day the test runs.
    // Nothing is counted until a fixed date has been set.
    EXPECT_EQ(al->displayText(), oggi());
    EXPECT_EQ(griglia->model()->columnCount(), 8);
    EXPECT_EQ(griglia->model()->headerData(4, Qt::Horizontal).toString(), "Unità");

    al->setText("30/04/2024");
    // Setting the text alone is not relied on: leaving the box is the step after which the list is
    // checked.
    lascia(al);
    // Dues up to 30/04/2024: 01/01, 31/01, 15/03 and two on 30/04. Their sum, 150 + 120 + 80.50 +
    // 200 + 120, is the 670,50 expected in Label20.
    ASSERT_EQ(griglia->model()->rowCount(), 5);
    EXPECT_EQ(griglia->model()->index(3, 2).data().toString(), "200,00");
    EXPECT_EQ(griglia->model()->index(3, 2).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(controllo<QLabel>(&w, "Label20")->text(), "670,50");

    // "Alla data" left empty takes "Dalla data": the list of one day, and its print.
    dal->setText("30/04/2024");
    al->setText("");
    lascia(al);
    EXPECT_EQ(al->displayText(), "30/04/2024");
    EXPECT_EQ(griglia->model()->rowCount(), 2);
    controllo<QCheckBox>(&w, "Check1")->setChecked(true);
    controllo<QPushButton>(&w, "Command2")->click();
    ASSERT_EQ(documenti.size(), 1u);
    // With both dates equal the button gives the print of a single day, recognised by its heading
    // on the fifth line of the first page.
    EXPECT_EQ(documenti[0][0][4], QString(20, ' ') + "ELENCO SCADENZE CONDOMINI DEL 30/04/2024");

    // A bad date is refused and keeps the list.
    dal->setText("31/02/2024");
    // Only the first date has changed, yet it is the second box that is left: leaving it checks
    // both dates.
    lascia(al);
    EXPECT_EQ(cond.utente.testi().last(), "La data inserita non è valida");
    EXPECT_EQ(griglia->model()->rowCount(), 2);
}

// A list naming many units reads them in one pass: each row still shows its
// own unit, and a due whose unit is gone shows none.
TEST(ScadenzeNonPagate, MolteUnitaLetteInUnaPassata) {
    ScadenzarioProva cond;
    const QString unita[] = {"01001", "01002", "01003", "01009"};
    // The four keys take turns, and "01009" is the one without a unit: every fourth due, from
    // "Quota 3" on, points to nothing.
    for (int i = 0; i < 120; ++i)
        cond.scadenza(unita[i % 4], cond.rossi, "20240615", TIPO_SCADENZA_MANUALE, RUOLO_PROPRIETARIO, 1, 0,
                      "Quota " + QString::number(i));
    const ScadenzeNonPagate e = scadenze_non_pagate("20240615", "20240615");
    // Dues whose unit is not found are still listed, and at 1 each they still count in the total
    // of 120 checked at the end.
    ASSERT_EQ(e.righe.size(), 120u);
    for (const RigaScadenzaNonPagata& r : e.righe) {
        // The number after the six characters of "Quota " tells which due the row came from,
        // whatever its position. For "Quota 5", 5 % 4 = 1, so the unit must be "Appartamento 2".
        const int i = r.descrizione.mid(6).toInt();
        if (i % 4 == 3) {
            EXPECT_FALSE(r.unita_trovata) << i;
            EXPECT_EQ(r.unita, QString()) << i;
        } else {
            const QString n = QString::number(i % 4 + 1);
            EXPECT_TRUE(r.unita_trovata) << i;
            EXPECT_EQ(r.unita + "|" + r.scala + "|" + r.piano + "|" + r.interno,
                      "Appartamento " + n + "|A|" + n + "|" + n)
                << i;
        }
    }
    EXPECT_EQ(e.totale, Valuta::da_double(120));
}

// Beyond a hundred persons their names are read in one pass: each row still
// names its own person, and a code without a record (before, among and after
// the others) names no one.
TEST(ScadenzeNonPagate, MoltePersoneLetteInUnaPassata) {
    ScadenzarioProva cond;
    // These three codes come first, so due i belongs to "PERSONA i-3" from the fourth one on:
    // "Quota 3" is "PERSONA 0". With the 120 persons added below, the list names 123 different
    // codes.
    QStringList codici{"00000", "0005A", "99999"};
    for (int i = 0; i < 120; ++i)
        codici << cond.persona(dati_persona_prova("PERSONA " + QString::number(i)));
    for (int i = 0; i < codici.size(); ++i)
        cond.scadenza("01001", codici[i], "20240615", TIPO_SCADENZA_MANUALE, RUOLO_PROPRIETARIO, 1, 0,
                      "Quota " + QString::number(i));
    const ScadenzeNonPagate e = scadenze_non_pagate("20240615", "20240615");
    // A due whose person has no record keeps its row, only without a name.
    ASSERT_EQ(e.righe.size(), std::size_t(codici.size()));
    for (const RigaScadenzaNonPagata& r : e.righe) {
        const int i = r.descrizione.mid(6).toInt();
        EXPECT_EQ(r.nominativo, i < 3 ? QString() : "PERSONA " + QString::number(i - 3)) << i;
    }
}

// The grid reads the units of the rows it shows, as they come into view: a
// unit named only at the end of a long list is read when the list is
// scrolled to it, and then shows as the printed list names it.
TEST(ScadenzeNonPagate, LaGrigliaLeggeLeUnitaDelleRigheCheMostra) {
    ScadenzarioProva cond;
    // Enough rows on one unit to keep the last row far out of view when the grid first shows the
    // list.
    for (int i = 0; i < 300; ++i)
        cond.scadenza("01001", cond.rossi, "20240610", TIPO_SCADENZA_MANUALE, RUOLO_PROPRIETARIO, 1, 0,
                      "Quota " + QString::number(i));
    cond.scadenza("01002", cond.rossi, "20241231", TIPO_SCADENZA_MANUALE, RUOLO_PROPRIETARIO, 1, 0, "Ultima");
    SITSCAD w;
    // From June: the year's other dues of 01002 fall before.
    controllo<QLineEdit>(&w, "text1")->setText("10/06/2024");
    auto* al = controllo<QLineEdit>(&w, "text2");
    al->setText("31/12/2024");
    lascia(al);
    auto* griglia = controllo<QTableView>(&w, "Grid1");
    const QAbstractItemModel* m = griglia->model();
    // Stays -1 if the row is not found, and the assertion after the loop then fails. The expected
    // position is 303: 300 dues of June, two of 31/07 and one of 31/10 come before it.
    int ultima = -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 3).data().toString() == "Ultima") ultima = r;
    ASSERT_GT(ultima, 300);
    EXPECT_EQ(m->index(0, 4).data().toString(), "Appartamento 1");
    // The loop above has already asked for this row's description, so reading that column does not
    // bring in the unit. Asking for the unit column of a row not yet shown gives an empty text.
    EXPECT_EQ(m->index(ultima, 4).data().toString(), QString());

    w.show();
    // Events are processed once after showing, so that the grid has its real size, and again after
    // scrolling, so that the newly visible rows can be handled before their unit is checked.
    QApplication::processEvents();
    griglia->scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(m->index(ultima, 4).data().toString() + "|" + m->index(ultima, 5).data().toString() + "|" +
                  m->index(ultima, 6).data().toString() + "|" + m->index(ultima, 7).data().toString(),
              "Appartamento 2|A|2|2");
    // The full list is built separately and names the unit of every row at once; its last row is
    // the due of 31/12/2024.
    const ScadenzeNonPagate stampato = scadenze_non_pagate("20240610", "20241231");
    EXPECT_EQ(stampato.righe.back().unita, "Appartamento 2");
}

// Units read a few rows at a time, or all at once, give each row the unit the
// whole list gives it; a key without a unit gives none.
TEST(ScadenzeNonPagate, UnitaLetteAPezziComeTutteInsieme) {
    ScadenzarioProva cond;
    const QString unita[] = {"01001", "01002", "01003", "01009"};
    for (int i = 0; i < 12; ++i)
        cond.scadenza(unita[i % 4], cond.rossi, "20240615", TIPO_SCADENZA_MANUALE, RUOLO_PROPRIETARIO, 1, 0,
                      "Quota " + QString::number(i));
    const ScadenzeNonPagate tutte = scadenze_non_pagate("20240615", "20240615");
    // With false as the last argument the rows arrive without their units, and the loop below
    // confirms that unita_della_riga gives nullptr for each of them.
    TestiScadenzeNonPagate a_pezzi = testi_scadenze_non_pagate("20240615", "20240615", false);
    ASSERT_EQ(a_pezzi.righe.size(), tutte.righe.size());
    for (std::size_t i = 0; i < a_pezzi.righe.size(); ++i)
        EXPECT_EQ(a_pezzi.unita_della_riga(i), nullptr) << i;
    // Both ends of the range are included, as the later call ending at size() - 1 shows. Rows 1
    // and 2 name "01002" and "01003", so row 0, on "01001", must still have no unit.
    a_pezzi.leggi_unita(1, 2);
    EXPECT_EQ(a_pezzi.unita_della_riga(0), nullptr);
    ASSERT_NE(a_pezzi.unita_della_riga(1), nullptr);
    // Covers rows 1 and 2 a second time; reading a range again must not change or duplicate what
    // is already there.
    a_pezzi.leggi_unita(0, a_pezzi.righe.size() - 1);
    // Twelve rows share four keys, and "01009" has no unit, so three units are held, one for each
    // key found.
    EXPECT_EQ(a_pezzi.unita.size(), 3u);
    for (std::size_t i = 0; i < a_pezzi.righe.size(); ++i) {
        // riga puts the complete row together from the texts and the units read so far, so it is
        // compared with the full list only after every row has been covered.
        const RigaScadenzaNonPagata r = a_pezzi.riga(i);
        EXPECT_EQ(r.unita_trovata, tutte.righe[i].unita_trovata) << i;
        EXPECT_EQ(r.unita + "|" + r.scala + "|" + r.piano + "|" + r.interno,
                  tutte.righe[i].unita + "|" + tutte.righe[i].scala + "|" + tutte.righe[i].piano + "|" +
                      tutte.righe[i].interno)
            << i;
    }
}
