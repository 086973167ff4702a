// The supplier card: data and account by the code kept for each name.

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>

#include "aiuti_tesoreria.h"
#include "date.h"
#include "finestre.h"
#include "fornitori_prova.h"
#include "pagamenti_fornitori.h"
#include "scadenze_fornitori.h"

namespace test_scheda {
// The lire flag has to be in the data before the base fixture is built, as FornitoriTest takes its
// data in the constructor. With it on, the test expects whole amounts with dots: 1200000 shows as
// "1.200.000".
DatiFornitoriProva in_lire() {
    DatiFornitoriProva d;
    d.tesoreria.lire = true;
    return d;
}
} // namespace test_scheda

class SchedaFornitore : public FornitoriTest {
protected:
    SchedaFornitore() : FornitoriTest(test_scheda::in_lire()) {}
};

// Follows one balance through the card: 1.200.000 due less 1.000.000 paid leaves 200.000, a second
// payment of 200.000 brings it to 0, and a later due of 5.000 opens it again.
TEST_F(SchedaFornitore, ContoInLire) {
    const QString alfa = forn.codici_fornitori[0];
    const QString due = scadenza_fornitore_prova(alfa, 1200000, "10/01/2024");
    ASSERT_EQ(
        registra_pagamento_parziale(alfa, due, 1000000, {"20/01/2024", "Acconto", FontePagamento::Contanti}),
        EsitoPagamento::Fatto);
    auto w = std::unique_ptr<QWidget>(finestre_registrate().at("e1")(nullptr));
    EXPECT_EQ(figlio<QLabel>(w.get(), "Label30")->text(), "Totale a debito:");
    EXPECT_EQ(figlio<QLabel>(w.get(), "Label20")->text(), "");
    EXPECT_TRUE(figlio<QRadioButton>(w.get(), "Option2")->isChecked());
    scegli_voce(figlio<QComboBox>(w.get(), "combo1"), 0);
    // Fetched once and read again after the clicks below, so the card must refill this model, not
    // put another in its place.
    auto* griglia = figlio<QTableView>(w.get(), "Grid1")->model();
    ASSERT_EQ(griglia->rowCount(), 2);
    EXPECT_EQ(griglia->index(0, 0).data().toString(), "10/01/2024");
    EXPECT_EQ(griglia->index(0, 2).data().toString(), "");
    EXPECT_EQ(griglia->index(0, 3).data().toString(), "1.200.000");
    EXPECT_EQ(griglia->index(1, 2).data().toString(), "1.000.000");
    EXPECT_EQ(figlio<QLabel>(w.get(), "Label20")->text(), "200.000");
    EXPECT_EQ(figlio<QLabel>(w.get(), "Label30")->text(), "Totale a debito:");
    ASSERT_EQ(
        registra_pagamento_parziale(alfa, due, 200000, {"21/01/2024", "Saldo", FontePagamento::Contanti}),
        EsitoPagamento::Fatto);
    // A due after today shows with "Tutte" only; the clock is read at the click.
    scadenza_fornitore_prova(alfa, 5000, "30/12/2024");
    // The fixed day lies after both January payments and before the due of 30 December, so that
    // due alone is still to come.
    OrologioDiProva orologio(QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    figlio<QRadioButton>(w.get(), "Option2")->click();
    // One due and two payments; the December due is left out.
    EXPECT_EQ(griglia->rowCount(), 3);
    EXPECT_EQ(figlio<QLabel>(w.get(), "Label20")->text(), "0");
    // A balance of exactly zero takes the credit caption; with a supplier chosen, the debit one
    // needs something still owed.
    EXPECT_EQ(figlio<QLabel>(w.get(), "Label30")->text(), "Totale a credito:");
    figlio<QRadioButton>(w.get(), "Option1")->click();
    EXPECT_EQ(griglia->rowCount(), 4);
    EXPECT_EQ(figlio<QLabel>(w.get(), "Label20")->text(), "5.000");
    EXPECT_EQ(figlio<QLabel>(w.get(), "Label30")->text(), "Totale a debito:");
}
