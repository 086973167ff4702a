// A grid's footer line of totals, tied to its grid: each total shows whole,
// however many digits it has and however narrow its column was made; the
// footer keeps the grid's widths.

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <gtest/gtest.h>
#include <vector>

#include "modello_piede.h"

namespace {

// Three columns with a footer of their own; two rows of nothing.
class ModelloTotali : public ModelloConPiede {
public:
    std::vector<QString> totali = {"", "", ""};

    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 2; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    QString piede(int c) const override { return totali[std::size_t(c)]; }
    Qt::Alignment allineamento_piede(int) const override { return Qt::AlignRight | Qt::AlignVCenter; }

    void cambia(int c, const QString& totale) {
        totali[std::size_t(c)] = totale;
        emit piedeCambiato(c);
    }
    void ricarica(const std::vector<QString>& nuovi) {
        beginResetModel();
        totali = nuovi;
        endResetModel();
    }
};

// Whether the footer's cell shows its text whole, as an item's text is laid
// out: the style's margin on each side and the grid's line.
bool intero(const QTableView& piede, int c) {
    const QString t = piede.model()->index(0, c).data().toString();
    const int margine = piede.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &piede) + 1;
    const int spazio = piede.columnWidth(c) - 2 * margine - 1;
    return QFontMetrics(piede.font()).elidedText(t, Qt::ElideRight, spazio) == t;
}

struct Griglia {
    ModelloTotali m;
    ModelloPiede p{&m};
    QTableView griglia, piede;
    explicit Griglia(const std::vector<int>& larghezze) {
        griglia.setModel(&m);
        piede.setModel(&p);
        lega_piede(&griglia, &piede);
        for (int c = 0; c < 3; ++c)
            griglia.setColumnWidth(c, larghezze[std::size_t(c)]);
    }
};

} // namespace

TEST(PiedeGriglia, OgniTotaleSiMostraInteroELaGrigliaLoSegue) {
    struct Caso {
        const char* come;
        std::vector<int> larghezze;
        std::vector<QString> totali;
    };
    const QString grande = "299.999.997,00", millesimi = "1000,000";
    const Caso casi[] = {
        {"narrow columns", {30, 40, 50}, {millesimi, grande, "0"}},
        {"wide columns", {300, 300, 300}, {millesimi, grande, "12"}},
        {"no totals", {30, 40, 50}, {"", "", ""}},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.come);
        Griglia g(k.larghezze);
        g.m.ricarica(k.totali);
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(c);
            EXPECT_TRUE(intero(g.piede, c)) << g.piede.columnWidth(c);
            EXPECT_GE(g.griglia.columnWidth(c), k.larghezze[std::size_t(c)]); // never narrowed
            EXPECT_EQ(g.piede.columnWidth(c), g.griglia.columnWidth(c));
            if (k.totali[std::size_t(c)].isEmpty())
                EXPECT_EQ(g.griglia.columnWidth(c), k.larghezze[std::size_t(c)]);
        }
    }
}

// A total that grows widens its column at once; one that shrinks leaves it as
// wide; a column sized narrower again, or a reload, keeps the total whole; a
// hidden column is left alone.
TEST(PiedeGriglia, LaColonnaSeguiIlTotaleCheCambia) {
    Griglia g({40, 40, 40});
    g.m.cambia(1, "12,00");
    const int prima = g.griglia.columnWidth(1);
    g.m.cambia(1, "123.456.789,00");
    EXPECT_TRUE(intero(g.piede, 1));
    const int larga = g.griglia.columnWidth(1);
    EXPECT_GT(larga, prima);
    g.m.cambia(1, "1,00");
    EXPECT_EQ(g.griglia.columnWidth(1), larga);
    g.m.cambia(1, "987.654.321,00");
    g.griglia.setColumnWidth(1, 20); // as a window sizes its columns after a reload
    EXPECT_TRUE(intero(g.piede, 1));
    EXPECT_EQ(g.piede.columnWidth(1), g.griglia.columnWidth(1));

    g.griglia.setColumnHidden(2, true);
    g.piede.setColumnHidden(2, true);
    g.m.ricarica({"", "1,00", "999.999.999,99"});
    EXPECT_TRUE(g.griglia.isColumnHidden(2));
    g.griglia.setColumnHidden(2, false);
    g.piede.setColumnHidden(2, false);
    g.griglia.setColumnWidth(2, 30);
    EXPECT_TRUE(intero(g.piede, 2));
    EXPECT_EQ(g.piede.columnWidth(2), g.griglia.columnWidth(2));
}
