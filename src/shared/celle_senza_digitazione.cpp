#include "celle_senza_digitazione.h"

#include <QTableView>
#include <QTableWidgetItem>

void senza_digitazione(QTableWidgetItem* cella) {
    if (cella) cella->setFlags(Qt::NoItemFlags);
}

bool cella_raggiungibile(const QAbstractItemView* griglia, const QModelIndex& cella) {
    if (!cella.isValid() || !(cella.flags() & Qt::ItemIsEnabled)) return false;
    if (const auto* t = qobject_cast<const QTableView*>(griglia))
        return !t->isRowHidden(cella.row()) && !t->isColumnHidden(cella.column());
    return true;
}

void DelegatoGriglia::initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const {
    QStyledItemDelegate::initStyleOption(o, i);
    // The view draws a cell that is not enabled greyed; the grid still shows
    // its figures plainly, unless the whole grid is disabled.
    if (o->widget && o->widget->isEnabled()) o->state |= QStyle::State_Enabled;
}

void DelegatoGriglia::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& o,
                                           const QModelIndex& i) const {
    QStyledItemDelegate::updateEditorGeometry(editor, o, i);
    // The view places every editor it opens here, before showing it.
    limita_editore(editor, digitazione(i));
}
