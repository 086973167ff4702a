/*
 * Changes the stored data of an existing supplier. Choosing a name runs scegli, which reads the
 * record into the fields and remembers its code and name; registra then writes the fields back
 * under that code. codice_ is the link between the two steps: while it is empty, or differs from
 * the code the list gives, nothing is saved.
 */
#include "VARFORN.h"

#include "campi_fornitore.h"
#include "finestra.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "fornitori.h"
#include "gesti_scheda.h"
#include "messaggi_fornitori.h"
#include "ui_VARFORN.h"

REGISTRA_FINESTRA("e3", VARFORN);

VARFORN::VARFORN(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VARFORN>()) {
    ui->setupUi(this);
    ui->Combo100->setVisible(false);
    prepara_campi_fornitore(this);
    prepara_scelta_nome(ui->combo1, [this] { carica_nomi(); });
    // The filter lets a name typed without picking it from the list reach scegli when the combo is
    // left, and lets text1 be checked for duplicates on leaving.
    ui->combo1->installEventFilter(this);
    ui->text1->installEventFilter(this);
    connect(ui->combo1, &QComboBox::activated, this, &VARFORN::scegli);
    connect(ui->command1, &QPushButton::clicked, this, &VARFORN::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    carica_nomi();
}

VARFORN::~VARFORN() = default;

void VARFORN::carica_nomi() {
    riempi_scelta_fornitori(ui->combo1, ui->Combo100);
    // A refilled list no longer vouches for the supplier shown, so registra refuses until scegli
    // has run again.
    codice_.clear();
    nome_.clear();
}

void VARFORN::scegli() {
    const QString codice = codice_scelto(ui->combo1, ui->Combo100);
    if (codice.isEmpty()) {
        // No supplier (Delete cleared it): the one shown goes, as at opening.
        if (ui->combo1->currentText().isEmpty() && !codice_.isEmpty()) {
            svuota_campi_fornitore(this);
            codice_.clear();
            nome_.clear();
        }
        return;
    }
    Fornitore f;
    // Deleted meanwhile elsewhere: nothing to show, nothing to change.
    if (!leggi_fornitore(codice, f)) return;
    // Set only after a successful read. If the read fails, codice_ keeps the former supplier, and
    // registra sees that it differs from the list's choice.
    codice_ = codice;
    nome_ = f.nominativo;
    mostra_fornitore(this, f);
}

bool VARFORN::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->combo1 && uscita_dal_campo(o, e)) scegli();
    if (o == ui->text1 && uscita_dal_campo(o, e)) uscita_nome();
    // Both fields still get their normal handling, since the filter only watches the event.
    return QWidget::eventFilter(o, e);
}

void VARFORN::uscita_nome() {
    const QString nome = ui->text1->text().trimmed();
    // The supplier's own name, also changed only in case, is not looked up.
    if (nome.isEmpty() || nome.compare(nome_.trimmed(), Qt::CaseInsensitive) == 0) return;
    if (!nome_fornitore_registrato(nome, codice_)) return;
    rifiuta_campo(this, "Nominativo già registrato", ui->text1);
}

void VARFORN::registra() {
    // The supplier shown must still be the one the list names.
    if (codice_.isEmpty() || codice_scelto(ui->combo1, ui->Combo100) != codice_) {
        rifiuta_fornitore(this, EsitoFornitore::NomeVuoto);
        return;
    }
    if (!importi_validi({ui->text10})) return;
    const EsitoFornitore esito = varia_fornitore(codice_, fornitore_dai_campi(this));
    // NonTrovato ends like Fatto: the supplier is gone, so the fields are emptied and the list is
    // read again. Any other outcome leaves the typed data in place to be corrected.
    if (esito == EsitoFornitore::Fatto || esito == EsitoFornitore::NonTrovato) {
        rifiuta_fornitore(this, esito);
        svuota_campi_fornitore(this);
        carica_nomi();
        ui->combo1->setFocus();
        return;
    }
    rifiuta_fornitore(this, esito);
}
