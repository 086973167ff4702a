/*
 * Changes a fund's carried balance or deletes the fund, using the name in combo1 as the key. Both
 * actions accept only a name that voce_scelta finds in the list. The list can lag behind the
 * archive, so the result of each call is examined too: a fund that is gone leads to a refilled
 * list or a removed row.
 */
#include "VARFON.h"

#include "conti_fondi.h"
#include "finestra_struttura.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "fondi.h"
#include "fuoco_rifiuti.h"
#include "ui_VARFON.h"
#include "utente.h"

REGISTRA_FINESTRA("dj3", VARFON);

namespace {
const QString fondo_mancante = "Non è stato inserito nessun fondo";
const QString movimentato = "Il fondo non può essere eliminato perchè è stato movimentato";
} // namespace

VARFON::VARFON(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VARFON>()) {
    ui->setupUi(this);
    prepara_tesoreria(this);
    prepara_importo(ui->text2, true);
    connect(ui->combo1, &QComboBox::activated, this, &VARFON::scegli);
    connect(ui->command1, &QPushButton::clicked, this, &VARFON::registra);
    connect(ui->Command3, &QPushButton::clicked, this, &VARFON::elimina);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    riempi_scelta_fondi(ui->combo1);
}

VARFON::~VARFON() = default;

void VARFON::scegli() {
    if (voce_scelta(ui->combo1) < 0) {
        // No fund (Delete cleared it): no fund's balance, as at opening.
        ui->text2->imposta_valore(Valuta());
        return;
    }
    Fondo f;
    if (leggi_fondo(ui->combo1->currentText(), f)) ui->text2->imposta_valore(f.saldo_precedente);
}

void VARFON::registra() {
    if (ui->combo1->currentText().trimmed().isEmpty()) return;
    if (!importi_validi({ui->text2})) return;
    // Only a listed fund: a typed name would change nothing, or another fund.
    if (voce_scelta(ui->combo1) < 0) {
        rifiuta_campo(this, fondo_mancante, ui->combo1, "Errore");
        return;
    }
    const EsitoTesoreria esito = varia_fondo(ui->combo1->currentText(), ui->text2->valore_double());
    // Listed here but gone from the archive: after the message the list is read again, to drop the
    // name.
    if (esito == EsitoTesoreria::NonTrovato) {
        rifiuta_campo(this, fondo_mancante, ui->combo1, "Errore");
        riempi_scelta_fondi(ui->combo1);
        return;
    }
    if (esito != EsitoTesoreria::Fatto) return;
    ui->combo1->setCurrentIndex(-1);
    ui->combo1->clearEditText();
    ui->text2->imposta_valore(Valuta());
    ui->combo1->setFocus();
}

void VARFON::elimina() {
    if (ui->combo1->currentText().isEmpty()) return;
    // Kept for removeItem below, which needs the row and not the name.
    const int i = voce_scelta(ui->combo1);
    if (i < 0) {
        rifiuta_campo(this, fondo_mancante, ui->combo1, "Errore");
        return;
    }
    const QString nome = ui->combo1->currentText();
    // Refused without a beep; the fund list takes the focus, for another choice.
    if (fondo_movimentato(nome)) {
        messaggio(movimentato, 48, "Errore");
        fuoco_dopo_rifiuto(this, movimentato, ui->combo1);
        return;
    }
    // Only the answer 6 goes on to the deletion; any other leaves the fund as it is.
    if (messaggio("Cancellare il fondo registrato?", 292, "Attenzione") != 6) return;
    // Movements can still be reported after the test above, as one may be posted while the
    // question is open.
    switch (elimina_fondo(nome)) {
    case EsitoTesoreria::Movimentato:
        messaggio(movimentato, 48, "Errore");
        fuoco_dopo_rifiuto(this, movimentato, ui->combo1);
        return;
    case EsitoTesoreria::Fatto:
    // Deleted now or already gone, the fund must leave the list either way.
    case EsitoTesoreria::NonTrovato:
        ui->combo1->removeItem(i);
        break;
    default:
        return; // not deleted, and the user has been told: the fund stays shown
    }
    // Qt moves to a neighbouring row when the current one is removed; without this the next
    // deletion could concern a fund nobody chose.
    ui->combo1->setCurrentIndex(-1);
    ui->combo1->clearEditText();
    ui->combo1->setFocus();
}
