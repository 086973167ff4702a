#pragma once
// Setting, changing or removing the current condominium's password.

#include <QDialog>
#include <memory>

namespace Ui {
class PASSW;
}

class PASSW : public QDialog {
    Q_OBJECT
public:
    explicit PASSW(QWidget* padre = nullptr);
    ~PASSW() override;

    std::unique_ptr<Ui::PASSW> ui;

private:
    // What leaving the present password does; the control that takes the
    // focus next, nullptr where the user sent it.
    QWidget* controlla_attuale();
    void abilita_nuova(bool si);
    void conferma();
};
