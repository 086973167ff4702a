#pragma once
// "Saldo cassa precedente gestione": the cash carried in from the previous management.

#include <QWidget>
#include <memory>

namespace Ui {
class VARCASSA;
}

class VARCASSA : public QWidget {
    Q_OBJECT
public:
    explicit VARCASSA(QWidget* padre = nullptr);
    ~VARCASSA() override;

    void registra(); // command1 "&Registra"

private:
    std::unique_ptr<Ui::VARCASSA> ui;
};
