#pragma once
// "Registrazione spese individuali": one expense of one unit after another,
// charged to the unit's owner and tenant by the item's percentages.

#include <QWidget>
#include <memory>

#include "addebiti.h"

namespace Ui {
class REGSPEIN;
}
class OpzioniPagamento;

class REGSPEIN : public QWidget {
    Q_OBJECT
public:
    explicit REGSPEIN(QWidget* padre = nullptr);
    ~REGSPEIN() override;

    void registra(); // command1 "&Registra"
    // The persons chosen with the unit, charged by the registration.
    const PersoneUnita& persone() const { return persone_; }

private:
    void elenca_unita(const QString& edificio);
    void edificio_scelto();
    void unita_scelta();
    void voce_scelta();
    void mostra_persone();
    void azzera();

    std::unique_ptr<Ui::REGSPEIN> ui;
    OpzioniPagamento* pagamento_ = nullptr;
    PersoneUnita persone_;
};
