#pragma once
// Budget against expenses into the spreadsheet. The window closes after a run.

#include <QWidget>

namespace Ui {
class STAT2;
}

class STAT2 : public QWidget {
    Q_OBJECT
public:
    explicit STAT2(QWidget* padre = nullptr);
    ~STAT2() override;

    Ui::STAT2* ui;
};
