/*
 * Sorts the selected cells on a key picked from a list of row or column numbers. Clicking a
 * direction makes chiavi() refill the list: column numbers for sorting rows, row numbers for
 * sorting columns. ok() turns the chosen text into a signed key and closes the dialog with the
 * outcome of the sort.
 */
#include "fogliod3.h"

#include <limits>

#include "F1Book.h"
#include "ui_fogliod3.h"

fogliod3::fogliod3(F1Book& libro, QWidget* parent) : QDialog(parent), ui(new Ui::fogliod3), libro_(libro) {
    ui->setupUi(this);
    chiavi(1, libro.selezione().c2);
    connect(ui->Option1, &QRadioButton::clicked, this, [this] {
        const Intervallo s = libro_.selezione();
        chiavi(s.c1, s.c2);
    });
    connect(ui->Option2, &QRadioButton::clicked, this, [this] {
        const Intervallo s = libro_.selezione();
        chiavi(s.r1, s.r2);
    });
    connect(ui->command1, &QPushButton::clicked, this, &fogliod3::ok);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

fogliod3::~fogliod3() = default;

void fogliod3::chiavi(int da, int a) {
    ui->combo1->clear();
    for (int i = da; i <= a; ++i)
        ui->combo1->addItem(" " + QString::number(i));
    ui->combo1->setCurrentIndex(0);
}

void fogliod3::ok() {
    const bool per_righe = ui->Option1->isChecked();
    bool numero = false;
    // Trimming removes the leading blank that chiavi() puts before each number.
    const long long k = ui->combo1->currentText().trimmed().toLongLong(&numero);
    // An empty or non-numeric key is 0, which the sort refuses; so is a key beyond 16 bits.
    int chiave = numero && k >= std::numeric_limits<std::int16_t>::min() &&
                         k <= std::numeric_limits<std::int16_t>::max()
                     ? int(k)
                     : 0;
    // The sign carries the direction: column 4 descending is passed as -4.
    if (ui->Option4->isChecked()) chiave = -chiave;
    done(libro_.ordina(libro_.selezione(), per_righe, chiave) ? QDialog::Accepted : QDialog::Rejected);
}
