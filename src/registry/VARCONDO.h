/*
 * A dialog that shows rec_condo through a SchedaCondominio and closes as accepted only once
 * registra has saved the data.
 */
#pragma once
// The current condominium's registry data and buildings.

#include <QDialog>
#include <memory>

namespace Ui {
class VARCONDO;
}
class SchedaCondominio;

class VARCONDO : public QDialog {
    Q_OBJECT
public:
    explicit VARCONDO(QWidget* padre = nullptr);
    ~VARCONDO() override;

    std::unique_ptr<Ui::VARCONDO> ui;

private:
    void descrizione_lasciata();
    void registra();

    SchedaCondominio* scheda_;
};
