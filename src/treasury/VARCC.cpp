/*
 * Lets the user pick an account, edit its fields and write them back. scegli remembers the code
 * and name as read, and the name check and registra rely on these rather than on the edited text
 * alone. After a write, or when the account proves to be gone, the fields are emptied and the
 * choice list is read again.
 */
#include "VARCC.h"

#include <QEvent>

#include "archivi.h"
#include "campi_conto.h"
#include "conti.h"
#include "conti_fondi.h"
#include "finestra_struttura.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "ui_VARCC.h"

REGISTRA_FINESTRA("o7", VARCC);

VARCC::VARCC(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VARCC>()) {
    ui->setupUi(this);
    ui->Combo100->setVisible(false);
    prepara_tesoreria(this);
    prepara_campi_conto(this);
    ui->text1->installEventFilter(this);
    connect(ui->combo1, &QComboBox::activated, this, &VARCC::scegli);
    connect(ui->command1, &QPushButton::clicked, this, &VARCC::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    carica_conti();
}

VARCC::~VARCC() = default;

// Forgets the remembered account too: the refilled list has no link with the earlier choice, and
// an empty codice_ makes registra do nothing.
void VARCC::carica_conti() {
    riempi_scelta_conti(ui->combo1, ui->Combo100);
    codice_.clear();
    nome_.clear();
}

void VARCC::scegli() {
    const int i = voce_scelta(ui->combo1);
    if (i < 0) {
        // No account (Delete cleared it): no account's data, as at opening.
        svuota_campi_conto(this);
        codice_.clear();
        nome_.clear();
        return;
    }
    ContoCorrente c;
    // Deleted meanwhile elsewhere: nothing to show.
    if (!leggi_conto(ui->Combo100->itemText(i), c)) return;
    codice_ = ui->Combo100->itemText(i);
    nome_ = c.descrizione;
    mostra_conto(this, c);
}

// Only watches: the base class returns false, which lets the event go on to text1.
bool VARCC::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->text1 && uscita_dal_campo(o, e)) uscita_nome();
    return QWidget::eventFilter(o, e);
}

void VARCC::uscita_nome() {
    const QString nome = ui->text1->text().trimmed();
    // The account's own name, also changed only in case, is not looked up.
    if (nome.isEmpty() || nome.compare(nome_.trimmed(), Qt::CaseInsensitive) == 0) return;
    // codice_ is excluded, so only another account's name is refused: with "Banca Uno" loaded,
    // "BANCA UNO" has already returned above, and "Banca Due" is refused only if a different
    // account has it.
    if (!nome_conto_registrato(nome, codice_)) return;
    rifiuta_campo(this, "Conto corrente già registrato", ui->text1);
}

void VARCC::registra() {
    if (codice_.isEmpty() || voce_scelta(ui->combo1) < 0) return;
    if (!importi_validi({ui->text10})) return;
    // The cases that return keep what was typed for another try; those that break go on to the
    // clearing below.
    switch (varia_conto(codice_, conto_dai_campi(this))) {
    case EsitoTesoreria::NomeVuoto:
        // The name stands on the tab "Dati", which comes forward.
        rifiuta_campo(this, "Non è stata inserita la descrizione ", ui->text1);
        return;
    case EsitoTesoreria::GiaRegistrato:
        rifiuta_campo(this, "Conto corrente già registrato", ui->text1);
        return;
    case EsitoTesoreria::NonTrovato:
        // Deleted meanwhile from another workstation: nothing is written.
        stato_archivi = vmx::VMX_NON_TROVATO;
        errore_archivi(5, 15, 1153);
        break;
    case EsitoTesoreria::Fatto:
        break;
    default:
        return;
    }
    svuota_campi_conto(this);
    carica_conti();
    ui->combo1->setFocus();
}
