#pragma once
// One building of the condominium as a read-only table with totals, which
// can be copied into the spreadsheet.

#include <QWidget>
#include <memory>

namespace Ui {
class VISEDIF;
}
class ModelloEdificio;
class QAbstractTableModel;

class VISEDIF : public QWidget {
    Q_OBJECT
public:
    explicit VISEDIF(QWidget* parent = nullptr);
    ~VISEDIF() override;

    ModelloEdificio* modello() const { return modello_; }
    void carica_nel_foglio();

private:
    void carica_edificio();
    void prepara_colonne();

    std::unique_ptr<Ui::VISEDIF> ui;
    ModelloEdificio* modello_ = nullptr;
    QAbstractTableModel* piede_ = nullptr;
    int unita_ = 0;
};
