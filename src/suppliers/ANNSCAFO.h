#pragma once
// Annullamento scadenza fornitore: lists the open dues of a supplier and deletes the one chosen.

#include <QDialog>
#include <memory>

namespace Ui {
class ANNSCAFO;
}

class ANNSCAFO : public QDialog {
    Q_OBJECT
public:
    explicit ANNSCAFO(QWidget* padre = nullptr);
    ~ANNSCAFO() override;

private:
    std::unique_ptr<Ui::ANNSCAFO> ui;
};
