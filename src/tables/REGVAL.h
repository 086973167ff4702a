#pragma once
// The units' values in the tables of types 1 to 3, building by building.

#include <QWidget>

#include "ModelloGriglia.h"

namespace Ui {
class REGVAL;
}

class REGVAL : public QWidget {
    Q_OBJECT
public:
    explicit REGVAL(QWidget* padre = nullptr);
    ~REGVAL() override;

    Ui::REGVAL* ui;
    ModelloGriglia* modello;

private:
    QString edificio() const;
    void scegli_edificio(int i);
    void registra();
    void copia_tabella();

    std::vector<TabellaMostrata> tabelle_;
};
