#include "ModelloScadenzeNonPagate.h"

#include <algorithm>

#include "formato.h"

ModelloScadenzeNonPagate::ModelloScadenzeNonPagate(QObject* padre) : QAbstractTableModel(padre) {}

void ModelloScadenzeNonPagate::imposta(ScadenzeNonPagate elenco) {
    beginResetModel();
    elenco_ = std::move(elenco);
    formato_ = formato_residuo();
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
        return formatta(r.residuo, formato_);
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

bool ModelloScadenzeNonPagate::righe_estreme(int colonna, int da, int a, int& minima, int& massima) const {
    if (colonna != 2) return false;
    minima = massima = -1;
    for (int r = std::max(da, 0); r <= a && r < rowCount(); ++r) {
        const Valuta v = elenco_.righe[size_t(r)].residuo;
        // An amount out of range shows a text of its own: every row is measured.
        if (!v.valida()) return false;
        if (minima < 0 || v.decimillesimi() < elenco_.righe[size_t(minima)].residuo.decimillesimi()) minima = r;
        if (massima < 0 || v.decimillesimi() > elenco_.righe[size_t(massima)].residuo.decimillesimi()) massima = r;
    }
    return true;
}

QVariant ModelloScadenzeNonPagate::headerData(int sezione, Qt::Orientation o, int ruolo) const {
    if (o != Qt::Horizontal || ruolo != Qt::DisplayRole)
        return QAbstractTableModel::headerData(sezione, o, ruolo);
    const QStringList t = intestazioni_scadenze();
    return sezione >= 0 && sezione < t.size() ? QVariant(t[sezione]) : QVariant();
}
