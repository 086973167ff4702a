#pragma once
// The final-accounts allocation: every movement of the year's journal booked
// on the units it concerns, into sixteen accumulators of each unit, and each
// unit's previous-year balances from the dues ledger. Expenses and credits to
// allocate go through the budget's allocation engine with the final accounts'
// fields and the takeover split; individual expenses, payments and credits are
// booked on the unit the movement names.
//
// A run holds the units in memory and writes each once:
//
//     apri edi, spe, tab, ted, mc, sd;
//     std::vector<QString> mancanti;  opzioni.tabelle_mancanti = &mancanti;
//     { AzioneAtomica azione;
//       Ripartizione r;  r.carica(8900);
//       ripartisci_movimenti(r, opzioni, avanzamento);
//       saldi = saldi_precedenti_consuntivo(r.unita(), opzioni.subentro);
//       registra_unita_ripartita(r, 8900);        // every unit once
//       azione.concludi(); }
//     avvisa_tabelle_consuntivo(mancanti);       // messages, once nothing is held
//
// esegui_consuntivo does all of it for the statements.

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/records.h"
#include "ripartizione.h"
#include "ripartizione_tabelle.h"
#include "valuta.h"

// The takeover option ("Nel caso di subentro ripartisci le spese fra attuale e
// precedente proprietario/inquilino.") and what a run books.
struct OpzioniConsuntivo {
    bool subentro = true;
    // Off in the detailed statement, which allocates the expenses table by table:
    // the run then hands them, in journal order, to `spese_messe_da_parte` when given.
    bool spese_da_ripartire = true;
    std::vector<Movimento>* spese_messe_da_parte = nullptr;
    // When given, receives the item of every movement to allocate whose table
    // is not registered, in journal order, once for each building the
    // allocation would visit: the messages the caller shows after its action.
    std::vector<QString>* tabelle_mancanti = nullptr;
};

// Progress: value and maximum; one step per movement read.
using AvanzamentoConsuntivo = std::function<void(int valore, int massimo)>;

// The sixteen accumulators a run clears and fills.
inline const std::initializer_list<double Unita::*> CAMPI_CONSUNTIVO = {
    &Unita::consuntivo_tabelle_proprietario,        &Unita::consuntivo_tabelle_inquilino,
    &Unita::consuntivo_tabelle_prec_proprietario,   &Unita::consuntivo_tabelle_prec_inquilino,
    &Unita::consuntivo_individuali_proprietario,    &Unita::consuntivo_individuali_inquilino,
    &Unita::preventivo_proprietario,                &Unita::preventivo_inquilino,
    &Unita::consuntivo_accrediti_proprietario,      &Unita::consuntivo_accrediti_inquilino,
    &Unita::consuntivo_accrediti_prec_proprietario, &Unita::consuntivo_accrediti_prec_inquilino,
    &Unita::consuntivo_pagato_proprietario,         &Unita::consuntivo_pagato_inquilino,
    &Unita::straordinario_proprietario,             &Unita::straordinario_inquilino};
// The four table-expense accumulators that the detailed statement refills per table.
inline const std::initializer_list<double Unita::*> CAMPI_TABELLE_CONSUNTIVO = {
    &Unita::consuntivo_tabelle_proprietario, &Unita::consuntivo_tabelle_inquilino,
    &Unita::consuntivo_tabelle_prec_proprietario, &Unita::consuntivo_tabelle_prec_inquilino};

// Where the engine adds expenses allocated by table, and credits.
inline constexpr Accumulatori ACCUMULATORI_SPESE_CONSUNTIVO{
    &Unita::consuntivo_tabelle_proprietario, &Unita::consuntivo_tabelle_inquilino, nullptr,
    &Unita::consuntivo_tabelle_prec_proprietario, &Unita::consuntivo_tabelle_prec_inquilino};
inline constexpr Accumulatori ACCUMULATORI_ACCREDITI_CONSUNTIVO{
    &Unita::consuntivo_accrediti_proprietario, &Unita::consuntivo_accrediti_inquilino, nullptr,
    &Unita::consuntivo_accrediti_prec_proprietario, &Unita::consuntivo_accrediti_prec_inquilino};

