/*
 * Prints a grid sized by the two number boxes, through a VSPrinter that the window owns and also
 * lends out by reference, and closes the window after the document ends.
 */
#include "TRACMOD.h"

#include "VSPrinter.h"
#include "campo_numero.h"
#include "contesto.h"
#include "finestra.h"
#include "finestre.h"
#include "tracciato.h"
#include "ui_TRACMOD.h"

REGISTRA_FINESTRA("p2", TRACMOD);

TRACMOD::TRACMOD(QWidget* padre)
    : QWidget(padre), ui(std::make_unique<Ui::TRACMOD>()), vsPrinter_(std::make_unique<VSPrinter>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    prepara_campo_numero(ui->Text1, 2);
    prepara_campo_numero(ui->text2, 3);
    connect(ui->command1, &QPushButton::clicked, this, &TRACMOD::stampa);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

TRACMOD::~TRACMOD() = default;

void TRACMOD::stampa() {
    const int righe = ui->Text1->text().toInt();
    // toInt gives 0 for an empty box too, so both cases leave the window open with no document
    // begun.
    if (righe == 0) return;
    VSPrinter& p = *vsPrinter_;
    p.imposta_anteprima(false);
    p.inizia_documento();
    p.imposta_carattere(font_stampa);
    p.imposta_dimensione(dimensione_font);
    for (const QString& r : righe_tracciato(righe, ui->text2->text().toInt()))
        p.scrivi(r);
    p.fine_documento();
    chiudi_finestra(this);
}
