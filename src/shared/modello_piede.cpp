#include "modello_piede.h"

ModelloPiede::ModelloPiede(ModelloConPiede* griglia, QObject* padre)
    : QAbstractTableModel(padre), griglia_(griglia) {
    connect(griglia_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(griglia_, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(griglia_, &ModelloConPiede::piedeCambiato, this, [this](int c) {
        if (c >= 0 && c < columnCount()) emit dataChanged(index(0, c), index(0, c));
    });
}

int ModelloPiede::rowCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : 1;
}

int ModelloPiede::columnCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : griglia_->columnCount();
}

QVariant ModelloPiede::data(const QModelIndex& i, int ruolo) const {
    if (!i.isValid() || i.row() != 0 || i.column() >= columnCount()) return {};
    if (ruolo == Qt::DisplayRole) return griglia_->piede(i.column());
    if (ruolo == Qt::TextAlignmentRole) return QVariant::fromValue(griglia_->allineamento_piede(i.column()));
    return {};
}
