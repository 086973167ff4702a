// Reminder letters: the dues with their unpaid part, the letter, the
// general run and the text kept in the parameters.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "SOLL.h"
#include "VSPrinter.h"
#include "aiuti_scadenzario.h"
#include "azione.h"
#include "contesto.h"
#include "record_prova.h"
#include "scadenzario_prova.h"
#include "sollecito.h"
#include "stampa_prova.h"

namespace test_sollecito {
const QString dieci(10, ' ');

SceltaSollecito scelta_prova(bool riferimento = false) {
    SceltaSollecito s;
    s.data_lettera = "15/09/2024";
    for (size_t i = 0; i < 12; ++i)
        s.testo[i] = QString("Riga %1").arg(i + 1);
    s.riferimento_unita = riferimento;
    s.anteprima = true;
    return s;
}
} // namespace test_sollecito

using namespace test_sollecito;

TEST(Sollecito, LeScadenzeConLaParteNonPagata) {
    ScadenzarioProva cond;
    const ScadenzarioSolleciti s("20241231", false);
    const DovutiSollecito rossi = s.dovuti(cond.rossi);
    const QStringList attese{
        dieci + "01/01/2024      150,00 Saldo precedente gestione                ",
        dieci + "15/03/2024       80,50 Spese legali                             ",
        dieci + "30/04/2024      200,00 Rata 30/04/2024                          ", // 300 less its advance
        dieci + "31/07/2024      300,00 Rata 31/07/2024                          ",
    };
    EXPECT_EQ(rossi.righe.join('\n').toStdString(), attese.join('\n').toStdString());
    EXPECT_EQ(rossi.totale, Valuta::da_double(730.5));
    // Up to a date: on it listed, the day after not.
    EXPECT_EQ(ScadenzarioSolleciti("20240430", false).dovuti(cond.rossi).numero, 3);
    EXPECT_EQ(ScadenzarioSolleciti("20240429", false).dovuti(cond.rossi).numero, 2);
    // A credit carries no debit: the tenant's two instalments only.
    EXPECT_EQ(s.dovuti(cond.bianchi).numero, 2);
    // With the unit's reference.
    EXPECT_EQ(ScadenzarioSolleciti("20241231", true).dovuti(cond.rossi).righe[1],
              dieci + "15/03/2024       80,50 Spese legali                             A     3     3");
}

TEST(Sollecito, GliAccontiCheContanoEQuelliCheNo) {
    ScadenzarioProva cond;
    const QString dovuta = cond.scadenza("01001", cond.rossi, "20240601", TIPO_SCADENZA_MANUALE,
                                         RUOLO_PROPRIETARIO, 100, 0, "Lavori tetto");
    cond.pagamento(dovuta, 30, "20240610", true);
    cond.pagamento(dovuta, 20, "20240620", true);
    // An advance on another due, and one registered under another person naming this due.
    cond.pagamento(cond.k.rata_rossi_3, 7, "20240620", true);
    cond.pagamento(dovuta, 5, "20240620", true, cond.bianchi);
    const QString coperta = cond.scadenza("01001", cond.rossi, "20240602", TIPO_SCADENZA_MANUALE,
                                          RUOLO_PROPRIETARIO, 40, 0, "Coperta dagli acconti");
    cond.pagamento(coperta, 40, "20240611", true);
    const DovutiSollecito d = ScadenzarioSolleciti("20241231", false).dovuti(cond.rossi);
    ASSERT_EQ(d.righe.size(), 6);
    EXPECT_EQ(d.righe[3], dieci + "01/06/2024       50,00 Lavori tetto                             ");
    // Paid up by advances yet not settled: listed with nothing left.
    EXPECT_EQ(d.righe[4], dieci + "02/06/2024        0,00 Coperta dagli acconti                    ");
    EXPECT_EQ(d.righe[5].mid(20, 12), "      293,00");
    EXPECT_EQ(d.totale, Valuta::da_double(150 + 80.5 + 200 + 50 + 0 + 293));
}

