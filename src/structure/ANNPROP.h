#pragma once
// "Annullamento nominativo": deletes a person that nothing names.

#include <QDialog>
#include <memory>

namespace Ui {
class ANNPROP;
}

class ANNPROP : public QDialog {
    Q_OBJECT
public:
    explicit ANNPROP(QWidget* padre = nullptr);
    ~ANNPROP() override;

    void carica_nomi();
    void elimina(); // command1 "&Elimina"

private:
    std::unique_ptr<Ui::ANNPROP> ui;
};
