/*
 * Shows the card of one person picked in combo1: personal data in labels, notes, and a grid with
 * the statement of account. The constructor fills the choice list and heads an empty grid. A
 * choice runs scegli, which reads the person by name and then has riempi_conto build the statement
 * from the code held in Combo100 at the same position. The two lists must therefore be filled
 * together and stay in the same order.
 */
#include "VISPROP.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include "archivi.h"
#include "campi_persona.h"
#include "contesto.h"
#include "date.h"
#include "estratto_persona.h"
#include "finestra.h"
#include "finestre.h"
#include "gesti_scheda.h"
#include "persone.h"
#include "righe_modello.h"
#include "ui_VISPROP.h"
#include "utente.h"

REGISTRA_FINESTRA("h3", VISPROP);

namespace {
struct ColonnaEstratto {
    const char* intestazione;
    int twip;
    bool destra;
};
// The order must match the array celle in riempi_conto, since headings, widths, alignment and
// cells are paired by index alone. Edificio stays last, so that taking the first 8 columns is
// enough to leave it out.
const ColonnaEstratto colonne[9] = {{"Data", 1350, false}, {"Descrizione", 4900, false}, {"Dare", 1400, true},
                            {"Avere", 1400, true}, {"Unità", 1850, false},       {"Scala", 680, false},
                            {"Piano", 680, false}, {"Interno", 1050, false},     {"Edificio", 2500, false}};
} // namespace

VISPROP::VISPROP(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VISPROP>()) {
    ui->setupUi(this);
    // Combo100 only carries the person codes that belong to the names in combo1, and is read by
    // position.
    ui->Combo100->setVisible(false);
    applica_sfondo_persone(this);
    conto_ = new QStandardItemModel(this);
    ui->Grid1->setModel(conto_);
    ui->Grid1->verticalHeader()->hide();
    // One line of text a row: the statement shows as many entries as its grid holds.
    ui->Grid1->verticalHeader()->setDefaultSectionSize(ui->Grid1->fontMetrics().height() + 6);
    // Value labels show as entry fields do.
    for (QLabel* l : {ui->Label5, ui->Label6, ui->Label13, ui->Label14, ui->Label15, ui->Label16, ui->Label17,
                      ui->Label18, ui->Label19}) {
        l->setBackgroundRole(QPalette::Base);
        l->setForegroundRole(QPalette::Text);
    }
    componi_al_doppio_clic({ui->Label17, ui->Label18, ui->Label19});
    ricarica_con_ctrl_a(ui->combo1, [this] { carica_nomi(); });
    chiudi_con_esc(this);
    // activated comes from the user's choice only, so carica_nomi can refill the list and reset
    // its index without running scegli.
    connect(ui->combo1, &QComboBox::activated, this, &VISPROP::scegli);
    carica_nomi();
    intestazione_griglia();
}

VISPROP::~VISPROP() = default;

void VISPROP::carica_nomi() {
    riempi_scelta_persone(ui->combo1, ui->Combo100);
}

void VISPROP::intestazione_griglia() {
    // The building column is shown only for a supercondominium.
    const int n = rec_condo.supercondominio == 1 ? 9 : 8;
    // clear() drops rows, headings and columns together, so the column count, headings and widths
    // have to be set again after it, in that order.
    conto_->clear();
    conto_->setColumnCount(n);
    for (int c = 0; c < n; ++c) {
        auto* h = new QStandardItem(QString::fromUtf8(colonne[c].intestazione));
        conto_->setHorizontalHeaderItem(c, h);
        ui->Grid1->setColumnWidth(c, twip_in_pixel(colonne[c].twip));
    }
}

void VISPROP::scegli(int posizione) {
    // The text is tested as well as the position, because an entry can be valid by position and
    // still be blank.
    const bool scelto = posizione >= 0 && !ui->combo1->currentText().isEmpty();
    Persona p;
    // A name deleted meanwhile shows an empty card; no name (Delete cleared
    // it) an empty card and no account, as at opening.
    if (!scelto || !leggi_persona(ui->combo1->currentText(), p)) p = Persona{};
    ui->Label5->setText(p.nominativo);
    ui->Label6->setText(p.indirizzo);
    ui->Label13->setText(p.citta);
    ui->Label14->setText(p.provincia);
    ui->Label15->setText(p.cap);
    ui->Label16->setText(p.codice_fiscale);
    ui->Label17->setText(p.telefono);
    ui->Label18->setText(p.telefono2);
    ui->Label19->setText(p.fax);
    ui->RichTextBox1->setPlainText(p.note);
    // This depends on the choice, not on whether the person was read: a name no longer found still
    // gets a statement, looked up by its code.
    if (scelto) {
        riempi_conto();
    } else {
        intestazione_griglia();
        ui->Label30->setText(didascalia_totale(Valuta()));
        ui->Label20->clear();
    }
}

// Can be called on its own to redo the statement up to another date; it then works on whatever
// combo1 has selected, and with nothing selected it leaves the grid and totals untouched.
void VISPROP::riempi_conto(const QString& oggi) {
    const int i = ui->combo1->currentIndex();
    if (i < 0 || ui->combo1->currentText().isEmpty()) return;
    utente().clessidra(true);
    intestazione_griglia();
    // Blanks the old caption, so it does not stand over the emptied grid while the new total is
    // worked out.
    ui->Label30->setText(QString());
    const QString fino_a = oggi.isEmpty() ? oggi_aaaammgg() : oggi;
    const EstrattoPersona e = estratto_persona(ui->Combo100->itemText(i), fino_a);
    const int n = conto_->columnCount();
    std::vector<QStringList> righe;
    righe.reserve(std::size_t(e.righe.size()));
    for (const RigaEstratto& r : e.righe) {
        const QString celle[9] = {aaaammgg_in_data(r.data),
                                  r.descrizione,
                                  testo_importo_estratto(r.dare, flag_euro),
                                  testo_importo_estratto(r.avere, flag_euro),
                                  r.unita,
                                  r.scala,
                                  r.piano,
                                  r.interno,
                                  r.edificio};
        // Cuts the row to the columns in the grid: with n = 8 the ninth cell, the building, is
        // left out.
        righe.push_back(QStringList(celle, celle + n));
    }
    aggiungi_righe(conto_, righe, [](int c) { return colonne[c].destra; });
    ui->Label30->setText(didascalia_totale(e.totale));
    ui->Label20->setText(testo_totale(e.totale, flag_euro));
    utente().clessidra(false);
}
