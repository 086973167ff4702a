#pragma once
// "Stampa giornale di contabilità": the journal between two dates, printed
// (preview first when asked) or loaded into the spreadsheet.

#include <QWidget>
#include <memory>

namespace Ui {
class STAGIORN;
}

class STAGIORN : public QWidget {
    Q_OBJECT
public:
    explicit STAGIORN(QWidget* padre = nullptr);
    ~STAGIORN() override;

    void esegui(); // command1 "OK"

private:
    std::unique_ptr<Ui::STAGIORN> ui;
};
