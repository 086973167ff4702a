#pragma once
// Registration of an extraordinary budget: its name and up to 20 lines.

#include "RegistroLinee.h"

namespace Ui {
class REGSTRA;
}

class REGSTRA : public RegistroLinee {
    Q_OBJECT
public:
    explicit REGSTRA(QWidget* padre = nullptr);
    ~REGSTRA() override;

    Ui::REGSTRA* ui;

private:
    void richiama(); // the budget named in Combo3
    void registra();
    void inserisci() override;
    QStringList testi_linea(const LineaPreventivo& l) const override;
    void riga_eliminata() override;

    QString nome_richiamato_;
};
