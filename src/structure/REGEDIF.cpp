/*
 * Fills a grid with one row per unit of a building and hands all the rows to
 * registra_unita_edificio in one call. With several buildings, a choice in combo1 takes the unit
 * count from the hidden Combo100 and loads that building; otherwise building 01 is loaded at once.
 * The rows live in modello_, and registra leaves them in the grid when the registration is
 * refused.
 */
#include "REGEDIF.h"

#include <QHeaderView>

#include "archivi.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "griglia_unita.h"
#include "ui_REGEDIF.h"
#include "utente.h"

REGISTRA_FINESTRA("b4", REGEDIF);

REGEDIF::REGEDIF(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::REGEDIF>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->Combo100->hide();

    QStringList descrizioni;
    for (const auto& d : rec_param.descrizioni_unita)
        if (!d.isEmpty()) descrizioni << d;
    auto persone = elenco_persone();
    // Caps the choice of persons: with 12000 in the list, only the first 10000 are offered.
    if (persone.size() > 10000) persone.resize(10000);

    modello_ = new ModelloUnitaEdificio(this);
    delegato_ = new DelegatoUnita(descrizioni, std::move(persone), this);
    ui->TDBGrid1->setModel(modello_);
    ui->TDBGrid1->setItemDelegate(delegato_);
    // The unit number stands in the row header, which never scrolls sideways.
    ui->TDBGrid1->setColumnHidden(ModelloUnitaEdificio::NUMERO, true);
    ui->TDBGrid1->verticalHeader()->setMinimumWidth(twip_in_pixel(600));
    // Indexed by column, in twips. Entry 0 belongs to the hidden number column, so the loop starts
    // at 1; a model with more than eight columns needs more entries here.
    static const int larghezze[] = {600, 2200, 750, 750, 1100, 3950, 3950, 1000};
    for (int c = 1; c < ModelloUnitaEdificio::COLONNE; ++c)
        ui->TDBGrid1->setColumnWidth(c, twip_in_pixel(larghezze[c]));

    if (rec_condo.supercondominio == 1) {
        riempi_edifici(ui->combo1, ui->Combo100, CodiceEdificio::UnitaPerEdificio);
        ui->combo1->setCurrentIndex(-1);
        connect(ui->combo1, &QComboBox::activated, this, [this](int i) {
            unita_ = ui->Combo100->itemText(i).toInt();
            carica_unita_edificio();
        });
    } else {
        ui->Label1->hide();
        ui->combo1->hide();
        unita_ = rec_condo.unita_per_edificio[1];
        carica_unita_edificio();
    }
    connect(ui->command1, &QPushButton::clicked, this, &REGEDIF::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGEDIF::~REGEDIF() = default;

// isVisibleTo answers correctly even before the window itself is shown, which the load in the
// constructor relies on. Position 0 in combo1 becomes codice_edificio(1).
QString REGEDIF::edificio() const {
    return ui->combo1->isVisibleTo(this) ? codice_edificio(ui->combo1->currentIndex() + 1)
                                         : QStringLiteral("01");
}

// A count of zero empties the grid without reading any unit.
void REGEDIF::carica_unita_edificio() {
    modello_->imposta_righe(unita_ > 0 ? ::carica_unita_edificio(edificio(), unita_)
                                       : std::vector<RigaUnita>{});
    ui->TDBGrid1->setFocus();
}

void REGEDIF::registra() {
    if (ui->combo1->isVisibleTo(this) && ui->combo1->currentIndex() < 0) {
        beep();
        return;
    }
    // Moving the current cell completes an edit in progress.
    ui->TDBGrid1->setCurrentIndex(modello_->index(0, ModelloUnitaEdificio::DESCRIZIONE));
    ui->TDBGrid1->setFocus();
    const auto esito = registra_unita_edificio(edificio(), modello_->righe());
    if (!esito.registrato) {
        // A negative riga means the refusal points at no cell, so the current cell stays.
        if (esito.riga >= 0) {
            ui->TDBGrid1->setCurrentIndex(modello_->index(esito.riga, esito.colonna));
            ui->TDBGrid1->setFocus();
        }
        return;
    }
    if (ui->combo1->isVisibleTo(this)) {
        // Zero makes the reload empty the grid. The reload also gives the grid the focus, so
        // combo1 takes it back afterwards.
        unita_ = 0;
        carica_unita_edificio();
        ui->combo1->setCurrentIndex(-1);
        ui->combo1->setFocus();
    } else {
        chiudi_finestra(this);
    }
}
