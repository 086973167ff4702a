#pragma once
// "Registrazione ritenuta d'acconto": the tax computed from what is typed, one registration after another.

#include <QWidget>
#include <memory>

namespace Ui {
class REGRA;
}

class REGRA : public QWidget {
    Q_OBJECT
public:
    explicit REGRA(QWidget* padre = nullptr);
    ~REGRA() override;

    // The tax and the amount paid from the fields, into text5 and text7.
    void arrotonda_ritenuta();
    void registra(); // command1 "&Registra"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<Ui::REGRA> ui;
};
