/*
 * Shows the units of one building in a read-only grid with a footer grid below it, and copies them
 * into the spreadsheet on request. With several buildings the grid waits for a choice in combo1;
 * otherwise building 01 is loaded on opening. Both paths set unita_ and then call carica_edificio,
 * which fills modello_; the footer model is built on that same model.
 */
#include "VISEDIF.h"

#include <QHeaderView>

#include "Foglio.h"
#include "archivi.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "foglio_edificio.h"
#include "modello_piede.h"
#include "ui_VISEDIF.h"
#include "unita.h"
#include "utente.h"
#include "vista_edificio.h"

REGISTRA_FINESTRA("b5", VISEDIF);

VISEDIF::VISEDIF(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::VISEDIF>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    chiudi_con_esc(this);
    ui->Combo100->hide();
    modello_ = new ModelloEdificio(this);
    piede_ = new ModelloPiede(modello_, this);
    ui->TDBGrid1->setModel(modello_);
    ui->TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->TDBGrid1Piede->setModel(piede_);
    ui->TDBGrid1->verticalHeader()->hide();
    // Ties the two grids together, so column widths are set on the main grid alone.
    lega_piede(ui->TDBGrid1, ui->TDBGrid1Piede);

    if (rec_condo.supercondominio == 1) {
        riempi_edifici(ui->combo1, ui->Combo100, CodiceEdificio::UnitaPerEdificio);
        ui->combo1->setCurrentIndex(-1);
        connect(ui->combo1, &QComboBox::activated, this, [this](int i) {
            if (i < 0) {
                // No building (Delete cleared it): headings and no rows, as at opening.
                unita_ = 0;
                modello_->svuota();
                return;
            }
            // Combo100 pairs with combo1 by position and holds the unit count of each building.
            unita_ = ui->Combo100->itemText(i).toInt();
            carica_edificio();
        });
    } else {
        ui->Label1->hide();
        ui->combo1->hide();
    }
    modello_->imposta_tabelle(tabelle_mostrate());
    prepara_colonne();
    // The single building is loaded only now, after the model has been given its tables.
    if (rec_condo.supercondominio != 1) {
        unita_ = rec_condo.unita_per_edificio[1];
        carica_edificio();
    }
    connect(ui->command3, &QPushButton::clicked, this, &VISEDIF::carica_nel_foglio);
}

VISEDIF::~VISEDIF() = default;

void VISEDIF::prepara_colonne() {
    // The footer follows, each total shown whole.
    for (int c = 0; c < modello_->columnCount(); ++c)
        ui->TDBGrid1->setColumnWidth(c, twip_in_pixel(modello_->larghezza(c)));
}

void VISEDIF::carica_edificio() {
    const QString edificio = ui->combo1->isVisibleTo(this) ? codice_edificio(ui->combo1->currentIndex() + 1)
                                                           : QStringLiteral("01");
    modello_->carica(edificio, unita_);
    // Widths are applied again after each load, over the columns the model then has.
    prepara_colonne();
    ui->TDBGrid1->setFocus();
}

void VISEDIF::carica_nel_foglio() {
    utente().clessidra(true);
    // If no sheet can be started the copy is skipped, but the hourglass is still turned off below.
    if (F1Book* b = inizia_foglio_report()) {
        // Before any building is shown the grid holds its first column alone.
        carica_edificio_nel_foglio(*b, *modello_, modello_->caricato() ? modello_->columnCount() : 1);
        concludi_foglio_report();
    }
    utente().clessidra(false);
}
