/*
 * Shows the expense items in a read-only grid where runs of equal cells in one column are merged.
 * The rows are read once into righe_, which feeds both the grid and the sheet, so sorting it
 * changes the order of both. The window opens grouped by category and can be regrouped by table.
 */
#include "VISSPESE.h"

#include <QHeaderView>

#include "finestra.h"
#include "Foglio.h"
#include "ModelloTesti.h"
#include "finestre.h"
#include "sfondo.h"
#include "ui_VISSPESE.h"
#include "utente.h"

REGISTRA_FINESTRA("c8", VISSPESE);

VISSPESE::VISSPESE(QWidget* padre) : QWidget(padre), ui(new Ui::VISSPESE) {
    ui->setupUi(this);
    applica_sfondo(this);
    chiudi_con_esc(this);
    modello =
        new ModelloTesti({"Categoria", "Descrizione", "Tabella", "% Proprietario", "% Inquilino", ""}, this);
    modello->allinea_a_destra({3, 4});
    ui->TDBGrid1->setModel(modello);
    ui->TDBGrid1->verticalHeader()->hide();
    const int larghezze[] = {3750, 3750, 3750, 2000, 1500, 2100};
    for (int c = 0; c < 6; ++c)
        ui->TDBGrid1->setColumnWidth(c, twip_in_pixel(larghezze[c]));
    righe_ = righe_elenco_voci();
    mostra(0);
    connect(ui->command1, &QPushButton::clicked, this, &VISSPESE::ordina);
    connect(ui->Command2, &QPushButton::clicked, this, &VISSPESE::copia_nel_foglio);
}

VISSPESE::~VISSPESE() {
    delete ui;
}

void VISSPESE::mostra(int colonna_raggruppata) {
    std::vector<QStringList> testi;
    for (const auto& r : righe_) {
        QStringList riga;
        // testo_cella_voce() is called with columns from 1, while the model counts them from 0.
        for (int c = 1; c <= 6; ++c)
            riga << testo_cella_voce(r, c);
        testi.push_back(riga);
    }
    modello->imposta_righe(std::move(testi));
    // Adjacent equal cells of the grouping column show as one.
    QTableView* g = ui->TDBGrid1;
    // Spans belong to row positions, so those of the former order must go before new ones are set.
    g->clearSpans();
    const int n = modello->rowCount();
    // For the texts A, A, A, B the first run ends at fine = 3 and spans three rows; B stands alone
    // and gets no span. Equal texts that are not adjacent stay apart, so the rows must already be
    // ordered by this column.
    for (int r = 0; r < n;) {
        int fine = r + 1;
        while (fine < n &&
               modello->testo(fine, colonna_raggruppata) == modello->testo(r, colonna_raggruppata))
            ++fine;
        if (fine - r > 1) g->setSpan(r, colonna_raggruppata, fine - r, 1);
        r = fine;
    }
}

void VISSPESE::ordina() {
    ordina_per_tabella(righe_);
    mostra(2);
    ui->TDBGrid1->setFocus();
}

void VISSPESE::copia_nel_foglio() {
    utente().clessidra(true);
    // In the order the grid shows, sorted by table or not.
    if (F1Book* libro = inizia_foglio_report()) {
        scrivi_foglio_voci(*libro, righe_);
        concludi_foglio_report();
    }
    // Reached also when no sheet could be started, so the hourglass does not stay on.
    utente().clessidra(false);
}
