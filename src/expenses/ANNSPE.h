#pragma once
// "Annullamento registrazioni": the journal from a typed date, one line per
// movement; the movement chosen is cancelled with what its registration wrote.

#include <QDialog>
#include <memory>

namespace Ui {
class ANNSPE;
}
class ModelloAnnullamento;

class ANNSPE : public QDialog {
    Q_OBJECT
public:
    explicit ANNSPE(QWidget* padre = nullptr);
    ~ANNSPE() override;

    // Fills the list from the date in the field (carica_registrazioni).
    void carica_registrazioni();
    // command1 "&Elimina".
    void annulla_registrazione();
    ModelloAnnullamento* modello() const { return modello_; }

private:
    std::unique_ptr<Ui::ANNSPE> ui;
    ModelloAnnullamento* modello_ = nullptr;
};