TEST(Sollecito, DuecentoRigheMaIlTotaleDiTutte) {
    ScadenzarioProva cond(DatiScadenzarioProva{senza_tabelle(condominio_semplice(1)), false});
    const QString p = cond.persona("MOROSO");
    {
        AzioneAtomica azione;
        for (int i = 0; i < 205; ++i)
            cond.scadenza("01001", p, QString("2024%1").arg(101 + i / 28 * 100 + i % 28, 4, 10, QChar('0')),
                          TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 10);
        ASSERT_TRUE(azione.concludi());
    }
    const DovutiSollecito d = ScadenzarioSolleciti("20241231", false).dovuti(p);
    EXPECT_EQ(d.numero, 205);
    EXPECT_EQ(d.righe.size(), massimo_righe_sollecito);
    EXPECT_EQ(d.totale, Valuta::intero(2050));
    EXPECT_TRUE(d.righe[199].contains("04/08/2024")) << d.righe[199].toStdString();
}

TEST(Sollecito, LaLettera) {
    ScadenzarioProva cond;
    std::vector<Documento> documenti;
    cattura_anteprime(cond.utente, documenti);
    ASSERT_TRUE(stampa_sollecito(cond.bianchi, "20241231", scelta_prova()));
    ASSERT_EQ(documenti.size(), 1u);
    const QStringList r = tutte_le_righe(documenti[0]);
    const QString cinquanta(50, ' ');
    QStringList attese{"  " + rec_condo.descrizione,
                       "  " + rec_condo.indirizzo,
                       "  " + rec_condo.citta,
                       "",
                       "",
                       "",
                       "",
                       "",
                       "",
                       "  Data:15/09/2024",
                       cinquanta + "Spett.",
                       cinquanta + "BIANCHI ANNA",
                       cinquanta + "Via BIANCHI ANNA",
                       cinquanta + "   ",
                       "",
                       "",
                       "",
                       "",
                       ""};
    for (int i = 1; i <= 12; ++i)
        attese << dieci + QString("Riga %1").arg(i);
    attese << "" << dieci + QString(61, '-') << dieci + "Data           Importo Descrizione"
           << dieci + "31/01/2024      120,00 Rata 31/01/2024                          "
           << dieci + "30/04/2024      120,00 Rata 30/04/2024                          "
           << dieci + QString(61, '-') << dieci + "Totale:         240,00";
    EXPECT_EQ(r.join('\n').toStdString(), attese.join('\n').toStdString());

    // With the unit's reference, and a recipient without dues still gets her letter.
    ASSERT_TRUE(stampa_sollecito(cond.verdi, "20240101", scelta_prova(true)));
    const QStringList v = tutte_le_righe(documenti[1]);
    ASSERT_GE(v.size(), 4);
    EXPECT_EQ(v[v.size() - 4], dieci + QString(84, '-'));
    EXPECT_EQ(v[v.size() - 3].toStdString(),
              (dieci + "Data           Importo Descrizione                              Scala Piano Interno")
                  .toStdString());
    EXPECT_EQ(v[v.size() - 2], dieci + QString(84, '-'));
    EXPECT_EQ(v.last(), dieci + "Totale:           0,00");
}

