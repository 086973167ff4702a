#pragma once
// "Stampa movimenti fondi": a fund's movements printed or loaded into the spreadsheet.

#include <QWidget>
#include <memory>

namespace Ui {
class STAMOVFO;
}

class STAMOVFO : public QWidget {
    Q_OBJECT
public:
    explicit STAMOVFO(QWidget* padre = nullptr);
    ~STAMOVFO() override;

    void conferma(); // command1 "OK"

private:
    std::unique_ptr<Ui::STAMOVFO> ui;
};
