/*
 * Runs the two statistics, spending by item and budget against spending, from ledger records to
 * finished sheet. The fixtures write items, budget lines and movements; the functions under test
 * total them and report progress through a callback; the totals then fill an F1Book whose cells
 * are compared, in two tests also after a trip through an XLSX file. The last tests take the same
 * path by clicking in the windows, where the result lands in the open sheet. That sheet and
 * data_oggi outlive a single test, so whatever changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include "F1Book.h"
#include "Foglio.h"
#include "STAT1.h"
#include "STAT2.h"
#include "consuntivo_prova.h"
#include "contesto.h"
#include "date.h"
#include "finestra.h"
#include "finestre_prova.h"
#include "foglio_xlsx.h"
#include "lettori_file.h"
#include "statistiche.h"

using namespace consuntivo_prova;
using namespace finestre_prova;

namespace test_statistiche_cpp {

// Clears the edited flag before deleting the container, so that the sheet goes as an unedited one,
// without the question about unsaved work. With no sheet open it does nothing. The tests on the
// windows end with it because foglio_aperto() would otherwise still find their sheet.
void chiudi_foglio_statistiche() {
    if (Foglio* f = foglio_aperto()) {
        f->modificato = 0;
        delete f->contenitore();
    }
}

// A budget line under key "00000" upward.
void riga_preventivo(int i, const QString& voce, double importo, const QString& edificio = "01") {
    RigaPreventivo r;
    r.descrizione = voce;
    r.voce = voce;
    r.importo = importo;
    r.edificio = edificio;
    // The number is padded to five digits, so 2 becomes "00002" and sorts before "00010": the text
    // order of the keys is the order of the budget lines, which the usage report keeps.
    scrivi_record(nome_file_gestione("bp"), QStringLiteral("%1").arg(i, 5, 10, QChar('0')), r);
}

// The sheet as LibreOffice recalculates it from our XLSX, one CSV line per row.
QStringList ricalcolato_da_libreoffice(const F1Book& f) {
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("statistica.xlsx");
    EXPECT_TRUE(scrivi_xlsx(f, xlsx));
    // A profile of its own inside the temporary directory keeps the run apart from the user's
    // settings and from a LibreOffice already open, which could otherwise take over the request.
    // The option expects a file URL, not a plain path.
    const QString profilo = QString::fromLatin1(QUrl::fromLocalFile(dir.filePath("profilo")).toEncoded());
    QProcess p;
    p.start("libreoffice", {"-env:UserInstallation=" + profilo, "--headless", "--convert-to", "csv",
                            "--outdir", dir.path(), xlsx});
    // Only a start that fails, a crash or more than 120 seconds ends here; a conversion that exits
    // normally without a result shows up below as a missing CSV. Both cases return an empty list,
    // so callers must check the size before they index it.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "libreoffice did not run: " << p.errorString().toStdString();
        return {};
    }
    QFile csv(dir.filePath("statistica.csv"));
    if (!csv.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no CSV: " << p.readAllStandardError().toStdString();
        return {};
    }
    // Sheet row r is at index r - 1: the headings of row 2 are in [1], the first item of row 3 in
    // [2].
    return QString::fromUtf8(csv.readAll()).split('\n');
}

// The spending of the example and what must change nothing.
struct SpeseEsempio : ConsuntivoProva {
    // Only shared and individual expenses count, so "Pulizia" comes to 30 + 20 = 50 and "Luce" to
    // 80. The receipt of 100, the credit of 40 and the fund use of 70 carry the name "Pulizia"
    // too, and would change its 50 if the kind of movement were ignored.
    SpeseEsempio() : ConsuntivoProva(dati(2023, 1)) {
        voce("Pulizia", 1);
        voce("Luce", 1);
        voce("Ascensore", 1); // no movement: no row
        scrivi_voce("Rimborso", 1, VOCE_ACCREDITO);
        movimento(MOV_SPESA_DA_RIPARTIRE, "Pulizia", 0, 30);
        movimento(MOV_SPESA_DA_RIPARTIRE, "Luce", 0, 80, {}, {}, 0, "20230301");
        movimento(MOV_SPESA_INDIVIDUALE, "Pulizia", 0, 20, "01001", ROSSI, RUOLO_PROPRIETARIO);
        movimento(MOV_INCASSO, "Pulizia", 100, 0);
        movimento(MOV_ACCREDITO_DA_RIPARTIRE, "Pulizia", 40, 0);
        movimento(MOV_UTILIZZO_FONDO, "Pulizia", 0, 70);
        movimento(MOV_ACCREDITO_DA_RIPARTIRE, "Rimborso", 0, 5);        // a credit kind: not counted
        movimento(MOV_SPESA_DA_RIPARTIRE, "Non più registrata", 0, 15); // counted nowhere
        // Eight movements were written above. The fixture sets the counter by hand because the
        // progress maximum is taken from it, not from a count of the records.
        imposta_contatore("mc", 8);
    }
};

} // namespace test_statistiche_cpp

using namespace test_statistiche_cpp;

TEST(StatisticaSpese, TotaliPerVoceEProgresso) {
    SpeseEsempio c;
    // The callback overwrites both values, so the last report is what remains; -1 would show that
    // it was never called. The run ends at 4 of 11, so a progress bar driven by it need not be
    // full at the end.
    int valore = -1, massimo = -1;
    const auto voci = totali_spese_per_voce([&](int v, int m) {
        valore = v;
        massimo = m;
    });
    ASSERT_EQ(voci.size(), 3u); // in description order, the credit item left out
    EXPECT_EQ(voci[0].descrizione, "Ascensore");
    EXPECT_EQ(voci[0].totale, Valuta());
    EXPECT_EQ(voci[1].descrizione, "Luce");
    EXPECT_EQ(voci[1].totale, Valuta::intero(80));
    EXPECT_EQ(voci[2].descrizione, "Pulizia");
    EXPECT_EQ(voci[2].totale, Valuta::intero(50));
    // Three items plus the counter; one step for each of the four expenses, the unknown item's too.
    EXPECT_EQ(massimo, 11);
    EXPECT_EQ(valore, 4);
}

// Items go from row 3 down, largest first, and the total directly below them, here 80 + 50 = 130
// in row 5. Each share is a formula that divides by the total's cell, so the divisor's address
// depends on how many items have a row.
TEST(StatisticaSpese, FoglioDellEsempioRicalcolatoFuori) {
    SpeseEsempio c;
    F1Book f;
    foglio_statistica_spese(f, totali_spese_per_voce());
    EXPECT_EQ(f.testo(2, 1), "Voce di spesa");
    EXPECT_EQ(f.testo(2, 2), "Importo");
    EXPECT_TRUE(f.font(2, 1).grassetto);
    EXPECT_EQ(f.testo(3, 1), "Luce");
    EXPECT_EQ(f.numero(3, 2), 80);
    EXPECT_EQ(f.formula(3, 3).toLower(), "b3/b5");
    EXPECT_EQ(f.testo(4, 1), "Pulizia");
    EXPECT_EQ(f.numero(4, 2), 50);
    EXPECT_EQ(f.formula(4, 3).toLower(), "b4/b5");
    EXPECT_EQ(f.tipo(5, 1), Cella::Vuota);
    EXPECT_EQ(f.numero(5, 2), 130);
    EXPECT_EQ(f.stile(5, 2).alto.stile, 2);
    EXPECT_EQ(f.formula(5, 3), "");
    // The book keeps the format with a decimal comma, while the XLSX must hold it with a point,
    // "##0.0%", as checked below on the file. Writing the comma unchanged would give it another
    // meaning there.
    EXPECT_EQ(f.formato(3, 3), "##0,0%");
    EXPECT_DOUBLE_EQ(f.numero(3, 3), 80.0 / 130.0);
    EXPECT_EQ(f.tipo(6, 1), Cella::Vuota);

    // The file as another program reads it, and its formulas as another program computes them.
    QTemporaryDir dir;
    const QString file = dir.filePath("statistica.xlsx");
    ASSERT_TRUE(scrivi_xlsx(f, file));
    // The list's order fixes the indexes used below: 0 is A3, 2 and 3 are the two formulas as
    // text, 5 is the number format and 6 the bold flag of the heading.
    const QJsonArray a =
        leggi_xlsx(file, "out = [ws['A3'].value, ws['B3'].value, str(ws['C3'].value), str(ws['C4'].value), "
                         "ws['B5'].value, ws['C3'].number_format, ws['A2'].font.b]")
            .toArray();
    EXPECT_EQ(a.at(0).toString(), "Luce");
    EXPECT_EQ(a.at(1).toDouble(), 80);
    EXPECT_EQ(a.at(2).toString().toLower(), "=b3/b5");
    EXPECT_EQ(a.at(3).toString().toLower(), "=b4/b5");
    EXPECT_EQ(a.at(4).toDouble(), 130);
    EXPECT_EQ(a.at(5).toString(), "##0.0%");
    EXPECT_TRUE(a.at(6).toBool());
    const QStringList righe = ricalcolato_da_libreoffice(f);
    ASSERT_GE(righe.size(), 5);
    // Each share as LibreOffice computes it, a percentage.
    auto quota = [&](int riga) {
        // Splitting at commas works because the numbers come with a decimal point and no item name
        // here holds a comma; a third field that is missing reads as empty and fails the check on
        // '%'.
        const QStringList campi = righe[riga].split(',');
        EXPECT_EQ(campi.size(), 3) << righe[riga].toStdString();
        EXPECT_TRUE(campi.value(2).endsWith('%')) << righe[riga].toStdString();
        return campi.value(2).chopped(1).toDouble();
    };
    EXPECT_TRUE(righe[2].startsWith("Luce,80,")) << righe[2].toStdString();
    // The tolerance asks for the unrounded share, 61.538..., and would refuse the 61.5 that the
    // cell format displays.
    EXPECT_NEAR(quota(2), 8000.0 / 130, 1e-9);
    EXPECT_TRUE(righe[3].startsWith("Pulizia,50,")) << righe[3].toStdString();
    EXPECT_NEAR(quota(3), 5000.0 / 130, 1e-9);
    EXPECT_EQ(righe[4].trimmed(), ",130,");
}

TEST(StatisticaSpese, TotaliNegativiERigheVuoteInFondo) {
    // The items come unsorted and include a zero. A plain descending order would put "Gamma"
    // between 60 and -10 and leave a gap in the list; here the rows are 60, -10, -20 and the total
    // 60 - 10 - 20 = 30 follows at once in row 6.
    F1Book f;
    foglio_statistica_spese(f, {{"Alfa", Valuta::intero(-10)},
                                {"Beta", Valuta::intero(60)},
                                {"Gamma", Valuta()},
                                {"Delta", Valuta::intero(-20)}});
    // Largest first; the row left by the item without expenses stays below the negative ones.
    EXPECT_EQ(f.testo(3, 1), "Beta");
    EXPECT_EQ(f.testo(4, 1), "Alfa");
    EXPECT_EQ(f.testo(5, 1), "Delta");
    EXPECT_EQ(f.numero(5, 2), -20);
    EXPECT_EQ(f.formula(5, 3).toLower(), "b5/b6");
    EXPECT_EQ(f.tipo(6, 1), Cella::Vuota);
    EXPECT_EQ(f.numero(6, 2), 30);
    EXPECT_EQ(f.tipo(7, 1), Cella::Vuota);
    EXPECT_EQ(f.tipo(7, 2), Cella::Vuota);
}

TEST(StatisticaSpese, SenzaSpese) {
    // Two ways to reach a total of 0: no item at all, and an item whose expenses of 30 and -30
    // cancel out. Both must leave the headings with the total right under them, in row 3.
    for (bool con_voci : {false, true}) {
        SCOPED_TRACE(con_voci);
        ConsuntivoProva c(dati(2023, 1));
        if (con_voci) {
            c.voce("Pulizia", 1);
            c.movimento(MOV_SPESA_DA_RIPARTIRE, "Pulizia", 0, 30);
            c.movimento(MOV_SPESA_DA_RIPARTIRE, "Pulizia", 0, -30); // cancels out: no row
        }
        F1Book f;
        foglio_statistica_spese(f, totali_spese_per_voce());
        EXPECT_EQ(f.testo(2, 1), "Voce di spesa");
        EXPECT_EQ(f.tipo(3, 1), Cella::Vuota);
        // The type is checked beside the value to tell a written 0 from an empty cell. The share
        // next to it stays empty, as there is nothing to divide.
        EXPECT_EQ(f.tipo(3, 2), Cella::Numero);
        EXPECT_EQ(f.numero(3, 2), 0);
        EXPECT_EQ(f.tipo(3, 3), Cella::Vuota);
    }
}

TEST(StatisticaSpese, PiuDiMilleVoci) {
    std::vector<TotaleVoce> voci;
    // The amounts rise with the number while the sheet sorts them downward, so item i lands in row
    // 1203 - i: 1200 in row 3, 1 in row 1202. The total, 720600, takes row 1203, which the last
    // share must name in full.
    for (int i = 1; i <= 1200; ++i)
        voci.push_back({QStringLiteral("Voce %1").arg(i, 4, 10, QChar('0')), Valuta::intero(i)});
    F1Book f;
    foglio_statistica_spese(f, voci);
    EXPECT_EQ(f.testo(3, 1), "Voce 1200");
    EXPECT_EQ(f.testo(1202, 1), "Voce 0001");
    EXPECT_EQ(f.numero(1203, 2), 1200.0 * 1201 / 2);
    EXPECT_EQ(f.formula(1202, 3).toLower(), "b1202/b1203");
}

namespace test_statistiche_cpp {
// The budget of the example: one item in two buildings, one spent after today,
// one whose lines cancel out, an income and a movement of an unbudgeted item.
struct PreventivoEsempio : ConsuntivoProva {
    // The budget is 1000 + 500 for "Pulizia", 200 for "Luce" and 100 - 100 = 0 for "Manutenzione",
    // 1700 in all. The receipt of 77 and the fund use of 88 are not expenses and must not reach
    // the spent amounts.
    PreventivoEsempio() : ConsuntivoProva(dati(2023, 1)) {
        riga_preventivo(0, "Pulizia", 1000, "01");
        riga_preventivo(1, "Luce", 200);
        riga_preventivo(2, "Pulizia", 500, "02");
        riga_preventivo(3, "Manutenzione", 100);
        riga_preventivo(4, "Manutenzione", -100);
        movimento(MOV_SPESA_DA_RIPARTIRE, "Pulizia", 0, 600, {}, {}, 0, "20230110");
        movimento(MOV_SPESA_INDIVIDUALE, "Pulizia", 0, 300, "01001", ROSSI, RUOLO_PROPRIETARIO, "20230702");
        movimento(MOV_SPESA_DA_RIPARTIRE, "Luce", 0, 100, {}, {}, 0, "20230801"); // after today
        movimento(MOV_SPESA_DA_RIPARTIRE, "Manutenzione", 0, 50, {}, {}, 0, "20230301");
        movimento(MOV_SPESA_DA_RIPARTIRE, "Ascensore", 0, 999, {}, {}, 0, "20230301"); // not budgeted
        movimento(MOV_INCASSO, "Pulizia", 77, 0, {}, {}, 0, "20230301");
        movimento(MOV_UTILIZZO_FONDO, "Pulizia", 0, 88, {}, {}, 0, "20230301");
        imposta_contatore("mc", 7);
    }
};

// Today at start-up and the clock of the run, put back afterwards.
struct OggiDiProva {
    // Saved by its initialiser, before the constructor's body overwrites data_oggi. The object
    // must be a named local: a temporary would put the old date back at the end of its own
    // statement.
    QString prima = data_oggi;
    OrologioDiProva orologio;
    OggiDiProva(const QString& avvio, const QDateTime& adesso) : orologio(adesso) { data_oggi = avvio; }
    ~OggiDiProva() { data_oggi = prima; }
};
} // namespace test_statistiche_cpp

TEST(UtilizzoPreventivo, VociNellOrdineDelPreventivoEPercentualiRelative) {
    PreventivoEsempio c;
    // Started on 2 July, run the next morning: a movement of 3 July counts as spent to date.
    c.movimento(MOV_SPESA_DA_RIPARTIRE, "Luce", 0, 10, {}, {}, 0, "20230703");
    // The two dates serve different figures. The days elapsed follow data_oggi, 182 from 1 January
    // to 2 July, while the spending to date follows the clock, which already reads 3 July.
    OggiDiProva oggi("02/07/2023", QDateTime(QDate(2023, 7, 3), QTime(8, 0)));
    int valore = -1, massimo = -1;
    const DatiUtilizzo d = dati_utilizzo_preventivo([&](int v, int m) {
        valore = v;
        massimo = m;
    });
    // The difference between the first and the last day of the year, so one less than its 365
    // days.
    EXPECT_EQ(d.periodo, 364);
    EXPECT_EQ(d.trascorsi, 182);
    ASSERT_EQ(d.voci.size(), 3u);
    EXPECT_EQ(d.voci[0].voce, "Pulizia");
    EXPECT_EQ(d.voci[0].preventivo, Valuta::intero(1500));
    EXPECT_EQ(d.voci[0].speso, Valuta::intero(900));
    EXPECT_EQ(d.voci[0].speso_a_oggi, Valuta::intero(900));
    EXPECT_EQ(d.voci[1].voce, "Luce");
    EXPECT_EQ(d.voci[1].speso, Valuta::intero(110));
    // The 100 dated 1 August lies after the clock's day, so it is in the 110 spent but not in the
    // 10 spent to date.
    EXPECT_EQ(d.voci[1].speso_a_oggi, Valuta::intero(10));
    EXPECT_EQ(d.voci[2].voce, "Manutenzione");
    EXPECT_EQ(d.voci[2].preventivo, Valuta());
    // 900 + 10 + 50: "Manutenzione" counts although its budget is 0, while the 999 of "Ascensore",
    // which has no budget line, is left out.
    EXPECT_EQ(d.speso_a_oggi, Valuta::intero(960));
    // The fixture's counter still says 7 although this test added an eighth movement, so the
    // maximum stays at three items plus 7.
    EXPECT_EQ(massimo, 3 + 7);
    EXPECT_EQ(valore, 6); // every expense with an amount, the unbudgeted one too

    F1Book f;
    foglio_utilizzo_preventivo(f, d);
    const char* intestazioni[] = {"Voce di spesa", "Importo preventivo", "Importo speso",
                                  "% utilizzo assoluta", "% utilizzo relativa"};
    for (int col = 1; col <= 5; ++col) {
        EXPECT_EQ(f.testo(2, col), QString::fromUtf8(intestazioni[col - 1]));
        EXPECT_TRUE(f.font(2, col).grassetto);
    }
    EXPECT_EQ(f.testo(3, 1), "Pulizia");
    EXPECT_EQ(f.numero(3, 2), 1500);
    EXPECT_EQ(f.numero(3, 3), 900);
    EXPECT_DOUBLE_EQ(f.numero(3, 4), 0.6);
    // Half the budget was expected by 2 July, 900 of 750 spent: 120 %.
    EXPECT_DOUBLE_EQ(f.numero(3, 5), 900 / (1500.0 / 364 * 182));
    EXPECT_EQ(f.testo(3, 5), "120%");
    EXPECT_EQ(f.testo(4, 1), "Luce");
    EXPECT_DOUBLE_EQ(f.numero(4, 4), 110.0 / 200);
    // Column D sets all the spending against the whole budget, 110 of 200; column E sets the
    // spending to date against the part of the budget due by then, 10 of 100.
    EXPECT_DOUBLE_EQ(f.numero(4, 5), 10 / (200.0 / 364 * 182));
    // Totals: every item's budget and spending, the cancelled-out one's too.
    EXPECT_EQ(f.tipo(5, 1), Cella::Vuota);
    EXPECT_EQ(f.numero(5, 2), 1700);
    EXPECT_EQ(f.numero(5, 3), 1060);
    EXPECT_DOUBLE_EQ(f.numero(5, 4), 1060.0 / 1700);
    // 960 spent to date against 1700 / 364 * 182 = 850, so about 113 %.
    EXPECT_DOUBLE_EQ(f.numero(5, 5), 960 / (1700.0 / 364 * 182));
    for (int col = 2; col <= 5; ++col)
        EXPECT_EQ(f.stile(5, col).alto.stile, 2);
    EXPECT_EQ(f.stile(5, 1).alto.stile, 0);
    EXPECT_EQ(f.formato(3, 4), "##0%");
    EXPECT_EQ(f.formato(5, 5), "##0%");
    EXPECT_EQ(f.tipo(6, 2), Cella::Vuota);

    QTemporaryDir dir;
    const QString file = dir.filePath("utilizzo.xlsx");
    ASSERT_TRUE(scrivi_xlsx(f, file));
    const QJsonArray a =
        leggi_xlsx(file, "out = [ws['A3'].value, ws['E3'].value, ws['E3'].number_format, ws['C5'].value]")
            .toArray();
    EXPECT_EQ(a.at(0).toString(), "Pulizia");
    EXPECT_NEAR(a.at(1).toDouble(), 1.2, 1e-12);
    EXPECT_EQ(a.at(2).toString(), "##0%");
    EXPECT_EQ(a.at(3).toDouble(), 1060);
}

TEST(UtilizzoPreventivo, GiorniTrascorsiEQuozientiImpossibili) {
    struct Caso {
        const char* oggi;
        int trascorsi;
        bool colonna_e;
    };
    const Caso casi[] = {
        {"01/12/2022", -31, true}, // before the first day: negative percentages
        {"01/01/2023", 0, false},  // the first day: no column E at all
        {"31/12/2023", 364, true},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.oggi);
        ConsuntivoProva c(dati(2023, 1));
        // A budget of 364 over 364 days makes 1 a day, so the amount expected to date equals the
        // days elapsed, and the movement of 30 November 2022 precedes all three test days and
        // counts as spent on each.
        riga_preventivo(0, "Pulizia", 364);
        c.movimento(MOV_SPESA_DA_RIPARTIRE, "Pulizia", 0, 100, {}, {}, 0, "20221130");
        const QDate giorno = QDate::fromString(k.oggi, "dd/MM/yyyy");
        OggiDiProva oggi(k.oggi, QDateTime(giorno, QTime(12, 0)));
        const DatiUtilizzo d = dati_utilizzo_preventivo();
        EXPECT_EQ(d.trascorsi, k.trascorsi);
        F1Book f;
        foglio_utilizzo_preventivo(f, d);
        EXPECT_EQ(f.tipo(3, 5) == Cella::Numero, k.colonna_e);
        EXPECT_EQ(f.tipo(4, 5) == Cella::Numero, k.colonna_e);
        // For 1 December 2022 this is 100 / -31, about -3.23. On the first day the divisor would
        // be 0, so neither the item's row nor the total gets a cell in column E.
        if (k.colonna_e) EXPECT_DOUBLE_EQ(f.numero(3, 5), 100.0 / (364.0 / 364 * k.trascorsi));
        if (k.trascorsi < 0) EXPECT_LT(f.numero(3, 5), 0);
    }
    // A budget of 0 in all: no row, and no quotient in the totals.
    DatiUtilizzo d;
    d.periodo = 364;
    d.trascorsi = 10;
    d.voci.push_back({"Pulizia", Valuta(), Valuta::intero(5), Valuta::intero(5)});
    d.speso_a_oggi = Valuta::intero(5);
    F1Book f;
    foglio_utilizzo_preventivo(f, d);
    // With no item row above it, the total takes row 3. The 5 spent still shows there, and only
    // the quotients, which would divide by 0, are left out.
    EXPECT_EQ(f.numero(3, 3), 5);
    EXPECT_EQ(f.tipo(3, 4), Cella::Vuota);
    EXPECT_EQ(f.tipo(3, 5), Cella::Vuota);
}

TEST(FinestreStatistiche, STAT1ESTAT2DalRegistroSiChiudonoDopoLaCorsa) {
    PreventivoEsempio c;
    OggiDiProva oggi("02/07/2023", QDateTime(QDate(2023, 7, 2), QTime(9, 0)));
    // The budget fixture registers no item, and the spending statistic lists registered items
    // only; this one gives it a row with 600 + 300 = 900.
    c.voce("Pulizia", 1);
    verifica_controlli("gj1", "Statistica spese",
                       {{"Label1", "I dati vengono caricati nel foglio elettronico"},
                        {"ProgressBar1", ""},
                        {"command1", "OK"},
                        {"Command2", "&Annulla"}});
    verifica_controlli("gj2", "Utilizzo preventivo/spese",
                       {{"Label1", "I dati vengono caricati nel foglio elettronico"},
                        {"ProgressBar1", ""},
                        {"command1", "OK"},
                        {"Command2", "&Annulla"}});

    auto w1 = apri<STAT1>("gj1");
    ASSERT_TRUE(w1);
    mostra_finestra_funzione(w1.get());
    controllo<QAbstractButton>(w1.get(), "command1")->click();
    EXPECT_FALSE(w1->isVisible());
    ASSERT_NE(foglio_aperto(), nullptr);
    EXPECT_EQ(foglio_aperto()->libro().testo(3, 1), "Pulizia");
    EXPECT_EQ(foglio_aperto()->libro().numero(3, 2), 900);

    // The next report replaces the sheet.
    auto w2 = apri<STAT2>("gj2");
    ASSERT_TRUE(w2);
    mostra_finestra_funzione(w2.get());
    controllo<QAbstractButton>(w2.get(), "command1")->click();
    EXPECT_FALSE(w2->isVisible());
    ASSERT_NE(foglio_aperto(), nullptr);
    EXPECT_EQ(foglio_aperto()->libro().testo(2, 5), "% utilizzo relativa");
    EXPECT_EQ(foglio_aperto()->libro().numero(3, 2), 1500);
    // The sheet must be gone before the third window, otherwise the check that "&Annulla" opens
    // none would find this one.
    chiudi_foglio_statistiche();

    auto w3 = apri<STAT2>("gj2");
    mostra_finestra_funzione(w3.get());
    controllo<QAbstractButton>(w3.get(), "Command2")->click();
    EXPECT_FALSE(w3->isVisible());
    EXPECT_EQ(foglio_aperto(), nullptr);
}

// The windows that close themselves once their run has loaded the sheet:
// with an edited sheet the user keeps ("NO" to leaving it unsaved), nothing is
// loaded, the user's sheet stays as it was, the user is told so, and the
// window stays open for another try, which loads once the sheet is let go.
TEST(FinestreStatistiche, UnFoglioTenutoNonSiCaricaELaFinestraResta) {
    PreventivoEsempio c;
    UtenteDiProva& u = c.utente;
    const char* finestre[] = {"gj1", "gj2", "cmf2", "amf5", "b3a"};
    for (const char* chiave : finestre) {
        SCOPED_TRACE(chiave);
        // The reference holds only while the sheet is kept. After the second click the sheet may
        // be another object, so the checks there ask foglio_aperto() again instead of using f.
        Foglio& f = foglio();
        f.libro().imposta_testo(1, 1, "Mio");
        f.modificato = 1;
        auto w = apri<QWidget>(chiave);
        ASSERT_TRUE(w);
        mostra_finestra_funzione(w.get());
        u.messaggi.clear();
        u.risposte = {7};
        controllo<QAbstractButton>(w.get(), "command1")->click();
        EXPECT_EQ(u.testi(), (QStringList{"Uscire senza registrare il foglio Foglio1",
                                          "Il foglio elettronico aperto non è stato chiuso: i dati non sono "
                                          "stati caricati"}));
        EXPECT_EQ(u.messaggi.back().stile, 48);
        // Comparing the address comes first: it shows that the very same sheet is still open,
        // which the reads through f below rely on.
        ASSERT_EQ(foglio_aperto(), &f);
        EXPECT_EQ(f.libro().testo(1, 1), "Mio");
        EXPECT_EQ(f.libro().tipo(2, 1), Cella::Vuota);
        EXPECT_TRUE(w->isVisible());

        // The other answer lets the edited sheet go. The same window is clicked again, so its
        // first, refused run must have left it able to load.
        u.risposte = {6};
        controllo<QAbstractButton>(w.get(), "command1")->click();
        EXPECT_FALSE(w->isVisible());
        ASSERT_NE(foglio_aperto(), nullptr);
        EXPECT_NE(foglio_aperto()->libro().testo(1, 1), "Mio");
        chiudi_foglio_statistiche();
    }
}
