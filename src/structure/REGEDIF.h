#pragma once
// Registration of the units of a building: one row per unit, as many as the
// building's unit count, written all together.

#include <QWidget>
#include <memory>

namespace Ui {
class REGEDIF;
}
class ModelloUnitaEdificio;
class DelegatoUnita;

class REGEDIF : public QWidget {
    Q_OBJECT
public:
    explicit REGEDIF(QWidget* parent = nullptr);
    ~REGEDIF() override;

    ModelloUnitaEdificio* modello() const { return modello_; }

private:
    void carica_unita_edificio();
    QString edificio() const;
    void registra();

    std::unique_ptr<Ui::REGEDIF> ui;
    ModelloUnitaEdificio* modello_ = nullptr;
    DelegatoUnita* delegato_ = nullptr;
    int unita_ = 0; // unit count of the building on show
};
