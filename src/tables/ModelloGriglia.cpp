/*
 * Holds the grid's data: fixed text columns on the left, then one numeric column per table, each
 * with a running total for the footer. Loading goes in order: prepara sizes everything, the rows
 * are filled in, and fine_caricamento adds up the totals and makes the views read again. After
 * that setData and copia_colonna change cells, recompute the column's total and announce both
 * changes.
 */
#include "ModelloGriglia.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "formato.h"

namespace {
// Marks an empty cell, which is different from a stored 0. NaN is unequal even to itself, so test
// it with std::isnan and not with ==.
constexpr double VUOTA = std::numeric_limits<double>::quiet_NaN();
const QString FORMATO = "##0.000";
} // namespace

// Accepts ASCII digits with at most one comma: "12,5" gives 12.5 and ",5" gives 0.5. A sign, a
// dot, an inner space or a lone comma gives no value.
std::optional<double> leggi_cella(const QString& testo) {
    const QString t = testo.trimmed();
    int virgole = 0, cifre = 0;
    for (QChar c : t) {
        if (c == ',')
            ++virgole;
        else if (c.isDigit() && c.unicode() < 128)
            ++cifre;
        else
            return std::nullopt;
    }
    if (cifre == 0 || virgole > 1) return std::nullopt;
    QString p = t;
    p.replace(',', '.');
    if (p.startsWith('.')) p.prepend('0');
    bool ok = false;
    const double v = p.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// testo is the text before c joins it. Nine integer digits are the limit: after "123456789"
// another digit is refused but a comma still goes in, and digits after the comma are not limited
// here.
bool carattere_cella_ammesso(const QString& testo, QChar c) {
    // Without a comma every digit is an integer one.
    if (c.isDigit() && c.unicode() < 128) return testo.contains(',') || testo.trimmed().size() < 9;
    return c == ',' && !testo.contains(',');
}

ModelloGriglia::ModelloGriglia(const QStringList& intestazioni_fisse, QObject* padre)
    : ModelloConPiede(padre), fisse_(intestazioni_fisse) {
    for (int i = 0; i < fisse_.size(); ++i)
        piedi_fissi_ << QString();
}

// Discards all earlier content. Cells lie row by row in one vector: 3 rows and 2 tables make 6
// values, and row 1 starts at index 2.
void ModelloGriglia::prepara(int righe, const std::vector<TabellaMostrata>& tabelle) {
    beginResetModel();
    tabelle_ = tabelle;
    righe_ = std::max(0, righe);
    testi_.assign(std::size_t(righe_), QStringList());
    presenti_.assign(std::size_t(righe_), false);
    valori_.assign(std::size_t(righe_) * tabelle_.size(), VUOTA);
    totali_.assign(tabelle_.size(), Valuta());
    endResetModel();
}

// riga must lie within the rows given to prepara, as nothing checks it. No signal is sent; the
// views learn of the texts from the reset in fine_caricamento.
void ModelloGriglia::imposta_testi(int riga, const QStringList& testi) {
    testi_[std::size_t(riga)] = testi;
    presenti_[std::size_t(riga)] = true;
}


void ModelloGriglia::fine_caricamento() {
    beginResetModel();
    // Every total in one pass in the order the cells are stored: a column at a
    // time strides across the whole grid and misses the cache at every cell.
    // Each total adds its column's cells from the first row down, as ricalcola does.
    std::fill(totali_.begin(), totali_.end(), Valuta());
    const std::size_t n = tabelle_.size();
    for (int r = 0; r < righe_; ++r) {
        const double* riga = valori_.data() + std::size_t(r) * n;
        for (std::size_t k = 0; k < n; ++k)
            if (!std::isnan(riga[k])) totali_[k] += Valuta::da_double(riga[k]);
    }
    endResetModel();
}

std::optional<double> ModelloGriglia::valore(int riga, int k) const {
    const double v = cella(riga, k);
    if (std::isnan(v)) return std::nullopt;
    return v;
}

// Sums the whole column afresh instead of adding a difference, so no error builds up over many
// edits. It sends no signal; the callers emit piedeCambiato.
void ModelloGriglia::ricalcola(int k) {
    Valuta s;
    for (int r = 0; r < righe_; ++r) {
        const double v = cella(r, k);
        if (!std::isnan(v)) s += Valuta::da_double(v);
    }
    totali_[std::size_t(k)] = s;
}

QString ModelloGriglia::piede(int colonna) const {
    if (colonna < colonne_fisse()) return piedi_fissi_.value(colonna);
    return formatta(totali_[std::size_t(colonna - colonne_fisse())], FORMATO);
}

Qt::Alignment ModelloGriglia::allineamento_piede(int colonna) const {
    return (colonna < colonne_fisse() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

void ModelloGriglia::imposta_piede_fisso(int colonna, const QString& testo) {
    piedi_fissi_[colonna] = testo;
    emit piedeCambiato(colonna);
}

// Positions count table columns from 0, without the fixed ones; one out of range makes the call do
// nothing. Empty cells are copied too and blank out what the destination held.
void ModelloGriglia::copia_colonna(int da, int a) {
    if (da < 0 || a < 0 || da >= numero_tabelle() || a >= numero_tabelle()) return;
    for (int r = 0; r < righe_; ++r)
        cella(r, a) = cella(r, da);
    ricalcola(a);
    const int c = colonne_fisse() + a;
    // Without rows the last index would be row -1, so the signal is skipped.
    if (righe_ > 0) emit dataChanged(index(0, c), index(righe_ - 1, c));
    emit piedeCambiato(c);
}

// Cells have no children, hence 0 under a valid parent, as Qt expects of a flat table.
int ModelloGriglia::rowCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : righe_;
}

int ModelloGriglia::columnCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : colonne_fisse() + numero_tabelle();
}

QVariant ModelloGriglia::data(const QModelIndex& i, int ruolo) const {
    if (!i.isValid() || i.row() >= righe_ || i.column() >= columnCount()) return {};
    const int c = i.column();
    const bool fissa = c < colonne_fisse();
    switch (ruolo) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (fissa) return testi_[std::size_t(i.row())].value(c);
        // An empty cell shows as empty text, while a stored 0 goes through the number format.
        if (auto v = valore(i.row(), c - colonne_fisse())) return formatta(*v, FORMATO);
        return QString();
    case Qt::TextAlignmentRole:
        if (!fissa) return int(Qt::AlignRight | Qt::AlignVCenter);
        if (c == centrata_) return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (fissa && sfondo_fisse_.style() != Qt::NoBrush) return sfondo_fisse_;
        return {};
    }
    return {};
}

