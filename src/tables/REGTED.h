#pragma once
// The buildings' weights in the tables of a supercondominium.

#include <QWidget>

#include "ModelloGriglia.h"

namespace Ui {
class REGTED;
}

class REGTED : public QWidget {
    Q_OBJECT
public:
    explicit REGTED(QWidget* padre = nullptr);
    ~REGTED() override;

    Ui::REGTED* ui;
    ModelloGriglia* modello;

private:
    void registra();
};
