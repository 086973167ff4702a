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
    void imposta(TestiScadenzeNonPagate elenco);
    const TestiScadenzeNonPagate& elenco() const { return elenco_; }
    // Reads the units of rows da..a not read yet, for the rows the grid
    // shows; their cells change.
    void mostra_righe(int da, int a);

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo = Qt::DisplayRole) const override;
    QString testo_cella(int riga, int colonna) const override;
    // The amounts' column is fitted from its largest and smallest amounts.
    bool righe_estreme(int colonna, int da, int a, int& minima, int& massima) const override;
    // Over all rows, the texts of a column are its table's.
    bool testi_colonna(int colonna, int da, int a,
                       const std::function<void(const QString&)>& f) const override;

private:
    // A unit's text in that column; null for a column not the unit's.
    const QString* testo_unita(const TestiScadenzeNonPagate::Unita& u, int colonna) const;

    TestiScadenzeNonPagate elenco_;
    // The amounts' format, looked up once; each row's amount is formatted
    // when the view asks for it.
    QString formato_;
};
