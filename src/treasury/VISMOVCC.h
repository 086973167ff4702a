#pragma once
// "Movimenti conto corrente": the chosen account's movements with their running balance.

#include <QWidget>
#include <memory>

namespace Ui {
class VISMOVCC;
}

class VISMOVCC : public QWidget {
    Q_OBJECT
public:
    explicit VISMOVCC(QWidget* padre = nullptr);
    ~VISMOVCC() override;

    void scegli(); // an account chosen in combo1 fills the grid

private:
    std::unique_ptr<Ui::VISMOVCC> ui;
};
