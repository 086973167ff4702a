#pragma once
// Generation of the ordinary budget: provisional (the units' shares) or
// definitive (the instalments too).

#include <QWidget>

namespace Ui {
class GENPREV;
}

class GENPREV : public QWidget {
    Q_OBJECT
public:
    explicit GENPREV(QWidget* padre = nullptr);
    ~GENPREV() override;

    Ui::GENPREV* ui;

private:
    void genera();
};
