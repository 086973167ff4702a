#pragma once
// Deletion of an extraordinary budget (and of its instalments when definitive).

#include <QDialog>

namespace Ui {
class ANNSTRA;
}

class ANNSTRA : public QDialog {
    Q_OBJECT
public:
    explicit ANNSTRA(QWidget* padre = nullptr);
    ~ANNSTRA() override;

    Ui::ANNSTRA* ui;

private:
    void elimina();
};
