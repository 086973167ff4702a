#pragma once
// The grid of the unpaid-dues list: a model over the rows of the list.

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "misure_finestra.h"
#include "scadenze_non_pagate.h"

// The grid's model: 8 columns, a ninth ("Edificio") in a supercondominium.
class ModelloScadenzeNonPagate : public QAbstractTableModel, public TestiCelle {
    Q_OBJECT
public:
    explicit ModelloScadenzeNonPagate(QObject* padre = nullptr);
    void imposta(ScadenzeNonPagate elenco);
    const ScadenzeNonPagate& elenco() const { return elenco_; }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo = Qt::DisplayRole) const override;
    QString testo_cella(int riga, int colonna) const override;

private:
    ScadenzeNonPagate elenco_;
    // The amounts as shown, formatted once: the view and the column fitting
    // ask for every row's text.
    std::vector<QString> residui_;
};
