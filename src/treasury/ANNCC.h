#pragma once
// "Cancellazione conto corrente": deletes an account that has no movements.

#include <QDialog>
#include <memory>

namespace Ui {
class ANNCC;
}

class ANNCC : public QDialog {
    Q_OBJECT
public:
    explicit ANNCC(QWidget* padre = nullptr);
    ~ANNCC() override;

    void conferma(); // command1 "OK"

private:
    std::unique_ptr<Ui::ANNCC> ui;
};
