/*
 * Lets the user pick another condominium and one of its years, asks twice, then hands the pair to
 * cancella_gestione. Choosing a condominium fills the year list, and leaving that field fills it
 * again with the codes shown. conferma takes the year's code from the hidden Combo3 by combo2's
 * position, so the two lists must stay alike row for row.
 */
#include "cancella.h"

#include <QCloseEvent>
#include <QFocusEvent>

#include "archivi.h"
#include "archivi_manutenzione.h"
#include "cancellazione.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_manutenzione.h"
#include "gestioni.h"
#include "registro_condomini.h"
#include "ui_cancella.h"
#include "uscita_campo.h"
#include "utente.h"

REGISTRA_FINESTRA("v8", cancella);

cancella::cancella(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::cancella>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->Combo3->hide();
    // Every other condominium, in the name index's order; the current one never.
    for (const VoceCondominio& c : elenca_condomini())
        if (c.codice != codice_condominio) ui->combo1->addItem(c.descrizione, c.codice);
    // Adding the first row to an empty box makes it current; with -1 nothing is chosen in advance,
    // and conferma refuses until the user picks.
    ui->combo1->setCurrentIndex(-1);
    ui->combo1->installEventFilter(this);
    connect(ui->combo1, &QComboBox::activated, this, [this] { elenca_gestioni_scelte(false); });
    connect(ui->command1, &QPushButton::clicked, this, [this] { conferma(); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

cancella::~cancella() = default;

bool cancella::eventFilter(QObject* o, QEvent* e) {
    // Leaving the list shows each year with its code.
    if (o == ui->combo1 && uscita_dal_campo(o, e) && ui->combo1->currentIndex() >= 0)
        elenca_gestioni_scelte(true);
    return QDialog::eventFilter(o, e);
}

void cancella::elenca_gestioni_scelte(bool con_codici) {
    // The list and its codes are filled together: the year deleted is the year shown.
    ui->combo2->clear();
    ui->Combo3->clear();
    if (ui->combo1->currentIndex() < 0) return;
    for (const VoceGestione& g : elenca_gestioni(ui->combo1->currentData().toString())) {
        ui->combo2->addItem(con_codici ? g.descrizione + QString(20, ' ') + g.codice : g.descrizione,
                            g.codice);
        ui->Combo3->addItem(g.codice);
    }
    // The last year listed is preselected: with three years, index 2. The refill on leaving combo1
    // therefore drops an earlier choice in combo2. With no years the index stays -1 and conferma
    // stops there.
    if (ui->combo2->count() > 0) ui->combo2->setCurrentIndex(ui->combo2->count() - 1);
}

void cancella::conferma() {
    if (ui->combo1->currentIndex() < 0) {
        beep();
        messaggio("Non è stata selezionato il condominio", 48, "Errore");
        ui->combo1->setFocus();
        return;
    }
    if (ui->combo2->currentIndex() < 0) {
        beep();
        messaggio("Non è stata selezionata la gestione", 48, "Errore");
        ui->combo2->setFocus();
        return;
    }
    if (messaggio("Cancellare gli archivi?", 292, "Attenzione") != 6) return;
    if (messaggio("Riconfernare la cancellazione degli archivi?", 292, "Attenzione") != 6) return;
    const QString condominio = ui->combo1->currentData().toString();
    Condominio c;
    // The slot may have changed since the list was filled: its name must still be the one shown,
    // or another condominium's year would be deleted.
    if (!leggi_condominio(condominio, c) || c.descrizione != ui->combo1->currentText()) {
        messaggio("Archivi azienda non aperti", 48, "Errore");
        return;
    }
    const QString gestione = ui->Combo3->itemText(ui->combo2->currentIndex());
    vmx::Handle h = 0;
    if (VmxOpen(nome_file(condominio, gestione, "ges"), 0, 3, h, password_archivi) != vmx::VMX_OK) {
        messaggio("Archivi non aperti", 48, "Errore");
        return;
    }
    // Opened only as a test, and closed before cancella_gestione takes the databases for exclusive
    // use.
    VmxClose(h);
    utente().clessidra(true);
    const EsitoCancellazione esito = cancella_gestione(condominio, gestione);
    utente().clessidra(false);
    // After InUso or Fallita, which cancella_gestione has already reported, the window stays open
    // with its choices.
    if (esito == EsitoCancellazione::Cancellata) chiudi_finestra(this);
}

void cancella::closeEvent(QCloseEvent* e) {
    rileggi_condominio_corrente();
    QDialog::closeEvent(e);
}
