#pragma once
// "Stampa estratto conto fornitore": one supplier's account up to a date.

#include <QWidget>
#include <memory>

namespace Ui {
class STECFF;
}

class STECFF : public QWidget {
    Q_OBJECT
public:
    explicit STECFF(QWidget* padre = nullptr);
    ~STECFF() override;

    void stampa(); // command1 "OK"

private:
    std::unique_ptr<Ui::STECFF> ui;
};
