#pragma once
// Registration of the ordinary budget's lines.

#include <vector>

#include "RegistroLinee.h"

namespace Ui {
class REGPREV;
}

class REGPREV : public RegistroLinee {
    Q_OBJECT
public:
    explicit REGPREV(QWidget* padre = nullptr);
    ~REGPREV() override;

    Ui::REGPREV* ui;

private:
    void inserisci() override;
    QStringList testi_linea(const LineaPreventivo& l) const override;
    void registra();
    void richiama();
    QString codice_edificio_scelto() const;

    std::vector<QString> codici_edifici_; // the code of each entry of combo2
};
