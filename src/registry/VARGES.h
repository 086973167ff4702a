#pragma once
// The current management's data and instalment plan.

#include <QWidget>
#include <memory>

namespace Ui {
class VARGES;
}
class RigheRate;

class VARGES : public QWidget {
    Q_OBJECT
public:
    explicit VARGES(QWidget* padre = nullptr);
    ~VARGES() override;

    std::unique_ptr<Ui::VARGES> ui;

private:
    void registra();
    void chiudi();

    RigheRate* rate_;
};
