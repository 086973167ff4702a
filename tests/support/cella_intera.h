#pragma once
// Whether a grid's cell shows its text whole, as the item delegate lays it
// out: in the cell less the grid line and the text margin either side, at its
// fractional width (a text wider by a fraction of a pixel is cut short).

#include <QFontMetricsF>
#include <QStyle>
#include <QTableView>

inline bool cella_intera(const QTableView* t, const QModelIndex& i) {
    const QVariant font = i.data(Qt::FontRole);
    const QFontMetricsF fm(font.isValid() ? font.value<QFont>() : t->font());
    const int margine = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
    const int posto = t->columnWidth(i.column()) - (t->showGrid() ? 1 : 0) - 2 * margine;
    return fm.horizontalAdvance(i.data().toString()) <= posto;
}
