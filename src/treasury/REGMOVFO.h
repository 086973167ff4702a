#pragma once
// "Registrazione movimenti fondi": money put into or taken out of a fund.

#include <QWidget>
#include <memory>

namespace Ui {
class REGMOVFO;
}

class REGMOVFO : public QWidget {
    Q_OBJECT
public:
    explicit REGMOVFO(QWidget* padre = nullptr);
    ~REGMOVFO() override;

    void registra(); // command1 "&Registra"

private:
    std::unique_ptr<Ui::REGMOVFO> ui;
};
