#pragma once
// The building view's table: one row per unit with its location, the names
// of its owner and tenant, its persons and its value in each allocation table
// of types 1 to 3, and a total under each numeric column.

#include <QAbstractTableModel>
#include <QString>
#include <vector>

struct TabellaMostrata {
    int numero = 0;
    QString descrizione;
};

// The tables of types 1 to 3 in key order; opens and closes "tab".
std::vector<TabellaMostrata> tabelle_mostrate();

// Column width in twips of a table's column: 140 for each character of its trimmed name.
int larghezza_colonna_tabella(const QString& descrizione);

class ModelloEdificio : public QAbstractTableModel {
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

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The cell's text as the grid shows it.
    QString testo(int riga, int colonna) const;
    // The footer of a column: the sums of the persons and of each table.
    QString piede(int colonna) const;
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
};
