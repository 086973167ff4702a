#pragma once
// "Situazione conti correnti": the balance of every bank account and their total.

#include <QWidget>
#include <memory>

namespace Ui {
class SITCC;
}

class SITCC : public QWidget {
    Q_OBJECT
public:
    explicit SITCC(QWidget* padre = nullptr);
    ~SITCC() override;

    void stampa(); // command1 "&Stampa"

private:
    std::unique_ptr<Ui::SITCC> ui;
};
