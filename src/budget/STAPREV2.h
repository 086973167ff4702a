#pragma once
// The allocation print per unit, into the spreadsheet.

#include <QWidget>
#include <array>

#include "ripartizione_unita.h"

namespace Ui {
class STAPREV2;
}
class QCheckBox;

class STAPREV2 : public QWidget {
    Q_OBJECT
public:
    explicit STAPREV2(QWidget* padre = nullptr);
    ~STAPREV2() override;

    Ui::STAPREV2* ui;
    // The boxes in the order of the columns.
    std::array<QCheckBox*, NUMERO_COLONNE_RIPARTIZIONE> caselle{};

private:
    void stampa();
};
