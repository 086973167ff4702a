#pragma once
// "Registrazione spese con ripartizione tabellare": one expense after another,
// allocated later by the table of its item, with its supplier and payment.

#include <QWidget>
#include <memory>

namespace Ui {
class REGSPE;
}
class OpzioniPagamento;

class REGSPE : public QWidget {
    Q_OBJECT
public:
    explicit REGSPE(QWidget* padre = nullptr);
    ~REGSPE() override;

    void registra(); // command1 "&Registra"

private:
    void voce_scelta();
    void azzera();

    std::unique_ptr<Ui::REGSPE> ui;
    OpzioniPagamento* pagamento_ = nullptr;
};
