#pragma once
// The summary final-accounts statement: the allocation of the year's journal,
// then the statement on paper or in the spreadsheet. The window stays open.

#include <QWidget>

namespace Ui {
class STACONS1;
}

class STACONS1 : public QWidget {
    Q_OBJECT
public:
    explicit STACONS1(QWidget* padre = nullptr);
    ~STACONS1() override;

    Ui::STACONS1* ui;

private:
    void esegui();
};
