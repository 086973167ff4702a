#pragma once
// The allocation engine: an amount of one expense item over the units of the
// current condominium. A supercondominium item goes first to the buildings by
// their weights in the item's table; inside a building the amount goes to the
// units by the table's type; each unit's share is split between owner and
// tenant by the item's percentages and added to a pair of unit fields (the
// accumulators) that the caller names.
//
// A run loads the units, tables and building weights once, allocates in
// memory and rewrites each unit once at the end:
//
//     apri_edi(); apri_tab(); apri_ted();
//     AzioneAtomica azione;                       // a run that writes is one action
//     Ripartizione r;
//     if (!r.carica()) ...                        // reported; nothing to write
//     r.azzera_quote_unita({&Unita::preventivo_proprietario, &Unita::preventivo_inquilino});
//     for (each line) r.ripartisci_importo(importo, voce, edificio, ACCUMULATORI_PREVENTIVO);
//     r.scrivi_unita(posizione);                  // every unit once
//     azione.concludi();
//
// The number types decide the last digit and follow the ledger's rules: sums
// of values and weights, a building's part and the tenant's part are currency
// (four decimals); the unit's share and the owner's part are doubles, added to
// the owner field in double arithmetic; the tenant field is taken as currency,
// the part added and stored back. The owner field comes out bit for bit as if
// each line had read and rewritten the unit.
//
// The engine shows no message: ripartisci_* tell the caller when the item's
// table is missing, and a run checks its lines before it begins (controlla_righe
// in generazione.h), so no message box waits while the data is held.

#include <QHash>
#include <QString>
#include <deque>
#include <initializer_list>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/records.h"
#include "valuta.h"

// The unit fields an allocation adds to: the owner's part (double arithmetic)
// and the tenant's part (currency); `copia_inquilino`, when set, receives the
// tenant's part as well (the allocation print keeps a copy of it). The
// outgoing persons' fields receive their part when the allocation is given a
// takeover split (SubentroRipartizione).
struct Accumulatori {
    double Unita::*proprietario = nullptr;
    double Unita::*inquilino = nullptr;
    double Unita::*copia_inquilino = nullptr;
    double Unita::*proprietario_uscente = nullptr;
    double Unita::*inquilino_uscente = nullptr;
};

// The split of a unit's parts between the outgoing and the incoming person of
// a role whose takeover is registered (the unit's flag of that role at 1), by
// the item's rule:
// - SUBENTRO_PRO_RATA: D = days from the first day of the management to the
//   takeover date, P = the management's days (both ends counted); the
//   outgoing part X = part / P × D in double precision taken as currency, the
//   incoming person gets part − X as currency (the takeover day is theirs);
// - SUBENTRO_DATA_REGISTRAZIONE: the whole part to the incoming person when
//   the movement is dated on or after the takeover, else to the outgoing one;
// - any other rule: the part of that role is booked nowhere.
// Parts of the split are currency, added as such; a part that goes whole to
// one person keeps its arithmetic (the owner's in double).
struct SubentroRipartizione {
    QString inizio_gestione;  // "yyyymmdd"
    int giorni_gestione = 1;  // P
    QString data_movimento;   // "yyyymmdd"
    std::int16_t criterio = SUBENTRO_PRO_RATA;
};
// P: the days from the first to the last day, both counted ("yyyymmdd"); 1 when either is not a date.
int giorni_periodo(const QString& inizio, const QString& fine);

// Adds one unit's owner and tenant parts to the accumulators: to the current
// persons' fields, or, given a split, between current and outgoing persons.
void accumula_quote(Unita& u, double proprietario, Valuta inquilino, const Accumulatori& acc,
                    const SubentroRipartizione* subentro = nullptr);

// The ordinary budget's shares.
inline constexpr Accumulatori ACCUMULATORI_PREVENTIVO{&Unita::preventivo_proprietario,
                                                      &Unita::preventivo_inquilino};
// The same with the copy of the tenant's share that the allocation print per unit refills.
inline constexpr Accumulatori ACCUMULATORI_PREVENTIVO_STAMPA{
    &Unita::preventivo_proprietario, &Unita::preventivo_inquilino, &Unita::preventivo_inquilino_copia};
// The working pair of the detailed print by table (and of the final accounts' table shares).
inline constexpr Accumulatori ACCUMULATORI_TABELLE{&Unita::consuntivo_tabelle_proprietario,
                                                   &Unita::consuntivo_tabelle_inquilino};

enum class EsitoRipartizione {
    Ripartito,        // allocated (possibly nothing: a zero sum, a meter table)
    TabellaMancante,  // the item's table is not registered: nothing allocated
    AmbitoSconosciuto // a scope other than building or supercondominium: nothing allocated
};

