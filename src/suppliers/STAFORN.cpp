/*
 * Lists the suppliers with the columns ticked in Check1 to Check9. esegui reads the ticks into
 * scelte and passes them, with the ordered suppliers, either to the sheet or to the print.
 */
#include "STAFORN.h"

#include "F1Book.h"
#include "Foglio.h"
#include "elenchi_fornitori.h"
#include "finestra.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "stampa_report.h"
#include "ui_STAFORN.h"
#include "utente.h"

REGISTRA_FINESTRA("e5", STAFORN);

STAFORN::STAFORN(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::STAFORN>()) {
    ui->setupUi(this);
    prepara_tesoreria(this);
    escludi_a_vicenda(ui->Check10, ui->Check11);
    connect(ui->command1, &QPushButton::clicked, this, &STAFORN::esegui);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STAFORN::~STAFORN() = default;

void STAFORN::esegui() {
    // The position here is the column number, so the order must match the functions that receive
    // scelte. A column count above nine would leave null pointers for the loop to follow; one
    // below nine would not compile.
    const QCheckBox* caselle[colonne_elenco_fornitori] = {ui->Check1, ui->Check2, ui->Check3,
                                                          ui->Check4, ui->Check5, ui->Check6,
                                                          ui->Check7, ui->Check8, ui->Check9};
    bool scelte[colonne_elenco_fornitori];
    for (int i = 0; i < colonne_elenco_fornitori; ++i)
        scelte[i] = caselle[i]->isChecked();
    utente().clessidra(true);
    const QVector<Fornitore> fornitori = fornitori_in_ordine();
    // Tested first: with Check11 ticked nothing is printed, and Check10 is not looked at.
    if (ui->Check11->isChecked()) {
        if (F1Book* b = inizia_foglio_report()) {
            riempi_foglio_elenco_fornitori(*b, fornitori, scelte);
            concludi_foglio_report();
        }
        utente().clessidra(false);
        return;
    }
    const bool anteprima = ui->Check10->isChecked();
    scrivi_elenco_fornitori(inizia_stampa(anteprima), fornitori, scelte);
    concludi_stampa(anteprima);
    utente().clessidra(false);
}
