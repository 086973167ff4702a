/*
 * Edits the units' values of one building at a time, in a grid with a numeric column per shown
 * table. An ordinary condominium loads building "01" at once and closes after storing; a
 * supercondominium starts with an empty grid, loads the building chosen in combo1 and, after
 * storing, waits for the next choice. The set of tables is read once at opening and reused for
 * each load.
 */
#include "REGVAL.h"

#include <QTableView>

#include "COPIATAB.h"
#include "archivi.h"
#include "campo_importo.h"
#include "finestra.h"
#include "finestre.h"
#include "sfondo.h"
#include "ui_REGVAL.h"
#include "utente.h"
#include "valori.h"

REGISTRA_FINESTRA("c5", REGVAL);

REGVAL::REGVAL(QWidget* padre) : QWidget(padre), ui(new Ui::REGVAL) {
    ui->setupUi(this);
    applica_sfondo(this);
    modello = new ModelloGriglia({"", "Descrizione", "Scala", "Piano", "Interno"}, this);
    prepara_griglia_valori(*modello);
    tabelle_ = tabelle_mostrate();
    modello->prepara(0, tabelle_);
    ui->TDBGrid1->imposta_modello(modello, {600, 2200, 750, 750, 1100});
    const bool super = rec_condo.supercondominio != 0;
    ui->Label1->setVisible(super);
    ui->combo1->setVisible(super);
    if (super) {
        // The two combo boxes are filled in step: building 3 stands at index 2 in both, its name
        // in combo1 and its number of units in Combo100, where 12 units read "012". The limit of
        // 99 fits the two-digit building code.
        for (int b = 1; b <= std::min<int>(rec_condo.numero_edifici, 99); ++b) {
            ui->combo1->addItem(rec_condo.nomi_edifici[std::size_t(b)]);
            ui->Combo100->addItem(
                QString::number(rec_condo.unita_per_edificio[std::size_t(b)]).rightJustified(3, '0'));
        }
        ui->combo1->setCurrentIndex(-1);
    } else {
        carica_edificio(*modello, "01", rec_condo.unita_per_edificio[1], tabelle_);
    }
    connect(ui->combo1, &QComboBox::activated, this, &REGVAL::scegli_edificio);
    connect(ui->command1, &QPushButton::clicked, this, &REGVAL::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    connect(ui->Command3, &QPushButton::clicked, this, &REGVAL::copia_tabella);
}

REGVAL::~REGVAL() {
    delete ui;
}

// Index 2 gives "03". With nothing chosen the index is -1 and the result "00", so callers deal
// with that case first.
QString REGVAL::edificio() const {
    if (rec_condo.supercondominio == 0) return "01";
    return QString::number(ui->combo1->currentIndex() + 1).rightJustified(2, '0');
}

void REGVAL::scegli_edificio(int i) {
    if (i < 0) {
        // No building (Delete cleared it): no units' values, as at opening.
        modello->prepara(0, tabelle_);
        return;
    }
    carica_edificio(*modello, edificio(), ui->Combo100->itemText(i).toInt(), tabelle_);
    ui->TDBGrid1->setFocus();
}

void REGVAL::registra() {
    const bool super = rec_condo.supercondominio != 0;
    if (super && ui->combo1->currentText().isEmpty()) {
        beep();
        return;
    }
    ui->TDBGrid1->concludi_modifica();
    ui->TDBGrid1->setFocus();
    if (!registra_valori(*modello, edificio())) return; // nothing landed: the grid stays for another try
    // The stored building leaves the grid before another is chosen, so its values cannot be
    // registered under the next one's code.
    if (super) {
        modello->prepara(0, tabelle_);
        ui->combo1->setCurrentIndex(-1);
        ui->combo1->setFocus();
    } else {
        chiudi_finestra(this);
    }
}

void REGVAL::copia_tabella() {
    numero_colonne = std::int16_t(modello->numero_tabelle());
    // The choice comes back from the dialog in these shared variables, not in a result. They start
    // at 0, and if they stay there the first table is copied onto itself, which changes no value.
    copia_colonna_da = copia_colonna_a = 0;
    QStringList intestazioni;
    for (const auto& t : modello->tabelle())
        intestazioni << t.descrizione;
    COPIATAB d(intestazioni, this);
    utente().modale(d);
    modello->copia_colonna(int(copia_colonna_da), int(copia_colonna_a));
    ui->TDBGrid1->setFocus();
}
