#pragma once
// "Registrazione incasso e stampa bollettino": the manual income of a
// person's open entries, each paid instalment followed by its receipt.

#include <QWidget>
#include <memory>

#include "motore_modulo.h"

namespace Ui {
class REGINC2T;
}
class ScadenzeAperte;

class REGINC2T : public QWidget {
    Q_OBJECT
public:
    explicit REGINC2T(QWidget* padre = nullptr);
    ~REGINC2T() override;

    void registra(); // command1 "&Registra"
    StatoModulo& stato() { return stato_; }

private:
    std::unique_ptr<Ui::REGINC2T> ui;
    ScadenzeAperte* scadenze_;
    StatoModulo stato_;
};
