#pragma once
// "Registrazione movimenti conto corrente": deposits and withdrawals on an account.

#include <QWidget>
#include <memory>

namespace Ui {
class REGMOVCC;
}

class REGMOVCC : public QWidget {
    Q_OBJECT
public:
    explicit REGMOVCC(QWidget* padre = nullptr);
    ~REGMOVCC() override;

    void registra(); // command1 "&Registra"

private:
    void tipo_movimento();

    std::unique_ptr<Ui::REGMOVCC> ui;
};
