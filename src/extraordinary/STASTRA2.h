#pragma once
// Print of an extraordinary budget's lines by category or by table.

#include <QWidget>

namespace Ui {
class STASTRA2;
}

class STASTRA2 : public QWidget {
    Q_OBJECT
public:
    explicit STASTRA2(QWidget* padre = nullptr);
    ~STASTRA2() override;

    Ui::STASTRA2* ui;

private:
    void stampa();
};
