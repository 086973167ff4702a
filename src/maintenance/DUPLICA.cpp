/*
 * Asks for the description of a new condominium and has the current one duplicated under it. The
 * name is checked against the registry when the field is left, through the event filter, and
 * conferma() then asks for confirmation before calling duplica_condominio().
 */
#include "DUPLICA.h"

#include <QCloseEvent>

#include "archivi_manutenzione.h"
#include "duplicazione.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_manutenzione.h"
#include "fuoco_rifiuti.h"
#include "registro_condomini.h"
#include "ui_DUPLICA.h"
#include "uscita_campo.h"
#include "utente.h"

REGISTRA_FINESTRA("v9", DUPLICA);

DUPLICA::DUPLICA(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::DUPLICA>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->text1->setText("COPIA");
    // Without the filter eventFilter() would not see the field being left, and a description
    // already in use would not be reported there.
    ui->text1->installEventFilter(this);
    connect(ui->command1, &QPushButton::clicked, this, [this] { conferma(); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

DUPLICA::~DUPLICA() = default;

bool DUPLICA::eventFilter(QObject* o, QEvent* e) {
    // Leaving the name checks it at once (a click on "Annulla" leaves nothing).
    if (o == ui->text1 && uscita_dal_campo(o, e) && !ui->text1->text().isEmpty() &&
        descrizione_registrata(ui->text1->text())) {
        beep();
        messaggio("Descrizione già registrata", 48, "Errore");
        fuoco_dopo_rifiuto(this, "Descrizione già registrata", ui->text1);
    }
    // The event goes on to the field even after a refusal; only the focus is brought back.
    return QDialog::eventFilter(o, e);
}

void DUPLICA::conferma() {
    if (ui->text1->text().isEmpty()) {
        beep();
        messaggio("Non è stata inserita la descrizione", 48, "Errore");
        fuoco_dopo_rifiuto(this, "Non è stata inserita la descrizione", ui->text1);
        return;
    }
    if (messaggio("Confermare l'operazione ?", 292, QString()) != 6) return;
    // With any other result the window stays open and the typed description is kept for another
    // try.
    if (duplica_condominio(ui->text1->text()) != EsitoDuplicazione::Duplicato) return;
    messaggio("Operazione effettuata", 64, QString());
    chiudi_finestra(this);
}

void DUPLICA::closeEvent(QCloseEvent* e) {
    rileggi_condominio_corrente();
    QDialog::closeEvent(e);
}
