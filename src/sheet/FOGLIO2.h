#pragma once
// Page set-up of the spreadsheet: header, footer, orientation, grid printing.

#include <QDialog>
#include <memory>

class F1Book;
namespace Ui {
class FOGLIO2;
}

class FOGLIO2 : public QDialog {
    Q_OBJECT
public:
    explicit FOGLIO2(F1Book& libro, QWidget* parent = nullptr);
    ~FOGLIO2() override;

private:
    void ok();
    std::unique_ptr<Ui::FOGLIO2> ui;
    F1Book& libro_;
};
