#pragma once
// "Registrazione manuale saldo precedente gestione": the balance an owner or tenant carries over from the
// previous year.

#include <memory>

#include "FinestraScadenzaManuale.h"

namespace Ui {
class REGSCAD;
}

class REGSCAD : public FinestraScadenzaManuale {
    Q_OBJECT
public:
    explicit REGSCAD(QWidget* padre = nullptr);
    ~REGSCAD() override;

private:
    std::unique_ptr<Ui::REGSCAD> ui;
};
