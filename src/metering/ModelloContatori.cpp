/*
 * Holds the unit rows and turns them into cell texts, edit rights and footer totals for the grid.
 * A typed reading passes through setData, which checks it against flags, stores it, has
 * ricalcola_riga renew column 8 and then signals the cells and the footer. Code that changes the
 * rows through righe() bypasses those signals and must call aggiorna_tutto afterwards. An absent
 * optional value means an empty cell, which is kept distinct from 0 throughout.
 */
#include "ModelloContatori.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include "contesto.h"
#include "formato.h"

namespace modello_contatori_cpp {

// Decimals appear for the euro alone. The currency flag is read at each call, so a change shows at
// the next repaint.
QString formato_importo() {
    return flag_euro == VALUTA_EURO ? QStringLiteral("###,##0.00") : QStringLiteral("###,##0");
}

QString importo(const std::optional<Valuta>& v) {
    return v ? formatta(*v, formato_importo()) : QString();
}

// No thousands separator here: this text also opens the editor, and setData would refuse any
// character that is not a digit.
QString lettura(const std::optional<double>& v) {
    return v ? formatta(*v, QStringLiteral("#0")) : QString();
}

} // namespace modello_contatori_cpp

ModelloContatori::ModelloContatori(bool acqua, QObject* padre) : ModelloConPiede(padre), acqua_(acqua) {}

void ModelloContatori::imposta_righe(std::vector<RigaContatore> righe) {
    beginResetModel();
    righe_ = std::move(righe);
    // New rows start with their amounts not computed, so segna_importi_calcolati has to come after
    // this call, not before it.
    importi_calcolati_ = false;
    endResetModel();
}

// Sends no signal: the footers show the effect when they are next refreshed, as by aggiorna_tutto.
void ModelloContatori::segna_importi_calcolati() {
    importi_calcolati_ = true;
}

void ModelloContatori::aggiorna_tutto() {
    // Without rows the last index would have row -1 and be invalid.
    if (righe_.empty()) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    for (int c = 6; c < columnCount(); ++c)
        emit piedeCambiato(c);
}

// Column 8 has two meanings: in the water window it carries the consumption itself, stored as a
// Valuta, and in the meter window the amount at the current price.
void ModelloContatori::ricalcola_riga(RigaContatore& r) const {
    if (acqua_)
        r.importo = Valuta::da_double(r.consumo());
    else
        r.importo = importo_contatore(r, prezzo_);
}

// A missing current reading counts as 0, so by default such rows keep the amount they had;
// tutte_le_righe recomputes them too. The price is stored even when there are no rows, for later
// edits.
void ModelloContatori::imposta_prezzo(Valuta prezzo, bool tutte_le_righe) {
    prezzo_ = prezzo;
    for (auto& r : righe_)
        if (tutte_le_righe || r.attuale.value_or(0) != 0) r.importo = prezzo_.per(r.consumo());
    aggiorna_tutto();
}

void ModelloContatori::azzera_precedenti() {
    for (auto& r : righe_) {
        if (!r.attuale) continue; // no item chosen: the cells stay empty
        r.precedente = 0.0;
        r.importo = acqua_ ? Valuta::da_double(r.consumo()) : prezzo_.per(r.consumo());
    }
    aggiorna_tutto();
}

void ModelloContatori::sblocca_precedente(bool sbloccata) {
    precedente_sbloccata_ = sbloccata;
    // The cells' values are the same, but their background depends on flags, so the column must be
    // repainted.
    if (!righe_.empty()) emit dataChanged(index(0, 6), index(rowCount() - 1, 6));
}

void ModelloContatori::imposta_nomi_accessorie(const QString& primo, const QString& secondo) {
    accessorie_1_ = primo;
    accessorie_2_ = secondo;
    // Columns 13 and 14 exist in the water window alone; announcing them with 11 columns would
    // name sections out of range.
    if (acqua_) emit headerDataChanged(Qt::Horizontal, 13, 14);
}

int ModelloContatori::rowCount(const QModelIndex& p) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return p.isValid() ? 0 : int(righe_.size());
}

int ModelloContatori::columnCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : (acqua_ ? 18 : 11);
}

QString ModelloContatori::testo(const RigaContatore& r, int c) const {
    using namespace modello_contatori_cpp;
    switch (c) {
    case 0:
        return r.edificio;
    case 1:
        return r.descrizione;
    case 2:
        return r.scala;
    case 3:
        return r.piano;
    case 4:
        return r.interno;
    case 5:
        return r.locatario;
    case 6:
        return lettura(r.precedente);
    case 7:
        return lettura(r.attuale);
    case 8:
        // An amount not yet computed leaves the cell empty; the water window's figure is a
        // consumption, hence no decimals in any currency.
        if (!r.importo) return {};
        return acqua_ ? formatta(*r.importo, QStringLiteral("###,##0")) : importo(r.importo);
    case 9:
        return r.unita;
    case 10:
        return r.persona;
    case 11:
        return importo(r.importo_consumo);
    case 12:
        return importo(r.quota_fissa);
    case 13:
        return importo(r.accessorie_1);
    case 14:
        return importo(r.accessorie_2);
    case 15:
        return importo(r.subtotale);
    case 16:
        return importo(r.iva);
    case 17:
        return importo(r.totale);
    }
    return {};
}

