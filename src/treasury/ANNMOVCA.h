#pragma once
// "Annullamento movimenti cassa": deletes cash movements, each taking back its
// effect on the cash balance and on nothing else.

#include <QDialog>
#include <memory>

namespace Ui {
class ANNMOVCA;
}

class ANNMOVCA : public QDialog {
    Q_OBJECT
public:
    explicit ANNMOVCA(QWidget* padre = nullptr);
    ~ANNMOVCA() override;

    void riempi();
    void elimina(); // command1 "&Elimina"

private:
    std::unique_ptr<Ui::ANNMOVCA> ui;
};
