#pragma once
// "Registrazione proprietario/inquilino": registers one person after another.

#include <QWidget>
#include <memory>

namespace Ui {
class REGPROP;
}

class REGPROP : public QWidget {
    Q_OBJECT
public:
    explicit REGPROP(QWidget* padre = nullptr);
    ~REGPROP() override;

    void registra(); // command1 "&Registra"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void indirizzo_condominio();
    void uscita_nome();

    std::unique_ptr<Ui::REGPROP> ui;
};
