#pragma once
// "Stampa lettera di sollecito pagamenti": reminder letters to one person or
// to every person with unpaid dues, with the letter's text kept in the parameters.

#include <QWidget>
#include <array>
#include <memory>

class QLineEdit;

namespace Ui {
class SOLL;
}

class SOLL : public QWidget {
    Q_OBJECT
public:
    explicit SOLL(QWidget* padre = nullptr);
    ~SOLL() override;

    void stampa(); // command1 "OK"

private:
    std::unique_ptr<Ui::SOLL> ui;
    std::array<QLineEdit*, 12> Testo{};
};
