#include "ModelliElenco.h"

#include "annullamento_registrazioni.h"
#include "date.h"

ModelloElenco::ModelloElenco(const QStringList& intestazioni, const QList<int>& a_destra, QObject* padre)
    : QAbstractTableModel(padre), intestazioni_(intestazioni), a_destra_(a_destra) {}

int ModelloElenco::rowCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : righe();
}

int ModelloElenco::columnCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : int(intestazioni_.size());
}

QVariant ModelloElenco::data(const QModelIndex& i, int ruolo) const {
    if (!i.isValid() || i.row() >= rowCount() || i.column() >= columnCount()) return {};
    if (ruolo == Qt::DisplayRole) return testo(i.row(), i.column());
    if (ruolo == Qt::TextAlignmentRole)
        return int((a_destra_.contains(i.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

QVariant ModelloElenco::headerData(int sezione, Qt::Orientation o, int ruolo) const {
    if (o == Qt::Horizontal && ruolo == Qt::DisplayRole && sezione >= 0 && sezione < columnCount())
        return intestazioni_[sezione];
    return {};
}

ModelloGiornale::ModelloGiornale(QObject* padre)
    : ModelloElenco({"Data", "Descrizione", "Dare", "Avere", "Tipo"}, {2, 3}, padre) {}

void ModelloGiornale::imposta_righe(std::vector<RigaGiornale> righe) {
    beginResetModel();
    righe_ = std::move(righe);
    endResetModel();
}

QString ModelloGiornale::testo(int riga, int colonna) const {
    const RigaGiornale& r = righe_[std::size_t(riga)];
    switch (colonna) {
    case 0:
        return aaaammgg_in_data(r.data);
    case 1:
        return r.descrizione;
    case 2:
        return importo_giornale(r.dare);
    case 3:
        return importo_giornale(r.avere);
    case 4:
        return etichetta_tipo(r.tipo);
    default:
        return {};
    }
}

ModelloSpese::ModelloSpese(QObject* padre)
    : ModelloElenco({"Data", "Descrizione", "Importo", "Voce di spesa", "Tabella", "Fornitore"}, {2}, padre) {
}

void ModelloSpese::imposta_righe(std::vector<RigaSpesa> righe) {
    beginResetModel();
    righe_ = std::move(righe);
    endResetModel();
}

QString ModelloSpese::testo(int riga, int colonna) const {
    const RigaSpesa& r = righe_[std::size_t(riga)];
    switch (colonna) {
    case 0:
        return aaaammgg_in_data(r.data);
    case 1:
        return r.descrizione;
    case 2:
        return importo_giornale(r.importo);
    case 3:
        return r.voce;
    case 4:
        return r.tabella;
    case 5:
        return r.fornitore;
    default:
        return {};
    }
}

ModelloAnnullamento::ModelloAnnullamento(QObject* padre) : QAbstractListModel(padre) {}

void ModelloAnnullamento::imposta_righe(std::vector<RigaGiornale> righe) {
    beginResetModel();
    righe_ = std::move(righe);
    endResetModel();
}

int ModelloAnnullamento::rowCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : int(righe_.size());
}

QVariant ModelloAnnullamento::data(const QModelIndex& i, int ruolo) const {
    if (!i.isValid() || i.row() >= rowCount() || ruolo != Qt::DisplayRole) return {};
    return riga_annullamento(righe_[std::size_t(i.row())]);
}

QString ModelloAnnullamento::chiave(int riga) const {
    return riga >= 0 && riga < rowCount() ? righe_[std::size_t(riga)].chiave : QString();
}
