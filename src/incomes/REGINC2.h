#pragma once
// "Registrazione incasso": the payment in full of any of a person's open
// entries, chosen from a list, as one action.

#include <QWidget>
#include <memory>

namespace Ui {
class REGINC2;
}
class ScadenzeAperte;

class REGINC2 : public QWidget {
    Q_OBJECT
public:
    explicit REGINC2(QWidget* padre = nullptr);
    ~REGINC2() override;

    void registra(); // command1 "&Registra"

private:
    std::unique_ptr<Ui::REGINC2> ui;
    ScadenzeAperte* scadenze_;
};
