#pragma once
// "Inserimento credito precedente gestione nella rata del bilancio
// preventivo": nets the previous year's credits into the first instalments.

#include <QWidget>
#include <memory>

namespace Ui {
class RAGSCAD1;
}

class RAGSCAD1 : public QWidget {
    Q_OBJECT
public:
    explicit RAGSCAD1(QWidget* padre = nullptr);
    ~RAGSCAD1() override;

    void esegui(); // command1 "OK"

private:
    std::unique_ptr<Ui::RAGSCAD1> ui;
};
