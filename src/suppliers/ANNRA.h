#pragma once
// "Annullamento registrazione ritenuta d'acconto": the registrations from a date, and the one chosen deleted.

#include <QDialog>
#include <memory>

namespace Ui {
class ANNRA;
}

class ANNRA : public QDialog {
    Q_OBJECT
public:
    explicit ANNRA(QWidget* padre = nullptr);
    ~ANNRA() override;

    void riempi_lista();
    void elimina(); // command1 "&Elimina"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<Ui::ANNRA> ui;
};
