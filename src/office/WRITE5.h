#pragma once
// "Selezione": the recipients of a circular letter. The owners, the tenants
// or both of the management's units (with the co-owners when asked), in unit
// order (List2) or by name (List1); "OK" prints the letter for every selected
// entry of the list on view, in its order, through the word processor.

#include <QDialog>
#include <memory>

#include "destinatari.h"

namespace Ui {
class WRITE5;
}
class QListWidget;
class VXWRITE;

class WRITE5 : public QDialog {
    Q_OBJECT
public:
    explicit WRITE5(VXWRITE* vxwrite, QWidget* padre = nullptr);
    ~WRITE5() override;

    void scegli_destinatari();       // a group chosen, or the co-owners ticked
    void elimina_nominativi_doppi(); // command4
    void ordina_per_nominativo();    // Command3
    void stampa();                   // command1

protected:
    void showEvent(QShowEvent* e) override;

private:
    GruppoDestinatari gruppo() const;
    static void doppi(QListWidget* l);
    std::unique_ptr<Ui::WRITE5> ui;
    VXWRITE* vxwrite_;
};