QVariant ModelloContatori::data(const QModelIndex& i, int ruolo) const {
    if (!i.isValid() || i.row() >= rowCount()) return {};
    const RigaContatore& r = righe_[std::size_t(i.row())];
    const int c = i.column();
    // Editor and cell get the same text, so an absent reading opens as an empty editor.
    if (ruolo == Qt::DisplayRole || ruolo == Qt::EditRole) return testo(r, c);
    // From column 6 on the cells hold figures, except 9 and 10, which hold the unit and person
    // texts.
    if (ruolo == Qt::TextAlignmentRole && c >= 6 && c != 9 && c != 10)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // Locked cells: light grey in the water window, the button face in the meter window.
    if (ruolo == Qt::BackgroundRole && !(flags(i) & Qt::ItemIsEditable))
        return acqua_ ? QBrush(QColor(224, 224, 224)) : QGuiApplication::palette().button();
    return {};
}

bool ModelloContatori::setData(const QModelIndex& i, const QVariant& v, int ruolo) {
    // The edit right is tested again here, since setData can be called without an editor.
    if (ruolo != Qt::EditRole || !(flags(i) & Qt::ItemIsEditable)) return false;
    const QString t = v.toString().trimmed();
    for (QChar ch : t)
        if (!tasto_ammesso(ch)) return false;
    // Only digits are left, so no sign or decimal point can occur: " 150 " is stored as 150, "12a"
    // was refused above, and an emptied cell becomes 0, not absent.
    const double valore = t.isEmpty() ? 0 : t.toDouble();
    RigaContatore& r = righe_[std::size_t(i.row())];
    if (i.column() == 7) {
        r.attuale = valore;
        // Marks a reading as typed even when it is 0, which lets the footer of column 8 show a
        // zero total.
        r.letta = true;
    } else {
        // This can only be column 6, as flags makes no column but 6 and 7 editable.
        r.precedente = valore;
    }
    // Must come before the signals, because the views read the new amount when they receive them.
    ricalcola_riga(r);
    emit dataChanged(index(i.row(), 6), index(i.row(), 8));
    emit piedeCambiato(8);
    emit letturaModificata();
    return true;
}

Qt::ItemFlags ModelloContatori::flags(const QModelIndex& i) const {
    if (!i.isValid()) return Qt::NoItemFlags;
    // The meter window takes readings once an item gives them a meaning; the
    // water window's current reading can be typed from the opening (an item
    // chosen afterwards starts every reading afresh).
    const bool letture = acqua_ || (i.row() < rowCount() && righe_[std::size_t(i.row())].attuale.has_value());
    if (letture && (i.column() == 7 || (i.column() == 6 && precedente_sbloccata_)))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    // A locked cell cannot take the focus: Tab, the arrows and a click pass it
    // over (the grid's delegate still draws its figures plainly).
    return Qt::NoItemFlags;
}

// Captions 13 and 14 are blank in the table because they come from imposta_nomi_accessorie; 9 and
// 10 have none.
QVariant ModelloContatori::headerData(int s, Qt::Orientation o, int ruolo) const {
    if (o != Qt::Horizontal || ruolo != Qt::DisplayRole) return QAbstractTableModel::headerData(s, o, ruolo);
    static const char* const nomi[] = {
        "Edificio", "Descrizione", "Scala", "Piano", "Interno",         "Locatario",   "Preced.",
        "Attuale",  "Importo",     "",      "",      "Importo consumo", "Quota fissa", "",
        "",         "Totale",      "Iva",   "Totale"};
    if (s == 8 && acqua_) return QStringLiteral("Consumo");
    if (s == 13) return accessorie_1_;
    if (s == 14) return accessorie_2_;
    if (s >= 0 && s < 18) return QString::fromUtf8(nomi[s]);
    return {};
}

QString ModelloContatori::piede(int c) const {
    using namespace modello_contatori_cpp;
    // The meter window totals column 8 alone, the water window also 11 to 17; other columns have
    // an empty footer.
    if (c != 8 && !(acqua_ && c >= 11 && c <= 17)) return {};
    Valuta somma;
    bool presente = false, letture = false;
    // One pass gathers the sum, whether any cell of the column has a value, and whether any row
    // has a typed reading. Absent values add nothing.
    for (const auto& r : righe_) {
        letture = letture || r.letta;
        std::optional<Valuta> v;
        switch (c) {
        case 8:
            v = r.importo;
            break;
        case 11:
            v = r.importo_consumo;
            break;
        case 12:
            v = r.quota_fissa;
            break;
        case 13:
            v = r.accessorie_1;
            break;
        case 14:
            v = r.accessorie_2;
            break;
        case 15:
            v = r.subtotale;
            break;
        case 16:
            v = r.iva;
            break;
        case 17:
            v = r.totale;
            break;
        }
        if (v) {
            presente = true;
            somma += *v;
        }
    }
    // Empty until a first amount is computed, as the cells are; then every
    // amount column totals its cells, an empty column 0. The item's choice
    // empties column 8's until a reading is typed.
    if (c != 8 && importi_calcolati_) presente = true;
    // Two rows with amount 0 and no typed reading leave column 8's footer empty; typing 0 as the
    // current reading of one makes the zero total appear. A sum other than 0 shows in either case.
    if (!presente || (c == 8 && !letture && somma == Valuta())) return {};
    return formatta(somma, c == 8 && acqua_ ? QStringLiteral("###,##0") : formato_importo());
}

Qt::Alignment ModelloContatori::allineamento_piede(int) const {
    return Qt::AlignRight | Qt::AlignVCenter;
}
