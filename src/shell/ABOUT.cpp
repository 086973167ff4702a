/*
 * Shows the information box and reacts to its four icon buttons. The help and the two mail buttons
 * hand a file or a mailto link to utente().apri_esterno, while the update button only shows a
 * message. The mail functions stand outside the class and use none of its state, so they work
 * without an open box.
 */
#include "ABOUT.h"

#include "ui_ABOUT.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStyle>

#include "archivi.h"
#include "avvio.h"
#include "finestra.h"
#include "sfondo.h"
#include "utente.h"

namespace {
// Both strings are joined into a mailto link unchanged, so they must hold a bare address.
const char* const indirizzo_assistenza = "assistenza@velmora7.it";
const char* const indirizzo_sviluppo = "sviluppo@velmora7.it";
} // namespace

ABOUT::ABOUT(QWidget* parent) : QDialog(parent), ui(*new Ui::ABOUT) {
    ui.setupUi(this);
    // fileName() drops the folder, leaving the executable's name alone.
    ui.Label1->setText("  Filename: " + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // The adjacent literals form one string, so each piece but the last must end with its own
    // space.
    ui.Text1->setPlainText(QString::fromUtf8("Velmora 7 è un programma per l'amministrazione di condomini. "
                                             "Conservare copie di sicurezza degli archivi "
                                             "con la funzione di backup e verificarle periodicamente."));
    ui.Image1->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    ui.Image2->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    ui.Image4->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    ui.Image3->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    for (QToolButton* b : {ui.Image1, ui.Image2, ui.Image3, ui.Image4})
        b->setIconSize(QSize(32, 32));
    // OK is the default and the cancel button: Enter and Esc both close.
    connect(ui.command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui.Image1, &QToolButton::clicked, this, &ABOUT::Image1_Click);
    connect(ui.Image2, &QToolButton::clicked, this, [] { mail_assistenza(); });
    connect(ui.Image4, &QToolButton::clicked, this, [] { mail_suggerimento(); });
    connect(ui.Image3, &QToolButton::clicked, this, &ABOUT::Image3_Click);
    applica_sfondo(this);
    colloca_dialogo(this);
}

void ABOUT::Image1_Click() {
    // file_guida is read at the click, not at construction; MDIForm1::avvia() sets it.
    utente().apri_esterno(file_guida);
}

void ABOUT::Image3_Click() {
    // There is no publisher's update service here: updates come as packages.
    messaggio("Gli aggiornamenti di Velmora 7 si installano con i pacchetti del programma.", 64, "");
}

void mail_assistenza() {
    utente().apri_esterno(QString("mailto:") + indirizzo_assistenza +
                          "?subject=Richiesta assistenza per Velmora 7&body=");
}

void mail_suggerimento() {
    utente().apri_esterno(QString("mailto:") + indirizzo_sviluppo +
                          "?subject=Invio suggerimento per Velmora 7");
}

ABOUT::~ABOUT() {
    // ui is a reference to an object the constructor made with new, so nothing else frees it. The
    // widgets it points to are children of the dialog and go with the QDialog base afterwards.
    delete &ui;
}
