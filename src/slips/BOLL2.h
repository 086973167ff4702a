#pragma once
// "Stampa bollettini (singola scadenza selezionata)": the slip of one open
// due of one person.

#include <QWidget>
#include <memory>

#include "motore_modulo.h"

namespace Ui {
class BOLL2;
}

class BOLL2 : public QWidget {
    Q_OBJECT
public:
    explicit BOLL2(QWidget* padre = nullptr);
    ~BOLL2() override;

    void elenca(); // a name chosen
    void stampa(); // command1 "&Stampa"
    StatoModulo& stato() { return stato_; }

private:
    std::unique_ptr<Ui::BOLL2> ui;
    StatoModulo stato_;
};
