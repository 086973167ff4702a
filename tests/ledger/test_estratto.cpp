// The statement of account: lines, balance, pages and the printed file.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "STEC.h"
#include "VSPrinter.h"
#include "aiuti_scadenzario.h"
#include "azione.h"
#include "contesto.h"
#include "date.h"
#include "estratto_conto.h"
#include "scadenzario_prova.h"
#include "stampa_prova.h"

namespace test_estratto {
const QString dodici(12, ' ');
} // namespace test_estratto

using namespace test_estratto;

TEST(EstrattoConto, LeRigheDiUnaPersonaConIlSaldo) {
    ScadenzarioProva cond;
    const EstrattoConto e = estratto_conto(LatoEstratto::Nominativo, cond.rossi, "20241231");
    const QStringList attese{
        "01/01/2024 Saldo precedente gestione                     150,00" + dodici + "  A     1     1",
        "31/01/2024 Rata 31/01/2024                               300,00" + dodici + "  A     1     1",
        "05/02/2024 Pagamento Rata 31/01/2024               " + dodici + "      300,00  A     1     1",
        "15/03/2024 Spese legali                                   80,50" + dodici + "  A     3     3",
        "30/04/2024 Rata 30/04/2024                               300,00" + dodici + "  A     1     1",
        "10/05/2024 Acconto Rata 30/04/2024                 " + dodici + "      100,00  A     1     1",
        "31/07/2024 Rata 31/07/2024                               300,00" + dodici + "  A     1     1",
    };
    EXPECT_EQ(e.righe.join('\n').toStdString(), attese.join('\n').toStdString());
    EXPECT_EQ(e.saldo, Valuta::da_double(730.5));
    EXPECT_EQ(riga_totale_estratto(e.saldo), "Totale a debito: 730,50");

    // Up to a date: the entry on it is taken, the next day's not.
    EXPECT_EQ(estratto_conto(LatoEstratto::Nominativo, cond.rossi, "20240430").righe.size(), 5);
    EXPECT_EQ(estratto_conto(LatoEstratto::Nominativo, cond.rossi, "20240429").righe.size(), 4);
}

TEST(EstrattoConto, ILatiDiUnUnitaETotali) {
    ScadenzarioProva cond;
    // The owner side takes the incoming owner's entries with the previous owner's.
    EstrattoConto e = estratto_conto(LatoEstratto::Proprietario, "01003", "20241231");
    ASSERT_EQ(e.righe.size(), 3);
    EXPECT_TRUE(e.righe[0].startsWith("15/03/2024 Spese legali"));    // ROSSI, role 1
    EXPECT_TRUE(e.righe[2].startsWith("31/10/2024 Rata 31/10/2024")); // VERDI, role 3
    EXPECT_EQ(e.righe[2].size(), 75); // no unit reference on a unit's statement
    EXPECT_EQ(riga_totale_estratto(e.saldo), "Totale a debito: 480,50");
    // The tenant side: her credit of the previous year and her two instalments.
    e = estratto_conto(LatoEstratto::Inquilino, "01002", "20241231");
    EXPECT_EQ(e.righe.size(), 3);
    EXPECT_EQ(riga_totale_estratto(e.saldo), "Totale a debito: 200,00");
    // Nothing on the owner side of 01002: a zero balance is a debit.
    e = estratto_conto(LatoEstratto::Proprietario, "01002", "20241231");
    EXPECT_TRUE(e.righe.isEmpty());
    EXPECT_EQ(riga_totale_estratto(e.saldo), "Totale a debito: 0,00");
    EXPECT_EQ(riga_totale_estratto(Valuta::intero(-12)), "Totale a credito: 12,00");
    flag_euro = VALUTA_LIRE;
    EXPECT_EQ(riga_totale_estratto(Valuta()), "Totale a debito: 0");
    EXPECT_EQ(riga_totale_estratto(Valuta::intero(-1250000)), "Totale a credito: 1.250.000");
}

TEST(EstrattoConto, LeRigheContateSullePagine) {
    ScadenzarioProva cond(DatiScadenzarioProva{senza_tabelle(condominio_semplice(1)), false});
    righe_stampa = 65;
    const QString a = cond.persona("CINQUANTASETTE"), b = cond.persona("CENTOVENTIDUE");
    {
        AzioneAtomica azione;
        for (int i = 1; i <= 57; ++i)
            cond.scadenza("01001", a, "20240301", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, i);
        for (int i = 1; i <= 122; ++i)
            cond.scadenza("01001", b, "20240301", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, i);
        ASSERT_TRUE(azione.concludi());
    }
    std::vector<Documento> documenti;
    cattura_anteprime(cond.utente, documenti);
    ASSERT_TRUE(stampa_estratto_nominativo(a, "CINQUANTASETTE", "20241231", true));
    ASSERT_TRUE(stampa_estratto_nominativo(b, "CENTOVENTIDUE", "20241231", true));
    ASSERT_EQ(documenti.size(), 2u);

    // Exactly 57 entries fill the first page; the total stands alone on the second.
    const Documento& d57 = documenti[0];
    ASSERT_EQ(d57.size(), 2u);
    EXPECT_EQ(d57[0].size(), 9 + 57);
    EXPECT_EQ(d57[0][5], "ESTRATTO CONTO: CINQUANTASETTE");
    EXPECT_EQ(d57[1], (QStringList{"", "Totale a debito: 1.653,00"}));
    // 122 entries: 57, then 64, then the last with the total.
    const Documento& d122 = documenti[1];
    ASSERT_EQ(d122.size(), 3u);
    EXPECT_EQ(d122[0].size(), 9 + 57);
    EXPECT_EQ(d122[1].size(), 64);
    EXPECT_EQ(d122[2].size(), 1 + 2);
    EXPECT_TRUE(d122[1][0].startsWith("01/03/2024 Rata 01/03/2024")) << d122[1][0].toStdString();
}

