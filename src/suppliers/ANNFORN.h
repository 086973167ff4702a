#pragma once
// "Annullamento fornitore": deletes a supplier that nothing names.

#include <QDialog>
#include <memory>

namespace Ui {
class ANNFORN;
}

class ANNFORN : public QDialog {
    Q_OBJECT
public:
    explicit ANNFORN(QWidget* padre = nullptr);
    ~ANNFORN() override;

    void elimina(); // command1 "&Elimina"

private:
    void carica_nomi();

    std::unique_ptr<Ui::ANNFORN> ui;
};
