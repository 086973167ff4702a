#pragma once
// The expense statistics: the year's expenses by item into the spreadsheet,
// largest first. The window closes after a run.

#include <QWidget>

namespace Ui {
class STAT1;
}

class STAT1 : public QWidget {
    Q_OBJECT
public:
    explicit STAT1(QWidget* padre = nullptr);
    ~STAT1() override;

    Ui::STAT1* ui;
};
