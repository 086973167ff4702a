#pragma once
// "Situazione condòmini morosi": the debtors of the current management year up to a date.

#include <memory>

#include "FinestraMorosi.h"

namespace Ui {
class SITMOR;
}

class SITMOR : public FinestraMorosi {
    Q_OBJECT
public:
    explicit SITMOR(QWidget* padre = nullptr);
    ~SITMOR() override;

protected:
    ElencoMorosi calcola(const QStringList& voci, const QString& limite) override;

private:
    std::unique_ptr<Ui::SITMOR> ui;
};
