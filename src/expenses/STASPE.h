#pragma once
// "Stampa rendiconto spese": the expense statement by category or by table,
// printed or in the spreadsheet, or every expense movement by item in the
// spreadsheet.

#include <QWidget>
#include <memory>

namespace Ui {
class STASPE;
}

class STASPE : public QWidget {
    Q_OBJECT
public:
    explicit STASPE(QWidget* padre = nullptr);
    ~STASPE() override;

    void esegui(); // command1 "OK"

private:
    std::unique_ptr<Ui::STASPE> ui;
};
