#pragma once
// Row height (modo_dimensione_celle 1) or column width (2) of the selection.

#include <QDialog>
#include <cstdint>
#include <memory>

class F1Book;
namespace Ui {
class fogliod1;
}

// 1 = row height, 2 = column width; set by the cell pop-up menu before it opens fogliod1.
extern std::int16_t modo_dimensione_celle;

class fogliod1 : public QDialog {
    Q_OBJECT
public:
    explicit fogliod1(F1Book& libro, QWidget* parent = nullptr);
    ~fogliod1() override;

private:
    void ok();
    // "Valore non valido", and the field again, its text selected.
    void rifiuta();
    std::unique_ptr<Ui::fogliod1> ui;
    F1Book& libro_;
};
