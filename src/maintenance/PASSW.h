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

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void controlla_attuale();
    void abilita_nuova(bool si);
    void conferma();
};
