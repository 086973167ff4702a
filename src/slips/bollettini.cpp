/*
 * Runs the slip prints and builds the rows of a person's open dues. The caller's StatoModulo goes
 * through each print run: the single-slip path fills its selection first and then prints, while
 * the summary runs hand over a callback that selects dues on the state given to it.
 */
#include "bollettini.h"

#include "archivi.h"
#include "moduli.h"
#include "scadenzario.h"
#include "utente.h"

bool modulo_riepilogo_valido(StatoModulo& s) {
    Modulo m;
    if (!leggi_modulo(s.nome_modulo, m)) {
        beep();
        messaggio("Il modulo di stampa non risulta registrato", 48, "");
        return false;
    }
    if (!modulo_con_elenco(m)) {
        beep();
        messaggio(
            "Il modulo di stampa selezionato non include il codice [50] indispensabile per la stampa di più "
            "scadenze dello stesso nominativo",
            48, "");
        return false;
    }
    return true;
}

bool stampa_bollettini(StatoModulo& s, const SceltaScadenze& scelta, bool per_nominativo, bool piu_scadenze,
                       const QStringList& persone) {
    // Checked before the hourglass is turned on, so a refusal returns with no cursor to restore.
    if (piu_scadenze && !modulo_riepilogo_valido(s)) return false;
    utente().clessidra(true);
    if (piu_scadenze) {
        stampa_modulo_riepilogo(s, persone,
                                [&](StatoModulo& st) { seleziona_scadenze_nominativo(st, scelta); });
    } else {
        seleziona_scadenze(s, scelta);
        // Has to stand between selection and printing, as it reorders what was just selected.
        if (per_nominativo) ordina_scadenze(s);
        stampa_modulo(s);
    }
    utente().clessidra(false);
    return true;
}

void stampa_riepilogo_periodo(StatoModulo& s, const QString& dal, const QString& al,
                              const QStringList& persone) {
    utente().clessidra(true);
    stampa_modulo_riepilogo(s, persone, [&](StatoModulo& st) { seleziona_scadenze_periodo(st, dal, al); });
    utente().clessidra(false);
}

QStringList righe_scadenze_aperte(const QString& persona) {
    QStringList righe;
    apri_sd();
    apri_edi();
    UnitaLette unita;
    scorri_persona(h_sd, persona, [&](const Scadenza& sc, const QString& k) {
        // A due with tipo 8, saldata 0 and dare 12.5 gets a row; with tipo 9 or dare 0 it is
        // passed over, while a negative dare is still listed.
        if (sc.tipo >= 9 || sc.saldata != 0 || sc.dare == 0) return true;
        righe << riga_elenco_scadenze(sc, unita_della_riga(unita, sc.unita), Valuta::da_double(sc.dare), k);
        return true;
    });
    chiudi_sd();
    chiudi_edi();
    return righe;
}
