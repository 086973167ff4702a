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
#include "file_utente.h"
#include "lavoro.h"
#include "registro_condomini.h"
#include "utente.h"
#include "vmx_file_lavoro.h"
#include "vmx_manutenzione.h"

namespace {

std::string percorso_dup(const QString& p) {
    return QFile::encodeName(p).toStdString();
}

// A copy made in the data folder, known by its descriptor until it is registered.
struct Copia {
    std::string nome;
    struct stat st {};
    bool fatta = false;
};

// Removes a copy this duplication made (nothing else that stands at its name).
void togli_copia(const vmx::Cartella& cartella, Copia& copia) {
    if (copia.fatta) vmx::togli_file(cartella.fd(), copia.nome, copia.st);
    copia.fatta = false;
}

// A new file of the folder for a copy: one without a name, or, where the
// disk cannot make one, a hidden name of its own (one already taken, left
// by a crash or put there by someone, is passed over and never opened).
// With the bits the system's mask gives a new database of the program's:
// a group sharing the folder writes the new condominium too.
int file_nuovo(const vmx::Cartella& cartella, const std::string& nome, std::string& provvisorio) {
    provvisorio.clear();
    int fd = vmx::crea_senza_nome(cartella.fd(), 0666);
    if (fd >= 0) return fd;
    errno = vmx::con_nome_di_lavoro("." + nome + ".", ".tmp", [&](const std::string& n) {
        fd = vmx::crea_file(cartella.fd(), n, O_RDWR, 0666);
        if (fd >= 0) provvisorio = n;
        return fd < 0 ? errno : 0;
    });
    return fd;
}

// Copies a database from its consistent image into the data folder under
// `copia.nome`, made whole before it takes that name (never through a link,
// never over anything standing there), and checks it there. False with
// `errore`; what was made is removed.
bool copia_database(const vmx::Cartella& cartella, const QString& origine, Copia& copia, QString& errore) {
    vmx::Immagine immagine;
    const std::int16_t st = vmx::VmxIstantanea(percorso_dup(origine), immagine);
    if (st != vmx::VMX_OK) {
        errore = QFileInfo(origine).fileName();
        return false;
    }
    // Another database from now on: its journals are its own.
    vmx::VmxNuovaIdentita(immagine);
    std::string provvisorio;
    const int fd = file_nuovo(cartella, copia.nome, provvisorio);
    int e = fd < 0 ? errno
                   : vmx::scrivi_tutto(fd, std::string_view(reinterpret_cast<const char*>(immagine.dati),
                                                            std::size_t(immagine.dimensione)));
    struct stat fatto {};
    if (fd >= 0 && ::fstat(fd, &fatto) != 0 && e == 0) e = errno;
    if (e == 0 && ::fsync(fd) != 0) e = errno;
    if (e == 0)
        e = provvisorio.empty()
                ? vmx::dai_nome(fd, cartella.fd(), copia.nome)
                : vmx::sposta_voce(cartella.fd(), provvisorio, cartella.fd(), copia.nome, fatto);
    if (fd >= 0) ::close(fd);
    // Only the file this call made is removed.
    if (e != 0 && !provvisorio.empty() && fd >= 0) vmx::togli_file(cartella.fd(), provvisorio, fatto);
    copia.fatta = e == 0;
    copia.st = fatto;
    std::string testo;
    const bool ok = copia.fatta && vmx::sincronizza_cartella(cartella.fd()) &&
                    vmx::VmxVerificaDatabase(vmx::percorso_per_fd(cartella.fd(), copia.nome),
                                             file_del_database(QFile::decodeName(copia.nome.c_str())),
                                             testo) == vmx::VMX_OK;
    if (!ok) {
        togli_copia(cartella, copia);
        errore = QFileInfo(origine).fileName() + (testo.empty() ? e ? ": " + motivo_di_sistema(e) : QString()
                                                                : ": " + QString::fromStdString(testo));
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

    // The data folder, reached once: the copies are made and removed in it.
    const vmx::Cartella cartella = vmx::Cartella::seguendo(percorso_dup(cartella_dati));
    if (!cartella.aperta()) {
        beep();
        messaggio("La duplicazione non è stata effettuata (" + cartella_dati + ": " +
                      motivo_di_sistema(cartella.errore()) + "): nessun condominio è stato creato.",
                  48, "Errore");
        return EsitoDuplicazione::Fallito;
    }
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
        Copia copia_condominio{percorso_dup(QFileInfo(dest_condominio).fileName())};
        Copia copia_gestione{percorso_dup(QFileInfo(dest_gestione).fileName())};
        UsoEsclusivo uso;
        const bool presi = uso.prendi({dest_condominio, dest_gestione});
        // This account may not write the folder: waiting does not change that.
        if (!uso.negato().isEmpty()) {
            uso.dillo();
            return EsitoDuplicazione::Fallito;
        }
        if (!presi || vmx::tipo_voce(cartella.fd(), copia_condominio.nome) != vmx::TipoVoce::Assente ||
            vmx::tipo_voce(cartella.fd(), copia_gestione.nome) != vmx::TipoVoce::Assente) {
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
            copiati = copia_database(cartella, origine_condominio, copia_condominio, errore) &&
                      copia_database(cartella, origine_gestione, copia_gestione, errore);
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
        togli_copia(cartella, copia_condominio);
        togli_copia(cartella, copia_gestione);
        vmx::sincronizza_cartella(cartella.fd());
        if (esito == Occupato) continue;
        if (esito == Registrata) {
            beep();
            messaggio("Descrizione già registrata", 48, "Errore");
            return EsitoDuplicazione::DescrizioneRegistrata;
        }
        // A registration refused has been said by its own box; a copy that failed, here.
        if (!copiati) {
            beep();
            messaggio("La duplicazione non è stata effettuata" +
                          (errore.isEmpty() ? QString() : " (" + errore + ")") +
                          ": nessun condominio è stato creato.",
                      48, "Errore");
        }
        return EsitoDuplicazione::Fallito;
    }
}
