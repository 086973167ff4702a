#pragma once
// The grid of a building's units being registered: a table of N rows by 8
// columns over RigaUnita, the drop-down editors of descriptions and persons,
// and the typing rules of its columns.

#include <QAbstractTableModel>
#include <QTableView>
#include <vector>

#include "celle_senza_digitazione.h"
#include "persone.h"
#include "unita.h"

class ModelloUnitaEdificio : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonna { NUMERO, DESCRIZIONE, SCALA, PIANO, INTERNO, PROPRIETARIO, INQUILINO, PERSONE, COLONNE };
    // Characters that can be typed in each column (0: no limit).
    static int limite(int colonna);

    using QAbstractTableModel::QAbstractTableModel;
    void imposta_righe(std::vector<RigaUnita> righe);
    const std::vector<RigaUnita>& righe() const { return righe_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Qt::UserRole on the owner and tenant columns sets the chosen entry's code.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<RigaUnita> righe_;
};

// The editors of the grid: drop-downs for description and persons, plain
// fields for the others, each taking typing up to its column's limit, digits
// only for the persons count.
class DelegatoUnita : public DelegatoGriglia {
    Q_OBJECT
public:
    DelegatoUnita(QStringList descrizioni, QVector<VocePersona> persone, QObject* parent = nullptr);
    const QVector<VocePersona>& persone() const { return persone_; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    DigitazioneCella digitazione(const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QStringList descrizioni_;
    QVector<VocePersona> persone_;
};

// Delete in the tenant's column removes the tenant.
class GrigliaUnita : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
