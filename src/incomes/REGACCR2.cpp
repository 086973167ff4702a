/*
 * Registers a credit for a single unit. Each choice feeds the next: the building lists its units,
 * and the unit together with the date gives the owner and tenant shown. A change higher up
 * therefore clears or recomputes what hangs on it. The persons are display only: registra passes
 * the unit's key and the date, not the labels.
 */
#include "REGACCR2.h"

#include <algorithm>

#include "accrediti.h"
#include "addebiti.h"
#include "archivi.h"
#include "campi_accredito.h"
#include "campi_spesa.h"
#include "date.h"
#include "finestra.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "misure_finestra.h"
#include "misure_importi.h"
#include "riga_unita.h"
#include "ui_REGACCR2.h"
#include "unita.h"
#include "voci.h"

REGISTRA_FINESTRA("bj3", REGACCR2);

REGACCR2::REGACCR2(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGACCR2>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->Label13->setText(intestazione_riga_unita());
    allinea_intestazione(ui->Label13, ui->combo5);
    applica_misure_importi(this);
    prepara_data_registrazione(ui->text1);
    // A negative credit would be a charge posted as money given back.
    ui->text3->imposta_negativi(false);
    // These hidden widgets carry codes beside the visible ones: Combo100 for the buildings in
    // combo2, Combo500 for the units in combo5, and the two labels for the owner and tenant.
    for (QWidget* w : {static_cast<QWidget*>(ui->Combo100), static_cast<QWidget*>(ui->Combo500),
                       static_cast<QWidget*>(ui->Label17), static_cast<QWidget*>(ui->Label18)})
        w->setVisible(false);
    riempi_voci(ui->combo1, VOCE_ACCREDITO_INDIVIDUALE);
    togli_scelta(ui->combo1);
    riempi_edifici(ui->combo2, ui->Combo100, CodiceEdificio::Codice);
    togli_scelta(ui->combo2);
    togli_scelta(ui->combo5);
    // With no building to choose, edificio_scelto would have no occasion to run, so the units of
    // the first building are listed at once.
    if (rec_condo.supercondominio != 1) {
        ui->combo2->hide();
        ui->Label9->hide();
        elenca_unita(codice_edificio(1));
    }
    // Items registered meanwhile appear when the list opens.
    connect(ui->combo1, &ListaRicaricata::apertura, this, [this] {
        const QString testo = ui->combo1->currentText();
        riempi_voci(ui->combo1, VOCE_ACCREDITO_INDIVIDUALE);
        ui->combo1->setCurrentIndex(ui->combo1->findText(testo));
        ui->combo1->setEditText(testo);
    });
    // activated is sent when the user picks an entry, not when code changes the index, so
    // refilling or clearing a list does not set off these handlers.
    connect(ui->combo1, &QComboBox::activated, this, &REGACCR2::voce_scelta);
    connect(ui->combo2, &QComboBox::activated, this, &REGACCR2::edificio_scelto);
    connect(ui->combo5, &QComboBox::activated, this, &REGACCR2::unita_scelta);
    // The persons are those of the date: a date changed after the unit was
    // chosen chooses them again.
    connect(ui->text1, &campo_data::data_accettata, this, [this] {
        if (!ui->combo5->currentText().isEmpty()) unita_scelta();
    });
    connect(ui->command1, &QPushButton::clicked, this, &REGACCR2::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGACCR2::~REGACCR2() = default;

// Both lists are emptied and refilled in the same loop, so a row in combo5 and its key in Combo500
// share one index; adding to only one would pair units with wrong keys.
void REGACCR2::elenca_unita(const QString& edificio) {
    ui->combo5->clear();
    ui->Combo500->clear();
    // Text that is not a number converts to 0, and the clamp keeps the index between 0 and 99: "7"
    // reads slot 7, "120" slot 99.
    const int n = rec_condo.unita_per_edificio[std::size_t(std::clamp(edificio.toInt(), 0, 99))];
    for (const auto& v : voci_unita_edificio(edificio, n)) {
        ui->combo5->addItem(v.testo);
        ui->Combo500->addItem(v.chiave);
    }
    // Qt selects the first entry added to an empty combo box; without this a unit would look
    // chosen that nobody picked.
    togli_scelta(ui->combo5);
}

void REGACCR2::edificio_scelto() {
    // The units, and a unit's persons, are the building's: no building
    // (Delete cleared it) lists none, as at opening.
    const auto edificio = codice_in_elenco(ui->combo2, ui->Combo100);
    if (edificio && !edificio->isEmpty()) {
        elenca_unita(*edificio);
    } else {
        ui->combo5->clear();
        ui->Combo500->clear();
    }
    // Done in both cases, since the unit those persons belonged to is no longer selected.
    mostra_persone({}, {}, {}, {});
}

void REGACCR2::unita_scelta() {
    const auto unita = codice_in_elenco(ui->combo5, ui->Combo500);
    // Cleared before the test, so that leaving early does not keep the previous unit's persons on
    // view.
    mostra_persone({}, {}, {}, {});
    if (!unita || unita->isEmpty()) return;
    // A date not typed yet is the one the registration will take: today.
    QString data = ui->text1->testo();
    // An untouched field can hold either of two texts, the one from maschera_anno() or the fully
    // blank mask, and both count as no date.
    if (data == maschera_anno() || data == QLatin1String("__/__/____")) data = oggi();
    const PersoneUnita p = persone_alla_data(*unita, data_in_aaaammgg(data));
    mostra_persone(p.proprietario, p.nome_proprietario, p.inquilino, p.nome_inquilino);
}

// Names go to the visible labels and codes to the hidden ones; four empty strings clear the lot.
void REGACCR2::mostra_persone(const QString& proprietario, const QString& nome_proprietario,
                              const QString& inquilino, const QString& nome_inquilino) {
    ui->Label14->setText(nome_proprietario);
    ui->Label15->setText(nome_inquilino);
    ui->Label17->setText(proprietario);
    ui->Label18->setText(inquilino);
}

void REGACCR2::voce_scelta() {
    mostra_percentuali(ui->combo1->currentText(), ui->Label4, ui->Label6);
}

void REGACCR2::registra() {
    if (!ui->text1->concludi_uscita()) return;
    Accredito a;
    a.data = ui->text1->testo();
    a.voce = ui->combo1->currentText();
    a.descrizione = ui->text2->text();
    a.importo = ui->text3->valore();
    a.in_uscita = ui->Option2->isChecked();
    // The unit's key is passed as found, even when none is chosen; a refusal comes back as
    // CampoSpesa::Unita and puts the focus on combo5. The building is not passed.
    const EsitoAccredito esito =
        registra_accredito_individuale(a, codice_in_elenco(ui->combo5, ui->Combo500));
    if (a.data != ui->text1->testo()) ui->text1->setText(a.data);
    if (fuoco_al_campo(esito.campo, {{CampoSpesa::Data, ui->text1},
                                     {CampoSpesa::Importo, ui->text3},
                                     {CampoSpesa::Descrizione, ui->text2},
                                     {CampoSpesa::Unita, ui->combo5},
                                     {CampoSpesa::Voce, ui->combo1}}))
        return;
    // A failed write keeps the fields for another try.
    if (esito.registrato) azzera();
}

// Building, unit list, date and Option2 stay as they are, and the focus goes to the unit, so a
// series of credits within one building needs only the unit, item, description and amount again.
void REGACCR2::azzera() {
    togli_scelta(ui->combo1);
    togli_scelta(ui->combo5);
    ui->text2->clear();
    ui->text3->imposta_valore(Valuta());
    ui->Label4->clear();
    ui->Label6->clear();
    mostra_persone({}, {}, {}, {});
    ui->combo5->setFocus();
}
