#pragma once
// "Etichette": address labels laid out in rows and columns on a sheet, typed
// by hand or made from the chosen owners and tenants or suppliers; the layout
// is saved to and loaded from ".eti" files.

#include <QFont>
#include <QWidget>
#include <memory>

#include "etichette.h"

namespace Ui {
class ETIC;
}
class QListWidget;
class VSPrinter;

class ETIC : public QWidget {
    Q_OBJECT
public:
    explicit ETIC(QWidget* padre = nullptr);
    ~ETIC() override;

    // The layout as the fields hold it, and the fields set from one.
    LayoutEtichette layout() const;
    void applica(const LayoutEtichette& l, int righe_lette = 20);

    void scegli_foglio();         // Option8 to Option11
    void scegli_fonte();          // Option1, Option2, option12
    void scegli_carattere();      // command1
    void salva_layout();          // Command2
    void apri_layout();           // Command3
    void anteprima();             // the tab "Anteprima"
    void scegli_destinatari();    // option5, Option4, Option3, check2
    void elimina_nominativi_doppi(); // command7
    void carica_fornitori();
    void stampa();                // command4
    void stampa_etichette_manuali();
    void stampa_etichette_elenco();

    VSPrinter& VSPrinter1() { return *stampa_; }

private:
    QStringList codici_scelti(QListWidget* lista) const;
    void mostra_carattere();
    std::unique_ptr<Ui::ETIC> ui;
    std::unique_ptr<VSPrinter> stampa_;
    QFont carattere_{"Courier New", 10};
};
