#pragma once
// "Movimenti cassa": the whole cash book with its running balance; a double
// click reloads it.

#include <QWidget>
#include <memory>

namespace Ui {
class VISMOVCA;
}

class VISMOVCA : public QWidget {
    Q_OBJECT
public:
    explicit VISMOVCA(QWidget* padre = nullptr);
    ~VISMOVCA() override;

    void riempi();

private:
    std::unique_ptr<Ui::VISMOVCA> ui;
};
