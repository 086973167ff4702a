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
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "records/records.h"
#include "ripartizione_tabelle.h"
#include "valuta.h"

// A consolidation under way: its progress bar, and the step an amount beyond
// the currency's range stopped (a damaged record, or a sum past the range).
// Such an amount would otherwise be carried as 0; the run ends instead, and
// the caller names the step after the rollback.
class CorsaConsolidamento {
public:
    using Avanzamento = std::function<void(int valore, int massimo)>;
    explicit CorsaConsolidamento(Avanzamento avanzamento = {}, int massimo = 0)
        : avanzamento_(std::move(avanzamento)), massimo_(massimo) {}

    // One step of the bar while it is below its maximum.
    void avanza() {
        if (valore_ >= massimo_) return;
        ++valore_;
        if (avanzamento_) avanzamento_(valore_, massimo_);
    }
    void porta_a(int valore) {
        valore_ = std::min(valore, massimo_);
        if (avanzamento_) avanzamento_(valore_, massimo_);
    }
    int valore() const { return valore_; }
    int massimo() const { return massimo_; }

    // The step now running, named in the message.
    void passo(const QString& nome) { passo_ = nome; }
    // A stored amount as currency; false, the step kept, when it is beyond the range.
    bool importo(double d, Valuta& v) {
        if (!Valuta::in_scala(d)) return fuori_scala();
        v = Valuta::da_double(d);
        return true;
    }
    // a += b (a −= b with `meno`), false, the step kept, when the result leaves the range.
    bool somma(Valuta& a, Valuta b, bool meno = false) {
        if (meno && b == Valuta::grezzo(INT64_MIN)) return fuori_scala();
        return Valuta::somma_in_scala(a, meno ? -b : b) || fuori_scala();
    }
    // The step an amount stopped; empty when none did.
    const QString& fuori_scala_in() const { return fuori_scala_; }

private:
    bool fuori_scala() {
        fuori_scala_ = passo_;
        return false;
    }

    Avanzamento avanzamento_;
    int valore_ = 0, massimo_ = 0;
    QString passo_, fuori_scala_;
};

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

// Why the carried dues cannot be written with `piano`: a count outside 1 to
// 12, an instalment without a valid date ("dd/mm/yyyy"), or percentages that
// do not make 100 where the amounts are not equal. Nothing when they can.
// Nothing is shown: the caller says it.
std::optional<QString> rifiuto_piano_saldo(const PianoRateSaldo& piano);

// A unit's four closing balances (positive: the person owes).
struct SaldiChiusura {
    Valuta proprietario, inquilino, proprietario_uscente, inquilino_uscente;
};
// False (the step kept in `corsa`) when an amount is beyond the currency's range.
bool saldi_chiusura(const Unita& u, const SaldoPrecedente& precedente, SaldiChiusura& c, CorsaConsolidamento& corsa);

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
// caller's action; false when a write failed (reported, the action cancelled)
// or an amount was beyond the range (the step kept in `corsa`), and, with
// nothing written, when rifiuto_piano_saldo refuses the plan: no due is ever
// written without its date. The bar advances by one per unit and per entry.
bool genera_rate_saldo(const std::vector<std::pair<QString, Unita>>& unita,
                       const std::map<QString, SaldoPrecedente>& saldi, const PianoRateSaldo& piano,
                       CorsaConsolidamento& corsa);

// The sum of every unit's four closing balances, unconverted, then converted
// once when asked; nullopt when an amount or the sum left the range (the step
// kept in `corsa`). The bar advances by one per unit.
std::optional<Valuta> saldo_gestione(const std::vector<std::pair<QString, Unita>>& unita,
                                     const std::map<QString, SaldoPrecedente>& saldi, bool converti,
                                     CorsaConsolidamento& corsa);
// Writes it into record "1" of the next year's "ges" (`h_ges_nuova`, open):
// read reported at 7885, rewrite at 7889. False when either failed or the sum did not.
bool riporta_saldo_gestione(const std::vector<std::pair<QString, Unita>>& unita,
                            const std::map<QString, SaldoPrecedente>& saldi, bool converti, vmx::Handle h_ges_nuova,
                            CorsaConsolidamento& corsa);
