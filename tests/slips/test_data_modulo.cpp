#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>

#include "DataModulo.h"
#include "date.h"
#include "utente.h"

namespace test_data_modulo_cpp {

void entra(DataModulo& d, Qt::FocusReason perche = Qt::TabFocusReason) {
    QFocusEvent e(QEvent::FocusIn, perche);
    QCoreApplication::sendEvent(&d, &e);
}

TEST(DataModulo, SelezionePeriodoEdEmissione) {
    UtenteDiProva u;
    DataModulo selezione;
    selezione.setText("05/03/2024");
    // Entering keeps a date; an empty field takes the prefill.
    entra(selezione);
    EXPECT_EQ(selezione.testo(), "05/03/2024");
    selezione.clear();
    entra(selezione);
    EXPECT_EQ(selezione.testo(), maschera_anno());
    EXPECT_TRUE(selezione.vuota());
    // Left untouched it is emptied, not today.
    EXPECT_TRUE(selezione.verifica());
    EXPECT_EQ(selezione.testo(), "__/__/____");
    EXPECT_EQ(selezione.aaaammgg(), "");
    selezione.setText("31/02/2024");
    EXPECT_FALSE(selezione.verifica());
    EXPECT_EQ(u.testi(), QStringList{"La data inserita non è valida"});
    // Sent back to the field, the refused date stays to be mended.
    entra(selezione, Qt::OtherFocusReason);
    EXPECT_EQ(selezione.testo(), "31/02/2024");
    selezione.setText("29/02/2024");
    EXPECT_TRUE(selezione.verifica());
    EXPECT_EQ(selezione.aaaammgg(), "20240229");

    DataModulo periodo;
    periodo.imposta_modo(DataModulo::Periodo);
    entra(periodo);
    EXPECT_EQ(periodo.testo(), maschera_anno());
    // Coming back from another window keeps what was being typed, a part of
    // a date too; sent here as a message closes (the field refused) is
    // entering it, which keeps a date as well.
    periodo.setText("01/03/____");
    QFocusEvent via(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&periodo, &via);
    entra(periodo, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(periodo.testo(), "01/03/____");
    entra(periodo, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(periodo.testo(), "01/03/____");

    // The issue date of receipts: no prefill, and a bare mask is refused.
    u.messaggi.clear();
    DataModulo emissione;
    emissione.imposta_modo(DataModulo::Emissione);
    entra(emissione);
    EXPECT_EQ(emissione.testo(), "__/__/____");
    EXPECT_FALSE(emissione.verifica());
    EXPECT_EQ(u.testi(), QStringList{"La data inserita non è valida"});
    emissione.setText("12/12/2026");
    EXPECT_TRUE(emissione.verifica());
}

} // namespace test_data_modulo_cpp
