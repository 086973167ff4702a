#pragma once
// "Stampa tracciato per modulo": prints the alignment grid once and closes.

#include <QWidget>
#include <memory>

namespace Ui {
class TRACMOD;
}
class VSPrinter;

class TRACMOD : public QWidget {
    Q_OBJECT
public:
    explicit TRACMOD(QWidget* padre = nullptr);
    ~TRACMOD() override;

    void stampa(); // command1 "OK"
    VSPrinter& vsPrinter() { return *vsPrinter_; }

private:
    std::unique_ptr<Ui::TRACMOD> ui;
    std::unique_ptr<VSPrinter> vsPrinter_;
};
