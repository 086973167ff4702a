#include "ModelloScadenzeNonPagate.h"

#include "formato.h"

ModelloScadenzeNonPagate::ModelloScadenzeNonPagate(QObject* padre) : QAbstractTableModel(padre) {}

void ModelloScadenzeNonPagate::imposta(ScadenzeNonPagate elenco) {
    beginResetModel();
    elenco_ = std::move(elenco);
    residui_.clear();
    residui_.reserve(elenco_.righe.size());
    const QString formato = formato_residuo();
    for (const RigaScadenzaNonPagata& r : elenco_.righe)
        residui_.push_back(formatta(r.residuo, formato));
    endResetModel();
}

int ModelloScadenzeNonPagate::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : int(elenco_.righe.size());
}

int ModelloScadenzeNonPagate::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : (rec_condo.supercondominio == 1 ? 9 : 8);
}

QVariant ModelloScadenzeNonPagate::data(const QModelIndex& i, int ruolo) const {
    if (!i.isValid() || i.row() >= rowCount() || i.column() >= columnCount()) return {};
    if (ruolo == Qt::TextAlignmentRole)
        return int((i.column() == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (ruolo != Qt::DisplayRole) return {};
    return testo_cella(i.row(), i.column());
}

QString ModelloScadenzeNonPagate::testo_cella(int riga, int colonna) const {
    if (riga < 0 || riga >= rowCount()) return {};
    const RigaScadenzaNonPagata& r = elenco_.righe[size_t(riga)];
    switch (colonna) {
    case 0:
        return r.data;
    case 1:
        return r.nominativo;
    case 2:
        return residui_[size_t(riga)];
    case 3:
        return r.descrizione;
    case 4:
        return r.unita;
    case 5:
        return r.scala;
    case 6:
        return r.piano;
    case 7:
        return r.interno;
    case 8:
        return rec_condo.supercondominio == 1 ? r.edificio : QString();
    default:
        return {};
    }
}

QVariant ModelloScadenzeNonPagate::headerData(int sezione, Qt::Orientation o, int ruolo) const {
    if (o != Qt::Horizontal || ruolo != Qt::DisplayRole)
        return QAbstractTableModel::headerData(sezione, o, ruolo);
    const QStringList t = intestazioni_scadenze();
    return sezione >= 0 && sezione < t.size() ? QVariant(t[sezione]) : QVariant();
}
