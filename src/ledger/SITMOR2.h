#pragma once
// "Situazione generale condòmini morosi": the debtors of every condominium in its latest year.

#include <memory>

#include "FinestraMorosi.h"

namespace Ui {
class SITMOR2;
}

class SITMOR2 : public FinestraMorosi {
    Q_OBJECT
public:
    explicit SITMOR2(QWidget* padre = nullptr);
    ~SITMOR2() override;

protected:
    ElencoMorosi calcola(const QStringList& voci, const QString& limite) override;
    void dopo_elenco(const ElencoMorosi& e) override;

private:
    std::unique_ptr<Ui::SITMOR2> ui;
};
