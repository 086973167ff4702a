/*
 * Pays in full the dues selected in List1. Choosing a supplier lists its open dues and keeps their
 * amounts in importi_; each change of selection sums the selected ones into selezionato_, which
 * registra passes on with the keys of those rows. Rows and amounts are matched by position, so
 * both must keep the same order.
 */
#include "REGPAG.h"

#include "contesto.h"
#include "finestra.h"
#include "finestra_pagamento.h"
#include "finestre.h"
#include "formato.h"
#include "righe_tesoreria.h"
#include "ui_REGPAG.h"
#include "utente.h"

REGISTRA_FINESTRA("e9", REGPAG);

namespace regpag_cpp {
// Two decimals when flag_euro is 1, none otherwise.
QString testo_totale_pagamento(const Valuta& v) {
    return formatta(v, flag_euro == 1 ? "###,##0.00" : "###,###,##0");
}
} // namespace regpag_cpp

REGPAG::REGPAG(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGPAG>()) {
    ui->setupUi(this);
    prepara_finestra_pagamento(this);
    connect(ui->combo1, &QComboBox::activated, this, &REGPAG::scegli_fornitore);
    connect(ui->List1, &QListWidget::itemSelectionChanged, this, &REGPAG::selezione);
    connect(ui->command1, &QPushButton::clicked, this, &REGPAG::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGPAG::~REGPAG() = default;

void REGPAG::scegli_fornitore() {
    // Emptied before the list is refilled: a selection signal raised meanwhile finds no amounts to
    // add.
    importi_.clear();
    if (ui->combo1->currentText().isEmpty()) {
        // No supplier (Delete cleared it): no dues, totals or description, as at opening.
        ui->List1->clear();
        ui->Label3->clear();
        ui->Label7->clear();
        selezionato_ = Valuta();
        ui->text4->clear();
        return;
    }
    Valuta totale;
    for (const ScadenzaAperta& s : elenca_scadenze(this)) {
        importi_ << Valuta::da_double(s.scadenza.avere);
        totale += importi_.back();
    }
    ui->Label3->setText(regpag_cpp::testo_totale_pagamento(totale));
    selezione();
    ui->text4->setText("Pagamento " + ui->combo1->currentText());
}

void REGPAG::selezione() {
    selezionato_ = Valuta();
    // Bounded by both sizes, since the list can hold rows while importi_ is empty. With amounts
    // 100, 250 and 40 and the first and third rows selected, the sum is 140.
    for (int i = 0; i < ui->List1->count() && i < importi_.size(); ++i)
        if (ui->List1->item(i)->isSelected()) selezionato_ += importi_[i];
    ui->Label7->setText(regpag_cpp::testo_totale_pagamento(selezionato_));
}

void REGPAG::registra() {
    if (ui->combo1->currentText().isEmpty()) return;
    if (!ui->text1->concludi_uscita()) return;
    const QString fornitore = fornitore_scelto(this);
    // The combo can hold text that matches no listed supplier; nothing is registered for it.
    if (fornitore.isEmpty()) {
        rifiuta_fornitore_non_elencato(this);
        return;
    }
    QStringList scadenze;
    for (int i = 0; i < ui->List1->count(); ++i)
        if (ui->List1->item(i)->isSelected()) scadenze << chiave_della_riga(ui->List1->item(i)->text());
    const EsitoPagamentoFornitore r =
        registra_pagamento_fornitore(fornitore, scadenze, selezionato_, dati_pagamento(this));
    // A payment can succeed in part: the dues skipped are named, and the fields are then cleared
    // as after a full success.
    if (r.esito == EsitoPagamento::Fatto && !r.saltate.isEmpty())
        messaggio("Le scadenze seguenti risultano già pagate o annullate e non sono state pagate: " +
                      r.saltate.join(", "),
                  48, "Attenzione");
    if (r.esito != EsitoPagamento::Fatto) {
        rifiuta_pagamento(this, r.esito);
        // The list is out of date, so it is read again along with its amounts.
        if (r.esito == EsitoPagamento::ScadenzaNonAperta) scegli_fornitore();
        return;
    }
    // Cleared first, so that selection changes during the cleaning add up to zero.
    importi_.clear();
    pulisci_dopo_pagamento(this);
    ui->Label3->clear();
    // Brings selezionato_ back to zero, but also writes a formatted zero in Label7, which the next
    // line blanks.
    selezione();
    ui->Label7->clear();
}
