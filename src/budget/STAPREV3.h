#pragma once
// The detailed allocation print by table, into the spreadsheet.

#include <QWidget>

namespace Ui {
class STAPREV3;
}

class STAPREV3 : public QWidget {
    Q_OBJECT
public:
    explicit STAPREV3(QWidget* padre = nullptr);
    ~STAPREV3() override;

    Ui::STAPREV3* ui;

private:
    void stampa();
};
