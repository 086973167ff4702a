#pragma once
// Deletion of an allocation table that no expense item uses.

#include <QDialog>

namespace Ui {
class ANNTAB;
}

class ANNTAB : public QDialog {
    Q_OBJECT
public:
    explicit ANNTAB(QWidget* padre = nullptr);
    ~ANNTAB() override;

    Ui::ANNTAB* ui;

private:
    void carica();
    void elimina();
};
