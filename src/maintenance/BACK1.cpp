/*
 * Runs the backup window, from the choice of condominium and year to the finished zip or CD.
 * Choosing a condominium refills the list of years and proposes an archive name; backup() checks
 * the choices, closes the shared archives, has the zip made and opens them again. For a CD the zip
 * is only a first stage: avvia_scrittura_cd() starts the writing, and the end arrives later
 * through the writer's signals. Closing is refused during both stages, by in_corso_ in the first
 * and by the writer's own state in the second.
 */
#include "BACK1.h"

#include <QCloseEvent>
#include <QDir>
#include <QProgressBar>
#include <algorithm>

#include "Module3.h"
#include "albero_cartelle.h"
#include "archivi.h"
#include "archivi_manutenzione.h"
#include "backup.h"
#include "cartelle.h"
#include "data_backup.h"
#include "date.h"
#include "file_programma.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_manutenzione.h"
#include "fuoco_rifiuti.h"
#include "gestioni.h"
#include "lavoro.h"
#include "masterizzatore.h"
#include "registro_condomini.h"
#include "ui_BACK1.h"
#include "utente.h"

REGISTRA_FINESTRA("v11", BACK1);

BACK1::BACK1(QWidget* padre)
    : QDialog(padre), ui(std::make_unique<Ui::BACK1>()), CDWriterXP1(new CDWriterXP(this)) {
    ui->setupUi(this);
    prepara_finestra(this);
    cartelle = new AlberoCartelle(ui->Drive1, ui->Dir1);
    // Never shown: it holds the codes of the years listed in combo2, row for row, and backup()
    // reads the code at combo2's index.
    ui->Combo100->hide();
    for (QWidget* w : {static_cast<QWidget*>(ui->cboDevices), static_cast<QWidget*>(ui->cboWriteSpeed),
                       static_cast<QWidget*>(ui->text90), static_cast<QWidget*>(ui->driveLabel),
                       static_cast<QWidget*>(ui->velocitaLabel), static_cast<QWidget*>(ui->etichettaLabel)}) {
        w->setEnabled(false);
        // No CD writing on the platform that cannot do it.
        if (versione_windows == "Vista") w->hide();
    }
    if (versione_windows == "Vista") ui->Check4->hide();

    // Connected before the list is filled, so the first item added already brings up its years and
    // a default name.
    connect(ui->combo1, &QComboBox::currentIndexChanged, this, [this] { condominio_scelto(); });
    // The activated signal comes from the user's choice only, so refilling combo2 in
    // condominio_scelto() does not run this for each change; that method sets the name itself at
    // the end.
    connect(ui->combo2, &QComboBox::activated, this, [this] { imposta_nome_predefinito(false); });
    connect(ui->Check3, &QCheckBox::clicked, this, [this](bool spuntato) {
        if (spuntato)
            ui->text1->setText(NOME_BACKUP_CARTELLA);
        else
            imposta_nome_predefinito(true);
    });
    connect(ui->Check4, &QCheckBox::clicked, this, [this] { check4_cliccato(); });
    connect(cartelle, &AlberoCartelle::unita_cambiata, this, [this](bool rimovibile) {
        // A removable drive is what diskettes were: the archive spans its disks.
        if (rimovibile) ui->Check1->setChecked(true);
    });
    // A writer that cannot be selected leaves -1, which backup() refuses. The speeds belong to the
    // selected writer, so they are listed again after the selection.
    connect(ui->cboDevices, &QComboBox::activated, this, [this](int i) {
        masterizzatore_scelto = CDWriterXP1->seleziona(i) ? i : -1;
        elenca_velocita();
    });
    connect(ui->command1, &QPushButton::clicked, this, [this] { backup(); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    // Halved, so a value of 80 moves the bar to 40; scrittura_completata() is what takes it to the
    // end.
    connect(CDWriterXP1, &CDWriterXP::progresso, this, [this](int v) {
        ui->ProgressBar1->setValue(v / 2);
        repaint();
    });
    connect(CDWriterXP1, &CDWriterXP::completato, this, [this] { scrittura_completata(); });
    connect(CDWriterXP1, &CDWriterXP::dispositivi_cambiati, this, [this] { elenca_masterizzatori(); });
    connect(CDWriterXP1, &CDWriterXP::errore, this,
            [this](int tipo, int codice) { errore_scrittura(tipo, codice); });

    // The registry's names in index order, the current condominium chosen by
    // its code: a name may differ from another only in letter case.
    for (const VoceCondominio& c : elenca_condomini())
        ui->combo1->addItem(c.descrizione, c.codice);
    // A code not in the list gives -1, which clears the selection instead of leaving the first
    // condominium chosen by accident.
    const int i = ui->combo1->findData(codice_condominio);
    ui->combo1->setCurrentIndex(i);
    // With an empty list the index was already -1 and no change is signalled, so the lists of
    // years are cleared by a direct call.
    if (i < 0) condominio_scelto();
    elenca_masterizzatori();
    cartelle->imposta_percorso(QDir::homePath());
}

BACK1::~BACK1() = default;

void BACK1::condominio_scelto() {
    ui->combo2->clear();
    ui->Combo100->clear();
    if (ui->combo1->currentIndex() < 0) return;
    // Both lists grow in the same loop and are cleared together above; adding to one alone would
    // pair a year with another year's code.
    for (const VoceGestione& g : elenca_gestioni(ui->combo1->currentData().toString())) {
        ui->combo2->addItem(g.descrizione);
        ui->Combo100->addItem(g.codice);
    }
    // The last year listed is proposed.
    if (ui->combo2->count() > 0) ui->combo2->setCurrentIndex(ui->combo2->count() - 1);
    imposta_nome_predefinito(false);
}

void BACK1::imposta_nome_predefinito(bool intero) {
    ui->text1->setText(nome_backup_predefinito(ui->combo1->currentText(), ui->combo2->currentText(), intero));
}

// CD and folder exclude each other: one group of controls is enabled as the other is disabled.
// Check1 is also cleared and locked, because the archive for a CD is made in one piece.
void BACK1::check4_cliccato() {
    const bool cd = ui->Check4->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ui->cboDevices), static_cast<QWidget*>(ui->cboWriteSpeed),
                       static_cast<QWidget*>(ui->text90), static_cast<QWidget*>(ui->driveLabel),
                       static_cast<QWidget*>(ui->velocitaLabel), static_cast<QWidget*>(ui->etichettaLabel)})
        w->setEnabled(cd);
    for (QWidget* w : {static_cast<QWidget*>(ui->unitaLabel), static_cast<QWidget*>(ui->directoryLabel),
                       static_cast<QWidget*>(ui->Drive1), static_cast<QWidget*>(ui->Dir1)})
        w->setEnabled(!cd);
    if (cd) ui->Check1->setChecked(false);
    ui->Check1->setEnabled(!cd);
}

