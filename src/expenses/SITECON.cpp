/*
 * Shows the economic situation as lines of text in List1, filled once after the first showing and
 * again at each press of Command2. Printing takes the lines from the list, so paper and screen
 * agree and nothing is recomputed.
 */
#include "SITECON.h"

#include <QTimer>

#include "finestra.h"
#include "finestre.h"
#include "situazione.h"
#include "stampa_report.h"
#include "ui_SITECON.h"
#include "utente.h"

REGISTRA_FINESTRA("j4", SITECON);

SITECON::SITECON(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::SITECON>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    connect(ui->command1, &QPushButton::clicked, this, &SITECON::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, &SITECON::calcola_situazione);
    connect(ui->Command3, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

SITECON::~SITECON() = default;

void SITECON::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Shown first, then computed under the hourglass; bringing it forward again computes nothing.
    if (!calcolata_) {
        // Set before the timer fires, so a second show event in between cannot queue another
        // computation.
        calcolata_ = true;
        QTimer::singleShot(0, this, &SITECON::calcola_situazione);
    }
}

void SITECON::calcola_situazione() {
    calcolata_ = true;
    ui->List1->clear();
    utente().clessidra(true);
    // The leading :: reaches the free function that this method's own name hides.
    ui->List1->addItems(::calcola_situazione());
    utente().clessidra(false);
}

void SITECON::stampa() {
    QStringList righe;
    for (int i = 0; i < ui->List1->count(); ++i)
        righe << ui->List1->item(i)->text();
    stampa_situazione(righe);
}
