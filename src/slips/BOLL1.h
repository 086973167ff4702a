#pragma once
// "Stampa bollettini": payment slips for the dues chosen by kind and date,
// one per due (in name or unit order) or one per person.

#include <QWidget>
#include <memory>

#include "motore_modulo.h"

namespace Ui {
class BOLL1;
}

class BOLL1 : public QWidget {
    Q_OBJECT
public:
    explicit BOLL1(QWidget* padre = nullptr);
    ~BOLL1() override;

    void stampa(); // command1 "&Stampa"
    StatoModulo& stato() { return stato_; }

private:
    void abilita_genere();

    std::unique_ptr<Ui::BOLL1> ui;
    StatoModulo stato_;
};
