/*
 * Opens the window registered as "g2", picks a person in combo1 and checks which dues List1 shows
 * and what gets printed. The fixture writes dues straight into the test archives; activating a
 * name makes the window read them back, and stampa() turns the selected row into pages kept in
 * stato(). The second suite builds its own condominium, plain and then with several buildings, and
 * puts the same window in a real frame to watch widths. Both set the shared flag_euro before the
 * window opens, and the expected amounts have two decimals.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>

#include "BOLL2.h"
#include "contesto.h"
#include "moduli_prova.h"

namespace test_bollettino_nominativo_cpp {

using namespace moduli_prova;

class BollettinoNominativo : public CondominioTest {
protected:
    BollettinoNominativo() {
        flag_euro = VALUTA_EURO;
        // The single row joins codes 01, 16 and 18, which print as a name in 30 columns, a number
        // in 7 and an amount in 10; the last check of the first test relies on those widths.
        registra_modulo_prova("Nome", modulo_di_prova({codice("01") + codice("16") + codice("18")}));
    }
    QString scadenza(const QString& unita, const QString& data, std::int16_t tipo, double dare,
                     std::int16_t saldata = 0) {
        return cond.scrivi_scadenza(unita, "00051", data, tipo, RUOLO_PROPRIETARIO, dare, 0, saldata);
    }
};

TEST_F(BollettinoNominativo, ElencoDelleScadenzeAperteEStampa) {
    // March is written before January, yet January must come out as row 0: rows follow the date,
    // not the order of writing.
    const QString marzo = scadenza("01002", "20240331", TIPO_RATA_PREVENTIVO, 1234567.5);
    const QString gennaio = scadenza("01001", "20240131", TIPO_SCADENZA_MANUALE, 80.5);
    scadenza("01001", "20240201", TIPO_RATA_PREVENTIVO, 10, 1);                      // settled
    scadenza("01001", "20240202", TIPO_PAGAMENTO, 0);                                // a payment
    scadenza("01001", "20240203", TIPO_SALDO_PREC_PROPRIETARIO + TIPO_ASSORBITO, 9); // absorbed
    const QString senza_unita = scadenza("09001", "20240401", TIPO_RATA_PREVENTIVO, 5);
    cond.scrivi_scadenza("01001", "00052", "20240101", TIPO_RATA_PREVENTIVO, RUOLO_INQUILINO, 7);

    auto w = apri<BOLL2>("g2");
    // Printing before a name is chosen does nothing.
    controllo<QComboBox>(w.get(), "combo2")->setCurrentText("Nome");
    w->stampa();
    EXPECT_TRUE(u.testi().isEmpty());

    auto* nomi = controllo<QComboBox>(w.get(), "combo1");
    EXPECT_EQ(voci(nomi), (QStringList{"BIANCHI ANNA", "ROSSI MARIO"}));
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the
    // signal is sent by hand to fill the list.
    nomi->setCurrentIndex(1);
    emit nomi->activated(1);
    EXPECT_EQ(u.testi(), QStringList{"Non è stato trovato il riferimento all'unità immobiliare"});
    auto* lista = controllo<QListWidget>(w.get(), "List1");
    ASSERT_EQ(lista->count(), 3);
    const QString riga0 = lista->item(0)->text();
    // 11 characters of date, 40 of description, 11 of amount and a blank make 63, where the unit's
    // columns begin.
    EXPECT_EQ(riga0.left(63), "31/01/2024 " + QString("RATA 20240131").leftJustified(40) + "      80,50 ");
    EXPECT_EQ(riga0.mid(63, 20), "A     1     1       ");
    EXPECT_TRUE(riga0.endsWith(QString(30, ' ') + gennaio));
    // An amount wider than its 11 columns is shown whole.
    EXPECT_EQ(lista->item(1)->text().mid(50, 13), "1.234.567,50 ");
    // The 12 characters of 1.234.567,50 start at offset 50, one place inside the description, so
    // the columns after the amount do not move.
    EXPECT_TRUE(lista->item(1)->text().endsWith(marzo));
    EXPECT_TRUE(lista->item(2)->text().endsWith(senza_unita));
    // A due whose unit is not found keeps its row and its key; just the 20 unit columns stay
    // blank.
    EXPECT_EQ(lista->item(2)->text().mid(63, 20), QString(20, ' '));

    u.messaggi.clear();
    w->stampa();
    EXPECT_EQ(u.testi(), QStringList{"Non è stata selezionata nessuna scadenza"});
    lista->setCurrentRow(0);
    controllo<QComboBox>(w.get(), "Combo3")->setCurrentText("3");
    w->stampa();
    ASSERT_EQ(w->stato().documenti.size(), 1);
    const auto pagine = pagine_stampate(w->stato());
    ASSERT_EQ(pagine.size(), 3u);
    // The key loses its leading zeros in print, while the list keeps them.
    EXPECT_EQ(pagine[2][0], QString("ROSSI MARIO").leftJustified(30) +
                                QString::number(gennaio.toInt()).leftJustified(7) + "     80,50");
}

// Choosing a name fills the list with rows that end with their due's key: in
// the frame the program gives the window, every column shows whole (a
// building's name included), each key stays past the list's visible width
// and the window keeps its width.
TEST(BollettinoNominativoLista, LaChiaveRestaFuoriVistaELaFinestraNonSiAllarga) {
    for (const bool super : {false, true}) {
        SCOPED_TRACE(super ? "supercondominio" : "condominio");
        CondominioProva cond(super ? supercondominio({{"Palazzina Nord", 3}, {"Torre", 2}})
                                   : DatiCondominioProva{});
        flag_euro = VALUTA_EURO;
        cond.scrivi_scadenza("01001", "00051", "20240131", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 80.5);
        cond.scrivi_scadenza("01002", "00051", "20240331", TIPO_SCADENZA_MANUALE, RUOLO_PROPRIETARIO,
                             1234567.5);
        finestre_prova::AreaFinestre area;
        auto* w = finestre_registrate().at("g2")(nullptr);
        QMdiSubWindow* cornice = area.mostra(w);
        ASSERT_NE(cornice, nullptr);
        const int larga = cornice->width();
        auto* nomi = controllo<QComboBox>(w, "combo1");
        const int rossi = nomi->findText("ROSSI MARIO");
        nomi->setCurrentIndex(rossi);
        emit nomi->activated(rossi);
        // Pending layout and resize events must run first, or a frame about to widen would still
        // measure the old width.
        QApplication::processEvents();
        auto* lista = controllo<QListWidget>(w, "List1");
        EXPECT_EQ(cornice->width(), larga);
        finestre_prova::verifica_chiavi_fuori_vista(lista, 8);
        if (super) EXPECT_TRUE(lista->item(0)->text().contains("Palazzina Nord"));
        // Deleting the frame also deletes the window inside it, so w, nomi and lista are dead from
        // here on.
        delete cornice;
    }
}

} // namespace test_bollettino_nominativo_cpp
