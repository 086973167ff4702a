#pragma once
// Grids with a footer line of column totals: the grid's model says what each
// column's footer shows, and one footer model shows it as a single row that
// follows the grid's columns, resets and changes. A total is shown whole:
// the footer's view, tied to its grid, widens a column that is too narrow for
// its total.

#include <QAbstractTableModel>

class QTableView;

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

// Makes `piede` the footer line of `griglia`, its model a ModelloPiede over
// the grid's: one row without headers, scroll bars, editing or focus, as high
// as a row of the grid, following the grid's column widths and sideways
// scrolling. A column of the grid too narrow for its total is widened to show
// it whole, when the total changes and whenever the column is sized (never
// narrowed). The windows size and hide the grid's columns; the footer's
// hidden columns are theirs to set alike.
void lega_piede(QTableView* griglia, QTableView* piede);
