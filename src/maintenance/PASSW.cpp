#include "PASSW.h"

#include <QTimer>

#include "archivi.h"
#include "cambio_password.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_manutenzione.h"
#include "fuoco_finestra.h"
#include "fuoco_rifiuti.h"
#include "password.h"
#include "ui_PASSW.h"
#include "utente.h"

REGISTRA_FINESTRA("v10", PASSW);

PASSW::PASSW(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::PASSW>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    abilita_nuova(false);
    // Leaving the present password, whichever way, checks it; the new one follows.
    fuoco_all_uscita(ui->text1, [this] { return controlla_attuale(); });
    ui->text1->setFocus();
    connect(ui->command1, &QPushButton::clicked, this, [this] { conferma(); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

PASSW::~PASSW() = default;

void PASSW::abilita_nuova(bool si) {
    for (QWidget* w : {static_cast<QWidget*>(ui->Label2), static_cast<QWidget*>(ui->text2),
                       static_cast<QWidget*>(ui->Label3), static_cast<QWidget*>(ui->text3),
                       static_cast<QWidget*>(ui->command1)})
        w->setEnabled(si);
}

QWidget* PASSW::controlla_attuale() {
    const QString& memorizzata = rec_condo.password;
    if (!memorizzata.isEmpty() && ui->text1->text().isEmpty()) return nullptr;
    if (!password_attuale_accettata(ui->text1->text(), memorizzata)) {
        beep();
        ui->text1->clear();
        // After the focus has finished moving away.
        QTimer::singleShot(0, ui->text1, [t = ui->text1] { t->setFocus(); });
        return nullptr;
    }
    // A right password kept in an older form is stored again in the present one.
    rinnova_password(ui->text1->text());
    abilita_nuova(true);
    return ui->text2;
}

void PASSW::conferma() {
    if (ui->text2->text() != ui->text3->text()) {
        beep();
        messaggio("La nuova password e la conferma password non sono uguali", 48, QString());
        fuoco_dopo_rifiuto(this, "La nuova password e la conferma password non sono uguali", ui->text2);
        return;
    }
    // Not stored (the user has been told): the window stays.
    if (!salva_password(ui->text2->text())) return;
    chiudi_finestra(this);
}
