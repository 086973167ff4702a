#include "SCELTA.h"

#include <QCloseEvent>

#include "PASS.h"
#include "archivi.h"
#include "contatori.h"
#include "finestre.h"
#include "gestioni.h"
#include "password.h"
#include "prima_riga.h"
#include "principale.h"
#include "registro_condomini.h"
#include "ui_SCELTA.h"
#include "utente.h"

REGISTRA_FINESTRA("a1", SCELTA);

QString SCELTA::ultimo_condominio;

SCELTA::SCELTA(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::SCELTA>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    // The list keeps each name's code beside it: two names never lead to one slot.
    for (const auto& c : elenca_condomini())
        ui->combo1->addItem(c.descrizione, c.codice);
    ui->combo1->setCurrentIndex(-1);
    connect(ui->combo1, &QComboBox::currentIndexChanged, this, [this] { riempi_gestioni(); });
    connect(ui->command1, &QPushButton::clicked, this, [this] { completa(); });

    // Anyone sharing the folder may put something else at that name: a FIFO
    // would hold the start, a link to a device would be read without end.
    const PrimaRiga www = prima_riga(cartella_dati + "www", MISURA_MASSIMA_RIGA);
    if (www.esito == vmx::EsitoLettura::Letto)
        ultimo_condominio = www.riga;
    else if (!www.natura.isEmpty())
        segnala_file_non_usato(cartella_dati + "www", www.natura, www.chi_toglie);
    else
        messaggio("Non è stato trovato il file www", 48, "Errore");
    for (int i = 0; i < ui->combo1->count(); ++i)
        if (ui->combo1->itemText(i) == ultimo_condominio) {
            ui->combo1->setCurrentIndex(i);
            break;
        }
}

SCELTA::~SCELTA() = default;

void SCELTA::riempi_gestioni() {
    ui->combo2->clear();
    ui->Combo3->clear();
    // No condominium (Delete cleared it): no managements to choose from.
    if (ui->combo1->currentText().isEmpty()) return;
    utente().clessidra(true);
    // The last year is proposed; another account's database at a year's name
    // is listed (choosing it says why) but never proposed: it is no year of the office.
    int proposta = -1;
    for (const auto& g : elenca_gestioni(ui->combo1->currentData().toString(), true)) {
        if (!g.di_altri) proposta = ui->combo2->count();
        ui->combo2->addItem(g.descrizione);
        ui->Combo3->addItem(g.codice);
    }
    ui->combo2->setCurrentIndex(proposta >= 0 ? proposta : ui->combo2->count() - 1);
    utente().clessidra(false);
}

void SCELTA::completa() {
    const int g = ui->combo2->currentIndex();
    if (ui->combo1->currentText().isEmpty() || g < 0) return;
    Gestione letta;
    if (applica_scelta(ui->combo1->currentData().toString(), ui->Combo3->itemText(g), letta) !=
        EsitoScelta::Fatta)
        return;
    if (!rec_condo.password.isEmpty()) {
        PASS prompt(this, rec_condo.password);
        if (mostra_dialogo(prompt) != QDialog::Accepted) return;
        rinnova_password(prompt.digitata());
    }
    if (h_pr) scrivi_versione(h_pr);
    accept();
    if (letta.consolidata == 1) {
        beep();
        messaggio("La gestione è stata consolidata", 64, "ATTENZIONE");
    }
}

void SCELTA::closeEvent(QCloseEvent* e) {
    // The user closed the choice: there is nothing to work on.
    e->ignore();
    termina_programma();
}
