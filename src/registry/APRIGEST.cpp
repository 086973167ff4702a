#include "APRIGEST.h"

#include "date.h"
#include "finestre.h"
#include "gestioni.h"
#include "principale.h"
#include "ui_APRIGEST.h"
#include "utente.h"

REGISTRA_FINESTRA("a3", APRIGEST);

APRIGEST::APRIGEST(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::APRIGEST>()) {
    ui->setupUi(this);
    prepara_finestra(this, {ui->text500, ui->DataInizio, ui->DataFine});
    connect(ui->command1, &QPushButton::clicked, this, [this] { conferma(); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

APRIGEST::~APRIGEST() = default;

void APRIGEST::conferma() {
    if (!gestione_successiva_apribile()) return;
    if (messaggio("Confermare l'operazione.", 292, "Attenzione") != 6) return;
    if (ui->text500->text().trimmed().isEmpty()) {
        messaggio("Non è stata inserita la descrizione della gestione ", 48, QString());
        ui->text500->setFocus();
        return;
    }
    QString inizio = ui->DataInizio->testo(), fine = ui->DataFine->testo();
    if (!data_valida(inizio)) {
        ui->DataInizio->setFocus();
        return;
    }
    if (!data_valida(fine)) {
        ui->DataFine->setFocus();
        return;
    }
    if (data_in_aaaammgg(fine) <= data_in_aaaammgg(inizio)) {
        messaggio("La data di fine gestione è minore della data di inizio gestione ", 48, QString());
        return;
    }
    if (!apri_gestione_successiva(ui->text500->text(), data_in_aaaammgg(inizio), data_in_aaaammgg(fine)))
        return;
    accept();
}
