/*
 * Takes the description and dates of the next management year and opens it. Each step of conferma
 * can stop the run, and the dialog then stays open; only a completed opening closes it as
 * accepted.
 */
#include "APRIGEST.h"

#include "date.h"
#include "finestre.h"
#include "fuoco_rifiuti.h"
#include "gestioni.h"
#include "principale.h"
#include "ui_APRIGEST.h"
#include "utente.h"

REGISTRA_FINESTRA("a3", APRIGEST);

APRIGEST::APRIGEST(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::APRIGEST>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    connect(ui->command1, &QPushButton::clicked, this, [this] { conferma(); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

APRIGEST::~APRIGEST() = default;

void APRIGEST::conferma() {
    if (!gestione_successiva_apribile()) return;
    if (messaggio("Confermare l'operazione.", 292, "Attenzione") != 6) return;
    const QString inizio = data_in_aaaammgg(ui->DataInizio->testo()),
                  fine = data_in_aaaammgg(ui->DataFine->testo());
    if (const auto rifiuto = verifica_periodo_gestione(ui->text500->text(), inizio, fine)) {
        // A refusal that names neither the description nor the start sends the focus to the end
        // date, so a new CampoGestione value would need its own case here.
        QWidget* campo = rifiuto->campo == CampoGestione::Descrizione ? static_cast<QWidget*>(ui->text500)
                         : rifiuto->campo == CampoGestione::Inizio    ? ui->DataInizio
                                                                      : ui->DataFine;
        fuoco_dopo_rifiuto(this, rifiuto->messaggio, campo);
        return;
    }
    if (!apri_gestione_successiva(ui->text500->text(), inizio, fine)) return;
    accept();
}
