#pragma once
// The final accounts' floor in plain SQLite (sqlite_grezzo.h): the units,
// tables, building weights and items read, the journal booked with the same
// arithmetic per movement and unit (each share split by the item's
// percentages, the owner's part added as a double, the tenant's as currency,
// the takeover split), the previous balances summed from the ledger, the
// names read, and every unit rewritten with its accumulators in place. The
// benchmarks of the final accounts, the detailed statement, the what-if
// allocation and the consolidation measure the project against it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "records/records.h"
#include "sqlite_grezzo.h"
#include "valuta.h"

namespace bench::grezzo {

// The eighteen doubles that end a stored unit, in their order.
enum CampoFinale : int {
    PREV_P, PREV_I, PREV_I_COPIA, STRAORD_P, STRAORD_I, RISERVA_7,
    TAB_P, TAB_I, IND_P, IND_I, ACC_P, ACC_I, PAG_P, PAG_I,
    TAB_PREC_P, TAB_PREC_I, ACC_PREC_P, ACC_PREC_I,
    CAMPI_FINALI
};

struct UnitaGrezza {
    // What an allocation touches first, together.
    std::array<double, CAMPI_FINALI> campi{};
    bool inquilino = false, subentro_p = false, subentro_i = false;
    // Days from the management's first day to each takeover; -1 when a date is not one.
    double giorni_sub_p = -1, giorni_sub_i = -1;
    std::string chiave;
    std::string record; // as stored; its last doubles are the fields above when written
    std::uint32_t valori = 0; // where the table values start in it
    int edificio = 0;
    double persone = 0;
    std::string proprietario, codice_inquilino, nuovo_p, nuovo_i, data_sub_p, data_sub_i;

    double valore(int tabella) const { return doppio_in(record, valori + std::uint32_t(tabella) * 8); }
};

struct VoceGrezza {
    int ambito = 0, tabella = 0, tipo = 0;
    double proprietario = 0, inquilino = 0, criterio = 0;
};

// The fields an allocation adds to (-1: none).
struct PostiGrezzi {
    int p, i, p_uscente = -1, i_uscente = -1;
};
inline constexpr PostiGrezzi SPESE_GREZZE{TAB_P, TAB_I, TAB_PREC_P, TAB_PREC_I};
inline constexpr PostiGrezzi ACCREDITI_GREZZI{ACC_P, ACC_I, ACC_PREC_P, ACC_PREC_I};

// An expense set aside for the detailed statement's passes by table.
struct SpesaGrezza {
    std::string voce, edificio, data;
    double importo;
};

// The previous balances of a unit: owner, tenant, outgoing owner, outgoing tenant.
using SaldiGrezzi = std::array<Valuta, 4>;

class ConsuntivoGrezzo {
public:
    explicit ConsuntivoGrezzo(Connessione& c);
    ~ConsuntivoGrezzo();

    // Units, tables, weights and items (inside the caller's transaction).
    void carica();
    void azzera(std::initializer_list<int> campi);
    // An amount of an item over one building ("01".."99") or, by the weights, over every one.
    void ripartisci(Valuta importo, const VoceGrezza& v, std::string_view edificio, const PostiGrezzi& posti,
                    const std::string* data_movimento);
    // Books the journal: the sixteen accumulators cleared, every movement booked;
    // without `spese` the expenses by table are handed to `da_parte` instead.
    void giornale(bool subentro, bool spese = true, std::vector<SpesaGrezza>* da_parte = nullptr);
    // The detailed statement's passes: per table (but meter ones) its expenses
    // allocated afresh into the four table fields, each unit's four kept.
    void per_tabelle(const std::vector<SpesaGrezza>& spese, bool subentro);
    void saldi(bool subentro);
    void nomi();
    // Every unit rewritten (inside the caller's transaction).
    void scrivi();

    const std::vector<UnitaGrezza>& unita() const { return unita_; }
    const VoceGrezza* voce(std::string_view descrizione) const;
    const std::unordered_map<std::string, SaldiGrezzi>& saldi_letti() const { return saldi_; }
    std::size_t quote_tabelle() const { return quote_.size(); }

private:
    struct TabellaGrezza {
        int tipo = 0;
        double fissa = 0;
        int resto = 0;
    };
    struct Valori {
        std::vector<double> v;
        double somma = 0;
    };
    const Valori& valori(int tabella, const TabellaGrezza& t, int edificio);
    void edificio(Valuta importo, const VoceGrezza& v, int b, const PostiGrezzi& posti, const std::string* data);
    void dividi(double parte, bool doppio, double& attuale, double& uscente, const std::string& data_subentro,
                double giorni, const VoceGrezza& v, const std::string& data_movimento) const;
    int posizione(std::string_view chiave) const;

    Connessione& c_;
    std::unique_ptr<Istruzione> unita_lette_, tabelle_, pesi_, voci_, giornale_, scadenze_, persone_, riscrivi_;
    std::vector<UnitaGrezza> unita_;
    std::unordered_map<std::string, int> posizioni_;
    std::unordered_map<int, TabellaGrezza> tab_;
    std::unordered_map<int, std::vector<double>> pesi_edifici_; // building -> weights by table (901)
    std::unordered_map<std::string, VoceGrezza> voci_lette_;
    std::vector<std::vector<int>> per_edificio_;
    std::unordered_map<int, Valori> valori_;
    std::unordered_map<std::string, SaldiGrezzi> saldi_;
    std::vector<std::pair<std::string, std::string>> nomi_;
    std::vector<std::array<double, 4>> quote_;
    std::string inizio_;
    std::int64_t giorno_inizio_ = 0;
    bool inizio_valido_ = false;
    int giorni_gestione_ = 1;
    std::vector<std::uint32_t> inizi_;
};

// Where a stored unit's table values start (table t's at + 8 t); 0 when the bytes are no unit.
std::uint32_t inizio_valori_unita(std::string_view record);

// A floor's run on the current year: in one transaction the rows loaded,
// `passi` done on them and every unit rewritten, then `dopo` (reads after the
// commit). The run is returned for a check against the project's.
std::unique_ptr<ConsuntivoGrezzo> esegui_grezzo(const std::function<void(ConsuntivoGrezzo&)>& passi,
                                                const std::function<void(ConsuntivoGrezzo&)>& dopo = {});

// Whether the floor's units hold exactly what the project's do (every
// accumulator bit for bit, in the same order): the floor did the same arithmetic.
bool stessi_importi(const ConsuntivoGrezzo& g, const std::vector<std::pair<QString, Unita>>& unita);

} // namespace bench::grezzo
