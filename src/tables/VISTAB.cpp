/*
 * Shows the registered tables in a read-only grid, read once when the window opens. Each row has
 * the name, the type and, for a mixed table, a text giving its fixed share and the table that
 * divides the rest.
 */
#include "VISTAB.h"


#include "finestra.h"
#include "ModelloTesti.h"
#include "finestre.h"
#include "sfondo.h"
#include "tabelle.h"
#include "ui_VISTAB.h"

REGISTRA_FINESTRA("c2", VISTAB);

VISTAB::VISTAB(QWidget* padre) : QWidget(padre), ui(new Ui::VISTAB) {
    ui->setupUi(this);
    applica_sfondo(this);
    chiudi_con_esc(this);
    modello = new ModelloTesti({"Tabella", "Tipo", "Mista"}, this);
    std::vector<QStringList> righe;
    for (const auto& r : righe_elenco_tabelle())
        righe.push_back({r.descrizione, r.tipo, r.mista});
    modello->imposta_righe(std::move(righe));
    ui->Grid1->setModel(modello);
    ui->Grid1->verticalHeader()->hide();
    const int larghezze[] = {3700, 1900, 10000};
    for (int c = 0; c < 3; ++c)
        ui->Grid1->setColumnWidth(c, twip_in_pixel(larghezze[c]));
}

VISTAB::~VISTAB() {
    delete ui;
}
