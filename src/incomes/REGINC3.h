#pragma once
// "Registrazione acconto": an advance of a typed amount on one of a person's
// open entries, which stays open.

#include <QWidget>
#include <memory>

namespace Ui {
class REGINC3;
}
class ScadenzeAperte;

class REGINC3 : public QWidget {
    Q_OBJECT
public:
    explicit REGINC3(QWidget* padre = nullptr);
    ~REGINC3() override;

    void registra(); // command1 "&Registra", registra_acconto

private:
    std::unique_ptr<Ui::REGINC3> ui;
    ScadenzeAperte* scadenze_;
};
