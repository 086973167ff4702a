/*
 * Loads rows from SQLite into memory, spreads amounts over the units and copies the resulting
 * doubles back into the end of each stored record. carica has to run first, because the
 * allocations reach units through the positions, tables and weights it builds. From there giornale
 * and per_tabelle feed ripartisci, which picks the buildings and lets edificio add to the units'
 * campi; scrivi stores whatever campi holds when it is called. The methods that parse a layout
 * share the offsets in inizi_, so a record's fields must be read before the next record is parsed.
 */
#include "consuntivo_grezzo.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "archivi.h"
#include "bench_comune.h"
#include "contesto.h"
#include "records/records.h"

namespace bench::grezzo {

namespace {
// Field numbers in the stored records.
enum : int { U_EDIFICIO = 0, U_PROPRIETARIO = 6, U_INQUILINO = 7, U_PERSONE = 8, U_SUB_P = 11, U_SUB_I = 12,
             U_DATA_SUB_P = 13, U_DATA_SUB_I = 14, U_NUOVO_P = 15, U_NUOVO_I = 16, U_VALORI = 17 };
enum : int { M_DATA = 0, M_VOCE = 1, M_PERSONA = 3, M_UNITA = 5, M_TIPO = 7, M_LATO = 10, M_DARE = 11,
             M_AVERE = 12, M_EDIFICIO = 17 };
enum : int { S_PERSONA = 1, S_UNITA = 3, S_UNITA_DATA = 4, S_TIPO = 6, S_DARE = 8, S_AVERE = 9 };

const Tracciato& tracciato_unita() {
    static const Tracciato t(Unita::info.tmpl);
    return t;
}
const Tracciato& tracciato_movimento() {
    static const Tracciato t(Movimento::info.tmpl);
    return t;
}
const Tracciato& tracciato_scadenza() {
    static const Tracciato t(Scadenza::info.tmpl);
    return t;
}
const Tracciato& tracciato_tabella() {
    static const Tracciato t(Tabella::info.tmpl);
    return t;
}
const Tracciato& tracciato_voce() {
    static const Tracciato t(VoceSpesa::info.tmpl);
    return t;
}

// A numeric key ("007", "02"); 0 when it is not one.
int numero(std::string_view s) {
    // "007" goes 0, 0, 7. One character that is no digit makes the whole key 0, and so does empty
    // text.
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The sum is made in Valuta and only then stored as a double. Owner shares use a plain += instead;
// swapping the two can change the last bits that stessi_importi compares.
void aggiungi(double& campo, Valuta v) {
    campo = (Valuta::da_double(campo) + v).in_double();
}

// saldi relies on this filter: it takes every accepted type that is not an owner's for a tenant's.
bool tipo_saldo(int tipo) {
    return tipo == TIPO_SALDO_PREC_PROPRIETARIO || tipo == TIPO_SALDO_PREC_PROPRIETARIO + TIPO_ASSORBITO ||
           tipo == TIPO_SALDO_PREC_INQUILINO || tipo == TIPO_SALDO_PREC_INQUILINO + TIPO_ASSORBITO;
}

// With "A" on the unit and "B" as the new one, only "A" gives true. When both fields hold the same
// code the amount stays with the current side.
bool del_precedente(const UnitaGrezza& u, std::string_view persona, bool proprietario) {
    if (!(proprietario ? u.subentro_p : u.subentro_i)) return false;
    return persona == (proprietario ? u.proprietario : u.codice_inquilino) &&
           persona != (proprietario ? u.nuovo_p : u.nuovo_i);
}
} // namespace

ConsuntivoGrezzo::ConsuntivoGrezzo(Connessione& c) : c_(c) {
    sqlite3* db = c.db();
    // The key order becomes the order of unita_, which stessi_importi compares position by
    // position.
    unita_lette_ = std::make_unique<Istruzione>(db, "SELECT k, r FROM main.edi ORDER BY k");
    tabelle_ = std::make_unique<Istruzione>(db, "SELECT k, r FROM c.tab ORDER BY k");
    pesi_ = std::make_unique<Istruzione>(db, "SELECT k, r FROM c.ted ORDER BY k");
    voci_ = std::make_unique<Istruzione>(db, "SELECT k, r FROM c.spe ORDER BY k");
    // Doubles added in another order can end in different bits, so the journal is read in a fixed
    // one.
    giornale_ = std::make_unique<Istruzione>(db, "SELECT r FROM main.mc ORDER BY k");
    scadenze_ = std::make_unique<Istruzione>(db, "SELECT k, r FROM main.sd ORDER BY k");
    persone_ = std::make_unique<Istruzione>(db, "SELECT k, r FROM main.pp ORDER BY k");
    riscrivi_ = std::make_unique<Istruzione>(db, "UPDATE main.edi SET r = ?1 WHERE k = ?2");
    inizio_ = inizio_gestione.toStdString();
    std::int64_t fine = 0;
    inizio_valido_ = giorni_da_testo(inizio_, giorno_inizio_);
    // Both ends count: 1 January to 31 December of a common year is 364 days apart, hence 365. A
    // date that cannot be read gives 1.
    giorni_gestione_ = inizio_valido_ && giorni_da_testo(fine_gestione.toStdString(), fine)
                           ? int(fine - giorno_inizio_) + 1
                           : 1;
    // dividi divides by this, so an end before the start must not leave zero or less.
    if (giorni_gestione_ <= 0) giorni_gestione_ = 1;
}

ConsuntivoGrezzo::~ConsuntivoGrezzo() = default;

void ConsuntivoGrezzo::carica() {
    unita_.clear();
    posizioni_.clear();
    // These weights were worked out from the units and tables of an earlier load.
    valori_.clear();
    const Tracciato& tu = tracciato_unita();
    Istruzione& q = *unita_lette_;
    while (q.passo() == SQLITE_ROW) {
        UnitaGrezza& u = unita_.emplace_back();
        u.chiave = q.colonna_testo(0);
        u.record = q.colonna_blob(1);
        if (!tu.inizi(u.record, inizi_, U_VALORI)) fallito("unità grezza");
        // The view is on the unit's own copy, not on the column, whose bytes SQLite keeps only
        // until the next step.
        const std::string_view r = u.record;
        u.edificio = numero(testo_in(r, inizi_[U_EDIFICIO]));
        u.proprietario = testo_in(r, inizi_[U_PROPRIETARIO]);
        u.codice_inquilino = testo_in(r, inizi_[U_INQUILINO]);
        u.inquilino = !u.codice_inquilino.empty();
        u.persone = doppio_in(r, inizi_[U_PERSONE]);
        u.subentro_p = intero_in(r, inizi_[U_SUB_P]) == 1;
        u.subentro_i = intero_in(r, inizi_[U_SUB_I]) == 1;
        u.data_sub_p = testo_in(r, inizi_[U_DATA_SUB_P]);
        u.data_sub_i = testo_in(r, inizi_[U_DATA_SUB_I]);
        u.nuovo_p = testo_in(r, inizi_[U_NUOVO_P]);
        u.nuovo_i = testo_in(r, inizi_[U_NUOVO_I]);
        std::int64_t g = 0;
        // Takeover on 1 March with a management from 1 January gives 59 in a common year. An
        // unreadable date leaves -1, which dividi counts as 0 days.
        if (inizio_valido_ && giorni_da_testo(u.data_sub_p, g)) u.giorni_sub_p = double(g - giorno_inizio_);
        if (inizio_valido_ && giorni_da_testo(u.data_sub_i, g)) u.giorni_sub_i = double(g - giorno_inizio_);
        u.valori = inizi_[U_VALORI];
        // The 18 doubles, 144 bytes, are found from the record's end, so CampoFinale must keep the
        // stored order. scrivi puts them back at the same place.
        std::memcpy(u.campi.data(), r.data() + r.size() - sizeof u.campi, sizeof u.campi);
        posizioni_.emplace(u.chiave, int(unita_.size() - 1));
    }
    q.reset();

    tab_.clear();
    const Tracciato& tt = tracciato_tabella();
    while (tabelle_->passo() == SQLITE_ROW) {
        const std::string_view r = tabelle_->colonna_blob(1);
        if (!tt.inizi(r, inizi_)) fallito("tabella grezza");
        // The key and the table for the rest become numbers, to match the int an item carries in
        // its tabella.
        tab_[numero(tabelle_->colonna_testo(0))] = {intero_in(r, inizi_[1]), doppio_in(r, inizi_[2]),
                                                     numero(testo_in(r, inizi_[3]))};
    }
    tabelle_->reset();

    pesi_edifici_.clear();
    while (pesi_->passo() == SQLITE_ROW) {
        const std::string_view r = pesi_->colonna_blob(1);
        auto& v = pesi_edifici_[numero(pesi_->colonna_testo(0))];
        // Slots 0 to 900, so that a table number is the index itself; the copy takes 7208 bytes
        // from the record's start.
        v.resize(901);
        std::memcpy(v.data(), r.data(), 901 * 8);
    }
    pesi_->reset();

    voci_lette_.clear();
    const Tracciato& tv = tracciato_voce();
    while (voci_->passo() == SQLITE_ROW) {
        const std::string_view r = voci_->colonna_blob(1);
        if (!tv.inizi(r, inizi_)) fallito("voce grezza");
        // The values are matched by position, so their order must follow the members of
        // VoceGrezza.
        voci_lette_[std::string(voci_->colonna_testo(0))] = {intero_in(r, inizi_[3]), intero_in(r, inizi_[4]),
                                                             intero_in(r, inizi_[5]), doppio_in(r, inizi_[6]),
                                                             doppio_in(r, inizi_[7]), doppio_in(r, inizi_[8])};
    }
    voci_->reset();

    // Each building's units 1..N by their keys.
    per_edificio_.assign(100, {});
    char k[8];
    for (int b = 1; b <= 99; ++b)
        for (int n = 1; n <= rec_condo.unita_per_edificio[std::size_t(b)]; ++n) {
            // Building 3, unit 12 gives "03012".
            std::snprintf(k, sizeof k, "%02d%03d", b, n);
            // A unit that is not stored stays in the list as -1: it keeps the weights aligned with
            // the places and counts in the equal split of a mixed table.
            per_edificio_[std::size_t(b)].push_back(posizione(k));
        }
}

int ConsuntivoGrezzo::posizione(std::string_view chiave) const {
    auto it = posizioni_.find(std::string(chiave));
    return it == posizioni_.end() ? -1 : it->second;
}

// The pointer stays good until carica clears the map. An unknown item gives null, and the callers
// then leave the amount out.
const VoceGrezza* ConsuntivoGrezzo::voce(std::string_view descrizione) const {
    auto it = voci_lette_.find(std::string(descrizione));
    return it == voci_lette_.end() ? nullptr : &it->second;
}

void ConsuntivoGrezzo::azzera(std::initializer_list<int> campi) {
    for (UnitaGrezza& u : unita_)
        for (int c : campi)
            u.campi[std::size_t(c)] = 0;
}

const ConsuntivoGrezzo::Valori& ConsuntivoGrezzo::valori(int tabella, const TabellaGrezza& t, int b) {
    // Buildings stop at 99, so the key is unique: table 12, building 3 is 1203. The weights are
    // worked out once per load, on first use.
    auto [it, nuovo] = valori_.try_emplace(tabella * 100 + b);
    if (nuovo) {
        Valori& v = it->second;
        for (int p : per_edificio_[std::size_t(b)]) {
            // A missing unit, or a table type without a case below, weighs zero but still takes
            // its place in the list.
            double x = 0;
            if (p >= 0) {
                const UnitaGrezza& u = unita_[std::size_t(p)];
                switch (t.tipo) {
                case TABELLA_MILLESIMALE:
                case TABELLA_PERCENTUALE:
                case TABELLA_METRI_QUADRATI:
                    x = u.valore(tabella);
                    break;
                case TABELLA_PERSONE:
                    x = u.persone;
                    break;
                case TABELLA_MISTA:
                    // The rest by the values at its table's number, whatever that table's type.
                    x = t.resto >= 0 && t.resto <= 900 ? u.valore(t.resto) : 0.0;
                    break;
                default:
                    break;
                }
            }
            v.v.push_back(x);
        }
        // The divisor is the sum as currency, not a plain sum of the doubles; the shares in
        // edificio depend on it to the last bit.
        v.somma = somma_pesi(v.v).in_double();
    }
    return it->second;
}

void ConsuntivoGrezzo::ripartisci(Valuta importo, const VoceGrezza& v, std::string_view edificio,
                                  const PostiGrezzi& posti, const std::string* data) {
    if (v.ambito == AMBITO_SUPERCONDOMINIO) {
        // The limit of 99 matches the two digits of a building key and the size of per_edificio_.
        const int edifici = std::clamp<int>(rec_condo.numero_edifici, 0, 99);
        std::vector<double> pesi(std::size_t(edifici), 0.0);
        if (v.tabella >= 1 && v.tabella <= 900)
            for (int b = 1; b <= edifici; ++b) {
                auto it = pesi_edifici_.find(b);
                if (it != pesi_edifici_.end()) pesi[std::size_t(b - 1)] = it->second[std::size_t(v.tabella)];
            }
        // Without weights there is no split: a table outside 1..900, or no building with a weight
        // for it, ends here and nothing is booked.
        if (somma_pesi(pesi) == Valuta()) return;
        const std::vector<Valuta> parti = ripartisci_per_pesi(importo, pesi);
        for (int b = 1; b <= edifici; ++b)
            this->edificio(parti[std::size_t(b - 1)], v, b, posti, data);
    } else if (v.ambito == AMBITO_EDIFICIO && !edificio.empty()) {
        // The parameter hides the method of the same name, hence this->. An item of this scope
        // with an empty building books nothing.
        this->edificio(importo, v, numero(edificio), posti, data);
    }
}

// Shares one unit's part between the current and the outgoing person: criterio 0 by days, 1 by the
// movement's date. `doppio` matters only for the second, as the split by days adds currency on
// both sides.
void ConsuntivoGrezzo::dividi(double parte, bool doppio, double& attuale, double& uscente,
                              const std::string& data_subentro, double giorni, const VoceGrezza& v,
                              const std::string& data_movimento) const {
    if (v.criterio == 0) {
        const double d = giorni >= 0 ? giorni : 0.0;
        // 730.00 over 365 days with a takeover after 59 gives 118.00 to the outgoing person. The
        // current one gets the difference, 612.00, rather than a second product, so that the two
        // make up the part.
        const Valuta uscita = Valuta::da_double(parte / double(giorni_gestione_) * d);
        aggiungi(attuale, Valuta::da_double(parte - uscita.in_double()));
        aggiungi(uscente, uscita);
    } else if (v.criterio == 1) {
        // The dates are compared as text, which needs a form that sorts by date. A movement on the
        // takeover day itself falls to the current person.
        double& campo = data_movimento >= data_subentro ? attuale : uscente;
        if (doppio)
            campo += parte;
        else
            aggiungi(campo, Valuta::da_double(parte));
    }
}

void ConsuntivoGrezzo::edificio(Valuta a, const VoceGrezza& v, int b, const PostiGrezzi& k, const std::string* data) {
    auto t = tab_.find(v.tabella);
    // An unknown table or a building outside 1..99 leaves every unit as it was.
    if (t == tab_.end() || b < 1 || b > 99) return;
    const std::vector<int>& posti = per_edificio_[std::size_t(b)];
    const Valori& val = valori(v.tabella, t->second, b);
    const int tipo = t->second.tipo;
    Valuta rimanente = a;
    double fetta = 0;
    if (tipo == TABELLA_MISTA) {
        // For a mixed table of 1000.00 with 30 per cent fixed and ten places, 300.00 is split
        // evenly, 30.00 each, and 700.00 is left for the weights.
        const Valuta fissa = a.percentuale(t->second.fissa);
        rimanente = a - fissa;
        fetta = fissa.diviso(double(posti.size())).in_double();
    }
    // This relies on the numbering: the types shared out purely by weight must lie between these
    // two constants.
    const bool proporzionale = tipo >= TABELLA_MILLESIMALE && tipo <= TABELLA_PERSONE;
    // The ratio is taken once and then multiplied, an order that affects the last bits. With
    // 700.00 over a sum of 1000 it is 0.7, so a weight of 50 brings 35.00, or 65.00 with the fixed
    // 30.00. A zero sum gives no share by weight.
    const double rapporto = val.somma == 0 ? 0.0 : rimanente.in_double() / val.somma;
    for (std::size_t i = 0; i < posti.size(); ++i) {
        if (posti[i] < 0) continue;
        double q = 0;
        if (proporzionale)
            q = val.somma == 0 ? 0.0 : rapporto * val.v[i];
        else if (tipo == TABELLA_MISTA)
            q = (val.somma == 0 ? 0.0 : rapporto * val.v[i]) + fetta;
        UnitaGrezza& u = unita_[std::size_t(posti[i])];
        double o = q;
        Valuta ti;
        // Without a tenant the owner bears the whole share. With one, 65.00 at 60 and 40 per cent
        // makes 39.00 and 26.00; each percentage is applied by itself to the unrounded share.
        if (u.inquilino) {
            o = q * v.proprietario / 100;
            ti = Valuta::da_double(q * v.inquilino / 100);
        }
        auto& f = u.campi;
        // The split needs a movement date, an outgoing field to add to and a takeover on this side
        // of the unit; otherwise everything goes to the current field.
        if (data && k.p_uscente >= 0 && u.subentro_p)
            dividi(o, true, f[std::size_t(k.p)], f[std::size_t(k.p_uscente)], u.data_sub_p, u.giorni_sub_p, v, *data);
        else
            f[std::size_t(k.p)] += o;
        if (data && k.i_uscente >= 0 && u.subentro_i)
            dividi(ti.in_double(), false, f[std::size_t(k.i)], f[std::size_t(k.i_uscente)], u.data_sub_i,
                   u.giorni_sub_i, v, *data);
        else
            aggiungi(f[std::size_t(k.i)], ti);
    }
}

void ConsuntivoGrezzo::giornale(bool subentro, bool spese, std::vector<SpesaGrezza>* da_parte) {
    // Bookings only add, so the values loaded from the record must go first. PREV_I_COPIA and
    // RISERVA_7 are not in the list and keep what was loaded.
    azzera({TAB_P, TAB_I, TAB_PREC_P, TAB_PREC_I, IND_P, IND_I, PREV_P, PREV_I, ACC_P, ACC_I, ACC_PREC_P, ACC_PREC_I,
            PAG_P, PAG_I, STRAORD_P, STRAORD_I});
    const bool super = rec_condo.supercondominio != 0;
    const Tracciato& tm = tracciato_movimento();
    std::string data;
    // Books the whole amount on the one unit the movement names, or nothing when that unit is
    // unknown. The outgoing field is chosen by the person's code, not by the date.
    auto individuale = [&](std::string_view r, double importo, int attuale, int uscente, bool proprietario) {
        const int p = posizione(testo_in(r, inizi_[M_UNITA]));
        if (p < 0) return;
        UnitaGrezza& u = unita_[std::size_t(p)];
        const bool prec = subentro && del_precedente(u, testo_in(r, inizi_[M_PERSONA]), proprietario);
        u.campi[std::size_t(prec ? uscente : attuale)] += importo;
    };
    // Outside a supercondominio building "01" is used whatever the record holds. A null date
    // switches off the takeover split further down.
    auto ripartito = [&](std::string_view r, double importo, const PostiGrezzi& posti) {
        const VoceGrezza* v = voce(testo_in(r, inizi_[M_VOCE]));
        if (!v) return;
        data = testo_in(r, inizi_[M_DATA]);
        ripartisci(Valuta::da_double(importo), *v, super ? testo_in(r, inizi_[M_EDIFICIO]) : "01", posti,
                   subentro ? &data : nullptr);
    };
    Istruzione& q = *giornale_;
    while (q.passo() == SQLITE_ROW) {
        const std::string_view r = q.colonna_blob(0);
        if (!tm.inizi(r, inizi_, M_EDIFICIO)) fallito("movimento grezzo");
        const int tipo = intero_in(r, inizi_[M_TIPO]);
        const int lato = intero_in(r, inizi_[M_LATO]);
        const double dare = doppio_in(r, inizi_[M_DARE]);
        const double avere = doppio_in(r, inizi_[M_AVERE]);
        // The two amounts are looked at separately, so a movement can be booked by either side of
        // its type.
        if (avere != 0) {
            if (tipo == MOV_SPESA_DA_RIPARTIRE) {
                // Expenses set aside are copied into strings of their own, because the record's
                // bytes do not outlast the next step. With no list to take them they are passed
                // over.
                if (spese)
                    ripartito(r, avere, SPESE_GREZZE);
                else if (da_parte)
                    da_parte->push_back({std::string(testo_in(r, inizi_[M_VOCE])),
                                         std::string(testo_in(r, inizi_[M_EDIFICIO])),
                                         std::string(testo_in(r, inizi_[M_DATA])), avere});
            } else if (tipo == MOV_SPESA_INDIVIDUALE || tipo == MOV_SPESA_INDIVIDUALE_COLLETTIVA) {
                // Here PREV_P and PREV_I take the outgoing person's amounts; for receipts below
                // STRAORD_P and STRAORD_I do.
                if (lato == RUOLO_PROPRIETARIO)
                    individuale(r, avere, IND_P, PREV_P, true);
                else if (lato == RUOLO_INQUILINO)
                    individuale(r, avere, IND_I, PREV_I, false);
            }
        }
        if (dare != 0) {
            if (tipo == MOV_INCASSO || tipo == MOV_INCASSO_ACCONTO) {
                // The new owner's role is accepted too, but the field still depends on the
                // person's code in del_precedente.
                if (lato == RUOLO_PROPRIETARIO || lato == RUOLO_NUOVO_PROPRIETARIO)
                    individuale(r, dare, PAG_P, STRAORD_P, true);
                else if (lato == RUOLO_INQUILINO || lato == RUOLO_NUOVO_INQUILINO)
                    individuale(r, dare, PAG_I, STRAORD_I, false);
            } else if (tipo == MOV_ACCREDITO_DA_RIPARTIRE) {
                // Credits are allocated in this pass even when `spese` is false.
                ripartito(r, dare, ACCREDITI_GREZZI);
            } else if (tipo == MOV_ACCREDITO_INDIVIDUALE) {
                if (lato == RUOLO_PROPRIETARIO)
                    individuale(r, dare, ACC_P, ACC_PREC_P, true);
                else if (lato == RUOLO_INQUILINO)
                    individuale(r, dare, ACC_I, ACC_PREC_I, false);
            }
        }
    }
    q.reset();
}

void ConsuntivoGrezzo::per_tabelle(const std::vector<SpesaGrezza>& spese, bool subentro) {
    // The pointers lead into `spese` and the loaded items, neither of which changes during the
    // passes. Each group keeps the order of `spese`, and so the order of the additions.
    std::unordered_map<int, std::vector<std::pair<const SpesaGrezza*, const VoceGrezza*>>> per_tabella;
    for (const SpesaGrezza& s : spese)
        if (const VoceGrezza* v = voce(s.voce)) per_tabella[v->tabella].emplace_back(&s, v);
    std::vector<int> elenco;
    for (const auto& [n, t] : tab_)
        if (t.tipo != TABELLA_CONTATORE) elenco.push_back(n);
    // The map has no fixed order; sorting makes the passes run by table number.
    std::sort(elenco.begin(), elenco.end());
    const bool super = rec_condo.supercondominio != 0;
    quote_.clear();
    for (int n : elenco) {
        // Each table starts from zero, so after the last pass these four fields hold that table's
        // shares alone, no longer the totals.
        azzera({TAB_P, TAB_I, TAB_PREC_P, TAB_PREC_I});
        for (const auto& [s, v] : per_tabella[n])
            ripartisci(Valuta::da_double(s->importo), *v, super ? std::string_view(s->edificio) : "01",
                       SPESE_GREZZE, subentro ? &s->data : nullptr);
        // A table without expenses adds its rows of zeros too. With 40 units, table i of the list
        // and unit j stand at i * 40 + j.
        for (const UnitaGrezza& u : unita_)
            quote_.push_back({u.campi[TAB_P], u.campi[TAB_I], u.campi[TAB_PREC_P], u.campi[TAB_PREC_I]});
    }
}

void ConsuntivoGrezzo::saldi(bool subentro) {
    saldi_.clear();
    // The balances summed entry by entry in the unit-and-date order, as the index gives them.
    struct Letta {
        std::string indice, chiave, unita, persona;
        int tipo;
        double dare, avere;
    };
    std::vector<Letta> lette;
    const Tracciato& ts = tracciato_scadenza();
    Istruzione& q = *scadenze_;
    while (q.passo() == SQLITE_ROW) {
        const std::string_view r = q.colonna_blob(1);
        if (!ts.inizi(r, inizi_, S_AVERE)) fallito("scadenza grezza");
        const int tipo = intero_in(r, inizi_[S_TIPO]);
        if (!tipo_saldo(tipo)) continue;
        // Copies are needed since the rows are sorted after reading. The first 13 characters form
        // the sort key, and a shorter text is taken whole.
        lette.push_back({std::string(testo_in(r, inizi_[S_UNITA_DATA]).substr(0, 13)), std::string(q.colonna_testo(0)),
                         std::string(testo_in(r, inizi_[S_UNITA])), std::string(testo_in(r, inizi_[S_PERSONA])),
                         tipo, doppio_in(r, inizi_[S_DARE]), doppio_in(r, inizi_[S_AVERE])});
    }
    q.reset();
    std::sort(lette.begin(), lette.end(),
              [](const Letta& a, const Letta& b) { return std::tie(a.indice, a.chiave) < std::tie(b.indice, b.chiave); });
    for (const Letta& s : lette) {
        const bool proprietario = s.tipo == TIPO_SALDO_PREC_PROPRIETARIO || s.tipo == TIPO_SALDO_PREC_PROPRIETARIO + TIPO_ASSORBITO;
        // Without the takeover split no position is looked up, and every balance stays in the
        // first two places.
        const int p = subentro ? posizione(s.unita) : -1;
        const bool prec = p >= 0 && del_precedente(unita_[std::size_t(p)], s.persona, proprietario);
        // Owner 0, tenant 1, plus 2 for the outgoing person: an outgoing tenant lands in 3. A unit
        // met for the first time starts with four empty balances.
        Valuta& v = saldi_[s.unita][std::size_t((proprietario ? 0 : 1) + (prec ? 2 : 0))];
        // The sum returns to currency after every entry, not once at the end, which is why the
        // sorted order counts.
        v = Valuta::da_double(v.in_double() + (s.dare - s.avere));
    }
}

void ConsuntivoGrezzo::nomi() {
    nomi_.clear();
    Istruzione& q = *persone_;
    // The name is the record's first field, at byte 0, so no layout has to be parsed.
    while (q.passo() == SQLITE_ROW)
        nomi_.emplace_back(q.colonna_testo(0), testo_in(q.colonna_blob(1), 0));
    q.reset();
}

void ConsuntivoGrezzo::scrivi() {
    Istruzione& w = *riscrivi_;
    for (UnitaGrezza& u : unita_) {
        // Only the tail changes; the record keeps its length and everything before it, table
        // values included.
        std::memcpy(u.record.data() + u.record.size() - sizeof u.campi, u.campi.data(), sizeof u.campi);
        w.blob(1, u.record);
        w.testo(2, u.chiave);
        w.esegui();
    }
}

bool stessi_importi(const ConsuntivoGrezzo& g, const std::vector<std::pair<QString, Unita>>& unita) {
    if (g.unita().size() != unita.size()) return false;
    vmx::Record r;
    for (std::size_t i = 0; i < unita.size(); ++i) {
        const UnitaGrezza& x = g.unita()[i];
        records::in_record(const_cast<Unita&>(unita[i].second), r);
        const std::string& d = r.dati();
        // The bytes are compared, not the numbers, so 0.0 and -0.0 differ. Apart from the key,
        // nothing outside the 18 closing doubles is checked.
        if (x.chiave != unita[i].first.toStdString() ||
            std::memcmp(d.data() + d.size() - sizeof x.campi, x.campi.data(), sizeof x.campi) != 0)
            return false;
    }
    return true;
}

std::uint32_t inizio_valori_unita(std::string_view record) {
    // One buffer per thread: repeated calls reuse its memory and threads do not share it.
    thread_local std::vector<std::uint32_t> inizi;
    return tracciato_unita().inizi(record, inizi, U_VALORI) ? inizi[U_VALORI] : 0;
}

std::unique_ptr<ConsuntivoGrezzo> esegui_grezzo(const std::function<void(ConsuntivoGrezzo&)>& passi,
                                                const std::function<void(ConsuntivoGrezzo&)>& dopo) {
    Connessione c(database_gestione(), database_condominio());
    // The write lock is taken before the first read, so no other writer can change the rows
    // between carica and scrivi.
    c.esegui("BEGIN IMMEDIATE");
    auto g = std::make_unique<ConsuntivoGrezzo>(c);
    g->carica();
    passi(*g);
    g->scrivi();
    c.esegui("COMMIT");
    if (dopo) dopo(*g);
    return g;
}

} // namespace bench::grezzo
