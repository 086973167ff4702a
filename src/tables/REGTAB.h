#pragma once
// Registration of allocation tables.

#include <QWidget>
#include <memory>

#include "tabelle.h"

namespace Ui {
class REGTAB;
}

class REGTAB : public QWidget {
    Q_OBJECT
public:
    explicit REGTAB(QWidget* padre = nullptr);
    ~REGTAB() override;

    Ui::REGTAB* ui;

private:
    void carica_elenchi();
    void tipo_cambiato();
    void lascia_descrizione();
    void registra();
    std::int16_t tipo_scelto() const;

    std::vector<QString> chiavi_collegabili_; // keys of List2's entries, position by position
};
