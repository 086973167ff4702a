#pragma once
// "Emissione MAV": the MAV collection file of the chosen instalments, and
// its list.

#include <QWidget>
#include <memory>

#include "motore_modulo.h"

namespace Ui {
class MAV;
}

class MAV : public QWidget {
    Q_OBJECT
public:
    explicit MAV(QWidget* padre = nullptr);
    ~MAV() override;

    void conferma(); // command1 "OK"
    StatoModulo& stato() { return stato_; }

private:
    void abilita_genere();

    std::unique_ptr<Ui::MAV> ui;
    StatoModulo stato_;
};
