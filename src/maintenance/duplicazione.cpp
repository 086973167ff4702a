#include "duplicazione.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <fcntl.h>
#include <unistd.h>

#include "archivi.h"
#include "archivi_manutenzione.h"
#include "azione.h"
#include "file_sicuri.h"
#include "lavoro.h"
#include "registro_condomini.h"
#include "utente.h"
#include "vmx_manutenzione.h"

namespace {

std::string percorso_dup(const QString& p) {
    return QFile::encodeName(p).toStdString();
}

// Copies a database from its consistent image to a hidden name beside the
// destination, checks the copy and renames it into place.
bool copia_database(const QString& origine, const QString& destinazione, QString& errore) {
    vmx::Immagine immagine;
    const std::int16_t st = vmx::VmxIstantanea(percorso_dup(origine), immagine);
    if (st != vmx::VMX_OK) {
        errore = QFileInfo(origine).fileName();
        return false;
    }
    // Another database from now on: its journals are its own.
    vmx::VmxNuovaIdentita(immagine);
    const QString tmp = nome_temporaneo(destinazione);
    // Made new: a link or a file planted at the hidden name is never written through.
    const int fd = ::open(QFile::encodeName(tmp).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    QFile f;
    bool ok =
        fd >= 0 && f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) &&
        f.write(reinterpret_cast<const char*>(immagine.dati), immagine.dimensione) == immagine.dimensione &&
        f.flush() && ::fsync(f.handle()) == 0;
    if (fd >= 0 && !f.isOpen()) ::close(fd);
    f.close();
    // Only a file this call made is removed on failure.
    const bool fatto = fd >= 0;
    std::string testo;
    ok = ok &&
         vmx::VmxVerificaDatabase(percorso_dup(tmp), file_del_database(QFileInfo(destinazione).fileName()),
                                  testo) == vmx::VMX_OK &&
         rinomina(tmp, destinazione);
    if (!ok) {
        if (fatto) QFile::remove(tmp);
        errore = QFileInfo(origine).fileName() +
                 (testo.empty() ? QString() : ": " + QString::fromStdString(testo));
    }
    return ok;
}

bool slot_ancora_libero(const QString& codice) {
    Condominio c;
    return leggi_condominio(codice, c) && (c.usato == 0 || c.attivo == 0);
}

} // namespace

EsitoDuplicazione duplica_condominio(const QString& descrizione, QString* codice) {
    const QString nome = descrizione.trimmed();
    if (descrizione_registrata(nome)) {
        beep();
        messaggio("Descrizione già registrata", 48, "Errore");
        return EsitoDuplicazione::DescrizioneRegistrata;
    }
    const QString origine_condominio = database_condominio(codice_condominio);
    const QString origine_gestione = database_gestione(codice_condominio, codice_gestione);

    utente().clessidra(true);
    struct Puntatore {
        ~Puntatore() { utente().clessidra(false); }
    } puntatore;

    // Another workstation may be making a condominium in the slot found: its
    // files are then in use here, and the slot is passed over once it has them.
    QElapsedTimer attesa;
    attesa.start();
    while (true) {
        const QString slot = trova_slot_libero();
        if (slot.isEmpty()) {
            rileggi_condominio_corrente();
            messaggio("Non si possono aprire più condomini. Cancellare quelli inutilizzati e ripetere "
                      "l'operazione.",
                      48, QString());
            return EsitoDuplicazione::RegistroPieno;
        }
        const QString dest_condominio = database_condominio(slot);
        const QString dest_gestione = database_gestione(slot, "01");
        UsoEsclusivo uso;
        if (!uso.prendi({dest_condominio, dest_gestione}) || QFileInfo::exists(dest_condominio) ||
            QFileInfo::exists(dest_gestione)) {
            uso.rilascia();
            if (attesa.elapsed() > vmx::VmxAttesa()) {
                messaggio_archivi_in_uso(
                    {QFileInfo(dest_condominio).fileName(), QFileInfo(dest_gestione).fileName()});
                return EsitoDuplicazione::Fallito;
            }
            QThread::msleep(20);
            continue;
        }

        VmxClose(h_pr);
        errore_archivi(3, 4, 89);
        bool copiati = false;
        QString errore;
        esegui_in_disparte([&] {
            copiati = copia_database(origine_condominio, dest_condominio, errore) &&
                      copia_database(origine_gestione, dest_gestione, errore);
        });
        VmxOpen(nome_file_gestione("pr"), 0, 3, h_pr, password_archivi);
        errore_archivi(2, 4, 11);

        enum { Fatto, Occupato, Registrata, Errore } esito = Errore;
        if (copiati) {
            AzioneAtomica azione;
            if (azione.iniziata()) {
                if (!slot_ancora_libero(slot)) {
                    esito = Occupato;
                } else if (descrizione_registrata(nome)) {
                    esito = Registrata;
                } else {
                    rileggi_condominio_corrente();
                    copia_rec_condo();
                    rec_condo_w.descrizione = nome;
                    rec_condo_w.usato = 1;
                    rec_condo_w.attivo = 1;
                    VmxPut(h_condo, slot, rec_condo_w, 0);
                    errore_archivi(4, 3, 773);
                    if (stato_archivi == 0 && azione.concludi()) esito = Fatto;
                }
            }
        }
        rileggi_condominio_corrente();
        if (esito == Fatto) {
            if (codice) *codice = slot;
            return EsitoDuplicazione::Duplicato;
        }
        // Nothing registered: the copies go, while the slot's databases are still held.
        QFile::remove(dest_condominio);
        QFile::remove(dest_gestione);
        sincronizza(cartella_dati);
        if (esito == Occupato) continue;
        if (esito == Registrata) {
            beep();
            messaggio("Descrizione già registrata", 48, "Errore");
            return EsitoDuplicazione::DescrizioneRegistrata;
        }
        beep();
        messaggio("La duplicazione non è stata effettuata" +
                      (errore.isEmpty() ? QString() : " (" + errore + ")") +
                      ": nessun condominio è stato creato.",
                  48, "Errore");
        return EsitoDuplicazione::Fallito;
    }
}
