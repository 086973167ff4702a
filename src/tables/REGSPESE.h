#pragma once
// Registration of expense and credit items, one after another.

#include <QWidget>

#include "ControlliVoce.h"

namespace Ui {
class REGSPESE;
}

class REGSPESE : public QWidget {
    Q_OBJECT
public:
    explicit REGSPESE(QWidget* padre = nullptr);
    ~REGSPESE() override;

    Ui::REGSPESE* ui;

private:
    void lascia_descrizione();
    void registra();

    ControlliVoce controlli_;
};
