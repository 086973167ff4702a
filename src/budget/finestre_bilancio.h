#pragma once
// What the windows of the ordinary and of the extraordinary budgets share:
// the buildings' choice, the grid of lines and the item's table shown beside
// the chosen item; the print's choice of preview or spreadsheet.

#include <QString>
#include <QStringList>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QTableView;
class ModelloTesti;

// Adds the condominium's buildings (at most 99) to `combo` by name and
// returns their two-digit codes in the same order.
std::vector<QString> aggiungi_edifici(QComboBox* combo);

// The grid of lines: `modello` shown without row headings, columns of the
// widths given in twips (the others as they are).
void prepara_griglia_linee(QTableView* griglia, ModelloTesti* modello, const std::vector<int>& larghezze);
// The lines' texts into the grid; a row >= 0 is selected and scrolled to.
void mostra_griglia_linee(QTableView* griglia, ModelloTesti* modello, std::vector<QStringList> testi,
                          int riga_corrente);
// The selected row of the grid, or -1 when none is selected or it is not below `righe`.
int riga_scelta_griglia(const QTableView* griglia, std::size_t righe);

// The controls that show what belongs to the chosen item.
struct CampiVoceLinea {
    QLabel* tabella = nullptr;
    QLabel* ripartizione = nullptr;
    QComboBox* edificio = nullptr;
    QLabel* etichetta_edificio = nullptr;
    bool supercondominio = false;
};
// The item typed or chosen (`voce`), unless it is already shown (`mostrata`,
// then set to it): its table ("La tabella corrispondente non risulta più
// registrata" when missing) and, in a supercondominium, its allocation and
// the building's choice, enabled for an item of one building. No item shows
// nothing, the building's choice enabled as at opening.
void mostra_voce_linea(const QString& voce, QString& mostrata, const CampiVoceLinea& campi);

// At most one of preview and spreadsheet: ticking one clears and disables the other.
void escludi_anteprima_e_foglio(QCheckBox* anteprima, QCheckBox* foglio);
