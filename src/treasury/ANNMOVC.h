#pragma once
// "Annullamento movimenti conto corrente": cancels bank movements of one account.

#include <QDialog>
#include <memory>

namespace Ui {
class ANNMOVC;
}

class ANNMOVC : public QDialog {
    Q_OBJECT
public:
    explicit ANNMOVC(QWidget* padre = nullptr);
    ~ANNMOVC() override;

    void scegli();  // an account chosen in combo1: its movements in List1
    void elimina(); // command1 "&Elimina"

private:
    std::unique_ptr<Ui::ANNMOVC> ui;
};
