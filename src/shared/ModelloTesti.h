#pragma once
// A read-only grid of texts under one heading line. The rows' texts are kept
// as they are and handed to the view, and to the column fitting, when they
// are asked for: a list of thousands of rows makes no item for a cell.

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "misure_finestra.h"

class ModelloTesti : public QAbstractTableModel, public TestiCelle {
    Q_OBJECT
public:
    ModelloTesti(const QStringList& intestazioni, QObject* padre = nullptr);
    void imposta_righe(std::vector<QStringList> righe);
    // Columns whose cells are right-aligned (the others are left-aligned).
    void allinea_a_destra(const QList<int>& colonne) { a_destra_ = colonne; }
    QString testo(int riga, int colonna) const { return righe_[std::size_t(riga)].value(colonna); }
    QString testo_cella(int riga, int colonna) const override { return testo(riga, colonna); }
    const std::vector<QStringList>& righe() const { return righe_; }

    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int ruolo) const override;
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override;

private:
    QStringList intestazioni_;
    std::vector<QStringList> righe_;
    QList<int> a_destra_;
};
