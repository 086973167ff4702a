/*
 * Passes the chosen extraordinary budget and eleven column choices to the spreadsheet print. A
 * box's position in caselle_ is the index of its column, so the order set in the constructor must
 * agree with the one ColonneRipartizione expects.
 */
#include "STASTRA.h"

#include "bilanci_straordinari.h"
#include "finestra.h"
#include "finestre.h"
#include "stampa_straordinario.h"
#include "ui_STASTRA.h"

REGISTRA_FINESTRA("bmf4", STASTRA);

STASTRA::STASTRA(QWidget* padre) : QWidget(padre), ui(new Ui::STASTRA) {
    ui->setupUi(this);
    prepara_finestra(this);
    caselle_ = {ui->Check1, ui->Check2, ui->Check3, ui->Check4, ui->Check5, ui->Check6,
                ui->Check7, ui->Check8, ui->Check9, ui->Check10, ui->Check11};
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    ui->combo2->setFont(courier);
    ui->combo2->addItems(nomi_bilanci_straordinari());
    ui->combo2->setCurrentIndex(-1);
    // Runs only on a choice of the user; the starting index of -1 does not trigger it.
    connect(ui->combo2, &QComboBox::activated, this, &STASTRA::scelta_bilancio);
    connect(ui->command1, &QPushButton::clicked, this, &STASTRA::esegui);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STASTRA::~STASTRA() {
    delete ui;
}

void STASTRA::scelta_bilancio() {
    const auto b = leggi_bilancio_straordinario(ui->combo2->currentText());
    // A plan by percentages has no single instalment to show.
    const bool uguali = b && b->rate_uguali != 0;
    for (QCheckBox* c : {ui->Check10, ui->Check11}) {
        // Unticked as well as hidden, because esegui reads all the boxes, visible or not: a tick
        // left from an earlier budget would still ask for the column.
        if (!uguali) c->setChecked(false);
        c->setVisible(uguali);
    }
}

void STASTRA::esegui() {
    ColonneRipartizione colonne{};
    for (std::size_t k = 0; k < caselle_.size(); ++k)
        colonne[k] = caselle_[k]->isChecked();
    straordinari::stampa_ripartizione_straordinaria(ui->combo2->currentText(), colonne);
}
