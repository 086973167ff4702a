#pragma once
// "Stampa bollettino riepilogativo": for every person with dues in a period,
// one slip listing them with their total.

#include <QWidget>
#include <memory>

#include "motore_modulo.h"

namespace Ui {
class BOLL8;
}

class BOLL8 : public QWidget {
    Q_OBJECT
public:
    explicit BOLL8(QWidget* padre = nullptr);
    ~BOLL8() override;

    void stampa(); // command1 "&Stampa"
    StatoModulo& stato() { return stato_; }

private:
    std::unique_ptr<Ui::BOLL8> ui;
    StatoModulo stato_;
};
