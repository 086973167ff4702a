#include "righe_modello.h"

#include <QStandardItemModel>

void aggiungi_righe(QStandardItemModel* modello, const std::vector<QStringList>& righe,
                    const std::function<bool(int)>& a_destra) {
    const int primo = modello->rowCount();
    modello->setRowCount(primo + int(righe.size()));
    for (int r = 0; r < int(righe.size()); ++r) {
        const QStringList& celle = righe[std::size_t(r)];
        for (int c = 0; c < int(celle.size()); ++c) {
            auto* it = new QStandardItem(celle[c]);
            it->setTextAlignment(((a_destra && a_destra(c)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            modello->setItem(primo + r, c, it);
        }
    }
}