// Fixed columns are refused, in line with flags, which makes only table columns editable. With 2
// fixed columns, column 5 is table 3.
bool ModelloGriglia::setData(const QModelIndex& i, const QVariant& v, int ruolo) {
    if (ruolo != Qt::EditRole || !i.isValid() || i.column() < colonne_fisse() || i.row() >= righe_)
        return false;
    const int k = i.column() - colonne_fisse();
    // What is not a number (an emptied cell, a lone comma) counts as nothing.
    cella(i.row(), k) = leggi_cella(v.toString()).value_or(VUOTA);
    // The total is renewed before the signals go out, so a footer that reads it in response gets
    // the new sum.
    ricalcola(k);
    emit dataChanged(i, i);
    emit piedeCambiato(i.column());
    return true;
}

Qt::ItemFlags ModelloGriglia::flags(const QModelIndex& i) const {
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (i.column() >= colonne_fisse()) f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModelloGriglia::headerData(int sezione, Qt::Orientation o, int ruolo) const {
    if (o != Qt::Horizontal || ruolo != Qt::DisplayRole || sezione < 0 || sezione >= columnCount()) return {};
    if (sezione < colonne_fisse()) return fisse_[sezione];
    return tabelle_[std::size_t(sezione - colonne_fisse())].descrizione;
}
