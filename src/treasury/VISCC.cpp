/*
 * Shows one account without editing it: the row chosen in combo1 gives the code in the hidden
 * Combo100, the record is read by that code, and its fields go to the labels.
 */
#include "VISCC.h"

#include "conti_fondi.h"
#include "finestra.h"
#include "finestra_struttura.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "formato.h"
#include "righe_tesoreria.h"
#include "ui_VISCC.h"

REGISTRA_FINESTRA("o6", VISCC);

VISCC::VISCC(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VISCC>()) {
    ui->setupUi(this);
    ui->Combo100->setVisible(false);
    prepara_tesoreria(this);
    chiudi_con_esc(this);
    etichette_come_campi(this);
    connect(ui->combo1, &QComboBox::activated, this, &VISCC::scegli);
    riempi_scelta_conti(ui->combo1, ui->Combo100);
}

VISCC::~VISCC() = default;

// The balance on the card is the carried one plus the running one, added as Valuta: 1000 and -250
// show 750.
void VISCC::scegli() {
    const int i = voce_scelta(ui->combo1);
    // Stays empty when i is negative, so the same assignments below also clear the card.
    ContoCorrente c;
    // Deleted meanwhile elsewhere: an empty card.
    if (i >= 0 && !leggi_conto(ui->Combo100->itemText(i), c)) c = ContoCorrente{};
    // Each label is paired with its field here, so a further text label needs just one more pair.
    const std::pair<QLabel*, QString> campi[] = {
        {ui->Label11, c.descrizione},  {ui->Label12, c.indirizzo}, {ui->Label13, c.citta},
        {ui->Label14, c.numero_conto}, {ui->Label15, c.abi},       {ui->Label16, c.cab},
        {ui->Label17, c.telefono},     {ui->Label18, c.telefono2}, {ui->Label19, c.fax}};
    for (const auto& [etichetta, testo] : campi)
        etichetta->setText(testo);
    // No account (Delete cleared it) shows no balance, as at opening.
    ui->Label20->setText(i < 0 ? QString()
                               : formatta(Valuta::da_double(c.saldo_precedente) + Valuta::da_double(c.saldo),
                                          formato_saldi()));
    ui->RichTextBox1->setPlainText(c.note);
}
