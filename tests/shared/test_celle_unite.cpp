// Merged cells of a grid: a run taller than the list shows its text in view.

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

#include "celle_unite.h"

namespace {

// Rows of the band y0..y1 of a column that hold dark (text) pixels.
int righe_scure(const QImage& img, const QRect& colonna, int y0, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(img.height(), y1); ++y)
        for (int x = colonna.left() + 1; x < colonna.right(); ++x)
            if (qGray(img.pixel(x, y)) < 100) {
                ++n;
                break;
            }
    return n;
}

} // namespace

TEST(CelleUnite, IlTestoDellaCellaUnitaStaInAltoNellaParteVisibile) {
    // One name over 60 rows, then another: the list shows 10 or so rows.
    QStandardItemModel m(70, 2);
    for (int r = 0; r < 70; ++r) {
        m.setItem(r, 0, new QStandardItem(r < 60 ? "ROSSI MARIO" : "BIANCHI ANNA"));
        m.setItem(r, 1, new QStandardItem(QString("Unità %1").arg(r)));
    }
    QTableView v;
    v.setModel(&m);
    v.setColumnWidth(0, 200);
    v.resize(420, 300);
    unisci_celle_uguali(&v, 0);
    ASSERT_EQ(v.rowSpan(0, 0), 60);
    v.show();
    QApplication::processEvents();

    const QRect colonna(v.columnViewportPosition(0), 0, v.columnWidth(0), v.viewport()->height());
    const int riga = v.rowHeight(0);
    const int alto = v.viewport()->height();
    auto testo_in_alto = [&] {
        const QImage img = v.viewport()->grab().toImage();
        return righe_scure(img, colonna, 0, riga) > 0;
    };
    auto testo_altrove = [&] {
        const QImage img = v.viewport()->grab().toImage();
        return righe_scure(img, colonna, riga + 2, alto) > 0;
    };
    EXPECT_TRUE(testo_in_alto());
    EXPECT_FALSE(testo_altrove());

    // Scrolled into the middle of the run: the name is still on the first line in view.
    v.verticalScrollBar()->setValue(25);
    QApplication::processEvents();
    EXPECT_TRUE(testo_in_alto());
    EXPECT_FALSE(testo_altrove());
}
