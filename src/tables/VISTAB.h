#pragma once
// The list of the allocation tables.

#include <QWidget>

class ModelloTesti;
namespace Ui {
class VISTAB;
}

class VISTAB : public QWidget {
    Q_OBJECT
public:
    explicit VISTAB(QWidget* padre = nullptr);
    ~VISTAB() override;

    Ui::VISTAB* ui;
    ModelloTesti* modello;
};
