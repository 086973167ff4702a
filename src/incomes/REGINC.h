#pragma once
// "Registrazione incassi": the payment in full of the ledger entry of a slip's reference.

#include <QWidget>
#include <memory>

namespace Ui {
class REGINC;
}
class RiferimentoIncasso;

class REGINC : public QWidget {
    Q_OBJECT
public:
    explicit REGINC(QWidget* padre = nullptr);
    ~REGINC() override;

    void cerca();    // leaving the reference
    void registra(); // command1 "&Registra"

private:
    std::unique_ptr<Ui::REGINC> ui;
    RiferimentoIncasso* riferimento_;
};
