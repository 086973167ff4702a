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

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<Ui::REGMOVFO> ui;
    // Watches the focus leaving "Dare"; cut before the window's controls go.
    QMetaObject::Connection fuoco_;
};
