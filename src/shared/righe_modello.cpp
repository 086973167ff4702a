#include "righe_modello.h"

#include <QSignalBlocker>
#include <QStandardItemModel>
#include <algorithm>

void aggiungi_righe(QStandardItemModel* modello, const std::vector<QStringList>& righe,
                    const std::function<bool(int)>& a_destra) {
    int colonne = 0;
    for (const QStringList& celle : righe)
        colonne = std::max(colonne, int(celle.size()));
    if (righe.empty()) return;
    // Rows and columns made first, as the views must hear of them.
    if (modello->columnCount() < colonne) modello->setColumnCount(colonne);
    const int primo = modello->rowCount();
    modello->setRowCount(primo + int(righe.size()));
    {
        // Each cell set would tell the views again: they hear of the block once, below.
        const QSignalBlocker zitto(modello);
        for (int r = 0; r < int(righe.size()); ++r) {
            const QStringList& celle = righe[std::size_t(r)];
            for (int c = 0; c < int(celle.size()); ++c) {
                auto* it = new QStandardItem(celle[c]);
                it->setTextAlignment(((a_destra && a_destra(c)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
                modello->setItem(primo + r, c, it);
            }
        }
    }
    if (colonne > 0)
        emit modello->dataChanged(modello->index(primo, 0), modello->index(modello->rowCount() - 1, colonne - 1));
}