void BACK1::elenca_masterizzatori() {
    // The writers arrive after the window opens: the one chosen meanwhile stays chosen.
    const QString prima = ui->cboDevices->currentText();
    ui->cboDevices->clear();
    // Reset along with the list: an index kept from the old list could point to another writer, or
    // to none.
    masterizzatore_scelto = -1;
    for (int i = 0; i < CDWriterXP1->numero_dispositivi(); ++i)
        ui->cboDevices->addItem(CDWriterXP1->descrizione(i, 0) + ": " + CDWriterXP1->descrizione(i, 2) + " " +
                                CDWriterXP1->descrizione(i, 1));
    if (ui->cboDevices->count() > 0) {
        // When the earlier writer is gone, or nothing was chosen before, findText gives -1 and max
        // turns it into 0, the first writer.
        const int i = std::max(0, ui->cboDevices->findText(prima));
        // Setting the index from code does not emit activated, so the selection and the speeds
        // that the signal would bring are done by hand below.
        ui->cboDevices->setCurrentIndex(i);
        masterizzatore_scelto = CDWriterXP1->seleziona(i) ? i : -1;
        elenca_velocita();
    }
}

void BACK1::elenca_velocita() {
    ui->cboWriteSpeed->clear();
    // The value goes with the text as item data, and avvia_scrittura_cd() reads it from there;
    // with an empty list it reads 0.
    for (const auto& [testo, valore] : elenco_velocita(CDWriterXP1->velocita_massima()))
        ui->cboWriteSpeed->addItem(testo, valore);
    if (ui->cboWriteSpeed->count() > 0) ui->cboWriteSpeed->setCurrentIndex(0);
}

