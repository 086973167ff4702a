#include "dati_shell.h"

#include <QFile>
#include <sys/stat.h>

#include "archivi.h"
#include "parametri.h"
#include "ripristino.h"
#include "stampanti.h"
#include "vmx_file_lavoro.h"
#include "vmx_ufficio.h"

std::function<void()> dopo_apertura_registro;

namespace {
// Whether the registry is a file an account outside the office put there:
// its box ("File non usato", with who can remove it) says why nothing opens.
bool registro_di_altri() {
    const std::string cartella = QFile::encodeName(cartella_dati).toStdString();
    struct stat st {};
    return vmx::tipo_voce(cartella + "condo.ISD", &st) == vmx::TipoVoce::Regolare &&
           !vmx::ufficio_della_cartella(cartella).ha_fatto(st);
}

EsitoRegistro ripristino_altrove() {
    messaggio("Un ripristino degli archivi è in corso su un'altra postazione: il programma si potrà avviare "
              "quando sarà terminato.",
              48, "");
    return EsitoRegistro::RipristinoAltrove;
}
} // namespace

EsitoRegistro apri_registro(bool* ripristino_da_rifare) {
    // A restore a crash interrupted is completed or undone before any file is opened.
    if (!completa_ripristino_interrotto(cartella_dati, ripristino_da_rifare)) return ripristino_altrove();
    // One another account must settle, the registry among its files: its box, said, is the only one.
    if (registro_in_attesa(cartella_dati)) return EsitoRegistro::Detto;
    // Until the registry and the parameters are read, no restore begins: it
    // would take them for its own use under the start.
    BloccoRipristino blocco(cartella_dati);
    switch (blocco.prendi()) {
    case vmx::VMX_IN_USO:
        if (blocco.ripristino_altrove()) return ripristino_altrove();
        // Another workstation's start or settling, longer than a record is waited for.
        messaggio(
            "La cartella dei dati è in uso " + blocco.detentore() +
                ", che vi sta avviando il programma o sistemando un ripristino interrotto: il programma si "
                "potrà avviare quando avrà terminato.",
            48, "");
        return EsitoRegistro::RipristinoAltrove;
    case vmx::VMX_RECORD_BLOCCATO:
        // No start or restore of the office's: the start goes on (no restore
        // can begin while that lock stands either), and says who holds it,
        // once: as the library's account of the lock file, where it gave one.
        if (segnala_blocchi_estranei()) break;
        messaggio(
            "Il file dei blocchi vmx.lck della cartella dei dati è tenuto bloccato " + blocco.detentore() +
                ": non è un avvio né un ripristino del programma. Finché lo tiene, le registrazioni che "
                "prendono un numero e la manutenzione degli archivi attendono; può terminarlo quell'utente o "
                "l'amministratore del sistema.",
            48, TITOLO_BLOCCHI_IN_USO);
        break;
    default:
        break;
    }
    apri_condo();
    // Held past the wait by another process: its box said which and who, and nothing of the network.
    if (stato_archivi == vmx::VMX_OCCUPATO && !vmx::VmxUltimoOccupato().database.empty())
        return EsitoRegistro::Occupato;
    if (stato_archivi != 0) return registro_di_altri() ? EsitoRegistro::Detto : EsitoRegistro::NonAperto;
    if (dopo_apertura_registro) dopo_apertura_registro();
    leggi_parametri(109, 110, 111);
    return EsitoRegistro::Aperto;
}

void chiudi_archivi_uscita() {
    VmxClose(h_condo);
    errore_archivi(3, 3, 85);
    // Without a completed choice there is no counters file to close.
    if (h_pr != 0) {
        VmxClose(h_pr);
        errore_archivi(3, 4, 89);
    }
}

QString descrizione_condominio_corrente() {
    return rec_condo.descrizione;
}

std::optional<QStringList> font_stampante() {
    // The built-in PDF printer is always there, so a printer can always be queried.
    if (elenco_stampanti().isEmpty()) return std::nullopt;
    return caratteri_stampante();
}
