#pragma once
// A read-only grid of texts under one heading line.

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class ModelloTesti : public QAbstractTableModel {
    Q_OBJECT
public:
    ModelloTesti(const QStringList& intestazioni, QObject* padre = nullptr);
    void imposta_righe(std::vector<QStringList> righe);
    // Columns whose cells are right-aligned (the others are left-aligned).
    void allinea_a_destra(const QList<int>& colonne) { a_destra_ = colonne; }
    QString testo(int riga, int colonna) const { return righe_[std::size_t(riga)].value(colonna); }

    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int ruolo) const override;
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override;

private:
    QStringList intestazioni_;
    std::vector<QStringList> righe_;
    QList<int> a_destra_;
};
