#pragma once
// "Registrazione fondo": registers one fund after another.

#include <QWidget>
#include <memory>

namespace Ui {
class REGFON;
}

class REGFON : public QWidget {
    Q_OBJECT
public:
    explicit REGFON(QWidget* padre = nullptr);
    ~REGFON() override;

    void registra(); // command1 "&Registra"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<Ui::REGFON> ui;
};
