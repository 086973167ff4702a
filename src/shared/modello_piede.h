#pragma once
// Grids with a footer line of column totals: the grid's model says what each
// column's footer shows, and one footer model shows it as a single row that
// follows the grid's columns, resets and changes.

#include <QAbstractTableModel>

class ModelloConPiede : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The footer text of a column (empty where the column has none).
    virtual QString piede(int colonna) const = 0;
    virtual Qt::Alignment allineamento_piede(int colonna) const = 0;

signals:
    // A footer changed without a reset of the model (an edited cell, a copied column).
    void piedeCambiato(int colonna);
};

class ModelloPiede : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModelloPiede(ModelloConPiede* griglia, QObject* padre = nullptr);

    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int ruolo = Qt::DisplayRole) const override;

private:
    ModelloConPiede* griglia_;
};
