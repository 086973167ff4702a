/*
 * Holds a building's units in memory as a grid and answers the view's requests for texts,
 * headings, widths and totals from that copy. imposta_tabelle sets the columns that follow the
 * fixed ones and empties the rows, so it must come before carica, which lays out each row's values
 * in the order of tabelle_. Cells, totals and headings then all find a table at the column number
 * less COLONNE_FISSE. Every change of content stands between beginResetModel and endResetModel, so
 * that attached views drop what they knew.
 */
#include "vista_edificio.h"

#include "archivi.h"
#include "formato.h"
#include "nominativi.h"
#include "unita.h"

ModelloEdificio::ModelloEdificio(QObject* parent) : ModelloConPiede(parent) {}

void ModelloEdificio::imposta_tabelle(std::vector<TabellaMostrata> tabelle) {
    beginResetModel();
    tabelle_ = std::move(tabelle);
    // The old rows hold values laid out for the previous tables, and reading them under the new
    // columns could go past their end.
    righe_.clear();
    caricato_ = false;
    endResetModel();
}

void ModelloEdificio::svuota() {
    beginResetModel();
    righe_.clear();
    caricato_ = false;
    endResetModel();
}

void ModelloEdificio::carica(const QString& edificio, int n) {
    beginResetModel();
    // All rows start as absent, and the scan fills in those that have a record, so row r always
    // stands for unit r + 1.
    righe_.assign(std::max(n, 0), Riga{});
    caricato_ = true;
    apri_edi();
    apri_pp();
    NomiPersone nomi;
    QString ik, pk;
    Unita u;
    std::int16_t st = VmxGet(h_edi, 1, 0, edificio, ik, pk, u);
    while (st == 0 && ik == edificio) {
        // Key "02015" gives "015" and so row 14. A key without a number there gives row -1, which
        // the next check refuses.
        const int r = pk.mid(2).toInt() - 1;
        // Comparing the whole key as well keeps out a different spelling that converts to the same
        // number.
        if (r >= 0 && r < n && pk == chiave_unita(edificio, r + 1)) {
            Riga& riga = righe_[r];
            riga.presente = true;
            riga.testi[0] = u.descrizione;
            riga.testi[1] = u.scala;
            riga.testi[2] = u.piano;
            riga.testi[3] = u.interno;
            // With the takeover flag at 1 the grid shows the incoming owner instead of the
            // recorded one; the tenant below follows the same rule.
            riga.testi[4] = nomi.nome(u.subentro_proprietario == 1 ? u.nuovo_proprietario : u.proprietario);
            riga.testi[5] = nomi.nome(u.subentro_inquilino == 1 ? u.nuovo_inquilino : u.inquilino);
            riga.persone = u.persone;
            riga.valori.resize(tabelle_.size());
            for (std::size_t k = 0; k < tabelle_.size(); ++k) {
                const int t = tabelle_[k].numero;
                // The table's number is itself the position in valori_tabelle. A number outside
                // the array gives 0.
                riga.valori[k] = t >= 0 && t < int(u.valori_tabelle.size()) ? u.valori_tabelle[t] : 0;
            }
        }
        st = VmxGet(h_edi, 1, 2, QString(), ik, pk, u);
    }
    stato_archivi = 0;
    chiudi_edi();
    chiudi_pp();
    endResetModel();
}

int ModelloEdificio::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(righe_.size());
}

int ModelloEdificio::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : COLONNE_FISSE + int(tabelle_.size());
}

QString ModelloEdificio::testo(int riga, int colonna) const {
    if (riga < 0 || riga >= int(righe_.size()) || colonna < 0 || colonna >= columnCount()) return {};
    const Riga& r = righe_[riga];
    // A unit without a record shows blanks rather than zeros. The check also protects the last
    // line, since such a row has no values to index.
    if (!r.presente) return {};
    if (colonna < COLONNA_PERSONE) return r.testi[colonna];
    if (colonna == COLONNA_PERSONE) return formatta(r.persone, "##0");
    // With seven fixed columns, column 9 reads valori[2], the third table.
    return formatta(r.valori[colonna - COLONNE_FISSE], "##0.000");
}

QString ModelloEdificio::piede(int colonna) const {
    // The descriptive columns have no total. A loaded building without units still shows zero
    // totals, unlike a grid not yet loaded.
    if (!caricato_ || colonna < COLONNA_PERSONE || colonna >= columnCount()) return {};
    double somma = 0;
    for (const Riga& r : righe_)
        if (r.presente) somma += colonna == COLONNA_PERSONE ? r.persone : r.valori[colonna - COLONNE_FISSE];
    return formatta(somma, colonna == COLONNA_PERSONE ? "##0" : "##0.000");
}

QString ModelloEdificio::intestazione(int colonna) const {
    static const char* fisse[COLONNE_FISSE] = {"Descrizione",  "Scala",     "Piano",  "Interno",
                                               "Proprietario", "Inquilino", "Persone"};
    if (colonna < 0 || colonna >= columnCount()) return {};
    if (colonna < COLONNE_FISSE) return QString::fromUtf8(fisse[colonna]);
    return tabelle_[colonna - COLONNE_FISSE].descrizione;
}

int ModelloEdificio::larghezza(int colonna) const {
    static const int fisse[COLONNE_FISSE] = {2200, 750, 750, 1100, 3750, 3750, 1000};
    if (colonna < 0 || colonna >= columnCount()) return 0;
    if (colonna < COLONNE_FISSE) return fisse[colonna];
    return larghezza_colonna_tabella(tabelle_[colonna - COLONNE_FISSE].descrizione);
}

Qt::Alignment ModelloEdificio::allineamento(int colonna) const {
    if (colonna == COLONNA_PERSONE) return Qt::AlignCenter;
    if (colonna > COLONNA_PERSONE) return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QVariant ModelloEdificio::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return testo(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(allineamento(index.column()));
    return {};
}

QVariant ModelloEdificio::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return intestazione(section);
    // Rows are numbered from 1, which makes the row heading the unit number.
    return section + 1;
}
