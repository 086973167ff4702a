#pragma once
// "Stampa estratto conto": the statement of account of a person, or of the
// owner or tenant side of a unit, up to a date.

#include <QWidget>
#include <memory>

namespace Ui {
class STEC;
}

class STEC : public QWidget {
    Q_OBJECT
public:
    explicit STEC(QWidget* padre = nullptr);
    ~STEC() override;

    void stampa(); // command1 "OK"

private:
    void stato_scelta();

    std::unique_ptr<Ui::STEC> ui;
};
