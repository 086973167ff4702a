// Every total under a grid shows whole, in the windows that total their
// columns, opened as the menu opens them: a table with a one-letter name,
// whose column is a few pixels wide, and water bills of nine and ten whole
// digits, in columns made for fewer.

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QTableView>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "finestre_prova.h"
#include "modello_piede.h"
#include "tabelle_prova.h"
#include "tariffa_acqua.h"

namespace test_totali_interi_cpp {

using finestre_prova::controllo;

// A simple condominium of two units, its table 1 named "A" with a thousandth
// value of 999,999 on each unit (a total of 1999,998), the meter table and
// its item "Acqua fredda" at a price that makes every bill nine whole digits.
DatiTabelleProva dati() {
    DatiTabelleProva d;
    d.condominio = condominio_semplice(2);
    d.tabelle = {{"A", TABELLA_MILLESIMALE}, {"Acqua", TABELLA_CONTATORE}};
    d.valori = false;
    return d;
}

// The water readings of both units typed, the bills computed.
void bollette_calcolate(QWidget* w) {
    auto* voce = controllo<QComboBox>(w, "combo1");
    const int i = voce->findText("Acqua fredda");
    ASSERT_GE(i, 0);
    voce->setCurrentIndex(i);
    emit voce->activated(i);
    QAbstractItemModel* m = controllo<QTableView>(w, "TDBGrid1")->model();
    for (int r = 0; r < 2; ++r)
        m->setData(m->index(r, 7), "999999");
    controllo<QAbstractButton>(w, "Command10")->click();
    QApplication::processEvents();
}

struct FinestraConTotali {
    const char* chiave;
    const char* griglia; // the view of the totalled columns
    const char* piede;   // its footer line
    void (*prepara)(QWidget*);
    QString totale; // one footer text the case must show
};

// Whether the footer's cell shows its text whole, as an item's text is laid
// out: the style's margin on each side and the grid's line.
bool intero(const QTableView* piede, int c) {
    const QString t = piede->model()->index(0, c).data().toString();
    const int margine = piede->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, piede) + 1;
    const int spazio = piede->columnWidth(c) - 2 * margine - 1;
    return QFontMetrics(piede->font()).elidedText(t, Qt::ElideRight, spazio) == t;
}

} // namespace test_totali_interi_cpp

TEST(TotaliInteri, OgniTotaleSottoUnaGrigliaSiMostraIntero) {
    TabelleProva t(test_totali_interi_cpp::dati());
    t.valori("01", 1, {999.999, 999.999});
    ParametriAcqua acqua;
    acqua.limite_fascia1 = 1e9;
    acqua.prezzo_fascia1 = 1000;
    ASSERT_TRUE(salva_parametri_acqua(acqua));
    using test_totali_interi_cpp::bollette_calcolate;
    const test_totali_interi_cpp::FinestraConTotali casi[] = {
        {"b5", "TDBGrid1", "TDBGrid1Piede", nullptr, "1999,998"},                     // VISEDIF
        {"c5", "riquadroDestro", "piedeDestro", nullptr, "1999,998"},                 // REGVAL
        {"aj6", "TDBGrid1", "TDBGrid1Piede", bollette_calcolate, "1.999.998.000,00"}, // REGCONT5
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.chiave);
        auto w = finestre_prova::apri<QWidget>(k.chiave);
        ASSERT_NE(w, nullptr);
        w->show();
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
        if (k.prepara) k.prepara(w.get());
        auto* griglia = finestre_prova::controllo<QTableView>(w.get(), k.griglia);
        auto* piede = finestre_prova::controllo<QTableView>(w.get(), k.piede);
        ASSERT_TRUE(griglia && piede);
        QStringList mostrati;
        for (int c = 0; c < piede->model()->columnCount(); ++c) {
            const QString testo = piede->model()->index(0, c).data().toString();
            if (piede->isColumnHidden(c) || testo.isEmpty()) continue;
            SCOPED_TRACE(testo.toStdString());
            mostrati << testo;
            EXPECT_TRUE(test_totali_interi_cpp::intero(piede, c)) << piede->columnWidth(c);
            EXPECT_EQ(piede->columnWidth(c), griglia->columnWidth(c));
        }
        EXPECT_TRUE(mostrati.contains(k.totale)) << mostrati.join(" | ").toStdString();
    }
}