// The message of a missing table, as the engine's callers show it (beep first).
void messaggio_tabella_mancante(const QString& voce);

// What a table divides an amount by in each unit: the units' values at a
// number of Unita::valori_tabelle (a table of types 1 to 3 at its own number;
// a mixed table's rest at its rest table's number, whatever that table's
// type, so a meter table's rest goes by the readings the units hold there),
// the units' persons (a persons table), or nothing (a meter table, any other
// type). A number outside 0 to 900 holds nothing.
struct MisuraTabella {
    enum Base : std::uint8_t { Niente, Valori, Persone };
    Base base = Niente;
    int numero = 0; // the position in Unita::valori_tabelle: the table's own, or the rest's
};
MisuraTabella misura_tabella(int numero, const Tabella& t);
// A unit's share of the measure: its value at the number, its persons, or 0.
double misura_unita(const Unita& u, const MisuraTabella& m);

// One accumulator of a unit inside an accumulation (Ripartizione::inizia_accumulo).
// It gives the field exactly what the unit's double would hold: a double add
// is done on the double; a currency add (aggiungi_valuta) is done on a count
// of ten-thousandths, which in_double() turns back into the double the field
// would hold. The count stands for the field only while it stays below 2^50
// in size, where da_double(in_double(n)) == n holds (the two roundings of
// n / 10^4 × 10^4 stay within a quarter of a ten-thousandth), so that every
// later add starts from the same count the field would give.
class CellaAccumulo {
public:
    static constexpr std::int64_t LIMITE_CONTEGGIO = std::int64_t(1) << 50;

    explicit CellaAccumulo(double v = 0) : valore_(v) {}
    void somma_doppio(double x) {
        if (contato_) {
            valore_ = Valuta::grezzo(conteggio_).in_double();
            contato_ = false;
        }
        valore_ += x;
    }
    void somma_valuta(Valuta v) {
        if (!contato_) {
            conteggio_ = Valuta::da_double(valore_).decimillesimi();
            contato_ = true;
        }
        conteggio_ = (Valuta::grezzo(conteggio_) + v).decimillesimi();
        if (conteggio_ >= LIMITE_CONTEGGIO || conteggio_ <= -LIMITE_CONTEGGIO) {
            valore_ = Valuta::grezzo(conteggio_).in_double();
            contato_ = false;
        }
    }
    double in_double() const { return contato_ ? Valuta::grezzo(conteggio_).in_double() : valore_; }

private:
    double valore_ = 0;
    std::int64_t conteggio_ = 0;
    bool contato_ = false;
};

// A block of units whose run is done with, kept for the next run: a large
// condominium's units take tens of megabytes, and memory the process takes
// afresh costs more than reading the units into memory it already has. The
// results that carry a run's units give them back when they go.
void restituisci_unita(std::vector<std::pair<QString, Unita>>&& unita);

class Ripartizione {
public:
    Ripartizione() = default;
    Ripartizione(const Ripartizione&) = default;
    Ripartizione(Ripartizione&&) = default;
    Ripartizione& operator=(const Ripartizione&) = default;
    Ripartizione& operator=(Ripartizione&&) = default;
    ~Ripartizione() { restituisci_unita(std::move(unita_)); }

    // Loads every unit of the open h_edi in key order, every table of the open
    // h_tab and, in a supercondominium, the weights of the open h_ted, with the
    // current condominium (rec_condo). False when a file could not be read to
    // its end (reported through errore_archivi, operation 5 and `posizione`).
    bool carica(std::int16_t posizione = 0);
    // Only the tables and the weights (a check of the lines before a run).
    bool carica_tabelle(std::int16_t posizione = 0);
    // The same from records already at hand (benchmarks and tests of the arithmetic).
    void imposta(const Condominio& condominio, std::vector<std::pair<QString, Unita>> unita,
                 std::map<int, Tabella> tabelle, std::map<int, RipartizioneEdificio> pesi);

    // Sets the named fields of every unit to 0.
    void azzera_quote_unita(std::initializer_list<double Unita::*> campi);

    // By the item's scope: the supercondominium's buildings, or one building
    // (`edificio`, "01" outside a supercondominium).
    // With `subentro` each unit's parts are split between outgoing and incoming persons.
    EsitoRipartizione ripartisci_importo(Valuta importo, const VoceSpesa& voce, const QString& edificio,
                                         const Accumulatori& acc,
                                         const SubentroRipartizione* subentro = nullptr);
    EsitoRipartizione ripartisci_supercondominio(Valuta importo, const VoceSpesa& voce,
                                                 const Accumulatori& acc,
                                                 const SubentroRipartizione* subentro = nullptr);
    EsitoRipartizione ripartisci_edificio(Valuta importo, const VoceSpesa& voce, const QString& edificio,
                                          const Accumulatori& acc,
                                          const SubentroRipartizione* subentro = nullptr);

