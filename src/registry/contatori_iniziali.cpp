/*
 * Builds the lists of starting counters for a new condominium or for a following year, and writes
 * such a list record by record into a counters file the caller has opened. Each name is also
 * mapped to the position number its write is reported under.
 */
#include "contatori_iniziali.h"

#include "archivi.h"

namespace {
std::int16_t posizione(const QString& nome) {
    if (nome == "sd") return 708;
    if (nome == "bp") return 709;
    if (nome == "mc") return 716;
    if (nome == "conto") return 721;
    if (nome == "mra" || nome == "sf") return 752;
    if (nome == "mcc") return 753;
    if (nome == "mca") return 754;
    // Of the names listed below only "mfo" ends here; a new name without its own line would share
    // its position.
    return 755;
}
} // namespace

std::vector<ContatoreIniziale> contatori_nuovo_condominio() {
    return {{"sd", 0}, {"bp", 0},  {"mc", 0},  {"conto", 50}, {"mra", 0},
            {"sf", 0}, {"mcc", 0}, {"mca", 0}, {"mfo", 0}};
}

std::vector<ContatoreIniziale> contatori_nuova_gestione(std::int32_t conto, std::int32_t mra) {
    return {{"sd", 0},  {"bp", 0},  {"mc", 0}, {"conto", conto + 100}, {"mra", mra + 200}, {"sf", 0},
            {"mcc", 0}, {"mca", 0}, {"mfo", 0}};
}

bool scrivi_contatori_iniziali(vmx::Handle h, const std::vector<ContatoreIniziale>& contatori) {
    for (const auto& c : contatori) {
        Progressivo p;
        p.valore = c.valore;
        VmxPut(h, c.nome, p, 0);
        errore_archivi(4, 4, posizione(c.nome));
        if (stato_archivi) return false;
    }
    return true;
}
