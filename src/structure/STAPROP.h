#pragma once
// "Stampa elenco condòmini": the list of owners and tenants, printed or in the spreadsheet.

#include <QWidget>
#include <memory>

namespace Ui {
class STAPROP;
}

class STAPROP : public QWidget {
    Q_OBJECT
public:
    explicit STAPROP(QWidget* padre = nullptr);
    ~STAPROP() override;

    void produci(); // command1 "OK"

private:
    std::unique_ptr<Ui::STAPROP> ui;
};
