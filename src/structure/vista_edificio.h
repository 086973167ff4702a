#pragma once
// The building view's table: one row per unit with its location, the names
// of its owner and tenant, its persons and its value in each allocation table
// of types 1 to 3, and a total under each numeric column.

#include <QString>
#include <vector>

#include "modello_piede.h"
#include "tabelle_mostrate.h"

class ModelloEdificio : public ModelloConPiede {
    Q_OBJECT
public:
    static constexpr int COLONNE_FISSE = 7;
    static constexpr int COLONNA_PERSONE = 6;

    explicit ModelloEdificio(QObject* parent = nullptr);

    void imposta_tabelle(std::vector<TabellaMostrata> tabelle);
    const std::vector<TabellaMostrata>& tabelle() const { return tabelle_; }
    // Reads units 1..n of the building from one scan of "edi"; a unit without
    // a record gives an empty row. Opens and closes "edi" and "pp".
    void carica(const QString& edificio, int n);
    void svuota();
    // Whether a building has been loaded since the tables were set or the grid emptied.
    bool caricato() const { return caricato_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The cell's text as the grid shows it.
    QString testo(int riga, int colonna) const;
    // The footer of a column: the sums of the persons and of each table, once
    // a building has been loaded (empty before).
    QString piede(int colonna) const override;
    Qt::Alignment allineamento_piede(int colonna) const override { return allineamento(colonna); }
    QString intestazione(int colonna) const;
    // Width in twips.
    int larghezza(int colonna) const;
    Qt::Alignment allineamento(int colonna) const;

private:
    struct Riga {
        bool presente = false;
        QString testi[6]; // description, staircase, floor, internal, owner, tenant
        double persone = 0;
        std::vector<double> valori;
    };
    std::vector<TabellaMostrata> tabelle_;
    std::vector<Riga> righe_;
    bool caricato_ = false;
};
