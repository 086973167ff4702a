/*
 * Serves records to Qt views, as grids under headings and as a plain list of fixed-pitch lines.
 * The grid base answers sizes, alignment and headings, and asks its subclass for the number of
 * rows and the text of a cell; the journal and expense grids supply a table of column functions
 * for that. Rows are replaced whole within a model reset, so a row number held from before a load
 * means nothing after it.
 */
#include "ModelliElenco.h"

#include "annullamento_registrazioni.h"
#include "date.h"

ModelloElenco::ModelloElenco(const QStringList& intestazioni, const QList<int>& a_destra, QObject* padre)
    : QAbstractTableModel(padre), intestazioni_(intestazioni), a_destra_(a_destra) {}

// A valid parent is a cell, and a cell has no children: a table model must answer 0 there.
int ModelloElenco::rowCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : righe();
}

int ModelloElenco::columnCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : int(intestazioni_.size());
}

// The range is checked here because ModelloRighe::testo checks the column but indexes its rows
// unchecked.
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

// Headings, right-aligned columns and functions match by position from 0, so {2, 3} are Dare and
// Avere. In those two the second function must read the same field as the first: the column's
// width is measured on the rows where that number is largest and smallest.
ModelloGiornale::ModelloGiornale(QObject* padre)
    : ModelloRighe({"Data", "Descrizione", "Dare", "Avere", "Tipo"}, {2, 3},
                   {[](const RigaGiornale& r) { return aaaammgg_in_data(r.data); },
                    [](const RigaGiornale& r) { return r.descrizione; },
                    {[](const RigaGiornale& r) { return importo_giornale(r.dare); },
                     [](const RigaGiornale& r) { return r.dare; }},
                    {[](const RigaGiornale& r) { return importo_giornale(r.avere); },
                     [](const RigaGiornale& r) { return r.avere; }},
                    [](const RigaGiornale& r) { return etichetta_tipo(r.tipo); }},
                   padre) {}

// Only Importo, column 2, names its number; the other columns give none, so righe_estreme answers
// false for them.
ModelloSpese::ModelloSpese(QObject* padre)
    : ModelloRighe({"Data", "Descrizione", "Importo", "Voce di spesa", "Tabella", "Fornitore"}, {2},
                   {[](const RigaSpesa& r) { return aaaammgg_in_data(r.data); },
                    [](const RigaSpesa& r) { return r.descrizione; },
                    {[](const RigaSpesa& r) { return importo_giornale(r.importo); },
                     [](const RigaSpesa& r) { return r.importo; }},
                    [](const RigaSpesa& r) { return r.voce; },
                    [](const RigaSpesa& r) { return r.tabella; },
                    [](const RigaSpesa& r) { return r.fornitore; }},
                   padre) {}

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

// A row out of range, such as the -1 of an invalid index, gives an empty key.
QString ModelloAnnullamento::chiave(int riga) const {
    return riga >= 0 && riga < rowCount() ? righe_[std::size_t(riga)].chiave : QString();
}
