#include "VARPROP.h"

#include <QFocusEvent>

#include "campi_persona.h"
#include "finestra.h"
#include "finestre.h"
#include "fuoco_rifiuti.h"
#include "gesti_scheda.h"
#include "persone.h"
#include "ui_VARPROP.h"

REGISTRA_FINESTRA("h2", VARPROP);

VARPROP::VARPROP(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VARPROP>()) {
    ui->setupUi(this);
    prepara_campi_persona(this);
    prepara_scelta_nome(ui->combo1, [this] { carica_nomi(); });
    ui->combo1->installEventFilter(this);
    ui->text1->installEventFilter(this);
    connect(ui->combo1, &QComboBox::activated, this, &VARPROP::mostra_scelta);
    connect(ui->command1, &QPushButton::clicked, this, &VARPROP::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    carica_nomi();
}

VARPROP::~VARPROP() = default;

void VARPROP::carica_nomi() {
    riempi_scelta_persone(ui->combo1);
    ui->combo1->setEditText(QString());
}

void VARPROP::mostra_scelta() {
    const QString nome = ui->combo1->currentText();
    if (nome.isEmpty()) {
        // No name (Delete cleared it): no person's data, as at opening.
        svuota_campi_persona(this);
        return;
    }
    Persona p;
    // A name that is no longer registered shows empty fields, never a stale buffer.
    if (!leggi_persona(nome, p)) p = Persona{};
    mostra_persona(this, p);
}

bool VARPROP::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->combo1 && e->type() == QEvent::FocusOut) {
        // The focus moving inside the combo box itself is not leaving it.
        auto* f = static_cast<QFocusEvent*>(e);
        if (f->reason() != Qt::PopupFocusReason) mostra_scelta();
    }
    if (o == ui->text1 && e->type() == QEvent::FocusOut) uscita_nome();
    return QWidget::eventFilter(o, e);
}

void VARPROP::uscita_nome() {
    const QString nome = ui->text1->text();
    // A change of letter case alone is the same person.
    if (nome.isEmpty() || nome.trimmed().toUpper() == ui->combo1->currentText().toUpper()) return;
    if (!nominativo_registrato(nome)) return;
    messaggio_persona_rifiutata(EsitoPersona::GiaRegistrato);
    ui->text1->setFocus();
}

void VARPROP::registra() {
    const EsitoPersona esito = varia_persona(ui->combo1->currentText(), persona_dai_campi(this));
    switch (esito) {
    case EsitoPersona::NomeVuoto:
    case EsitoPersona::NonTrovata:
    case EsitoPersona::GiaRegistrato: {
        const QString testo = messaggio_persona_rifiutata(esito);
        mostra_anagrafica(this);
        // A name taken takes the focus back; a missing name or choice leaves it where it was.
        fuoco_dopo_rifiuto(this, testo, ui->text1);
        return;
    }
    case EsitoPersona::Fatto:
        svuota_campi_persona(this);
        mostra_anagrafica(this);
        carica_nomi();
        ui->combo1->setFocus();
        return;
    default:
        return; // nothing written; the user has been told
    }
}