TEST(Sollecito, LaFinestraGeneraleESalvaIlTesto) {
    ScadenzarioProva cond;
    rec_param.testo_sollecito[1] = "Egregio condomino,";
    std::vector<Documento> documenti;
    cattura_anteprime(cond.utente, documenti);
    {
        SOLL w;
        auto* riga1 = controllo<QLineEdit>(&w, "Testo_1");
        auto* riga2 = controllo<QLineEdit>(&w, "Testo_2");
        EXPECT_EQ(riga1->text(), "Egregio condomino,");
        riga2->setText("risultano non pagate le seguenti rate:");
        controllo<QCheckBox>(&w, "Check1")->setChecked(true);
        controllo<QLineEdit>(&w, "text2")->setText("31/12/2024");

        // One recipient without a name: a beep, no letter, no text saved.
        controllo<QPushButton>(&w, "command1")->click();
        EXPECT_EQ(cond.utente.beep_suonati, 1);
        EXPECT_TRUE(documenti.empty());
        EXPECT_EQ(rec_param.testo_sollecito[2], "");

        // Everyone: one document, one preview, with a letter from a page of
        // its own for each person with dues, in name order.
        controllo<QRadioButton>(&w, "Option2")->click();
        EXPECT_FALSE(controllo<QComboBox>(&w, "combo1")->isEnabled());
        controllo<QPushButton>(&w, "command1")->click();
        ASSERT_EQ(documenti.size(), 1u);
        ASSERT_EQ(documenti[0].size(), 3u);
        EXPECT_EQ(documenti[0][0][11], QString(50, ' ') + "BIANCHI ANNA");
        EXPECT_EQ(documenti[0][1][11], QString(50, ' ') + "ROSSI MARIO");
        EXPECT_EQ(documenti[0][2][11], QString(50, ' ') + "VERDI LUCA");
        EXPECT_EQ(documenti[0][0][20], dieci + "risultano non pagate le seguenti rate:");
        EXPECT_EQ(cond.utente.modali, QStringList{"ANTEP"});
        EXPECT_TRUE(cond.utente.messaggi.empty());

        // Saved in the parameter record, and in memory.
        const Parametri p = record_di<Parametri>(nome_file_installazione("param"), "1");
        EXPECT_EQ(p.testo_sollecito[1], "Egregio condomino,");
        EXPECT_EQ(p.testo_sollecito[2], "risultano non pagate le seguenti rate:");
        EXPECT_EQ(rec_param.testo_sollecito[2], "risultano non pagate le seguenti rate:");

        // A cleared box is stored empty; nobody owes anything before 2024.
        riga1->clear();
        controllo<QLineEdit>(&w, "text2")->setText("31/12/2023");
        controllo<QPushButton>(&w, "command1")->click();
        EXPECT_EQ(documenti.size(), 1u);
        EXPECT_EQ(cond.utente.testi(), QStringList{"Non ci sono dati da stampare"});
        EXPECT_EQ(cond.utente.messaggi[0].stile, 64);
        EXPECT_EQ(rec_param.testo_sollecito[1], "");
    }
    // The next window starts with the box as designed, not an older line.
    SOLL w;
    EXPECT_EQ(controllo<QLineEdit>(&w, "Testo_1")->text(), "");
    EXPECT_EQ(controllo<QLineEdit>(&w, "Testo_2")->text(), "risultano non pagate le seguenti rate:");
}

// Straight to the printer, a general run is one print: one PDF file, one
// message of where it went. With the unit reference the 94 columns of the
// dues stay on one line of paper.
TEST(Sollecito, IlGiroGeneraleEUnaStampaSola) {
    ScadenzarioProva cond;
    SceltaSollecito scelta = scelta_prova(true);
    scelta.anteprima = false;
    ASSERT_TRUE(stampa_solleciti_generale("20241231", scelta));
    const QStringList pdf = pdf_stampati();
    ASSERT_EQ(pdf.size(), 1);
    ASSERT_EQ(cond.utente.messaggi.size(), 1u);
    EXPECT_TRUE(cond.utente.messaggi[0].testo.contains(QDir::toNativeSeparators(pdf[0])))
        << cond.utente.messaggi[0].testo.toStdString();
    const VSPrinter& stampa = ANTEP::istanza()->componente();
    EXPECT_EQ(stampa.numero_pagine(), 3);
    EXPECT_LT(stampa.dimensione(), dimensione_font);
    EXPECT_TRUE(righe_intere(stampa, pdf[0]));
}
