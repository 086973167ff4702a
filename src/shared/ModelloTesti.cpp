/*
 * Serves rows of texts to a view straight from the stored lists, with the headings fixing the
 * number of columns.
 */
#include "ModelloTesti.h"

ModelloTesti::ModelloTesti(const QStringList& intestazioni, QObject* padre)
    : QAbstractTableModel(padre), intestazioni_(intestazioni) {}

void ModelloTesti::imposta_righe(std::vector<QStringList> righe) {
    // The reset calls must enclose the swap, so that attached views drop their old indexes.
    beginResetModel();
    righe_ = std::move(righe);
    endResetModel();
}

int ModelloTesti::rowCount(const QModelIndex& p) const {
    // Cells have no children, so a valid parent has no rows.
    return p.isValid() ? 0 : int(righe_.size());
}
int ModelloTesti::columnCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : int(intestazioni_.size());
}

QVariant ModelloTesti::data(const QModelIndex& i, int ruolo) const {
    // The row must be checked first, because testo indexes the rows unchecked; a short row gives
    // empty text.
    if (!i.isValid() || i.row() >= rowCount() || i.column() >= columnCount()) return {};
    if (ruolo == Qt::DisplayRole) return testo(i.row(), i.column());
    if (ruolo == Qt::TextAlignmentRole)
        return int((a_destra_.contains(i.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

QVariant ModelloTesti::headerData(int sezione, Qt::Orientation o, int ruolo) const {
    if (o == Qt::Horizontal && ruolo == Qt::DisplayRole && sezione >= 0 && sezione < columnCount())
        return intestazioni_[sezione];
    return {};
}
