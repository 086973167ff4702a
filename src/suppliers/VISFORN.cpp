/*
 * Shows a supplier's card: personal data, notes and the account with its total. scegli turns the
 * chosen name into codice_, fills the labels and calls riempi_conto, which the two option buttons
 * also call to rebuild the account alone. The grid is emptied by intestazione_griglia before each
 * filling, so rows of two suppliers do not mix.
 */
#include "VISFORN.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include "contesto.h"
#include "date.h"
#include "estratto_persona.h"
#include "finestra.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "fornitori.h"
#include "gesti_scheda.h"
#include "righe_modello.h"
#include "scadenze_fornitori.h"
#include "ui_VISFORN.h"
#include "utente.h"

REGISTRA_FINESTRA("e1", VISFORN);

namespace visforn_cpp {
// One column of the account grid: heading, width in twips and whether its cells are aligned to the
// right.
struct ColonnaConto {
    const char* intestazione;
    int twip;
    bool destra;
};
const ColonnaConto colonne[4] = {
    {"Data", 1350, false}, {"Descrizione", 4900, false}, {"Dare", 1400, true}, {"Avere", 1400, true}};
} // namespace visforn_cpp

VISFORN::VISFORN(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VISFORN>()) {
    ui->setupUi(this);
    ui->Combo100->setVisible(false);
    prepara_tesoreria(this);
    // The window is the model's parent and deletes it, so conto_ is a plain pointer that must not
    // be deleted here.
    conto_ = new QStandardItemModel(this);
    ui->Grid1->setModel(conto_);
    ui->Grid1->verticalHeader()->hide();
    // These labels hold data, so they take the palette roles of an entry field instead of those of
    // a caption.
    for (QLabel* l : {ui->Label5, ui->Label6, ui->Label13, ui->Label14, ui->Label15, ui->Label16, ui->Label17,
                      ui->Label18, ui->Label19, ui->Label20, ui->Label21, ui->Label22, ui->Label23}) {
        l->setBackgroundRole(QPalette::Base);
        l->setForegroundRole(QPalette::Text);
    }
    componi_al_doppio_clic({ui->Label17, ui->Label18, ui->Label19});
    ricarica_con_ctrl_a(ui->combo1, [this] { carica_nomi(); });
    chiudi_con_esc(this);
    connect(ui->combo1, &QComboBox::activated, this, &VISFORN::scegli);
    // clicked answers only to the user, and also when the option already chosen is clicked again,
    // which rebuilds the account.
    connect(ui->Option1, &QRadioButton::clicked, this, &VISFORN::riempi_conto);
    connect(ui->Option2, &QRadioButton::clicked, this, &VISFORN::riempi_conto);
    carica_nomi();
    intestazione_griglia();
}

VISFORN::~VISFORN() = default;

void VISFORN::carica_nomi() {
    riempi_scelta_fornitori(ui->combo1, ui->Combo100);
}

void VISFORN::intestazione_griglia() {
    using namespace visforn_cpp;
    // clear() drops the columns and headings along with the rows, so count, headings and widths
    // have to be set again each time.
    conto_->clear();
    conto_->setColumnCount(4);
    for (int c = 0; c < 4; ++c) {
        conto_->setHorizontalHeaderItem(c, new QStandardItem(QString::fromUtf8(colonne[c].intestazione)));
        ui->Grid1->setColumnWidth(c, twip_in_pixel(colonne[c].twip));
    }
}

void VISFORN::scegli() {
    // The position in combo1 is used directly in Combo100, so the two lists must keep the same
    // order. An index of -1, or an emptied text, counts as no choice.
    const int i = ui->combo1->currentIndex();
    const bool scelto = i >= 0 && i < ui->Combo100->count() && !ui->combo1->currentText().isEmpty();
    // No supplier (Delete cleared it) shows an empty card and no account, as at opening.
    codice_ = scelto ? ui->Combo100->itemText(i) : QString();
    Fornitore f;
    // Data and account are both the code's: a supplier deleted meanwhile shows an empty card.
    if (!scelto || !leggi_fornitore(codice_, f)) f = Fornitore{};
    ui->Label5->setText(f.nominativo);
    ui->Label6->setText(f.indirizzo);
    ui->Label13->setText(f.citta);
    ui->Label14->setText(f.provincia);
    ui->Label15->setText(f.cap);
    ui->Label16->setText(f.codice_fiscale);
    ui->Label17->setText(f.telefono);
    ui->Label18->setText(f.telefono2);
    ui->Label19->setText(f.fax);
    ui->Label21->setText(f.data_nascita);
    ui->Label22->setText(f.comune_nascita);
    ui->Label23->setText(f.provincia_nascita);
    ui->RichTextBox1->setPlainText(f.note);
    // riempi_conto returns at once on an empty code, so without a choice the old rows and total
    // have to be cleared here.
    if (scelto) {
        riempi_conto();
    } else {
        intestazione_griglia();
        ui->Label30->setText(QStringLiteral("Totale a debito:"));
        ui->Label20->clear();
    }
}

void VISFORN::riempi_conto() {
    using namespace visforn_cpp;
    if (codice_.isEmpty()) return;
    // The early return stands above this line, so the hourglass is always switched off again at
    // the end.
    utente().clessidra(true);
    intestazione_griglia();
    // "Fino ad oggi" reads the clock at the click, not the date taken at start-up.
    const ContoFornitore c = conto_fornitore(codice_, ui->Option2->isChecked() ? oggi_aaaammgg() : QString());
    std::vector<QStringList> righe;
    righe.reserve(std::size_t(c.righe.size()));
    for (const RigaContoFornitore& r : c.righe) {
        // The cells follow the order of colonne, whose destra flag aligns them by position in
        // aggiungi_righe.
        const QString celle[4] = {aaaammgg_in_data(r.data), r.descrizione,
                                  testo_importo_estratto(r.dare, flag_euro),
                                  testo_importo_estratto(r.avere, flag_euro)};
        righe.push_back(QStringList(std::begin(celle), std::end(celle)));
    }
    aggiungi_righe(conto_, righe, [](int k) { return colonne[k].destra; });
    // Only a balance below Valuta() is labelled as owed; one equal to it reads "Totale a
    // credito:".
    ui->Label30->setText(c.saldo < Valuta() ? QStringLiteral("Totale a debito:")
                                            : QStringLiteral("Totale a credito:"));
    ui->Label20->setText(testo_totale(c.saldo, flag_euro));
    utente().clessidra(false);
}
