/*
 * Runs the index rebuild from a button and lists its progress lines. While esegui works, in_corso_
 * makes closeEvent and reject refuse to close the window.
 */
#include "VALL2.h"

#include <QCloseEvent>

#include "contesto.h"
#include "finestra.h"
#include "finestre.h"
#include "ricostruzione.h"
#include "ui_VALL2.h"

REGISTRA_FINESTRA("v13", VALL2);

VALL2::VALL2(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::VALL2>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    QFont f("Courier New");
    f.setPointSizeF(8.25);
    ui->List1->setFont(f);
    connect(ui->command1, &QPushButton::clicked, this, [this] { esegui(); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

VALL2::~VALL2() = default;

void VALL2::esegui() {
    ui->List1->clear();
    in_corso_ = true;
    const auto riga = [this](const QString& r) {
        ui->List1->addItem(r);
        ui->List1->scrollToBottom();
    };
    if (versione_windows == "Vista") {
        const EsitoRicostruzione esito = ricostruisci_indici_senza_mappa(riga);
        // Cleared before chiudi_finestra, since closeEvent ignores a close while the flag is set.
        // With errors the window stays, its lines still readable.
        in_corso_ = false;
        if (esito.errori == 0) chiudi_finestra(this);
        return;
    }
    ricostruisci_indici(riga);
    in_corso_ = false;
    ui->Command2->setFocus();
}

void VALL2::closeEvent(QCloseEvent* e) {
    if (in_corso_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Esc reaches a QDialog through reject() and not as a close event, so it needs its own guard.
void VALL2::reject() {
    if (!in_corso_) QDialog::reject();
}