// The checks come first and may return freely, as nothing has been closed yet. Once in_corso_ is
// set there is no early return, so the archives are always reopened and the flag cleared, whether
// the zip succeeded or not.
void BACK1::backup() {
    ui->ProgressBar1->setMaximum(100);
    ui->ProgressBar1->setValue(0);
    if (ui->combo1->currentIndex() < 0 || ui->combo2->currentIndex() < 0) {
        beep();
        return;
    }
    if (ui->text1->text().isEmpty()) {
        beep();
        ui->text1->setFocus();
        return;
    }
    if (!nome_backup_valido(ui->text1->text())) {
        const QString rifiuto =
            "Nel nome del file di backup non è possibile utilizzare i seguenti caratteri:  . * ? < > / | \"";
        beep();
        messaggio(rifiuto, 48, "Errore");
        fuoco_dopo_rifiuto(this, rifiuto, ui->text1);
        return;
    }
    // Where Check4 was hidden by the constructor its state does not count, and the backup goes to
    // the folder.
    const bool cd = ui->Check4->isChecked() && !ui->Check4->isHidden();
    if (cd) {
        // The writers xorriso finds, if they have not arrived yet.
        CDWriterXP1->attendi_dispositivi();
        if (masterizzatore_scelto == -1) {
            const QString rifiuto = "Non esiste, o non è stato selezionato, un masterizzatore supportato";
            messaggio(rifiuto, 64, QString());
            fuoco_dopo_rifiuto(this, rifiuto, ui->cboDevices);
            return;
        }
        if (!CDWriterXP1->disco_pronto()) {
            messaggio("Inserire un CD registrabile prima di proseguire", 64, QString());
            return;
        }
    }
    const QString condominio = ui->combo1->currentData().toString();
    Condominio scelto;
    // Read again from the registry, because the list was filled when the window opened: a
    // condominium removed or renamed since then stops the backup instead of being archived under
    // an outdated name.
    if (!leggi_condominio(condominio, scelto) || scelto.descrizione != ui->combo1->currentText()) {
        messaggio("Archivi condominio non aperti", 48, "Errore");
        return;
    }
    const QString gestione = ui->Combo100->itemText(ui->combo2->currentIndex());
    // The CD's archive is made in the data folder's Temp, held with the
    // folder: one that is not a folder of the program's has been reported.
    const QString temp = cd ? cartella_temp() : QString();
    if (cd && temp.isEmpty()) return;
    // Kept without the extension, which is added where the file itself is named: in the check
    // below and in avvia_scrittura_cd().
    const QString archivio =
        cd ? temp + ui->text1->text() : percorso_archivio(cartelle->percorso(), ui->text1->text());
    if (!file_scrivibile(archivio + ".zip")) {
        ui->text1->setFocus();
        return;
    }
    // Set before the archives are closed, so that from here on closeEvent() and reject() keep the
    // window open.
    in_corso_ = true;
    chiudi_registro_e_progressivi();

    OpzioniBackup o;
    QStringList lasciati;
    o.file = file_del_backup(cartella_dati,
                             maschere_backup(cartella_dati, condominio, gestione, ui->Check3->isChecked()),
                             &lasciati);
    // Starts with a carriage return because it is appended to the closing messages; when nothing
    // was left out it is empty and they stay as they are.
    lasciati_ = lasciati.isEmpty()
                    ? QString()
                    : QString(QChar(13)) +
                          "Non sono nel backup i file di utenti che non scrivono gli archivi della "
                          "cartella: " +
                          lasciati.join(", ") + ".";
    if (cd) archivio_cd = archivio;
    o.archivio = archivio;
    // A removable drive turns spanning on even if the user has cleared the box since choosing the
    // drive; a CD turns it off.
    if (const UnitaDisco* u = cartelle->unita_scelta(); u && u->rimovibile && !cd)
        ui->Check1->setChecked(true);
    if (cd) ui->Check1->setChecked(false);
    o.multivolume = ui->Check1->isChecked();
    if (cd) {
        ui->Label50->setText("Compressione file");
        repaint();
    }
    utente().clessidra(true);
    // Only 0 counts as success, so starting from -1 makes a run that sets no result read as a
    // failure.
    int esito = -1;
    AvanzamentoBackup a;
    a.percentuale = avanzamento_su(ui->ProgressBar1);
    a.messaggio = [](int codice, int disco, const QString& file) {
        return messaggio_componente(testo_messaggio_zip(codice, disco, file), TITOLO_ZIP, codice == 0);
    };
    // The lambda holds esito, o and a by reference, and esito is read right after: the call must
    // not return before the work has ended.
    esegui_in_disparte([&] { esito = esegui_backup(o, a); });
    utente().clessidra(false);
    // The date goes into the working year's file, whatever was archived, and
    // before any box: a program ended while one is open keeps it.
    // One who reads only keeps no date in the office's folder.
    QString motivo_data;
    // True also when there is no date to write, after a failed backup or for a read-only user, so
    // the warning below is kept for a good backup whose date was refused. The order matters: the
    // write is tried only if the first two tests are false.
    const bool data_scritta = esito != 0 || dati_in_sola_lettura() ||
                              scrivi_data_backup(codice_condominio, codice_gestione,
                                                 QDate::fromString(oggi(), "dd/MM/yyyy"), &motivo_data);
    beep();
    // A backup whose date could not be kept is made all the same: said so,
    // not as an operation done.
    if (!data_scritta)
        messaggio("Il backup è stato effettuato, ma la sua data non è stata registrata. " +
                      testo_file_programma_non_scritto(percorso_bk_dat(codice_condominio, codice_gestione),
                                                       motivo_data) +
                      lasciati_,
                  48, "Errore");
    else if (!cd)
        messaggio(esito == 0 ? "Operazione effettuata" + lasciati_
                             : QStringLiteral("Il backup non è stato effettuato"),
                  esito == 0 ? 64 : 48, QString());
    else if (esito != 0)
        messaggio("L'operazione di compressione file non è stata effettuata. La scrittura su disco non sarà "
                  "effettuata.",
                  48, QString());
    ui->ProgressBar1->setValue(0);
    ui->Label50->clear();
    riapri_registro_e_progressivi();
    in_corso_ = false;
    // The zip for the CD is ready and the second stage starts. This method returns while the disc
    // is still being written, so the buttons stay disabled and the hourglass on until the writer
    // reports its end or the start fails.
    if (esito == 0 && cd) {
        utente().clessidra(true);
        ui->command1->setEnabled(false);
        ui->Command2->setEnabled(false);
        ui->Label50->setText("Scrittura su disco");
        avvia_scrittura_cd();
    }
}

