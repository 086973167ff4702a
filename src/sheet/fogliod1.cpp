/*
 * Asks for one size and applies it to all the selected rows or columns. modo_dimensione_celle is
 * read when the constructor fills the field and again when ok() writes the result, so it must be
 * set before construction and stay unchanged until the dialog closes. A refused value leaves the
 * book untouched and the dialog open.
 */
#include "fogliod1.h"

#include <QLineEdit>
#include <cfenv>
#include <cmath>

#include "F1Book.h"
#include "campo_numero.h"
#include "fuoco_rifiuti.h"
#include "ui_fogliod1.h"
#include "utente.h"

std::int16_t modo_dimensione_celle = 0;

fogliod1::fogliod1(F1Book& libro, QWidget* parent) : QDialog(parent), ui(new Ui::fogliod1), libro_(libro) {
    ui->setupUi(this);
    const Intervallo s = libro.selezione();
    if (modo_dimensione_celle == 1) {
        setWindowTitle("Altezza riga");
        ui->Label1->setText(" Altezza");
        ui->text1->setText(QString::number(libro.altezza_riga(s.r1)));
    } else if (modo_dimensione_celle == 2) {
        setWindowTitle("Larghezza colonna");
        ui->Label1->setText("Larghezza");
        ui->text1->setText(QString::number(libro.larghezza_colonna(s.c1)));
    }
    // A size: digits, and a decimal comma that "OK" rounds away.
    prepara_campo_numero(ui->text1, 5, 2);
    connect(ui->command1, &QPushButton::clicked, this, &fogliod1::ok);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

fogliod1::~fogliod1() = default;

void fogliod1::rifiuta() {
    const QString testo = QStringLiteral("Valore non valido");
    messaggio(testo, 48, "");
    fuoco_dopo_rifiuto(this, testo, ui->text1);
}

void fogliod1::ok() {
    double v = 0;
    const QString t = ui->text1->text().trimmed();
    // An empty field skips the parser and leaves v at 0, so OK then applies size 0.
    if (!t.isEmpty() && !leggi_numero_italiano(t, v)) {
        rifiuta();
        return;
    }
    // The cap comes before the rounding, so 40000 becomes 32000 in the field too and lrint never
    // gets a number too large for long.
    if (v > 32000) {
        v = 32000;
        ui->text1->setText("32000");
    }
    // Whole units, halves to the even neighbour; sizes cannot be negative.
    std::fesetround(FE_TONEAREST);
    // 2,5 gives 2 and 3,5 gives 4.
    const long n = std::lrint(v);
    if (n < 0) {
        rifiuta();
        return;
    }
    const Intervallo s = libro_.selezione();
    if (modo_dimensione_celle == 1) libro_.imposta_altezza_righe(s.r1, s.r2, int(n));
    if (modo_dimensione_celle == 2) libro_.imposta_larghezza_colonne(s.c1, s.c2, int(n));
    accept();
}
