#pragma once
// Grids whose cells take typing never rest on a cell that takes none (a row's
// number, a locked column): such a cell is not enabled (its model gives it
// Qt::NoItemFlags), so the table view's Tab, Shift+Tab, arrows and clicks pass
// it over, and Tab leaves the grid past the last cell that can hold the focus
// (tab_oltre_le_griglie). The grid's delegate, a DelegatoGriglia, draws it as
// plainly as the others and says what the cells that take typing take.

#include <QStyledItemDelegate>

#include "editori_griglia.h"

class QAbstractItemView;
class QModelIndex;
class QTableWidgetItem;

// Marks a cell of a QTableWidget grid as taking no typing.
void senza_digitazione(QTableWidgetItem* cella);

// Whether the current cell may stand on `cella`: shown and enabled.
bool cella_raggiungibile(const QAbstractItemView* griglia, const QModelIndex& cella);

// The delegate of a grid with cells that take no typing: they read as plainly
// as the others (not greyed) while the grid itself is enabled.
class DelegatoGriglia : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // What typing can put into the cell: its editor takes nothing else, by
    // key, paste or drop (editori_griglia.h). Any text, by default.
    virtual DigitazioneCella digitazione(const QModelIndex&) const { return {}; }
    // Places the editor and holds it to what the cell takes.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& o,
                              const QModelIndex& i) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override;
};
