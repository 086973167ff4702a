// The debtors lists of the current year and of every condominium.

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "SITMOR.h"
#include "SITMOR2.h"
#include "aiuti_scadenzario.h"
#include "contesto.h"
#include "morosi.h"
#include "scadenzario_prova.h"

namespace test_morosi {
Valuta saldo(const QString& persona, const QString& limite) {
    apri_sd();
    const Valuta v = saldo_alla_data(h_sd, persona, limite);
    chiudi_sd();
    return v;
}
} // namespace test_morosi

using namespace test_morosi;

TEST(Morosi, IlSaldoAllaData) {
    ScadenzarioProva cond;
    struct CasoSaldo {
        QString persona;
        const char* limite;
        double atteso;
    } casi[] = {
        // Every payment counts, even one made after the cut-off; the absorbed credit never.
        {cond.rossi, "20241231", 730.5},
        {cond.rossi, "20240430", 430.5}, // the instalment due on the cut-off counts
        {cond.rossi, "20240429", 130.5}, // the day before it does not
        {cond.bianchi, "20241231", 200}, // her credit of 40 subtracts
        {cond.bianchi, "20240101", -40}, // only the credit: not a debtor
        {cond.verdi, "20240630", 0},
    };
    for (const auto& c : casi)
        EXPECT_EQ(saldo(c.persona, c.limite), Valuta::da_double(c.atteso))
            << c.persona.toStdString() << c.limite;
}

TEST(Morosi, LElencoELaSuaStampa) {
    ScadenzarioProva cond;
    cond.persona("SENZA SCADENZE");
    const QStringList voci = voci_persone_morosi();
    ASSERT_EQ(voci.size(), 4);
    EXPECT_EQ(voci[0], "BIANCHI ANNA" + QString(40, ' ') + cond.bianchi);
    ElencoMorosi e = elenca_morosi(voci, "20240430");
    EXPECT_EQ(e.righe, (QStringList{"BIANCHI ANNA                       200,00",
                                    "ROSSI MARIO                        430,50"}));
    EXPECT_EQ(e.totale, Valuta::da_double(630.5));
    EXPECT_TRUE(elenca_morosi(voci, "20231231").righe.isEmpty());

    // The window: the print carries the cut-off of the last "OK", even when the field changed since.
    SITMOR w;
    auto* data = controllo<QLineEdit>(&w, "text1");
    EXPECT_EQ(controllo<QLabel>(&w, "Label11")->text(), "Nominativo                        Importo");
    controllo<QPushButton>(&w, "Command2")->click();
    EXPECT_EQ(cond.utente.testi(), QStringList{"Nessun dato da stampare"});
    data->setText("30/04/2024");
    controllo<QPushButton>(&w, "command1")->click();
    EXPECT_EQ(righe_di(controllo<QListWidget>(&w, "List1")), e.righe);
    EXPECT_EQ(controllo<QLabel>(&w, "Label20")->text(), "630,50");
    data->setText("31/12/2024");
    controllo<QPushButton>(&w, "Command2")->click();
    const QStringList pdf = pdf_stampati();
    ASSERT_EQ(pdf.size(), 1);
    const QString testo = testo_pdf(pdf[0]);
    EXPECT_TRUE(testo.contains("ELENCO CONDOMINI MOROSI FINO ALLA DATA: 30/04/2024")) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QRegularExpression("ROSSI MARIO +430,50"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains("Totale: 630,50")) << testo.toStdString();

    // A cut-off with no debtor: the total is zero with its decimals.
    data->setText("31/12/2023");
    controllo<QPushButton>(&w, "command1")->click();
    EXPECT_EQ(controllo<QLabel>(&w, "Label20")->text(), "0,00");
    // A cut-off left blank is refused.
    data->setText("");
    lascia(data);
    EXPECT_EQ(cond.utente.testi().last(), "La data inserita non è valida");
}

TEST(Morosi, LElencoGeneraleSugliUltimiAnni) {
    ScadenzarioProva cond;
    // "Borgo": years 01 and 03, read in 03.
    const QString borgo = crea_condominio_prova(dati_condominio_prova("Borgo", 1));
    ASSERT_EQ(borgo, "002");
    scegli_condominio_prova(borgo, "01");
    const QString vecchio = registra_persona_prova("VECCHIO DEBITORE");
    cond.scadenza("01001", vecchio, "20250131", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 999);
    apri_gestione_successiva_prova();
    scegli_condominio_prova(borgo, "02");
    apri_gestione_successiva_prova();
    scegli_condominio_prova(borgo, "03");
    const QString nuovo = registra_persona_prova("NUOVO DEBITORE");
    cond.scadenza("01001", nuovo, "20270131", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 75);
    ASSERT_TRUE(QFile::remove(cartella_dati + "00202.ISD"));
    // "Cortile": its ledger is gone, so its debtors cannot be known.
    const QString cortile = crea_condominio_prova(dati_condominio_prova("Cortile", 1));
    ASSERT_EQ(vmx::VmxKill(nome_file(cortile, "01", "sd").toStdString()), 0);
    scegli_condominio_prova(cond.codice());

    const QStringList voci = voci_condomini_morosi();
    EXPECT_EQ(voci,
              (QStringList{"Borgo" + QString(30, ' ') + "002", "Condominio Aurora" + QString(30, ' ') + "001",
                           "Cortile" + QString(30, ' ') + "003"}));
    const ElencoMorosi e = elenca_morosi_generale(voci, "20271231");
    const QStringList attese{
        "NUOVO DEBITORE                 Borgo                                         75,00",
        "BIANCHI ANNA                   Condominio Aurora                            200,00",
        "ROSSI MARIO                    Condominio Aurora                            730,50",
        "VERDI LUCA                     Condominio Aurora                            400,00",
    };
    EXPECT_EQ(e.righe.join('\n').toStdString(), attese.join('\n').toStdString());
    EXPECT_EQ(e.totale, Valuta::da_double(1405.5));
    EXPECT_EQ(e.non_letti, QStringList{"Cortile"});
    // The current condominium's record is left as it was.
    EXPECT_EQ(rec_condo.descrizione, "Condominio Aurora");

    SITMOR2 w;
    controllo<QLineEdit>(&w, "text1")->setText("31/12/2027");
    controllo<QPushButton>(&w, "command1")->click();
    EXPECT_EQ(righe_di(controllo<QListWidget>(&w, "List1")), attese);
    EXPECT_EQ(controllo<QLabel>(&w, "Label20")->text(), "1.405,50");
    ASSERT_EQ(cond.utente.messaggi.size(), 1u);
    EXPECT_TRUE(cond.utente.messaggi[0].testo.contains("Cortile"))
        << cond.utente.messaggi[0].testo.toStdString();
    EXPECT_EQ(cond.utente.messaggi[0].stile, 48);
}