// The items of the movements, read once each from the open "spe".
class VociMovimenti {
public:
    // Null for an item no longer registered.
    const VoceSpesa* voce(const QString& descrizione);
    // The same by the description's UTF-8 text, as a stored movement holds it.
    const VoceSpesa* voce(std::string_view descrizione);

private:
    struct Hash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    std::unordered_map<std::string, std::optional<VoceSpesa>, Hash, std::equal_to<>> voci_;
};

// The takeover split of a movement (its date, its item's rule) in the current management.
SubentroRipartizione subentro_movimento(const Movimento& m, const VoceSpesa& voce);
// The same from the movement's date, with the management's days P already counted.
SubentroRipartizione subentro_movimento(const QString& data, const VoceSpesa& voce, int giorni_gestione);

// Whether an entry of person `persona` in a role (owner or tenant) of unit `u`
// belongs to the outgoing person: a takeover of that role is registered and
// the person is the outgoing one but not also the incoming one. Any other
// person (the incoming one, or a third person after a second takeover) is the
// current person's.
bool del_precedente(const Unita& u, const QString& persona, bool proprietario);

// The messages of a run's missing tables (OpzioniConsuntivo::tabelle_mancanti):
// `Movimento.voce` & ": La tabella corrispondente non risulta più registrata"
// for each. Shown once the run holds nothing, so that none waits while it
// holds the data; the journal is read once, by the run itself.
void avvisa_tabelle_consuntivo(const std::vector<QString>& voci);

// The units in `r` (loaded, inside the caller's action; "mc" and "spe" open):
// clears the sixteen accumulators and books every movement of the journal.
// Nothing is booked for a movement whose item or unit is missing, nor for a
// missing table. False when the journal could not be read to its end
// (reported with operation 5, archive 27 and `posizione`).
bool ripartisci_movimenti(Ripartizione& r, const OpzioniConsuntivo& opzioni,
                          const AvanzamentoConsuntivo& avanzamento = {}, int massimo = 0,
                          std::int16_t posizione = 8900);

// The unit of an individual movement among the loaded ones; null when it is not there.
Unita* leggi_unita_movimento(Ripartizione& r, const Movimento& m);
// Books an individual amount on the unit: the current field, or with the
// takeover option the outgoing one when the movement is the outgoing person's
// (del_precedente). Double addition.
void registra_unita_movimento(Unita& u, const Movimento& m, double importo, double Unita::*attuale,
                              double Unita::*uscente, bool proprietario, bool subentro);
// Rewrites every unit once; a failure is reported (operation 4, archive 8,
// `posizione`: 8900, or 8901 for the detailed statement) and cancels the action.
bool registra_unita_ripartita(Ripartizione& r, std::int16_t posizione = 8900);

// Every unit's four previous-year balances ("sd" open), from one pass over the
// ledger; with the takeover option the outgoing persons' entries apart.
std::map<QString, SaldoPrecedente> saldi_precedenti_consuntivo(const std::vector<std::pair<QString, Unita>>& unita,
                                                               bool subentro);

// What the statements are made of, read after the run committed.
struct DatiConsuntivo {
    Condominio condominio;
    Gestione gestione;
    std::vector<std::pair<QString, Unita>> unita;
    std::map<QString, SaldoPrecedente> saldi;
    std::map<QString, QString> nomi; // persons' names by code
    int valore = 0, massimo = 0;     // the progress as the run left it

    DatiConsuntivo() = default;
    DatiConsuntivo(const DatiConsuntivo&) = default;
    DatiConsuntivo(DatiConsuntivo&&) = default;
    DatiConsuntivo& operator=(const DatiConsuntivo&) = default;
    DatiConsuntivo& operator=(DatiConsuntivo&&) = default;
    ~DatiConsuntivo() { restituisci_unita(std::move(unita)); }
};

// The run of a statement window: one action that loads, books and rewrites
// every unit, then the missing tables' messages and the names. nullopt when
// the run did not land (the user has been told; the units are as they were).
// The progress maximum is the counter "mc" (when above 0, else `massimo`).
std::optional<DatiConsuntivo> esegui_consuntivo(const OpzioniConsuntivo& opzioni,
                                                const AvanzamentoConsuntivo& avanzamento = {}, int massimo = 100);
