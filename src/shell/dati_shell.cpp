#include "dati_shell.h"

#include "archivi.h"
#include "parametri.h"
#include "ripristino.h"
#include "stampanti.h"

std::function<void()> dopo_apertura_registro;

namespace {
EsitoRegistro ripristino_altrove() {
    messaggio("Un ripristino degli archivi è in corso su un'altra postazione: il programma si potrà avviare "
              "quando sarà terminato.",
              48, "");
    return EsitoRegistro::RipristinoAltrove;
}
} // namespace

EsitoRegistro apri_registro() {
    // A restore a crash interrupted is completed or undone before any file is opened.
    if (!completa_ripristino_interrotto(cartella_dati)) return ripristino_altrove();
    // One another account must settle, the registry among its files: its box, said, is the only one.
    if (registro_in_attesa(cartella_dati)) return EsitoRegistro::RipristinoAltrove;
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
        // can begin while that lock stands either), and says who holds it.
        messaggio(
            "Il file dei blocchi vmx.lck della cartella dei dati è tenuto bloccato " + blocco.detentore() +
                ": non è un avvio né un ripristino del programma. Finché lo tiene, le registrazioni che "
                "prendono un numero e la manutenzione degli archivi attendono; può terminarlo quell'utente o "
                "l'amministratore del sistema.",
            48, "Errore durante operazione sugli archivi");
        break;
    default:
        break;
    }
    apri_condo();
    if (stato_archivi != 0) return EsitoRegistro::NonAperto;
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
