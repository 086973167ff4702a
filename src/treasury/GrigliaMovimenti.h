#pragma once
// The grid of a movement list with its running balance (the cash book, a bank
// account's movements): a model over the selected lines, formatted as they are
// shown, and a view that shows equal dates of consecutive rows once, as one
// merged cell, without a span per row.

#include <QAbstractTableModel>
#include <QTableView>
#include <vector>

#include "movimenti_tesoreria.h"

class ModelloMovimenti : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void imposta_righe(std::vector<RigaMovimento> righe);
    const std::vector<RigaMovimento>& righe() const { return righe_; }
    // Whether a row's date continues the run of equal dates of the rows above it.
    bool continua_data(int riga) const;

    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int ruolo) const override;
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override;

private:
    std::vector<RigaMovimento> righe_;
};

class GrigliaMovimenti : public QTableView {
    Q_OBJECT
public:
    explicit GrigliaMovimenti(QWidget* padre = nullptr);
    ModelloMovimenti* modello() const { return modello_; }
    // Row 0's headings (intestazione_movimenti) and the fixed column widths and alignments.
    void intestazione_movimenti();

protected:
    // The font set after construction (by the window's form) widens the amount columns.
    void changeEvent(QEvent* e) override;

private:
    ModelloMovimenti* modello_;
};
