#pragma once
// "Registrazione fornitore": registers one supplier after another.

#include <QWidget>
#include <memory>

namespace Ui {
class REGFORN;
}

class REGFORN : public QWidget {
    Q_OBJECT
public:
    explicit REGFORN(QWidget* padre = nullptr);
    ~REGFORN() override;

    void registra(); // command1 "&Registra"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void uscita_nome();

    std::unique_ptr<Ui::REGFORN> ui;
};
