#pragma once
// "Stampa accrediti": the credits of the management totalled by item and
// grouped by category, printed or in the spreadsheet.

#include <QWidget>
#include <memory>

namespace Ui {
class STAACCR;
}

class STAACCR : public QWidget {
    Q_OBJECT
public:
    explicit STAACCR(QWidget* padre = nullptr);
    ~STAACCR() override;

    void esegui(); // command1 "OK"

private:
    std::unique_ptr<Ui::STAACCR> ui;
};
