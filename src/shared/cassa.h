#pragma once
// The posting rule of the condominium's money: every receipt (dare) and
// payment (avere) goes to the cash book and its balance, through a bank
// account also to that account, and a payment from a fund to the fund alone;
// the reversals undo exactly what a posting did. A balance changes by
// dare - avere.
//
// The caller opens and closes "cas", "mca", "cc", "mcc" ("fon", "mfo" for the
// fund). Each function takes part in the caller's atomic action, or runs one
// of its own when there is none: a balance is read and rewritten inside the
// action's write lock, so a posting made at the same moment by another
// workstation is never lost. On a failure the action is cancelled (nothing of
// it lands), the user is told when it ends, and the result is false or empty.
// A posting whose amount is no amount (not finite), or is beyond what a record
// keeps exactly (Valuta::registrabile), or after which a balance, alone or
// with its carried balance, would leave that range is refused so, before
// anything is written, with a message naming the cash, the account or the
// fund; so is a reversal that would take a balance out of that range.

#include <QString>
#include <cstdint>
#include <optional>

#include "archivi.h"
#include "conti_fondi.h" // the accounts and funds a posting names, as the windows choose them
#include "valuta.h"

// How the messages name a balance: "della cassa", "del conto corrente <name>",
// "del fondo <name>".
QString nome_saldo_cassa();
QString nome_saldo_conto(const ContoCorrente& conto);
QString nome_saldo_fondo(const QString& fondo);
// Whether a running balance, its carried balance and the balance shown with
// both stay within what a record keeps exactly (Valuta::registrabile). When not: refused with the message
// naming the balance `di`, through rifiuto_archivi (inside an action, the action is cancelled and the box
// shown at its end).
bool saldi_in_scala(Valuta saldo, Valuta saldo_precedente, const QString& di);

// The movements' keys are taken by the caller from "mca" and "mcc" before it
// writes the record that links them. Each add applies the duplicate-key rule
// with the counters file `h_progressivi` (the current year's by default): a
// key taken meanwhile elsewhere moves the movement to another number, so
// store the key returned in the links, not the one passed.

// Cash movement under `chiave_mca` and the cash balance. `data` as typed
// ("dd/mm/yyyy"). The key the movement landed under; empty on a failure.
QString registra_movimento_cassa(const QString& data, const QString& descrizione, double dare, double avere,
                                 const QString& chiave_mca, vmx::Handle h_progressivi = h_pr);
// Bank movement of account `conto` under `chiave_mcc` and that account's
// balance. The key the movement landed under; empty on a failure.
QString registra_movimento_conto(const QString& conto, const QString& data, const QString& descrizione,
                                 double dare, double avere, const QString& chiave_mcc,
                                 vmx::Handle h_progressivi = h_pr);

// The keys a posting's movements landed under (`conto` empty without an account).
struct ChiaviCassa {
    QString cassa;
    QString conto;
};
// Both of the above: the cash book always, the account when `conto` is not
// empty. Nothing on a failure.
std::optional<ChiaviCassa> registra_cassa(const QString& data, const QString& descrizione, double dare,
                                          double avere, const QString& conto, const QString& chiave_mca,
                                          const QString& chiave_mcc, vmx::Handle h_progressivi = h_pr);

// A supplier payment of `importo` from fund `fondo`: takes an "mfo" number,
// adds the fund movement with the duplicate-key rule and lowers the fund's
// balance; nothing goes to the cash book. Returns the fund movement's key.
QString registra_fondo(const QString& fondo, const QString& data, const QString& descrizione, double importo,
                       vmx::Handle h_progressivi = h_pr);

// Where the reports of a fund movement's registration point: the counter, the
// add of the movement, the read and the rewrite of the fund.
struct PosizioniFondo {
    std::int16_t numero = 0;
    std::int16_t movimento = 0;
    std::int16_t lettura_saldo = 0;
    std::int16_t scrittura_saldo = 0;
};
// Any fund movement: an "mfo" number, the movement added with the
// duplicate-key rule, the fund's balance changed by dare - avere. Returns the
// key the movement landed under (empty on a failure, as above).
QString registra_movimento_fondo(const QString& fondo, const QString& data, const QString& descrizione,
                                 double dare, double avere, PosizioniFondo posizioni,
                                 vmx::Handle h_progressivi = h_pr);

// Where a reversal's reports point: the read of the movement, the read and
// the rewrite of its balance record.
struct PosizioniStorno {
    std::int16_t movimento = 0;
    std::int16_t lettura_saldo = 0;
    std::int16_t scrittura_saldo = 0;
};

// Deletes one movement and takes its amounts back from its own balance
// (balance - dare + avere). An empty key does nothing. A movement that is
// already gone is reported and changes nothing, and the work goes on (true):
// the registration that linked it can still be cancelled. So is a bank
// account or fund that no longer exists: the movement goes, no balance changes.
bool storna_movimento_cassa(const QString& chiave, PosizioniStorno posizioni = {});
bool storna_movimento_conto(const QString& chiave, PosizioniStorno posizioni = {});
bool storna_movimento_fondo(const QString& chiave, PosizioniStorno posizioni = {});

// Reverses what the registration of a journal movement posted, by its kind:
// every kind its cash movement; expenses by table, individual expenses,
// incomes, advances and fund uses their bank movement; fund uses their fund
// movement. Reports carry the journal cancellation's positions.
bool storna_cassa(const Movimento& movimento);
// The cash and bank movements of a partial supplier payment.
bool storna_cassa(const ScadenzaFornitore& pagamento, PosizioniStorno cassa = {}, PosizioniStorno conto = {});
