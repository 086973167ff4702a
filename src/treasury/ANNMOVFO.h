#pragma once
// "Annullamento movimenti fondo": cancels movements of one fund.

#include <QWidget>
#include <memory>

namespace Ui {
class ANNMOVFO;
}

class ANNMOVFO : public QWidget {
    Q_OBJECT
public:
    explicit ANNMOVFO(QWidget* padre = nullptr);
    ~ANNMOVFO() override;

    void scegli();  // a fund chosen in combo1: its movements in List1
    void elimina(); // command1 "&Elimina"

private:
    std::unique_ptr<Ui::ANNMOVFO> ui;
};
