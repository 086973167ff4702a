#pragma once
// The grid of the unit values and of the building weights: a few read-only
// text columns that identify the row, then one numeric column per shown
// table. A cell is empty or holds a double (as loaded, or as typed with the
// decimal comma); column totals are summed in fixed point.

#include <QBrush>
#include <QStringList>
#include <optional>
#include <vector>

#include "modello_piede.h"
#include "tabelle_mostrate.h"
#include "valuta.h"

// A cell holds less than a billion (nine integer digits): the column totals
// stay exact in fixed point.
constexpr double VALORE_MASSIMO_CELLA = 1e9;

// A typed cell: digits with at most one comma. Empty, a lone comma or any
// other text is no number.
std::optional<double> leggi_cella(const QString& testo);
// Whether a key typed into a cell holding `testo` is accepted: digits (nine
// at most before the comma), and a comma while the text has none.
bool carattere_cella_ammesso(const QString& testo, QChar c);

class ModelloGriglia : public ModelloConPiede {
    Q_OBJECT
public:
    ModelloGriglia(const QStringList& intestazioni_fisse, QObject* padre = nullptr);

    // Empties the grid and sizes it to `righe` rows over the given tables.
    void prepara(int righe, const std::vector<TabellaMostrata>& tabelle);
    // Loading: set while the grid is being filled, then fine_caricamento().
    void imposta_testi(int riga, const QStringList& testi);
    // Inline: a wide grid loads close to a million cells.
    void imposta_valore(int riga, int k, double valore) { cella(riga, k) = valore; }
    void fine_caricamento();

    int colonne_fisse() const { return int(fisse_.size()); }
    int numero_tabelle() const { return int(tabelle_.size()); }
    const std::vector<TabellaMostrata>& tabelle() const { return tabelle_; }
    int righe() const { return righe_; }
    bool presente(int riga) const { return presenti_[std::size_t(riga)]; }
    // k-th shown table (0-based): empty or a value.
    std::optional<double> valore(int riga, int k) const;
    Valuta totale(int k) const { return totali_[std::size_t(k)]; }
    // The footer line: a fixed column shows its own text (see imposta_piede_fisso).
    QString piede(int colonna) const override;
    Qt::Alignment allineamento_piede(int colonna) const override;
    void imposta_piede_fisso(int colonna, const QString& testo);
    // Copies table `da` onto table `a` (0-based), cell by cell.
    void copia_colonna(int da, int a);

    void imposta_sfondo_fisse(const QBrush& b) { sfondo_fisse_ = b; }
    void imposta_centrata(int colonna) { centrata_ = colonna; }

    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int ruolo) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int ruolo) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override;

private:
    double& cella(int riga, int k) { return valori_[std::size_t(riga) * tabelle_.size() + std::size_t(k)]; }
    double cella(int riga, int k) const {
        return valori_[std::size_t(riga) * tabelle_.size() + std::size_t(k)];
    }
    void ricalcola(int k);

    QStringList fisse_;
    QStringList piedi_fissi_;
    std::vector<TabellaMostrata> tabelle_;
    int righe_ = 0;
    std::vector<QStringList> testi_;
    std::vector<bool> presenti_;
    std::vector<double> valori_; // NaN: empty
    std::vector<Valuta> totali_;
    QBrush sfondo_fisse_;
    int centrata_ = -1;
};
