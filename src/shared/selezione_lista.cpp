/*
 * Reads and sets a list's selection as one flag per row, and carries one clicked row across a
 * rebuild of the list. RigaCliccataInUscita watches the events of the field and of the list's
 * viewport: leaving the field for the list by mouse arms a flag, and the press that follows stores
 * the text of the row under it. scegli_di_nuovo, called after the rebuild, uses that text up to
 * find the row again.
 */
#include "selezione_lista.h"

#include <QApplication>
#include <QFocusEvent>
#include <QItemSelection>
#include <QListWidget>
#include <QMouseEvent>
#include <utility>

std::vector<bool> righe_selezionate(const QListWidget* lista) {
    std::vector<bool> scelte(std::size_t(lista->count()), false);
    // Ranges, not one query per row: each query walks the whole selection.
    for (const QItemSelectionRange& r : lista->selectionModel()->selection())
        for (int i = r.top(); i <= r.bottom(); ++i)
            if (i >= 0 && i < lista->count()) scelte[std::size_t(i)] = true;
    return scelte;
}

void seleziona_righe(QListWidget* lista, const std::vector<bool>& scelte) {
    QAbstractItemModel* m = lista->model();
    const int n = lista->count();
    QItemSelection sel;
    // Neighbouring marked rows are joined into one range: flags 0,1,1,0,1 give the ranges 1 to 2
    // and 4 to 4.
    for (int i = 0; i < n;) {
        if (std::size_t(i) >= scelte.size() || !scelte[std::size_t(i)]) {
            ++i;
            continue;
        }
        int fine = i;
        while (fine + 1 < n && std::size_t(fine + 1) < scelte.size() && scelte[std::size_t(fine + 1)])
            ++fine;
        sel.select(m->index(i, 0), m->index(fine, 0));
        i = fine + 1;
    }
    // With no row marked `sel` is empty, and ClearAndSelect then just clears the selection.
    lista->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

void seleziona_tutte(QListWidget* lista) {
    lista->selectAll();
    // Without NoUpdate, making row 0 current could select it alone and undo selectAll.
    if (lista->count() > 0) lista->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

RigaCliccataInUscita::RigaCliccataInUscita(QWidget* campo, QAbstractItemView* lista)
    : QObject(campo), campo_(campo), lista_(lista) {
    campo->installEventFilter(this);
    lista->viewport()->installEventFilter(this);
}

bool RigaCliccataInUscita::eventFilter(QObject* o, QEvent* e) {
    if (o == campo_ && e->type() == QEvent::FocusIn) riga_.clear();
    // The press that takes the focus from the field into the list comes
    // right after the field hears of it.
    if (o == campo_ && e->type() == QEvent::FocusOut)
        clic_in_arrivo_ = static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason &&
                          QApplication::focusWidget() == lista_;
    // The first press spends the flag, so later clicks in the list leave riga_ as it is.
    if (o == lista_->viewport() && e->type() == QEvent::MouseButtonPress &&
        std::exchange(clic_in_arrivo_, false)) {
        const QModelIndex i = lista_->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        riga_ = i.isValid() ? i.siblingAtColumn(0).data().toString() : QString();
    }
    return false;
}

void RigaCliccataInUscita::scegli_di_nuovo() {
    const QString riga = std::exchange(riga_, {});
    QAbstractItemModel* m = lista_->model();
    if (riga.isEmpty() || !m) return;
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex i = m->index(r, 0);
        if (i.data().toString() != riga) continue;
        const QSignalBlocker fermo(lista_);
        lista_->setCurrentIndex(i);
        return;
    }
}
