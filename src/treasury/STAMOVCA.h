#pragma once
// "Stampa giornale cassa": the cash journal between two dates, printed or
// loaded into the spreadsheet.

#include <QWidget>
#include <memory>

namespace Ui {
class STAMOVCA;
}

class STAMOVCA : public QWidget {
    Q_OBJECT
public:
    explicit STAMOVCA(QWidget* padre = nullptr);
    ~STAMOVCA() override;

    void conferma(); // command1 "OK"

private:
    std::unique_ptr<Ui::STAMOVCA> ui;
};
