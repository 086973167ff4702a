/*
 * Runs the restore window: a chosen zip goes back into the data folder or into another existing
 * one. ripristino() checks the fields and the user's right to write, closes the shared archives,
 * calls ripristina() and turns its result into messages. Whatever the result, the archives are
 * then reopened and the window closes, so a new attempt starts from a new window. While the work
 * lasts, in_corso_ keeps the window from being closed.
 */
#include "BACK2.h"

#include <QCloseEvent>
#include <QFileInfo>

#include "SCANN2.h"
#include "archivi.h"
#include "archivi_manutenzione.h"
#include "file_programma.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_manutenzione.h"
#include "ripristino.h"
#include "ui_BACK2.h"
#include "utente.h"

REGISTRA_FINESTRA("v12", BACK2);

BACK2::BACK2(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::BACK2>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    connect(ui->command1, &QPushButton::clicked, this, [this] {
        ui->text1->setText(utente().file_da_aprire(this, QString(), QString(), "Backup(*.zip)"));
    });
    connect(ui->Option1, &QRadioButton::clicked, this, [this] { ui->text2->setEnabled(false); });
    connect(ui->Option2, &QRadioButton::clicked, this, [this] { ui->text2->setEnabled(true); });
    connect(ui->command4, &QPushButton::clicked, this, [this] {
        // The dialog leaves its choice in the global cartella_scelta, which is therefore read only
        // after mostra_dialogo() has returned.
        SCANN2 scelta(this);
        mostra_dialogo(scelta);
        ui->text2->setText(cartella_scelta);
    });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { ripristino(); });
    connect(ui->Command3, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

BACK2::~BACK2() = default;

void BACK2::ripristino() {
    if (ui->text1->text().isEmpty()) {
        beep();
        ui->text1->setFocus();
        return;
    }
    const bool altrove = ui->Option2->isChecked();
    if (altrove && ui->text2->text().isEmpty()) {
        beep();
        messaggio("Non è stato indicato il percorso alternativo", 48, QString());
        ui->text2->setFocus();
        return;
    }
    // The folder must already exist: isDir() is false for a missing path as well as for a file,
    // and nothing here creates it.
    if (altrove && !QFileInfo(ui->text2->text()).isDir()) {
        beep();
        ui->text2->setFocus();
        return;
    }
    // The office's maintenance: an account that reads the folder only is
    // told so, once, before anything is closed or written.
    if (const QString rifiuto = rifiuto_ripristino(cartella_dati); !rifiuto.isEmpty()) {
        messaggio(rifiuto, 48, TITOLO_REGISTRAZIONE_RIFIUTATA);
        return;
    }
    // No return follows until the end of the method, so the reopening and the clearing of the flag
    // below are reached for each result.
    in_corso_ = true;
    chiudi_registro_e_progressivi();
    utente().clessidra(true);
    OpzioniRipristino o;
    o.archivio = ui->text1->text();
    o.cartella_dati = cartella_dati;
    // Left empty for a restore in place; the data folder is passed separately in both cases.
    o.destinazione = altrove ? ui->text2->text() : QString();
    o.registro = ui->Check1->isChecked();
    AvanzamentoRipristino a;
    a.percentuale = avanzamento_su(ui->ProgressBar1);
    // The last argument is true only for code 13 with a sub-code from 2 to 4: 13 with 3 gives
    // true, 13 with 5 gives false.
    a.messaggio = [](int codice, int sotto, int disco, int dischi) {
        return messaggio_componente(testo_messaggio_unzip(codice, sotto, disco, dischi), TITOLO_UNZIP,
                                    codice == 13 && sotto >= 2 && sotto <= 4);
    };
    const RisultatoRipristino r = ripristina(o, a);
    utente().clessidra(false);
    // Nothing was restored: the bar does not say it was.
    if (r.esito != EsitoRipristino::Effettuato) ui->ProgressBar1->setValue(0);
    // What was set aside of an earlier restore a crash interrupted.
    for (const QString& t : r.avvisi)
        messaggio(t, 48, titolo_avviso_ripristino(t));
    // Gives the particular reason, where there is one; the general outcome is told after the
    // switch. A successful restore has no case of its own and goes through default.
    switch (r.esito) {
    case EsitoRipristino::InUso:
        messaggio_archivi_in_uso(r.file);
        break;
    case EsitoRipristino::AltroRipristino:
        // What a start says in that case, for the folder restored into.
        messaggio("Un ripristino degli archivi è in corso su un'altra postazione nella cartella " +
                      r.dettaglio + ": si potrà ripristinare quando sarà terminato.",
                  48, "");
        break;
    case EsitoRipristino::Rifiutato:
        // At most five entries are named, to keep the box readable: of 12 refused entries the
        // first five appear, of three all three.
        messaggio("Il file di backup contiene voci che non si possono ripristinare: " +
                      r.file.mid(0, 5).join("; "),
                  48, "Errore");
        break;
    case EsitoRipristino::Danneggiato:
        messaggio("Archivi danneggiati nel file di backup: " + r.file.join("; "), 48, "Errore");
        break;
    case EsitoRipristino::SenzaArchivi:
        // Where the archive came from tells the user which backup was picked.
        messaggio(r.file.isEmpty() ? QStringLiteral("Il file di backup non contiene archivi del programma")
                                   : "Il file di backup non contiene archivi del programma: le sue voci "
                                     "vengono " +
                                         QString(r.file.size() == 1 ? "dalla cartella " : "dalle cartelle ") +
                                         r.file.mid(0, 5).join(", "),
                  48, "Errore");
        break;
    case EsitoRipristino::NonEffettuato:
        // Undone because another account put a file at a name: whose, and that nothing changed.
        if (r.annullato) messaggio(r.dettaglio, 48, "Ripristino annullato");
        // The file and the reason: a full disk, a damaged archive, a folder that is not the program's.
        else if (!r.dettaglio.isEmpty())
            messaggio("Errore durante il ripristino: " + r.dettaglio, 48, "Errore");
        break;
    default:
        break;
    }
    beep();
    // The registry copy is a side matter: when it could not be made, a second box says so, and the
    // restore still counts as done.
    if (r.esito == EsitoRipristino::Effettuato) {
        messaggio("Ripristino effettuato", 64, QString());
        if (!r.senza_copia.isEmpty())
            messaggio(r.senza_copia, 48, "Copia dell'elenco dei condomìni non fatta");
    } else
        messaggio("Il ripristino non è stato effettuato", 48, QString());
    riapri_registro_e_progressivi();
    // Cleared before the window is closed, since closeEvent() and reject() refuse as long as it is
    // set.
    in_corso_ = false;
    chiudi_finestra(this);
}

void BACK2::closeEvent(QCloseEvent* e) {
    if (in_corso_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Escape arrives here without closeEvent(), so the flag is tested in both.
void BACK2::reject() {
    if (!in_corso_) QDialog::reject();
}
