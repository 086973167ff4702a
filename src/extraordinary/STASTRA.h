#pragma once
// The allocation of an extraordinary budget per unit, in the spreadsheet.

#include <QWidget>
#include <array>

class QCheckBox;
namespace Ui {
class STASTRA;
}

class STASTRA : public QWidget {
    Q_OBJECT
public:
    explicit STASTRA(QWidget* padre = nullptr);
    ~STASTRA() override;

    Ui::STASTRA* ui;

private:
    void scelta_bilancio();
    void esegui();

    std::array<QCheckBox*, 11> caselle_{};
};
