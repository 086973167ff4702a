#pragma once
// Annullamento pagamento parziale fornitore: a partial payment cancelled with its cash and bank movements.

#include <QDialog>
#include <memory>

namespace Ui {
class ANNSCAFO2;
}

class ANNSCAFO2 : public QDialog {
    Q_OBJECT
public:
    explicit ANNSCAFO2(QWidget* padre = nullptr);
    ~ANNSCAFO2() override;

private:
    std::unique_ptr<Ui::ANNSCAFO2> ui;
};
