#pragma once
// Cancellation of a definitive generation of the ordinary budget.

#include <QDialog>

namespace Ui {
class ANNPREV;
}

class ANNPREV : public QDialog {
    Q_OBJECT
public:
    explicit ANNPREV(QWidget* padre = nullptr);
    ~ANNPREV() override;

    Ui::ANNPREV* ui;

private:
    void elimina();
};
