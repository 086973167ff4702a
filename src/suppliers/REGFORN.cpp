/*
 * Registers suppliers one after another from the fields of a single window. A name already on file
 * is refused when text1 is left, while registra relies on the outcome of registra_fornitore.
 * Success empties the fields and puts the cursor back on the name.
 */
#include "REGFORN.h"

#include <QEvent>

#include "campi_fornitore.h"
#include "finestra.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "fornitori.h"
#include "messaggi_fornitori.h"
#include "ui_REGFORN.h"

REGISTRA_FINESTRA("e2", REGFORN);

REGFORN::REGFORN(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGFORN>()) {
    ui->setupUi(this);
    prepara_campi_fornitore(this);
    ui->text1->installEventFilter(this);
    connect(ui->command1, &QPushButton::clicked, this, &REGFORN::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    ui->text1->setFocus();
}

REGFORN::~REGFORN() = default;

bool REGFORN::eventFilter(QObject* o, QEvent* e) {
    // The base class answers false, so the field still receives the event after the check.
    if (o == ui->text1 && uscita_dal_campo(o, e)) uscita_nome();
    return QWidget::eventFilter(o, e);
}

void REGFORN::uscita_nome() {
    if (ui->text1->text().isEmpty() || !nome_fornitore_registrato(ui->text1->text())) return;
    rifiuta_campo(this, "Nominativo già registrato", ui->text1);
}

void REGFORN::registra() {
    // Amounts are checked before the fields are read, so a bad text10 stops everything with the
    // typing intact.
    if (!importi_validi({ui->text10})) return;
    const EsitoFornitore esito = registra_fornitore(fornitore_dai_campi(this));
    if (esito == EsitoFornitore::Fatto) {
        svuota_campi_fornitore(this);
        ui->text1->setFocus();
        return;
    }
    // Nothing was registered: the typing stays for another try.
    rifiuta_fornitore(this, esito);
}
