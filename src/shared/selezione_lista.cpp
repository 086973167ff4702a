#include "selezione_lista.h"

#include <QItemSelection>
#include <QListWidget>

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
    lista->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

void seleziona_tutte(QListWidget* lista) {
    lista->selectAll();
    if (lista->count() > 0) lista->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}
