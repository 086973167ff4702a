/*
 * Lets the user pick a folder and leaves the result in the global cartella_scelta, which outlives
 * the window. Opening the window already empties it, so an earlier choice must be read before
 * another SCANN2 is constructed.
 */
#include "SCANN2.h"

#include <QDir>

#include "albero_cartelle.h"
#include "finestra.h"
#include "ui_SCANN2.h"

QString cartella_scelta;

SCANN2::SCANN2(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::SCANN2>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    cartelle = new AlberoCartelle(ui->Drive1, ui->Dir1);
    cartelle->imposta_percorso(QDir::homePath());
    // Closed by Esc or its frame, it chooses nothing, as "Annulla" does.
    cartella_scelta.clear();
    connect(ui->command1, &QPushButton::clicked, this, [this] {
        cartella_scelta = cartelle->percorso();
        chiudi_finestra(this);
    });
    connect(ui->Command2, &QPushButton::clicked, this, [this] {
        cartella_scelta.clear();
        chiudi_finestra(this);
    });
}

SCANN2::~SCANN2() = default;