    // How many building allocations an amount of the item makes: 1 for a
    // building item, every building for a supercondominium item whose weights
    // add up to more than 0, none otherwise. A caller that warns of a missing
    // table before its run shows the message that many times, as the engine
    // meets the table once per building.
    int edifici_ripartiti(const VoceSpesa& voce) const;

    // A run of many allocations (a year's journal): from inizia_accumulo to
    // concludi_accumulo the accumulators are kept in compact columns beside
    // the units, and the units' values are taken once per table and building,
    // so that a large condominium's run stays in the processor's cache; the
    // amounts are exactly those of the units' own fields (CellaAccumulo).
    // Meanwhile the units must not be changed nor their accumulator fields
    // read: quota() and aggiungi() reach them. concludi_accumulo writes them
    // into the units. Nothing happens when a run is already open or closed.
    void inizia_accumulo();
    void concludi_accumulo();
    bool in_accumulo() const { return accumulo_; }
    // A unit's field, also inside an accumulation.
    double quota(std::size_t posizione, double Unita::*campo) const;
    // Adds an amount to a unit's field in double arithmetic (an individual amount).
    void aggiungi(std::size_t posizione, double Unita::*campo, double importo);
    // The position of a unit in unita() by its key; -1 when it is not loaded.
    int posizione(const QString& chiave) const;
    // The same by the key's UTF-8 text, as a stored record holds it.
    int posizione(std::string_view chiave) const;

    // Rewrites every unit once (rewrite mode), each failure reported with
    // operation 4, archive 8 and `posizione`. False when a write failed.
    bool scrivi_unita(std::int16_t posizione);

    // The units in key order, with their keys.
    const std::vector<std::pair<QString, Unita>>& unita() const { return unita_; }
    std::vector<std::pair<QString, Unita>>& unita() { return unita_; }
    // A table by number; null when it is not registered.
    const Tabella* tabella(int numero) const;
    const std::map<int, Tabella>& tabelle() const { return tabelle_; }
    // A building's weight in a table (0 without a record).
    double peso(int edificio, int tabella) const;
    const Condominio& condominio() const { return condominio_; }

private:
    // A field's accumulators, one per unit in the order of unita_.
    struct Colonna {
        double Unita::*campo = nullptr;
        std::vector<CellaAccumulo> celle;
    };
    // The units' values in a table in one building (0 for a unit without a record) and their sum.
    struct ValoriEdificio {
        std::vector<double> valori;
        double somma = 0;
    };
    void indicizza();
    void lascia_accumulo();
    EsitoRipartizione ripartisci_numero(Valuta importo, const VoceSpesa& voce, int edificio,
                                        const Accumulatori& acc, const SubentroRipartizione* subentro);
    Colonna* colonna(double Unita::*campo, bool azzerata = false);
    // Each unit's days from the first day of the management to its owner's and
    // its tenant's takeover (0 without one), for the management of `s`.
    const double* giorni_subentro(const SubentroRipartizione& s);
    const ValoriEdificio& valori_edificio(int numero, const Tabella& tab, int edificio);

    Condominio condominio_;
    std::vector<std::pair<QString, Unita>> unita_;
    std::map<int, Tabella> tabelle_;
    std::map<int, RipartizioneEdificio> pesi_;
    // For each building 1..99, the position in unita_ of units 1..N (-1 when missing).
    std::vector<std::vector<int>> per_edificio_;

    // The accumulation: the columns of the fields it touched, what the units
    // need of themselves (the tenant, the takeovers) and the values by table and building.
    bool accumulo_ = false;
    std::deque<Colonna> colonne_;
    std::vector<std::uint8_t> segni_; // per unit: 1 a tenant, 2 an owner's takeover, 4 a tenant's
    std::unordered_map<int, ValoriEdificio> valori_;
    QHash<QString, int> posizioni_;
    QString giorni_inizio_;
    std::vector<double> giorni_subentro_;
};

// An accumulation for the length of a scope: opened on construction (unless
// one is open already), written into the units on destruction.
class AccumuloRipartizione {
public:
    explicit AccumuloRipartizione(Ripartizione& r) : r_(r), mio_(!r.in_accumulo()) { r_.inizia_accumulo(); }
    ~AccumuloRipartizione() {
        if (mio_) r_.concludi_accumulo();
    }
    AccumuloRipartizione(const AccumuloRipartizione&) = delete;
    AccumuloRipartizione& operator=(const AccumuloRipartizione&) = delete;

private:
    Ripartizione& r_;
    bool mio_;
};
