#pragma once
// "Registrazione incassi con stampa bollettino": the income from a slip's
// reference, then the paid entry's slip printed through a template.

#include <QWidget>
#include <memory>

#include "motore_modulo.h"

namespace Ui {
class REGINCT;
}
class RiferimentoIncasso;

class REGINCT : public QWidget {
    Q_OBJECT
public:
    explicit REGINCT(QWidget* padre = nullptr);
    ~REGINCT() override;

    void cerca();    // leaving the reference
    void registra(); // command1 "&Registra/Stampa"
    StatoModulo& stato() { return stato_; }

private:
    std::unique_ptr<Ui::REGINCT> ui;
    RiferimentoIncasso* riferimento_;
    StatoModulo stato_;
};
