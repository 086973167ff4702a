/*
 * Collects the columns the user has ticked and sends the list of owners and tenants either to the
 * spreadsheet or to the printing routine. Check11 selects the spreadsheet; without it, Check10
 * tells the printing routine whether a preview is wanted.
 */
#include "STAPROP.h"

#include "campi_persona.h"
#include "elenco_proprietari.h"
#include "finestra.h"
#include "finestre.h"
#include "foglio_persone.h"
#include "ui_STAPROP.h"
#include "utente.h"

REGISTRA_FINESTRA("h5", STAPROP);

STAPROP::STAPROP(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::STAPROP>()) {
    ui->setupUi(this);
    applica_sfondo_persone(this);
    applica_sfondo_persone(ui->Picture1);
    // At most one of preview and spreadsheet.
    connect(ui->Check10, &QCheckBox::toggled, this, [this](bool on) {
        // The other box is cleared as well as disabled, so it can't stay ticked out of the user's
        // reach.
        if (on) ui->Check11->setChecked(false);
        ui->Check11->setEnabled(!on);
    });
    connect(ui->Check11, &QCheckBox::toggled, this, [this](bool on) {
        if (on) ui->Check10->setChecked(false);
        ui->Check10->setEnabled(!on);
    });
    connect(ui->command1, &QPushButton::clicked, this, &STAPROP::produci);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STAPROP::~STAPROP() = default;

void STAPROP::produci() {
    // The order here fixes the meaning of colonne: Check1 sets entry 0 and Check9 entry 8.
    const QCheckBox* caselle[9] = {ui->Check1, ui->check2, ui->Check3, ui->Check4, ui->Check5,
                                   ui->Check6, ui->Check7, ui->Check8, ui->Check9};
    ColonneElenco colonne;
    for (int i = 0; i < 9; ++i)
        colonne[i] = caselle[i]->isChecked();
    if (ui->Check11->isChecked()) {
        utente().clessidra(true);
        carica_elenco_condomini_nel_foglio(righe_foglio_elenco_condomini(colonne));
        utente().clessidra(false);
    } else {
        stampa_elenco_condomini(colonne, ui->Check10->isChecked());
    }
}
