/*
 * Edits the co-owners of one unit. Choosing a building lists its units, choosing a unit loads its
 * co-owners into List1, and lines are added or removed there without touching the archive until
 * registra saves the whole list. Hidden combos hold the codes of the visible ones at the same
 * positions, so each pair must be filled and cleared together. Each co-owner's line carries the
 * person's code at its end, from which registra rebuilds the list to save.
 */
#include "REGCOMP.h"

#include "archivi.h"
#include "campi_persona.h"
#include "comproprietari.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "misure_finestra.h"
#include "riga_unita.h"
#include "ui_REGCOMP.h"
#include "unita.h"
#include "utente.h"

REGISTRA_FINESTRA("b8", REGCOMP);

REGCOMP::REGCOMP(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::REGCOMP>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    ui->Label3->setText(intestazione_riga_unita());
    allinea_intestazione(ui->Label3, ui->combo2);
    ui->Combo100->hide();
    ui->Combo200->hide();
    ui->Combo300->hide();
    // A typed text must not become an entry: Combo3 would then hold a name with no code at that
    // position in Combo300.
    ui->Combo3->setInsertPolicy(QComboBox::NoInsert);
    nascondi_codice_in_coda(ui->List1, 5); // each co-owner's line ends with the person's code

    connect(ui->combo1, &QComboBox::activated, this, &REGCOMP::elenca_unita);
    connect(ui->combo2, &QComboBox::activated, this, &REGCOMP::mostra_comproprietari);
    connect(ui->command4, &QPushButton::clicked, this, &REGCOMP::inserisci);
    connect(ui->Command3, &QPushButton::clicked, this, [this] {
        // A list can have a current line that is not selected, so both are checked. Deleting the
        // item also takes it out of List1.
        if (auto* riga = ui->List1->currentItem(); riga && riga->isSelected()) delete riga;
    });
    connect(ui->command1, &QPushButton::clicked, this, &REGCOMP::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });

    if (rec_condo.supercondominio == 1) {
        riempi_edifici(ui->combo1, ui->Combo100, CodiceEdificio::Codice);
        // Setting the index from code does not emit activated, hence the direct call to
        // elenca_unita at the end of the constructor.
        ui->combo1->setCurrentIndex(0);
    } else {
        ui->Label1->hide();
        ui->combo1->hide();
    }
    riempi_scelta_persone(ui->Combo3, ui->Combo300);
    elenca_unita();
}

REGCOMP::~REGCOMP() = default;

void REGCOMP::elenca_unita() {
    QString edificio = "01";
    // isVisibleTo, not isVisible: the constructor calls this before the window is shown, when
    // isVisible would be false and a chosen building would be ignored. With the combo hidden,
    // building "01" is used.
    if (ui->combo1->isVisibleTo(this)) {
        const int i = ui->combo1->currentIndex();
        if (i < 0) return;
        edificio = ui->Combo100->itemText(i);
    }
    ui->combo2->clear();
    ui->Combo200->clear();
    ui->List1->clear();
    for (const auto& v :
         voci_unita_edificio(edificio, rec_condo.unita_per_edificio[std::clamp(edificio.toInt(), 0, 99)])) {
        ui->combo2->addItem(v.testo);
        ui->Combo200->addItem(v.chiave);
    }
    // Adding to an empty combo selects its first entry; clearing that makes the user choose the
    // unit, and until then chiave_scelta returns an empty key.
    ui->combo2->setCurrentIndex(-1);
}

QString REGCOMP::chiave_scelta() const {
    const int i = ui->combo2->currentIndex();
    return i < 0 || ui->combo2->currentText().isEmpty() ? QString() : ui->Combo200->itemText(i);
}

void REGCOMP::mostra_comproprietari() {
    const QString chiave = chiave_scelta();
    // With no unit chosen the lines in List1 are left as they are.
    if (chiave.isEmpty()) return;
    ui->List1->clear();
    ui->List1->addItems(righe_comproprietari(chiave));
}

void REGCOMP::inserisci() {
    const QString nome = ui->Combo3->currentText();
    if (nome.isEmpty()) return;
    // A full list ignores the request without a message.
    if (ui->List1->count() >= MAX_COMPROPRIETARI) return;
    for (int i = 0; i < ui->List1->count(); ++i)
        if (nome_da_riga(ui->List1->item(i)->text()) == nome) {
            messaggio("Nominativo già inserito", 48, QString());
            ui->Combo3->setFocus();
            return;
        }
    // A typed text must name a registered person exactly.
    const int scelta = voce_scelta(ui->Combo3);
    if (scelta < 0) {
        beep();
        messaggio("Il nominativo inserito non risulta registrato", 48, "Errore");
        ui->Combo3->setFocus();
        return;
    }
    // The code is taken at the position voce_scelta found and becomes part of the line, since the
    // list stores nothing else about the person.
    ui->List1->addItem(riga_comproprietario_aggiunta(nome, ui->Combo300->itemText(scelta)));
}

void REGCOMP::registra() {
    QStringList codici;
    for (int i = 0; i < ui->List1->count(); ++i)
        codici << codice_da_riga(ui->List1->item(i)->text());
    // Refused (no unit chosen, a person deleted meanwhile) or not written: the
    // list stays, and the unit or the list takes the focus.
    if (!registra_comproprietari(chiave_scelta(), codici)) {
        (chiave_scelta().isEmpty() ? static_cast<QWidget*>(ui->combo2) : ui->List1)->setFocus();
        return;
    }
    // Once saved, the person, the unit and the list are cleared while the building stays, ready
    // for its next unit.
    ui->Combo3->setCurrentIndex(-1);
    ui->Combo3->setEditText(QString());
    ui->combo2->setCurrentIndex(-1);
    ui->List1->clear();
    ui->combo2->setFocus();
}
