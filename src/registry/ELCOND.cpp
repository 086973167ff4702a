/*
 * Loads the condominiums' rows into the report sheet, sets the first row in bold and closes the
 * window. The codes are read once, in the constructor, and carica builds its rows from them.
 */
#include "ELCOND.h"

#include "F1Book.h"
#include "Foglio.h"

#include "elenco_condomini.h"
#include "finestre.h"
#include "principale.h"
#include "ui_ELCOND.h"
#include "utente.h"

REGISTRA_FINESTRA("b3a", ELCOND);

ELCOND::ELCOND(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::ELCOND>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    codici_ = codici_elenco_condomini();
    connect(ui->command1, &QPushButton::clicked, this, [this] { carica(); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi(); });
}

ELCOND::~ELCOND() = default;

void ELCOND::chiudi() {
    chiudi_finestra(this);
}

void ELCOND::carica() {
    // A sheet the user keeps: nothing is loaded and the window stays for another try.
    if (!foglio_libero_per_report()) return;
    utente().clessidra(true);
    // Without a sheet the filling is skipped, but the hourglass still comes off and the window
    // closes.
    if (F1Book* b = inizia_foglio_report()) {
        const auto righe = righe_elenco_condomini(codici_);
        for (int r = 0; r < int(righe.size()); ++r)
            for (int c = 0; c < righe[std::size_t(r)].size(); ++c)
                b->imposta_testo(r + 1, c + 1, righe[std::size_t(r)][c]);
        FontCella font;
        font.nome = "ARIAL";
        font.dimensione = 10;
        font.grassetto = true;
        b->imposta_font({1, 1, 1, 13}, font);
        // With no rows the range would end at row 0, above its first row; the max keeps it at row
        // 1.
        b->adatta_colonne({1, 1, std::max(1, int(righe.size())), 13});
        b->imposta_cella_attiva(1, 1);
        b->seleziona(1, 1, 1, 1);
        concludi_foglio_report();
    }
    utente().clessidra(false);
    chiudi();
}
