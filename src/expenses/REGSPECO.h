#pragma once
// "Registrazione spese individuali collettive": the same individual expense
// for every unit chosen in the list, paid in cash, each unit charged to its
// own owner and tenant.

#include <QWidget>
#include <memory>

#include "valuta.h"

namespace Ui {
class REGSPECO;
}

class REGSPECO : public QWidget {
    Q_OBJECT
public:
    explicit REGSPECO(QWidget* padre = nullptr);
    ~REGSPECO() override;

    void registra();        // command1 "&Registra"
    void seleziona_tutto(); // Command3 "&Seleziona tutto"
    Valuta totale() const { return totale_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void calcola_totale();

    std::unique_ptr<Ui::REGSPECO> ui;
    Valuta totale_;
};
