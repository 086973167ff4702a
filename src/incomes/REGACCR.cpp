/*
 * Runs the window that registers credits one after another. The constructor fills the lists,
 * registra gathers the fields into an Accredito and passes it to registra_accredito, and the
 * answer decides whether a field gets the focus, the entries stay or azzera clears them. The
 * building matters only when rec_condo.supercondominio is 1, a test repeated in the constructor,
 * registra and azzera that must stay the same in all three.
 */
#include "REGACCR.h"

#include "accrediti.h"
#include "archivi.h"
#include "campi_accredito.h"
#include "campi_spesa.h"
#include "finestra.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "misure_importi.h"
#include "ui_REGACCR.h"
#include "utente.h"
#include "voci.h"

REGISTRA_FINESTRA("bj2", REGACCR);

REGACCR::REGACCR(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGACCR>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    applica_misure_importi(this);
    prepara_data_registrazione(ui->text1);
    // A negative credit would be a charge posted as money given back.
    ui->text3->imposta_negativi(false);
    // Combo100 holds the codes of the buildings shown in combo2, and codice_in_elenco reads the
    // two together, so they must be filled together.
    ui->Combo100->setVisible(false);
    riempi_voci(ui->combo1, VOCE_ACCREDITO);
    togli_scelta(ui->combo1);
    riempi_edifici(ui->combo2, ui->Combo100, CodiceEdificio::Codice);
    togli_scelta(ui->combo2);
    if (rec_condo.supercondominio != 1)
        for (QWidget* w : {static_cast<QWidget*>(ui->combo2), static_cast<QWidget*>(ui->Label9),
                           static_cast<QWidget*>(ui->Label6), static_cast<QWidget*>(ui->Label7)})
            w->hide();
    // Items registered meanwhile appear when the list opens.
    connect(ui->combo1, &ListaRicaricata::apertura, this, [this] {
        // Refilling loses the current text, so it is saved first. If the item is no longer listed,
        // findText gives -1, and setEditText still puts the text back.
        const QString testo = ui->combo1->currentText();
        riempi_voci(ui->combo1, VOCE_ACCREDITO);
        ui->combo1->setCurrentIndex(ui->combo1->findText(testo));
        ui->combo1->setEditText(testo);
    });
    connect(ui->combo1, &QComboBox::activated, this, &REGACCR::voce_scelta);
    connect(ui->command1, &QPushButton::clicked, this, &REGACCR::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

// Defined here because unique_ptr needs the complete Ui::REGACCR to delete it, and the header only
// declares it.
REGACCR::~REGACCR() = default;

void REGACCR::voce_scelta() {
    mostra_voce_scelta(ui->combo1->currentText(), ui->Label4, ui->Label6, ui->combo2, ui->Label9);
}

void REGACCR::registra() {
    if (!ui->text1->concludi_uscita()) return;
    Accredito a;
    a.data = ui->text1->testo();
    a.voce = ui->combo1->currentText();
    a.descrizione = ui->text2->text();
    a.importo = ui->text3->valore();
    a.edificio = rec_condo.supercondominio == 1 ? codice_in_elenco(ui->combo2, ui->Combo100) : QString();
    a.in_uscita = ui->Option2->isChecked();
    const EsitoAccredito esito = registra_accredito(a);
    // The registration can hand back another date than the one typed; the field then shows it,
    // even if the credit is refused for another field.
    if (a.data != ui->text1->testo()) ui->text1->setText(a.data);
    if (fuoco_al_campo(esito.campo, {{CampoSpesa::Data, ui->text1},
                                     {CampoSpesa::Importo, ui->text3},
                                     {CampoSpesa::Voce, ui->combo1},
                                     {CampoSpesa::Edificio, ui->combo2},
                                     {CampoSpesa::Descrizione, ui->text2}}))
        return;
    // A failed write keeps the fields for another try.
    if (esito.registrato) azzera();
}

// The date and the Option2 choice are left alone, so the next credit starts with the same ones.
void REGACCR::azzera() {
    togli_scelta(ui->combo1);
    togli_scelta(ui->combo2);
    ui->text2->clear();
    ui->text3->imposta_valore(Valuta());
    ui->Label4->clear();
    ui->Label6->clear();
    if (rec_condo.supercondominio == 1) {
        // An item must be chosen again to say whether a building is needed.
        ui->combo2->setEnabled(false);
        ui->Label9->setEnabled(false);
    }
    ui->combo1->setFocus();
}
