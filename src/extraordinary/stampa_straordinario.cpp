/*
 * Prepares the two prints of an extraordinary budget. For the print of its lines, the budget is
 * read, its rows completed and sorted, and a layout built for the print code shared with the
 * ordinary budget. For the print per unit, the budget is allocated again and the resulting units
 * fill a sheet. That second print therefore writes to the archives: the units' extraordinary
 * shares become those of the printed budget.
 */
#include "stampa_straordinario.h"

#include "F1Book.h"
#include "Foglio.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "contesto.h"
#include "date.h"
#include "formato.h"
#include "generazione_straordinaria.h"
#include "ordinades.h"
#include "stampa_report.h"
#include "utente.h"

namespace stampa_straordinario_cpp {

std::optional<std::vector<RigaStampaPreventivo>> carica(const QString& nome, bool per_categoria) {
    const auto b = leggi_bilancio_straordinario(nome);
    if (!b) return std::nullopt;
    std::vector<RigaStampaPreventivo> v;
    for (std::size_t j = 0; j < POSTI_BILANCIO_STRAORDINARIO; ++j) {
        // Slots are chosen by item, not by amount, so a line with an amount of 0 is printed
        // although the allocation skips it.
        if (b->voci[j].isEmpty()) continue;
        RigaStampaPreventivo r;
        r.voce = b->voci[j];
        r.importo = b->importi[j];
        v.push_back(r);
    }
    VoceSpesa s;
    Tabella t;
    // Must come before the sort, because it fills in the category and the table name that the rows
    // are sorted by.
    completa_righe_stampa(v, s, t);
    ordina_righe_stampa(v, per_categoria, &RigaStampaPreventivo::voce);
    return v;
}

// The text begins with the first date itself, so callers put their own "Gestione dal" before it.
QString periodo_gestione() {
    return ggmmaaaa_in_data(aaaammgg_in_ggmmaaaa(inizio_gestione)) + " al " +
           ggmmaaaa_in_data(aaaammgg_in_ggmmaaaa(fine_gestione));
}

} // namespace stampa_straordinario_cpp

using namespace stampa_straordinario_cpp;

namespace straordinari {

std::optional<std::vector<RigaStampaPreventivo>> carica_righe_per_categoria(const QString& nome) {
    return carica(nome, true);
}

std::optional<std::vector<RigaStampaPreventivo>> carica_righe_per_tabella(const QString& nome) {
    return carica(nome, false);
}

QString intestazione_straordinario(const QString& nome) {
    return "Bilancio straordinario: " + nome;
}

SchemaStampaPreventivo schema_straordinario(const QString& intestazione, bool per_categoria) {
    SchemaStampaPreventivo s;
    s.intestazione = intestazione;
    // The same field orders the rows within a group in carica. The two must change together, or
    // the detail would no longer follow the sorting.
    s.dettaglio = &RigaStampaPreventivo::voce;
    s.subtotali_voce = false;
    s.riga_periodo = "Gestione dal " + periodo_gestione();
    s.contatore_iniziale = per_categoria ? 9 : 7;
    // The blanks place "Totale" from the 40th character in the print by category and from the 26th
    // in the one by table.
    s.etichetta_totale = QString(per_categoria ? 39 : 25, QChar(' ')) + "Totale";
    s.titoli_foglio = {rec_condo.descrizione + "  Gestione dal " + periodo_gestione(), intestazione};
    return s;
}

void stampa_bilancio_straordinario(const QString& nome, bool per_categoria, bool anteprima, bool foglio,
                                   const QString& intestazione) {
    if (nome.trimmed().isEmpty()) {
        beep();
        messaggio("Nessun bilancio straordinario selezionato", 48, QString());
        return;
    }
    utente().clessidra(true);
    const auto righe = per_categoria ? carica_righe_per_categoria(nome) : carica_righe_per_tabella(nome);
    utente().clessidra(false);
    if (!righe) return;
    // Rows and layout must be given the same per_categoria, since the grouping relies on the order
    // the rows were sorted in.
    produci_stampa_preventivo(*righe, per_categoria, anteprima, foglio,
                              schema_straordinario(intestazione, per_categoria));
}

SchemaRipartizioneUnita schema_ripartizione_straordinaria(const BilancioStraordinario& b,
                                                          const QString& nome) {
    SchemaRipartizioneUnita s;
    s.titolo = rec_condo.descrizione + "   Bilancio straordinario: " + nome + "    gestione dal " +
               periodo_gestione();
    s.quote = ACCUMULATORI_STRAORDINARIO;
    s.numero_rate = b.numero_rate;
    const int n = b.numero_rate;
    const double arrotondamento = b.arrotondamento;
    const bool uguali = b.rate_uguali == 1;
    // Captures plain values, not the budget, because the schema is used after this call returns. A
    // share of 1200 in 4 equal instalments gives 300 before rounding.
    s.rata = [n, arrotondamento, uguali](double quota) {
        // With percentages no single amount fits every instalment, so the value stays empty. The
        // test on n also prevents a division by zero for a budget that has no plan yet.
        if (!uguali || n == 0) return Valuta();
        return arrotonda_rata(quoziente_valuta(quota, n), arrotondamento, flag_euro);
    };
    s.subentranti = true;
    return s;
}

void stampa_ripartizione_straordinaria(const QString& nome, const ColonneRipartizione& colonne) {
    if (nome.trimmed().isEmpty()) return;
    const auto b = leggi_bilancio_straordinario(nome);
    if (!b) return;
    utente().clessidra(true);
    const auto unita = ripartisci_bilancio_straordinario(*b);
    if (unita) {
        // The names after the units are written: their messages wait for no lock.
        const std::map<QString, QString> nomi = nominativi();
        // If no sheet can be started, the print is skipped but the shares written by the
        // allocation stay.
        if (F1Book* f = inizia_foglio_report()) {
            foglio_ripartizione(*f, *unita, schema_ripartizione_straordinaria(*b, b->nome), colonne, nomi);
            concludi_foglio_report();
        }
    }
    utente().clessidra(false);
}

} // namespace straordinari
