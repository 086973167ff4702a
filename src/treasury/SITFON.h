#pragma once
// "Situazione fondi": the balance of every fund and their total.

#include <QWidget>
#include <memory>

namespace Ui {
class SITFON;
}

class SITFON : public QWidget {
    Q_OBJECT
public:
    explicit SITFON(QWidget* padre = nullptr);
    ~SITFON() override;

    void stampa(); // command1 "&Stampa"

private:
    std::unique_ptr<Ui::SITFON> ui;
};
