/*
 * Applies one number format to the selected ranges. The field starts with the format of the
 * selection's first cell, and a click in the list only copies its text there, so ok() needs to
 * read the field alone. The check runs before the first write, so a refused format changes no
 * cell.
 */
#include "fogliod2.h"

#include "F1Book.h"
#include "FoglioVista.h"
#include "foglio_formato.h"
#include "fuoco_rifiuti.h"
#include "ingresso_campo.h"
#include "ui_fogliod2.h"
#include "utente.h"

fogliod2::fogliod2(F1Book& libro, QWidget* parent) : QDialog(parent), ui(new Ui::fogliod2), libro_(libro) {
    ui->setupUi(this);
    const Intervallo s = libro.selezione();
    ui->text1->setText(libro.formato(s.r1, s.c1));
    ui->List1->addItems({"general", "#", "0,0", "0,00", "0,000", "#.###", "#.##0,0", "#.##0,00"});
    prepara_campo_foglio(ui->text1);
    // After a refusal the format is selected, to be typed over.
    seleziona_all_ingresso(ui->text1);
    connect(ui->List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) {
        if (i) ui->text1->setText(i->text());
    });
    connect(ui->command1, &QPushButton::clicked, this, &fogliod2::ok);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

fogliod2::~fogliod2() = default;

void fogliod2::ok() {
    const QString formato = ui->text1->text();
    // An empty reason means the format can be applied; otherwise it completes the message.
    if (const QString motivo = motivo_formato_non_applicabile(formato); !motivo.isEmpty()) {
        const QString testo = "Il formato \"" + formato + "\" non è valido: " + motivo;
        messaggio(testo, 48, "");
        fuoco_dopo_rifiuto(this, testo, ui->text1);
        return;
    }
    // Ranges whose format differed from the one first shown are overwritten too.
    for (const Intervallo& iv : libro_.selezioni())
        libro_.imposta_formato(iv, formato);
    accept();
}
