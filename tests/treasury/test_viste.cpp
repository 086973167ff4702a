// The movement views of an account and of a fund, and the fund's sheet, through their windows.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "F1Book.h"
#include "Foglio.h"
#include "GrigliaMovimenti.h"
#include "STAMOVFO.h"
#include "VISMOVCC.h"
#include "VISMOVFO.h"
#include "aiuti_tesoreria.h"
#include "conti.h"
#include "fondi.h"

namespace {
// Reads one model row through the default display role, so a blank cell comes back as an empty
// string and a whole row can be compared at once.
QStringList riga_vista(const QAbstractItemModel* m, int r) {
    QStringList t;
    for (int c = 0; c < m->columnCount(); ++c)
        t << m->index(r, c).data().toString();
    return t;
}
} // namespace

class VisteTesoreria : public TesoreriaTest {
protected:
    VisteTesoreria() : TesoreriaTest(tesoreria_in_lire()) {}
};

TEST_F(VisteTesoreria, IMovimentiDelContoScelto) {
    // A second account with its own 999 shows that the view takes in the chosen account alone: no
    // row or balance of Banca Sella below includes it.
    registra_conto_prova("Altra banca", 999);
    const QString codice = registra_conto_prova("Banca Sella", -300);
    versa(codice, 100, "10/01/2024");
    // The same date as the deposit before it, on purpose: row 2 then repeats the date of row 1,
    // which is what continua_data(2) reports.
    versa(codice, 200, "10/01/2024");
    ASSERT_EQ(registra_movimento_cc(codice, {"20/01/2024", "Prelevamento", 0, 50}), EsitoTesoreria::Fatto);
    VISMOVCC f;
    auto* combo = figlio<QComboBox>(&f, "combo1");
    ASSERT_EQ(voci(combo), QStringList({"Altra banca", "Banca Sella"}));
    scegli_voce(combo, 1);
    auto* griglia = figlio<GrigliaMovimenti>(&f, "Grid1");
    const QAbstractItemModel* m = griglia->model();
    ASSERT_EQ(m->rowCount(), 4);
    // The carried balance, negative, under "Avere"; a balance back at zero shows 0.
    EXPECT_EQ(riga_vista(m, 0), QStringList({"01/01/2024", "Saldo precedente gestione", "", "300", "-300"}));
    // The balance runs from the carried one: -300 + 100 = -200, then + 200 = 0, then - 50 = -50.
    EXPECT_EQ(riga_vista(m, 1), QStringList({"10/01/2024", "Versamento", "100", "", "-200"}));
    EXPECT_EQ(riga_vista(m, 2), QStringList({"10/01/2024", "Versamento", "200", "", "0"}));
    EXPECT_EQ(riga_vista(m, 3), QStringList({"20/01/2024", "Prelevamento", "", "50", "-50"}));
    EXPECT_TRUE(griglia->modello()->continua_data(2));
    EXPECT_EQ(griglia->currentIndex().column(), 0);
    // An account without movements nor carried balance: the headings alone.
    scegli_voce(combo, 0);
    // The one row is the carried 999. The model pointer was taken before this second choice, so
    // the view has to refill the same model, not put another in its place.
    EXPECT_EQ(m->rowCount(), 1);
    registra_conto_prova("Vuoto");
    VISMOVCC g;
    scegli_voce(figlio<QComboBox>(&g, "combo1"), 2);
    // The headings are not rows of the model, hence 0.
    EXPECT_EQ(figlio<GrigliaMovimenti>(&g, "Grid1")->model()->rowCount(), 0);
}

TEST_F(VisteTesoreria, IMovimentiDelFondoConITotali) {
    registra_fondo_prova("Fondo negativo", -300);
    registra_fondo_prova("Fondo riserva", 50);
    muovi_fondo("Fondo riserva", 100, 0, "10/01/2024");
    muovi_fondo("Fondo riserva", 0, 30, "11/01/2024");
    VISMOVFO f;
    auto* combo = figlio<QComboBox>(&f, "combo1");
    scegli_voce(combo, 1);
    auto* lista = figlio<QListWidget>(&f, "List1");
    ASSERT_EQ(lista->count(), 3);
    // Fixed columns: 52 characters before the amounts, then 12 for "Dare" and 12 for "Avere", 76
    // in all. The slices at 52 and 64 below rely on this.
    EXPECT_EQ(lista->item(0)->text().size(), 76);
    EXPECT_EQ(figlio<QLabel>(&f, "Label7")->text(), "50");
    EXPECT_EQ(figlio<QLabel>(&f, "Label8")->text(), "100");
    EXPECT_EQ(figlio<QLabel>(&f, "Label9")->text(), "30");
    // 50 carried + 100 - 30 = 120; the carried 50 stays out of the 100 in Label8.
    EXPECT_EQ(figlio<QLabel>(&f, "Label10")->text(), "120");
    // A negative carried balance: its absolute value under "Avere", signed beside "Saldo prec.:".
    scegli_voce(combo, 0);
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(lista->item(0)->text().mid(52, 12).trimmed(), "");
    EXPECT_EQ(lista->item(0)->text().mid(64, 12).trimmed(), "300");
    EXPECT_EQ(figlio<QLabel>(&f, "Label7")->text(), "-300");
    EXPECT_EQ(figlio<QLabel>(&f, "Label10")->text(), "-300");
    EXPECT_EQ(figlio<QLabel>(&f, "Label8")->text(), "0");

    // The sheet: heading in row 3, the carried balance in row 4, the movements after it.
    STAMOVFO s;
    scegli_voce(figlio<QComboBox>(&s, "combo1"), 1);
    figlio<QCheckBox>(&s, "Check3")->setChecked(true);
    figlio<QPushButton>(&s, "command1")->click();
    // Stops the test here if no sheet opened, since the next line dereferences the pointer.
    ASSERT_NE(foglio_aperto(), nullptr);
    const F1Book& b = foglio_aperto()->libro();
    EXPECT_EQ(b.testo(1, 1), "MOVIMENTI FONDO: Fondo riserva");
    EXPECT_EQ(b.testo(3, 3), "Dare");
    EXPECT_EQ(b.testo(4, 2), "Saldo precedente gestione");
    // With the carried balance in row 4, the movement of 100 falls in row 5 and the one of 30 in
    // row 6.
    EXPECT_DOUBLE_EQ(b.numero(5, 3), 100);
    EXPECT_DOUBLE_EQ(b.numero(6, 4), 30);
    EXPECT_DOUBLE_EQ(b.numero(6, 3), 0);
    chiudi_foglio();
}
