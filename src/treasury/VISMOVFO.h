#pragma once
// "Movimenti fondo": a fund's movements with the totals and the balance.

#include <QWidget>
#include <memory>

namespace Ui {
class VISMOVFO;
}

class VISMOVFO : public QWidget {
    Q_OBJECT
public:
    explicit VISMOVFO(QWidget* padre = nullptr);
    ~VISMOVFO() override;

    void scegli(); // a fund chosen in combo1

private:
    std::unique_ptr<Ui::VISMOVFO> ui;
};
