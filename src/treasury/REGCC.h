#pragma once
// "Registrazione conto corrente": registers one bank account after another.

#include <QWidget>
#include <memory>

namespace Ui {
class REGCC;
}

class REGCC : public QWidget {
    Q_OBJECT
public:
    explicit REGCC(QWidget* padre = nullptr);
    ~REGCC() override;

    void registra(); // command1 "&Registra"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void uscita_nome();

    std::unique_ptr<Ui::REGCC> ui;
};
