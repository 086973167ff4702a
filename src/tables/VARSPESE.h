#pragma once
// Change or deletion of a registered expense item.

#include <QWidget>

#include "ControlliVoce.h"

namespace Ui {
class VARSPESE;
}

class VARSPESE : public QWidget {
    Q_OBJECT
public:
    explicit VARSPESE(QWidget* padre = nullptr);
    ~VARSPESE() override;

    Ui::VARSPESE* ui;

private:
    void carica_voci();
    void scegli_voce();
    void registra();
    void elimina();

    ControlliVoce controlli_;
};
