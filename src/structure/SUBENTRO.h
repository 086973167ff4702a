#pragma once
// A takeover of a unit's owner or tenant in two steps: the unit, the incoming
// person and the date are registered on the unit; then the outgoing person's
// open ordinary instalments from that date on are handed to the incoming one.

#include <QWidget>
#include <memory>

#include "subentri.h"

namespace Ui {
class SUBENTRO;
}

class SUBENTRO : public QWidget {
    Q_OBJECT
public:
    SUBENTRO(LatoSubentro lato, QWidget* parent = nullptr);
    ~SUBENTRO() override;

    bool secondo_passo() const { return secondo_passo_; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void elenca_unita();
    void mostra_unita();
    // No person nor date of a takeover shown.
    void svuota_subentro();
    bool controlla_data();
    void registra();
    void cancella();
    void cedi();
    QString chiave_scelta() const;
    QString persona_scelta() const;

    std::unique_ptr<Ui::SUBENTRO> ui;
    LatoSubentro lato_;
    bool secondo_passo_ = false;
    QString unita_, uscente_, data_, nuovo_;
};
