#pragma once
// Copies another condominium's tables and items into one that has no table.

#include <QDialog>

namespace Ui {
class COPIASPE;
}

class COPIASPE : public QDialog {
    Q_OBJECT
public:
    explicit COPIASPE(QWidget* padre = nullptr);
    ~COPIASPE() override;

    Ui::COPIASPE* ui;

protected:
    void done(int esito) override;

private:
    void copia();
};
