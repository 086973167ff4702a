#pragma once
// The closing balances of the year carried into the next year's dues: each
// unit's owner and tenant balance becomes instalments (a debit) or one settled
// credit entry in the next year's "sd", and the total of every balance the
// next year's `Gestione.saldo_precedente`.
//
// Both work on the units as the final-accounts run left them in memory (see
// ripartizione_consuntivo.h) and on their previous balances, inside the
// consolidation's action, with the next year's files open.

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "records/records.h"
#include "ripartizione_tabelle.h"
#include "valuta.h"

// The plan typed in the consolidation window.
struct PianoRateSaldo {
    int numero_rate = 1;             // N, 1..12
    bool rate_uguali = true;         // "Importi rate uguali"
    QStringList date;                // instalment dates 1..N, "dd/mm/yyyy"
    std::vector<double> percentuali; // 1..N, used when the amounts are not equal
    bool arrotonda = false;          // round up to 1 euro or 1000 lire
    bool converti = false;           // lire into euro on the way
    QString descrizione = QStringLiteral("Saldo precedente gestione");
    std::int16_t euro_nuova_gestione = VALUTA_EURO;
    QString inizio_nuova_gestione; // "yyyymmdd"
};

// A unit's four closing balances (positive: the person owes).
struct SaldiChiusura {
    Valuta proprietario, inquilino, proprietario_uscente, inquilino_uscente;
};
SaldiChiusura saldi_chiusura(const Unita& u, const SaldoPrecedente& precedente);

// One instalment amount rounded by the next year's currency.
Valuta arrotonda_rata(Valuta a, std::int16_t euro, bool arrotonda);

// The entries of one balance (converted already when the plan converts):
// instalments when positive, one settled credit when negative, nothing at 0.
// Zero instalments are skipped and the others keep their numbers. Without the
// rounding option the last instalment written takes the balance minus the
// others, so that the instalments add up to it.
std::vector<Scadenza> scadenze_saldo(const QString& chiave_unita, const Unita& u, Valuta saldo, bool proprietario,
                                     const PianoRateSaldo& piano);

// Every unit's entries, owner before tenant, in unit order, numbered in one
// block from the counter "sd" of h_pr_nuova_gestione and added to
// h_sd_nuova_gestione with the duplicate-key rule (+1000). Inside the
// caller's action; false when a write failed (reported, the action cancelled).
bool genera_rate_saldo(const std::vector<std::pair<QString, Unita>>& unita,
                       const std::map<QString, SaldoPrecedente>& saldi, const PianoRateSaldo& piano);

// The sum of every unit's four closing balances, unconverted, then converted once when asked.
Valuta saldo_gestione(const std::vector<std::pair<QString, Unita>>& unita,
                      const std::map<QString, SaldoPrecedente>& saldi, bool converti);
// Writes it into record "1" of the next year's "ges" (`h_ges_nuova`, open):
// read reported at 7885, rewrite at 7889. False when either failed.
bool riporta_saldo_gestione(const std::vector<std::pair<QString, Unita>>& unita,
                            const std::map<QString, SaldoPrecedente>& saldi, bool converti, vmx::Handle h_ges_nuova);
