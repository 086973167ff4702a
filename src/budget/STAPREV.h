#pragma once
// The budget print, by category or by table, on paper or in the spreadsheet.

#include <QWidget>

namespace Ui {
class STAPREV;
}

class STAPREV : public QWidget {
    Q_OBJECT
public:
    explicit STAPREV(QWidget* padre = nullptr);
    ~STAPREV() override;

    Ui::STAPREV* ui;

private:
    void stampa();
};
