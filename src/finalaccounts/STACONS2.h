#pragma once
// The detailed final accounts by table, into the spreadsheet; the window closes after a run.

#include <QWidget>

namespace Ui {
class STACONS2;
}

class STACONS2 : public QWidget {
    Q_OBJECT
public:
    explicit STACONS2(QWidget* padre = nullptr);
    ~STACONS2() override;

    Ui::STACONS2* ui;

private:
    void esegui();
};
