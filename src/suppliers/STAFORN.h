#pragma once
// "Stampa fornitori": every supplier with the columns ticked, on paper or in the sheet.

#include <QWidget>
#include <memory>

namespace Ui {
class STAFORN;
}

class STAFORN : public QWidget {
    Q_OBJECT
public:
    explicit STAFORN(QWidget* padre = nullptr);
    ~STAFORN() override;

    void esegui(); // command1 "OK"

private:
    std::unique_ptr<Ui::STAFORN> ui;
};
