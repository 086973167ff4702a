#pragma once
// The generation of the ordinary budget: the shares of every unit and, in a
// definitive run, the instalments of owners, tenants and incoming persons in
// the dues ledger. genera_rate and arrotonda_rata serve every run that turns
// unit shares into instalments.

#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "records/records.h"
#include "ripartizione.h"
#include "valuta.h"

// The rounding of one instalment ("Int" is the greatest whole number not above):
//   arrotondamento 1: lire Int((x + 999) / 1000) × 1000, euro Int(x + 0.99);
//   arrotondamento 0: lire Int(x), euro Int(100 × x + 0.5) / 100;
//   any other value leaves x as it is.
// `valuta` is VALUTA_LIRE or VALUTA_EURO (flag_euro).
Valuta arrotonda_rata(Valuta x, double arrotondamento, std::int16_t valuta);

// An instalment plan: N instalments with their due dates ("dd/mm/yyyy") and,
// when not equal, their percentages (1..N).
struct PianoRate {
    int numero_rate = 0;
    bool percentuali = false;
    std::array<QString, 13> date;
    std::array<double, 13> percentuali_rate{};
    double arrotondamento = 0; // as arrotonda_rata takes it
};
// The plan of a management record, with the run's rounding choice.
PianoRate piano_da_gestione(const Gestione& g, double arrotondamento);
// Whether the plan can make instalments: 1 to 12 of them, each with a valid date.
bool piano_valido(const PianoRate& p);

// What the ledger entries of a run say: their kind, their description (from
// the instalment number 1..N and the date "dd/mm/yyyy") and the budget named.
struct ModelloRate {
    std::int16_t tipo = TIPO_RATA_PREVENTIVO;
    std::function<QString(int numero, const QString& data)> descrizione;
    QString bilancio;
};
// The ordinary budget's: "Rata bilancio preventivo " and the date.
ModelloRate modello_rate_preventivo();

struct RataUnita {
    std::int16_t ruolo = RUOLO_PROPRIETARIO;
    int numero = 0; // 1..N
    QString data;   // "yyyymmdd"
    Valuta importo; // rounded
};
// The instalments of one unit from its shares (the `quote` pair of fields), in
// the order they are written: owner 1..N, tenant 1..N, incoming owner 1..N,
// incoming tenant 1..N. An instalment dated on or after a registered takeover
// (dates compared as "yyyymmdd" texts) goes whole to the incoming person; no
// instalment of 0 is listed. Empty for a unit whose two shares are 0.
std::vector<RataUnita> rate_unita(const Unita& u, const PianoRate& p, std::int16_t valuta,
                                  const Accumulatori& quote = ACCUMULATORI_PREVENTIVO);

// The payer of a role on a unit.
QString pagatore(const Unita& u, std::int16_t ruolo);

// The ledger entry of one instalment.
Scadenza scadenza_rata(const QString& chiave_unita, const Unita& u, const RataUnita& r, const ModelloRate& m);

// Writes the instalments of every unit (key order) into the open h_sd under
// numbers of the counter "sd" of h_pr, as part of the caller's atomic action.
// The numbers are taken as one block under the counter's lock; a key found
// taken moves the counter 1000 past it and the entry lands under the new
// number, the rest following it. False when a write failed (reported: the
// action is cancelled).
bool genera_rate(const std::vector<std::pair<QString, Unita>>& unita, const PianoRate& p, std::int16_t valuta,
                 const ModelloRate& m, const Accumulatori& quote = ACCUMULATORI_PREVENTIVO);

// The messages a run over the budget lines shows before it begins (a missing
// item: "La spesa … non risulta più registrata"; a missing table: the engine's
// message), in the order of the lines, so that none waits while the run holds
// the data. Reads "bp" (up to `massimo` lines), "spe", "tab" and "ted".
void avvisa_righe_preventivo(int massimo = -1);

// The allocation of the budget lines read from h_bp (up to `massimo` lines)
// into `r`, whose units are loaded: a line whose item is missing is left out.
void ripartisci_righe(Ripartizione& r, const std::vector<RigaPreventivo>& righe, const Accumulatori& acc);

// The whole run of "OK": checks, questions, allocation and, when definitive,
// the instalments and the definitive flag, as one action. Shows every message.
enum class EsitoGenerazione { Rifiutata, Annullata, Errore, Effettuata };
EsitoGenerazione genera_preventivo(bool arrotonda, bool definitivo);
