/*
 * Asks for the password again after each wrong answer and keeps the right one for digitata(); too
 * many errors, or closing the window, lead to termina_programma.
 */
#include "PASS.h"

#include <QCloseEvent>

#include "password.h"
#include "principale.h"
#include "ui_PASS.h"
#include "utente.h"

PASS::PASS(QWidget* padre, const QString& password_memorizzata)
    : QDialog(padre), ui(std::make_unique<Ui::PASS>()), memorizzata_(password_memorizzata) {
    ui->setupUi(this);
    prepara_finestra(this);
    connect(ui->command1, &QPushButton::clicked, this, [this] { conferma(); });
}

PASS::~PASS() = default;

void PASS::conferma() {
    if (verifica_password(ui->text1->text(), memorizzata_)) {
        digitata_ = ui->text1->text();
        accept();
        return;
    }
    beep();
    ui->text1->clear();
    // Five wrong answers are tolerated; the sixth ends the program.
    if (++errori_ > 5) {
        termina_programma();
        return;
    }
    ui->text1->setFocus();
}

void PASS::closeEvent(QCloseEvent* e) {
    // Ignoring the event keeps the dialog from closing by itself, so the caller never goes on
    // without a password.
    e->ignore();
    termina_programma();
}
