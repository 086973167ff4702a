// The balance situations: SITCC, SITFON, SITCASSA and their print.

#include <QListWidget>
#include <QPushButton>

#include "SITCASSA.h"
#include "SITCC.h"
#include "SITFON.h"
#include "VSPrinter.h"
#include "conti.h"
#include "contesto.h"
#include "finestra_tesoreria.h"
#include "righe_tesoreria.h"
#include "situazioni.h"
#include "aiuti_tesoreria.h"

class Situazioni : public TesoreriaTest {
protected:
    Situazioni() : TesoreriaTest(tesoreria_in_lire()) {}
};

TEST_F(Situazioni, ContiEFondi) {
    flag_euro = VALUTA_EURO;
    registra_conto_prova("Banca Sella", 12345678.90);
    registra_conto_prova("Credito");
    const QString posta = registra_conto_prova("Posta", 100);
    ASSERT_EQ(registra_movimento_cc(posta, {"05/01/2024", "Prelevamento", 0, 250.5}), EsitoTesoreria::Fatto);
    SITCC f;
    const QStringList righe = righe_della_lista(figlio<QListWidget>(&f, "List1"));
    ASSERT_EQ(righe.size(), 5);
    // An amount longer than its field is shown whole, ending in the field's column.
    EXPECT_EQ(righe[0], "Banca Sella" + QString(19, ' ') + "12.345.678,90");
    EXPECT_EQ(righe[0].size(), 43);
    EXPECT_EQ(righe[1], "Credito                                0,00");
    EXPECT_EQ(righe[2], "Posta                               -150,50");
    EXPECT_EQ(righe[3], QString(31, ' ') + "------------");
    EXPECT_EQ(righe[4], QString(30, ' ') + "12.345.528,40");

    // And printed whole under the heading.
    VSPrinter s;
    prepara_documento(s);
    scrivi_situazione(s, righe);
    const QString pagina = pagine_pdf(s).value(0);
    EXPECT_TRUE(pagina.contains("Banca Sella" + QString(19, ' ') + "12.345.678,90")) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains("Gestione dal 01/01/2024 al 31/12/2024"));
    EXPECT_EQ(s.pagine()[0].righe[10].testo, righe[0]) << "ten heading lines, then the rows";

    // No funds: the hyphens and a zero total.
    flag_euro = VALUTA_LIRE;
    EXPECT_EQ(righe_situazione_fondi(), QStringList({QString(31, ' ') + "------------", QString(42, ' ') + "0"}));
    registra_fondo_prova("Fondo lavori");
    SITFON g;
    EXPECT_EQ(figlio<QListWidget>(&g, "List1")->item(0)->text(), "Fondo lavori" + QString(30, ' ') + "0");
}

TEST_F(Situazioni, LaCassaConIFondi) {
    SITCASSA vuota;
    // A zero carried balance and a zero cash are blank in lire; receipts and payments show 0.
    EXPECT_EQ(righe_della_lista(figlio<QListWidget>(&vuota, "List1")),
              QStringList({"Situazione Cassa", "", "Saldo precedente gestione" + QString(18, ' '),
                           "Entrate" + QString(35, ' ') + "0", "Uscite" + QString(36, ' ') + "0",
                           QString(30, ' ') + " ------------", QString(43, ' ')}));

    saldo_cassa_prova(1000);
    posta_cassa_prova("10/01/2024", "Incasso", 500, 0);
    posta_cassa_prova("11/01/2024", "Pulizie", 0, 200);
    // Funds of 100 and -100 are both listed and both totals follow; a zero fund is left out.
    registra_fondo_prova("Fondo A", 100);
    registra_fondo_prova("Fondo B");
    muovi_fondo("Fondo B", 0, 100);
    registra_fondo_prova("Fondo C");
    SITCASSA f;
    const QStringList righe = righe_della_lista(figlio<QListWidget>(&f, "List1"));
    ASSERT_EQ(righe.size(), 11);
    EXPECT_EQ(righe[2], "Saldo precedente gestione             1.000");
    EXPECT_EQ(righe[3], "Entrate                                 500");
    EXPECT_EQ(righe[4], "Uscite                                  200");
    EXPECT_EQ(righe[6], QString(30, ' ') + "        1.300");
    EXPECT_EQ(righe[7], "Fondo A                                 100");
    EXPECT_EQ(righe[8], "Fondo B                                -100");
    EXPECT_EQ(righe[9], QString(30, ' ') + " ------------");
    EXPECT_EQ(righe[10], QString(30, ' ') + "        1.300");

    // "Aggi&orna" works it out again.
    posta_cassa_prova("12/01/2024", "Incasso", 50, 0);
    figlio<QPushButton>(&f, "Command2")->click();
    EXPECT_EQ(figlio<QListWidget>(&f, "List1")->item(6)->text(), QString(30, ' ') + "        1.350");
}
