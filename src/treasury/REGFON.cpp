/*
 * Registers funds one after another, each from a name and an amount. A name already in use is
 * reported early, when the user leaves its field, and again from the result of the registration
 * itself. After a success the fields are emptied and the focus returns to the name for the next
 * fund.
 */
#include "REGFON.h"

#include <QEvent>

#include "finestra.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "fondi.h"
#include "ui_REGFON.h"

REGISTRA_FINESTRA("dj2", REGFON);

REGFON::REGFON(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGFON>()) {
    ui->setupUi(this);
    prepara_tesoreria(this);
    prepara_importo(ui->text2, true);
    ui->text1->installEventFilter(this);
    connect(ui->command1, &QPushButton::clicked, this, &REGFON::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGFON::~REGFON() = default;

bool REGFON::eventFilter(QObject* o, QEvent* e) {
    // The tests run left to right, so the registered names are looked up only on leaving the field
    // with text in it. An empty name passes here and is refused in registra.
    if (o == ui->text1 && uscita_dal_campo(o, e) && !ui->text1->text().isEmpty() &&
        nome_fondo_registrato(ui->text1->text())) {
        rifiuta_campo(this, "Fondo già registrato", ui->text1);
    }
    // The event still goes on to the field, also after a refusal.
    return QWidget::eventFilter(o, e);
}

void REGFON::registra() {
    if (!importi_validi({ui->text2})) return;
    switch (registra_nuovo_fondo(ui->text1->text(), ui->text2->valore_double())) {
    case EsitoTesoreria::NomeVuoto:
        rifiuta_campo(this, "Non è stata inserita la descrizione ", ui->text1);
        return;
    case EsitoTesoreria::GiaRegistrato:
        // The inputs stay, to be mended.
        rifiuta_campo(this, "Fondo già registrato", ui->text1);
        return;
    case EsitoTesoreria::Fatto:
        ui->text1->clear();
        ui->text2->imposta_valore(Valuta());
        ui->text1->setFocus();
        return;
    default:
        return;
    }
}
