#pragma once
// The year-end consolidation: the suppliers', cash, bank accounts' and funds'
// balances carried into the next year, and, on request, the final accounts
// recomputed and each unit's balances carried as the next year's dues, the
// current year then marked consolidated. All of it is one atomic action over
// both years: it lands whole or not at all.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "rate_saldo.h"
#include "records/records.h"
#include "vmx.h"

struct OpzioniConsolidamento {
    bool genera_scadenze = true; // the units' balances as dues of the next year
    bool subentro = true;        // takeover split of the final accounts
    PianoRateSaldo piano;        // its `converti` converts every carried amount
    QStringList fornitori;       // supplier codes, in the list's order
    QStringList conti;           // bank account keys
    QStringList fondi;           // fund names
};

using AvanzamentoConsolidamento = CorsaConsolidamento::Avanzamento;

// The entries of the window's hidden lists: the name, 30 spaces and the
// five-digit code of each supplier and bank account, in name order; each fund's name.
QStringList voci_fornitori_consolidamento();
QStringList voci_conti_consolidamento();
QStringList voci_fondi_consolidamento();

// The next year's management record "1"; nullopt when its file does not open
// or the record cannot be read (nothing reported: the window says so).
std::optional<Gestione> gestione_successiva_consolidamento();

// The steps, inside the caller's action, with the current files and the
// next year's open. Each returns false when a write or a needed read failed
// (reported through errore_archivi, which cancels the action) or an amount
// was beyond the currency's range (the step kept in `corsa`).
//
// One pass over the current "sf" summed by supplier; a record in the next
// "sf" (`h_sf_nuova`) for each listed supplier whose balance is not 0, numbered
// from the counter "sf" of h_pr_nuova_gestione. The bar advances by one per
// record of a listed supplier.
bool riporta_saldi_fornitori(const QStringList& codici, bool converti, const QString& inizio_nuova_gestione,
                             vmx::Handle h_sf_nuova, CorsaConsolidamento& corsa);
// The closing cash into record "1" of the next "cas" (its saldo 0 when it was missing).
bool riporta_saldo_cassa(bool converti, vmx::Handle h_cas_nuova, CorsaConsolidamento& corsa);
// Each listed account's (fund's) closing balance into the next year's; one the
// next year lacks is first created there as the year's opening copies it.
bool riporta_saldi_conti(const QStringList& chiavi, bool converti, vmx::Handle h_cc_nuova,
                         CorsaConsolidamento& corsa);
bool riporta_saldi_fondi(const QStringList& nomi, bool converti, vmx::Handle h_fon_nuova, CorsaConsolidamento& corsa);

// The whole run after the window's checks: a plan that rifiuto_piano_saldo
// refuses, with dues to carry, is said and nothing runs; otherwise the
// missing-table messages first, then one action over both years. True only
// when it landed (the caller then says "Operazione effettuata"); otherwise
// the user has been told (an amount beyond the currency's range by a message
// naming its step) and neither year has changed. The progress maximum is
// the current counters "mc", "sd" and "sf" summed; the bar moves per record
// of the passes.
bool consolida_gestione(const OpzioniConsolidamento& opzioni, const AvanzamentoConsolidamento& avanzamento = {});
