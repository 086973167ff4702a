#pragma once
// The named counters of a management's "pr" file and the rules that number
// records with them.
//
// Return convention of every function that hands out a number: the key text
// of the new number ("00000001"; five digits for "conto"), or an empty text
// when numbering failed. On failure the user has been told (or chose to stop
// waiting), no counter lock of ours is left, the counter is unchanged and the
// atomic action in progress is cancelled, so nothing of it lands: the caller
// stops writing and returns.
//
// Called outside any atomic action, each function runs one of its own around
// its reads and writes, so it always reads the last committed value; called
// inside the caller's action it takes part in it, and its counter write lands
// with the rest of the registration or not at all.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "archivi.h"
#include "azione.h"

// Joins the atomic action in progress, or runs one of its own when there is
// none, so that a read-change-write is never split by another workstation.
class AzioneCondivisa {
public:
    // False when nothing may be written: an action of its own could not begin
    // (the user has been told) or the caller's has already failed.
    bool avvia();
    bool propria() const { return propria_.has_value(); }
    // Commits an action of its own; inside the caller's, whether it still stands.
    bool concludi();

private:
    std::optional<AzioneAtomica> propria_;
};

// How the counter record is locked while its number is taken.
enum class BloccoProgressivo {
    proprio,       // locked and released here (the standard)
    del_chiamante, // the caller already holds the lock (BloccoContatore)
    nessuno,       // no lock (budget generation, consolidation, supplier copy)
};

// The key text of a number: "00000000", "00000" for "conto"; a number that
// outgrows the pattern keeps all its digits.
QString chiave_progressivo(const QString& contatore, std::int32_t numero);

// Takes the next number of a counter. The counters file is the current
// management's (h_pr) unless `h_progressivi` names another one open (the next
// year's, another condominium's or year's opened with apri_archivio).
QString prossimo_numero(const QString& contatore, std::int16_t posizione,
                        BloccoProgressivo blocco = BloccoProgressivo::proprio, vmx::Handle h_progressivi = h_pr);

// A withholding-tax number: the register "mra" belongs to the condominium while
// each year numbers it from its own counter, so the number also goes past the
// highest key already in the register (`h_ritenute`, open). Take it inside the
// action that adds the record: the action keeps other workstations out until
// the record has landed.
QString prossimo_numero_ritenuta(std::int16_t posizione, vmx::Handle h_progressivi = h_pr,
                                 vmx::Handle h_ritenute = h_mra);

// Locks one counter record, waiting while another workstation holds it: tries
// again at a steady pace, keeping the window painted, and after the wait bound
// asks whether to keep waiting. False when the user stopped waiting or the
// lock cannot be had (counters file not open): the action in progress is
// cancelled and the user has been told.
bool blocca_progressivo(vmx::Handle h, const QString& contatore, std::int16_t posizione);
void sblocca_progressivo(vmx::Handle h, const QString& contatore);

// Holds a counter's lock across a whole registration (the expense and credit
// registrations keep "mc"); released when it goes out of scope. Take it after
// the registration's action has begun, so that it is released before that
// action ends and never held while waiting for another workstation's action.
class BloccoContatore {
public:
    BloccoContatore(const QString& contatore, std::int16_t posizione, vmx::Handle h = h_pr);
    ~BloccoContatore();
    BloccoContatore(const BloccoContatore&) = delete;
    BloccoContatore& operator=(const BloccoContatore&) = delete;
    bool preso() const { return preso_; }

private:
    vmx::Handle h_;
    QString contatore_;
    bool preso_ = false;
};

// How long a counter lock is waited for before the user is asked (ms), and the
// pause between two attempts. Tests shorten them.
void imposta_attesa_progressivi(int millisecondi, int passo_millisecondi = 50);

// ------------------------------------------------------ duplicate-key rule
// Adds a record with mode 1 under `chiave`, just taken from `contatore`. When
// the key exists, moves the counter 1000 past it (never back), writes it
// without a lock and adds once more under the new number; a second failure is
// reported. Returns the key the record landed under (empty as above).
QString inserisci_con_riprova_impl(const std::function<std::int16_t(const QString&)>& aggiungi,
                                   std::int16_t archivio, const QString& chiave, const QString& contatore,
                                   std::int16_t posizione, vmx::Handle h_progressivi);

template <class R>
QString inserisci_con_riprova(vmx::Handle h, std::int16_t archivio, const QString& chiave, const R& rec,
                              const QString& contatore, std::int16_t posizione,
                              vmx::Handle h_progressivi = h_pr) {
    return inserisci_con_riprova_impl([&](const QString& k) { return VmxPut(h, k, rec, 1); }, archivio,
                                      chiave, contatore, posizione, h_progressivi);
}

