#pragma once
// Annullamento pagamento fornitore: a payment in full cancelled, its due open again.

#include <QDialog>
#include <memory>

namespace Ui {
class ANNSCAFO3;
}

class ANNSCAFO3 : public QDialog {
    Q_OBJECT
public:
    explicit ANNSCAFO3(QWidget* padre = nullptr);
    ~ANNSCAFO3() override;

private:
    std::unique_ptr<Ui::ANNSCAFO3> ui;
};
