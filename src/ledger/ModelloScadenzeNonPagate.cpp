/*
 * Serves the unpaid dues to a table view, building each cell's text on request. A row holds its
 * amount and indices into shared tables of dates, names and descriptions, while the unit's columns
 * come from records that are read later. imposta replaces the whole list under a model reset;
 * mostra_righe then reads the units for a range of rows and announces the changed cells.
 * testi_colonna and righe_estreme let a column be measured without going through the text of every
 * row.
 */
#include "ModelloScadenzeNonPagate.h"

#include <algorithm>

#include "formato.h"

ModelloScadenzeNonPagate::ModelloScadenzeNonPagate(QObject* padre) : QAbstractTableModel(padre) {}

// The format is looked up inside the reset as well, so a view never draws the new rows with the
// old format.
void ModelloScadenzeNonPagate::imposta(TestiScadenzeNonPagate elenco) {
    beginResetModel();
    elenco_ = std::move(elenco);
    formato_ = formato_residuo();
    endResetModel();
}

// The rows have no children, so a valid parent gets 0, as Qt expects of a table model.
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

// Columns 0, 1 and 3 follow the row's index into a shared table and column 2 formats the amount.
// The others need the unit, and stay empty while unita_della_riga returns null.
QString ModelloScadenzeNonPagate::testo_cella(int riga, int colonna) const {
    if (riga < 0 || riga >= rowCount()) return {};
    const TestiScadenzeNonPagate::Riga& r = elenco_.righe[size_t(riga)];
    if (colonna == 2) return formatta(r.residuo, formato_);
    if (colonna == 0) return elenco_.date[r.data];
    if (colonna == 1) return elenco_.nominativi[r.nominativo];
    if (colonna == 3) return elenco_.descrizioni[r.descrizione];
    const TestiScadenzeNonPagate::Unita* u = elenco_.unita_della_riga(size_t(riga));
    const QString* t = u ? testo_unita(*u, colonna) : nullptr;
    return t ? *t : QString();
}

void ModelloScadenzeNonPagate::mostra_righe(int da, int a) {
    // With 10 rows, a request for 5 to 40 becomes 5 to 9; in an empty list the end becomes -1 and
    // nothing is read.
    a = std::min(a, rowCount() - 1);
    if (da < 0 || a < da) return;
    const std::size_t lette = elenco_.unita.size();
    elenco_.leggi_unita(size_t(da), size_t(a));
    // An unchanged count means that no unit was added, so the view is not asked to repaint. Only
    // the columns from 4 on depend on units.
    if (elenco_.unita.size() != lette) emit dataChanged(index(da, 4), index(a, columnCount() - 1));
}

const QString* ModelloScadenzeNonPagate::testo_unita(const TestiScadenzeNonPagate::Unita& u,
                                                     int colonna) const {
    switch (colonna) {
    case 4:
        return &u.unita;
    case 5:
        return &u.scala;
    case 6:
        return &u.piano;
    case 7:
        return &u.interno;
    case 8:
        return rec_condo.supercondominio == 1 ? &u.edificio : nullptr;
    default:
        return nullptr;
    }
}

bool ModelloScadenzeNonPagate::testi_colonna(int colonna, int da, int a,
                                             const std::function<void(const QString&)>& f) const {
    // Part of the rows (those a scroll brings into view) are read row by row.
    if (da > 0 || a < rowCount() - 1 || colonna == 2) return false;
    const std::vector<QString>* tabella = colonna == 0   ? &elenco_.date
                                          : colonna == 1 ? &elenco_.nominativi
                                          : colonna == 3 ? &elenco_.descrizioni
                                                         : nullptr;
    if (tabella) {
        for (const QString& t : *tabella)
            f(t);
        return true;
    }
    // The units read so far: those of the rows shown.
    for (const auto& u : elenco_.unita)
        if (const QString* t = testo_unita(u, colonna)) f(*t);
    return true;
}

// Finds the rows with the smallest and largest amounts between da and a, clipped to the list. A
// tie keeps the earlier row: amounts 50, -20, 300, 300 from row 0 give minima 1 and massima 2. An
// empty range returns true with both at -1.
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
