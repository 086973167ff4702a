#include "dati_shell.h"

#include "archivi.h"
#include "ripristino.h"
#include "stampanti.h"

EsitoRegistro apri_registro() {
    // A restore a crash interrupted is completed or undone before any file is opened.
    if (!completa_ripristino_interrotto(cartella_dati)) {
        messaggio(
            "Un ripristino degli archivi è in corso su un'altra postazione: il programma si potrà avviare "
            "quando sarà terminato.",
            48, "");
        return EsitoRegistro::RipristinoAltrove;
    }
    apri_condo();
    return stato_archivi == 0 ? EsitoRegistro::Aperto : EsitoRegistro::NonAperto;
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
