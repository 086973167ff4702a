#pragma once
// "Annullamento scadenza": deletes single entries of a person's ledger.

#include <QDialog>
#include <memory>

namespace Ui {
class ANNSCAD;
}

class ANNSCAD : public QDialog {
    Q_OBJECT
public:
    explicit ANNSCAD(QWidget* padre = nullptr);
    ~ANNSCAD() override;

    void elenca();  // choosing a person in combo1
    void elimina(); // command1 "&Elimina"

private:
    std::unique_ptr<Ui::ANNSCAD> ui;
};
