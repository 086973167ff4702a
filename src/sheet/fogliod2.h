/*
 * Declares the dialog that edits a format text and applies it.
 */
#pragma once
// Number format of the selection.

#include <QDialog>
#include <memory>

class F1Book;
namespace Ui {
class fogliod2;
}

class fogliod2 : public QDialog {
    Q_OBJECT
public:
    explicit fogliod2(F1Book& libro, QWidget* parent = nullptr);
    ~fogliod2() override;

private:
    void ok();
    std::unique_ptr<Ui::fogliod2> ui;
    // Kept by reference: the book must outlive the dialog.
    F1Book& libro_;
};
