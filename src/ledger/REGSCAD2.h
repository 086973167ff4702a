#pragma once
// "Registrazione manuale scadenza": a manual due or credit of an owner or tenant.

#include <memory>

#include "FinestraScadenzaManuale.h"

namespace Ui {
class REGSCAD2;
}

class REGSCAD2 : public FinestraScadenzaManuale {
    Q_OBJECT
public:
    explicit REGSCAD2(QWidget* padre = nullptr);
    ~REGSCAD2() override;

private:
    std::unique_ptr<Ui::REGSCAD2> ui;
};