// Needs archivio_cd, set by backup(), and a selected writer. The file, the settings and the speed
// are given before the start.
void BACK1::avvia_scrittura_cd() {
    CDWriterXP1->aggiungi_file(archivio_cd + ".zip", "\\" + ui->text1->text() + ".zip");
    CDWriterXP1->impostazioni(1, false, true, true, ui->text90->text(), false, false);
    CDWriterXP1->imposta_velocita(ui->cboWriteSpeed->currentData().toInt());
    // A failed start is cleaned up here, with the same steps errore_scrittura() takes: hourglass
    // off, then the controls restored.
    if (!CDWriterXP1->avvia_scrittura()) {
        messaggio("Disc Write could not be started.", 16, QString());
        utente().clessidra(false);
        fine_scrittura();
    }
}

// Undoes what backup() set for the writing stage; the success, the error and the failed start all
// pass through it.
void BACK1::fine_scrittura() {
    ui->command1->setEnabled(true);
    ui->Command2->setEnabled(true);
    ui->Label50->clear();
    ui->ProgressBar1->setValue(0);
}

void BACK1::scrittura_completata() {
    ui->ProgressBar1->setValue(ui->ProgressBar1->maximum());
    utente().clessidra(false);
    messaggio("Operazione di scrittura su CD completata" + lasciati_, 64, QString());
    fine_scrittura();
    // Ejected by hand only if the writer is not set to do it by itself at the end.
    if (!CDWriterXP1->espelli_alla_fine()) CDWriterXP1->espelli_disco();
}

void BACK1::errore_scrittura(int tipo, int codice) {
    utente().clessidra(false);
    messaggio(testo_errore_scrittura(tipo, codice, CDWriterXP1->errore_esteso()), 48,
              "Operazione di scrittura non effettuata causa errore");
    fine_scrittura();
}

void BACK1::closeEvent(QCloseEvent* e) {
    // Not while the disc is being written or the archive made.
    if (in_corso_ || CDWriterXP1->in_scrittura()) {
        e->ignore();
        return;
    }
    // Done only once the closing is accepted, so a refused close leaves the current condominium
    // untouched.
    rileggi_condominio_corrente();
    QDialog::closeEvent(e);
}

// Escape calls this directly, without passing through closeEvent() first, so the same test is
// needed here.
void BACK1::reject() {
    if (in_corso_ || CDWriterXP1->in_scrittura()) return;
    QDialog::reject();
}
