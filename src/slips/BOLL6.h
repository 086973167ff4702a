#pragma once
// "Stampa moduli vari" for one person chosen by name: a template filled with
// the person's and the condominium's data.

#include <QWidget>
#include <memory>

#include "motore_modulo.h"

namespace Ui {
class BOLL6;
}

class BOLL6 : public QWidget {
    Q_OBJECT
public:
    explicit BOLL6(QWidget* padre = nullptr);
    ~BOLL6() override;

    void stampa(); // command1 "&Stampa"
    StatoModulo& stato() { return stato_; }

private:
    std::unique_ptr<Ui::BOLL6> ui;
    StatoModulo stato_;
};