TEST(EstrattoConto, UnImportoTroppoLungoSiStampaIntero) {
    ScadenzarioProva cond(DatiScadenzarioProva{senza_tabelle(condominio_semplice(1)), false});
    flag_euro = VALUTA_LIRE;
    const QString p = cond.persona("MILIARDARIO");
    cond.scadenza("01001", p, "20240301", TIPO_SCADENZA_MANUALE, RUOLO_PROPRIETARIO, 1000000000, 0, "Lavori");
    cond.scadenza("01001", p, "20240302", TIPO_SCADENZA_MANUALE, RUOLO_PROPRIETARIO, 0, 999, "Rimborso");
    const EstrattoConto e = estratto_conto(LatoEstratto::Nominativo, p, "20241231");
    // The amount ends in column 63 as a shorter one would; the description's blanks make room.
    EXPECT_EQ(e.righe[0].left(63), "01/03/2024 Lavori                                 1.000.000.000");
    EXPECT_EQ(e.righe[1].mid(63, 12), "         999");

    // Printed straight to the printer: the PDF holds it whole.
    ASSERT_TRUE(stampa_estratto_nominativo(p, "MILIARDARIO", "20241231", false));
    const QStringList pdf = pdf_stampati();
    ASSERT_EQ(pdf.size(), 1);
    const QString testo = testo_pdf(pdf[0]);
    EXPECT_TRUE(testo.contains("ESTRATTO CONTO: MILIARDARIO")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("1.000.000.000")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("Totale a debito: 999.999.001")) << testo.toStdString();
}

// At 10 points on A4 portrait the 96 columns of a person's heading, and an
// entry whose internal number has four characters, would wrap: the size steps
// down until each line is one line of the paper.
TEST(EstrattoConto, OgniRigaSuUnaRigaDiCarta) {
    ScadenzarioProva cond;
    Unita u = cond.leggi_unita("01001");
    u.interno = "12/B";
    cond.scrivi_unita("01001", u);
    ASSERT_TRUE(stampa_estratto_nominativo(cond.rossi, "ROSSI MARIO", "20241231", false));
    const QStringList pdf = pdf_stampati();
    ASSERT_EQ(pdf.size(), 1);
    const VSPrinter& s = ANTEP::istanza()->componente();
    EXPECT_EQ(s.orientamento(), 0);
    EXPECT_EQ(s.pagine()[0].righe[0].dimensione, 9.5);
    EXPECT_TRUE(s.pagine()[0].righe[10].testo.endsWith("A     1     12/B"));
    EXPECT_TRUE(righe_intere(s, pdf[0]));
}

TEST(EstrattoConto, LaFinestra) {
    ScadenzarioProva cond;
    std::vector<Documento> documenti;
    cattura_anteprime(cond.utente, documenti);
    STEC w;
    auto* persone = controllo<QComboBox>(&w, "combo1");
    auto* unita = controllo<QComboBox>(&w, "combo2");
    auto* ok = controllo<QPushButton>(&w, "command1");
    EXPECT_EQ(controllo<QLineEdit>(&w, "text2")->displayText(), oggi());
    EXPECT_TRUE(persone->isEnabled());
    EXPECT_FALSE(unita->isEnabled());
    EXPECT_EQ(voci_di(controllo<QComboBox>(&w, "Combo200")), (QStringList{"01001", "01002", "01003"}));
    controllo<QCheckBox>(&w, "Check1")->setChecked(true);
    controllo<QLineEdit>(&w, "text2")->setText("31/12/2024");

    // Nothing chosen: nothing printed.
    ok->click();
    EXPECT_TRUE(documenti.empty());
    scegli_voce(persone, persone->findText("BIANCHI ANNA"));
    ok->click();
    ASSERT_EQ(documenti.size(), 1u);
    EXPECT_EQ(documenti[0][0][5], "ESTRATTO CONTO: BIANCHI ANNA");

    // The unit's tenant side, titled with the caption over the list and the unit's text.
    controllo<QRadioButton>(&w, "Option2")->click();
    EXPECT_FALSE(persone->isEnabled());
    EXPECT_EQ(persone->currentText(), "");
    scegli_voce(unita, 1);
    controllo<QRadioButton>(&w, "Option4")->setChecked(true);
    ok->click();
    ASSERT_EQ(documenti.size(), 2u);
    EXPECT_EQ(documenti[1][0][5], "ESTRATTO CONTO: Unità           Scala Piano Interno");
    EXPECT_EQ(documenti[1][0][6], "(Inquilino)     Appartamento 2  A     2     2");
    EXPECT_EQ(documenti[1][0][9],
              "Data       Descrizione                                     Dare       Avere");
    EXPECT_EQ(tutte_le_righe(documenti[1]).last(), "Totale a debito: 200,00");
}
