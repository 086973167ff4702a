/*
 * Copies or updates the current condominium's suppliers in the others, through copia_fornitori.
 * Both buttons reach esegui, which asks for consent, runs the operation and shows the returned
 * report in text3. The hidden combos take no choice from the user: combo1 and Combo3 serve as a
 * test that there is another condominium and a supplier to work on.
 */
#include "COPIAFF.h"

#include "contesto.h"
#include "elenchi_fornitori.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "registro_condomini.h"
#include "ui_COPIAFF.h"
#include "utente.h"

REGISTRA_FINESTRA("e16", COPIAFF);

COPIAFF::COPIAFF(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::COPIAFF>()) {
    ui->setupUi(this);
    for (QWidget* w : {static_cast<QWidget*>(ui->combo1), static_cast<QWidget*>(ui->combo2),
                       static_cast<QWidget*>(ui->Combo3)})
        w->setVisible(false);
    prepara_tesoreria(this);
    for (const VoceCondominio& c : elenca_condomini())
        if (c.codice != codice_condominio) ui->combo1->addItem(c.descrizione.leftJustified(40) + c.codice);
    for (const Fornitore& f : fornitori_in_ordine())
        ui->Combo3->addItem(f.nominativo);
    // Connected after combo1 is filled, so adding its first item does not yet list any
    // managements.
    connect(ui->combo1, &QComboBox::currentIndexChanged, this, &COPIAFF::elenca_gestioni_scelte);
    connect(ui->command1, &QPushButton::clicked, this, [this] { esegui(OperazioneCopia::Copia); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { esegui(OperazioneCopia::Aggiorna); });
    connect(ui->Command3, &QPushButton::clicked, this, &QDialog::reject);
}

// Defaulted here, where the Ui type is complete: unique_ptr cannot delete the type the header only
// declares.
COPIAFF::~COPIAFF() = default;

void COPIAFF::elenca_gestioni_scelte() {
    ui->combo2->clear();
    if (ui->combo1->currentIndex() < 0) return;
    // The last three characters are the code; leftJustified pads a short description but never
    // cuts a long one, so the code stays at the end.
    for (const VoceGestione& g : elenca_gestioni(ui->combo1->currentText().right(3)))
        ui->combo2->addItem(g.descrizione.leftJustified(25) + g.codice);
}

void COPIAFF::esegui(OperazioneCopia operazione) {
    const bool copia = operazione == OperazioneCopia::Copia;
    if (messaggio(copia ? "Conferma l'operazione?" : "Conferma l'operazione di aggiornamento dati?", 292,
                  "Attenzione") != 6)
        return;
    ui->text3->clear();
    if (ui->combo1->count() == 0 || ui->Combo3->count() == 0) return;
    utente().clessidra(true);
    // Left empty when Check1 is off; otherwise it is asked with a management and an answer of 6
    // means yes.
    std::function<bool(const GestioneAltrui&)> conferma;
    if (ui->Check1->isChecked())
        conferma = [copia](const GestioneAltrui& g) {
            utente().beep();
            return messaggio(QString(copia ? "Copia" : "Aggiorna") + " fornitori nel condominio: " +
                                 g.nome.left(30).trimmed() + " gestione: " + g.descrizione.left(20).trimmed(),
                             36, "") == 6;
        };
    bool interrotta = false;
    ui->text3->setPlainText(copia_fornitori(operazione, conferma, &interrotta));
    utente().clessidra(false);
    // Ended by a failure, whose box has said why: nothing more is said.
    if (interrotta) return;
    utente().beep();
    messaggio("Operazione terminata", 64, "");
}
