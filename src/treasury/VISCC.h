#pragma once
// "Conto corrente": the card of the chosen bank account with its balance.

#include <QWidget>
#include <memory>

namespace Ui {
class VISCC;
}

class VISCC : public QWidget {
    Q_OBJECT
public:
    explicit VISCC(QWidget* padre = nullptr);
    ~VISCC() override;

    void scegli(); // an account chosen in combo1

private:
    std::unique_ptr<Ui::VISCC> ui;
};
