#pragma once
// Sort of the selection by rows or columns, ascending or descending, on a key.

#include <QDialog>
#include <memory>

class F1Book;
namespace Ui {
class fogliod3;
}

class fogliod3 : public QDialog {
    Q_OBJECT
public:
    explicit fogliod3(F1Book& libro, QWidget* parent = nullptr);
    ~fogliod3() override;

private:
    void chiavi(int da, int a);
    void ok();
    std::unique_ptr<Ui::fogliod3> ui;
    F1Book& libro_;
};
