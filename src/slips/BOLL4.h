#pragma once
// "Stampa ricevuta incasso (inserimento dati manuale)": a receipt for a
// chosen person with an amount and a description typed in the window.

#include <QWidget>
#include <memory>

#include "motore_modulo.h"

namespace Ui {
class BOLL4;
}

class BOLL4 : public QWidget {
    Q_OBJECT
public:
    explicit BOLL4(QWidget* padre = nullptr);
    ~BOLL4() override;

    void stampa(); // command1 "&Stampa"
    StatoModulo& stato() { return stato_; }

private:
    std::unique_ptr<Ui::BOLL4> ui;
    StatoModulo stato_;
};
