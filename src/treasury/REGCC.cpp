#include "REGCC.h"

#include <QEvent>

#include "campi_conto.h"
#include "conti.h"
#include "finestra.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "ui_REGCC.h"

REGISTRA_FINESTRA("o5", REGCC);

REGCC::REGCC(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGCC>()) {
    ui->setupUi(this);
    prepara_tesoreria(this);
    prepara_campi_conto(this);
    ui->text1->installEventFilter(this);
    connect(ui->command1, &QPushButton::clicked, this, &REGCC::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    // The window opens on "Descrizione", not on the tab control's headings.
    ui->text1->setFocus();
}

REGCC::~REGCC() = default;

bool REGCC::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->text1 && uscita_dal_campo(o, e)) uscita_nome();
    return QWidget::eventFilter(o, e);
}

void REGCC::uscita_nome() {
    if (ui->text1->text().isEmpty() || !nome_conto_registrato(ui->text1->text())) return;
    rifiuta_campo(this, "Conto corrente già registrato", ui->text1);
}

void REGCC::registra() {
    if (!importi_validi({ui->text10})) return;
    switch (registra_conto(conto_dai_campi(this))) {
    case EsitoTesoreria::NomeVuoto:
        // The name stands on the tab "Dati", which comes forward.
        rifiuta_campo(this, "Non è stata inserita la descrizione ", ui->text1);
        return;
    case EsitoTesoreria::GiaRegistrato:
        rifiuta_campo(this, "Conto corrente già registrato", ui->text1);
        return;
    case EsitoTesoreria::Fatto:
        svuota_campi_conto(this);
        ui->text1->setFocus();
        return;
    default:
        // Nothing was written and the user has been told: the typing stays for another try.
        return;
    }
}
