#pragma once
// "Stampa movimenti conto corrente": an account's movements between two dates,
// printed or loaded into the spreadsheet.

#include <QWidget>
#include <memory>

namespace Ui {
class STAMOVCC;
}

class STAMOVCC : public QWidget {
    Q_OBJECT
public:
    explicit STAMOVCC(QWidget* padre = nullptr);
    ~STAMOVCC() override;

    void conferma(); // command1 "OK"

private:
    std::unique_ptr<Ui::STAMOVCC> ui;
};
