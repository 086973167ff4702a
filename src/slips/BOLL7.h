#pragma once
// "Stampa moduli vari" for many owners, tenants and co-owners chosen in a
// list of the condominium's units.

#include <QWidget>
#include <memory>

#include "motore_modulo.h"

namespace Ui {
class BOLL7;
}
class QListWidget;

class BOLL7 : public QWidget {
    Q_OBJECT
public:
    explicit BOLL7(QWidget* padre = nullptr);
    ~BOLL7() override;

    void carica();        // an option or "Anche comproprietari" clicked
    void ordina();        // Command3 "&Ordina per nominativo"
    void elimina_doppi(); // Command4 "&Elimina nominativi doppi"
    void stampa();        // command1 "&Stampa"
    StatoModulo& stato() { return stato_; }

private:
    std::unique_ptr<Ui::BOLL7> ui;
    StatoModulo stato_;
};
