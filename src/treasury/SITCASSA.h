#pragma once
// "Situazione cassa": the cash worked out from the cash book, then the funds
// and the cash with the funds.

#include <QWidget>
#include <memory>

namespace Ui {
class SITCASSA;
}

class SITCASSA : public QWidget {
    Q_OBJECT
public:
    explicit SITCASSA(QWidget* padre = nullptr);
    ~SITCASSA() override;

    void calcola_situazione_cassa(); // at load and by command2 "Aggi&orna"
    void stampa();                   // command1 "&Stampa"

private:
    std::unique_ptr<Ui::SITCASSA> ui;
};
