#pragma once
// The new condominium: its registry data, its buildings, its first management
// year and that year's instalment plan.

#include <QDialog>
#include <memory>

namespace Ui {
class APRICONDO;
}
class RigheRate;
class SchedaCondominio;

class APRICONDO : public QDialog {
    Q_OBJECT
public:
    explicit APRICONDO(QWidget* padre = nullptr);
    ~APRICONDO() override;

    std::unique_ptr<Ui::APRICONDO> ui;

private:
    void descrizione_lasciata();
    void registra();
    void pulisci();

    SchedaCondominio* scheda_;
    RigheRate* rate_;
};