// ------------------------------------------------------ blocks of numbers
// Many numbers of one counter in one call, for the runs that number thousands
// of records in one action (the instalments of a budget, a metering run, a
// consolidation): the counter is read once and moved past the whole block in
// one write, under the lock `blocco` says, instead of once per record.
//
// The records are then added one by one with inserisci(), which applies the
// duplicate-key rule. Keys and counter come out exactly as a run of `quanti`
// prossimo_numero + inserisci_con_riprova calls would leave them: after a
// collision on key k the record goes under k + 1000 and the rest of the block
// follows from k + 1001. Numbers of the block left unused are skipped, like
// those of cancelled records: ask for as many as will be added.
//
// Use it inside the action that adds the records (outside one, the counter
// write commits on its own and every add is a transaction of its own), and
// take no single number of the same counter while the block is in use.
class BloccoNumeri {
public:
    // Takes `quanti` numbers (none when 0 or less). On failure preso() is false:
    // as for prossimo_numero's empty key, the user has been told (or chose to
    // stop waiting for the lock), no lock of ours is left, the counter is
    // unchanged and the action in progress is cancelled.
    BloccoNumeri(const QString& contatore, int quanti, std::int16_t posizione,
                 BloccoProgressivo blocco = BloccoProgressivo::proprio, vmx::Handle h_progressivi = h_pr);

    bool preso() const { return preso_; }
    // Numbers not yet handed out.
    int rimasti() const { return rimasti_; }

    // Adds `rec` with mode 1 to `h` under the block's next key, with the
    // duplicate-key rule; a failure is reported with `archivio` (and the
    // action cancelled). Returns the key the record landed under; empty on a
    // failure, or when the block is used up or was not taken (nothing added).
    template <class R> QString inserisci(vmx::Handle h, std::int16_t archivio, const R& rec) {
        return inserisci_impl([&](const QString& k) { return VmxPut(h, k, rec, 1); }, archivio);
    }
    // The block's next key, for a record the caller adds itself without the
    // duplicate-key rule; empty when the block is used up or was not taken.
    QString prossima_chiave();

private:
    QString inserisci_impl(const std::function<std::int16_t(const QString&)>& aggiungi, std::int16_t archivio);

    QString contatore_;
    std::int16_t posizione_;
    vmx::Handle h_;
    std::int32_t prossimo_ = 0; // the next number to hand out
    int rimasti_ = 0;
    bool preso_ = false;
};

// ------------------------------------------------ persons, suppliers, accounts
// Where the reports of a registration under "conto" point.
struct PosizioniConto {
    std::int16_t lettura = 0;   // the counter's read
    std::int16_t scrittura = 0; // the counter's write
    std::int16_t aggiunta = 0;  // the record's add
};

// Adds a person, supplier or bank account under the next number of "conto"
// (of the counters file `h_progressivi`, the current year's by default),
// taking the following number as long as the code is taken. With `nome`, the
// name is first looked up in the file's first index under the counter's lock:
// when it is registered, no number is consumed, nothing is written and the
// result is empty with `gia_registrato` set; the message "Nominativo già
// registrato" is shown here when the function runs its own action, and left to
// the caller (to show once its action has ended) when it runs inside one.
QString registra_con_conto_impl(const std::function<std::int16_t(const QString&)>& aggiungi,
                                const std::function<bool()>& registrato, std::int16_t archivio,
                                PosizioniConto posizioni, bool* gia_registrato, vmx::Handle h_progressivi);

// Whether `nome` is the key of some record in the first index of `h` (an
// exact match, up to the index's width).
bool nome_registrato(vmx::Handle h, const QString& nome);

template <class R>
QString registra_con_conto(vmx::Handle h, const R& rec, PosizioniConto posizioni, const QString* nome = nullptr,
                           bool* gia_registrato = nullptr, vmx::Handle h_progressivi = h_pr) {
    std::function<bool()> registrato;
    if (nome) registrato = [h, nome] { return nome_registrato(h, *nome); };
    return registra_con_conto_impl([&](const QString& k) { return VmxPut(h, k, rec, 1); }, registrato,
                                   R::info.archivio, posizioni, gia_registrato, h_progressivi);
}

// ------------------------------------------------------ starting values
// The nine counters of a condominium's first year, in the counters file just
// created in `h`: all 0 but "conto", 50. False when a write failed (reported).
bool scrivi_progressivi_nuovo_condominio(vmx::Handle h);
// The counters of the next year in `h_nuova`: all 0 but "conto" and "mra",
// 100 and 200 above the values of the current year's file `h_corrente`.
// False when a read or write failed (reported; nothing written).
bool scrivi_progressivi_nuova_gestione(vmx::Handle h_corrente, vmx::Handle h_nuova);
// The record "versione" (written at each choice where it does not hold it
// already; status not reported).
void scrivi_versione(vmx::Handle h);
