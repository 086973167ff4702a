#include "ripartizione.h"

#include <QDate>
#include <algorithm>

#include "archivi.h"
#include "lettura.h"
#include "unita.h"
#include "utente.h"

namespace ripartizione_cpp {
constexpr int MASSIMO_TABELLA = 900;

bool numero_tabella_valido(int t) {
    return t >= 1 && t <= MASSIMO_TABELLA;
}
} // namespace ripartizione_cpp

using namespace ripartizione_cpp;

void messaggio_tabella_mancante(const QString& voce) {
    beep();
    messaggio(voce + ": La tabella corrispondente non risulta più registrata", 48, "Errore");
}

namespace ripartizione_cpp {
// At most one block waits for the next run: runs follow each other.
thread_local std::vector<std::pair<QString, Unita>> riserva_unita;

// An empty block for `n` units: the one kept from an earlier run when it is large enough.
std::vector<std::pair<QString, Unita>> blocco_unita(std::size_t n) {
    std::vector<std::pair<QString, Unita>> v;
    if (riserva_unita.capacity() >= n) v.swap(riserva_unita);
    v.reserve(n);
    return v;
}
} // namespace ripartizione_cpp

void restituisci_unita(std::vector<std::pair<QString, Unita>>&& unita) {
    // Blocks of a few units are not worth keeping.
    if (unita.capacity() < 64 || unita.capacity() <= riserva_unita.capacity()) return;
    unita.clear();
    riserva_unita = std::move(unita);
}

bool Ripartizione::carica(std::int16_t posizione) {
    lascia_accumulo();
    unita_.clear();
    // Read straight into place: a unit record is large, and copying it twice per unit was most of the run.
    std::int64_t n = 0;
    if (vmx::VmxConta(h_edi, n) == vmx::VMX_OK && unita_.capacity() < std::size_t(n) + 1) {
        // And the read that ends the scan.
        restituisci_unita(std::move(unita_));
        unita_ = blocco_unita(std::size_t(n) + 1);
    }
    VmxBOF(h_edi, 0);
    std::string ci, cp;
    vmx::Record letto;
    std::int16_t st;
    for (;;) {
        st = vmx::VmxGet(h_edi, 0, 2, std::string(), ci, cp, letto);
        if (st != vmx::VMX_OK) break;
        unita_.emplace_back();
        if (!records::da_record(letto, unita_.back().second)) {
            // Passed over, reported; inside an action that cancels it.
            unita_.pop_back();
            segnala_record_illeggibile(h_edi, cp);
            continue;
        }
        unita_.back().first = QString::fromStdString(cp);
    }
    bool ok = true;
    if (st != vmx::VMX_NON_TROVATO) {
        stato_archivi = st;
        errore_archivi(5, 8, posizione);
        ok = false;
    }
    ok = carica_tabelle(posizione) && ok;
    return ok;
}

bool Ripartizione::carica_tabelle(std::int16_t posizione) {
    concludi_accumulo(); // its values by table are the old tables'
    condominio_ = rec_condo;
    tabelle_.clear();
    pesi_.clear();
    bool ok = true;
    const std::int16_t st_tab = scorri_archivio(
        h_tab, 0, rec_tab, [&](const Tabella& t, const QString& chiave) { tabelle_[chiave.toInt()] = t; });
    if (st_tab != vmx::VMX_NON_TROVATO) {
        stato_archivi = st_tab;
        errore_archivi(5, 6, posizione);
        ok = false;
    }
    if (ok && condominio_.supercondominio != 0) {
        const std::int16_t st_ted =
            scorri_archivio(h_ted, 0, rec_ted, [&](const RipartizioneEdificio& r, const QString& chiave) {
                pesi_[chiave.toInt()] = r;
            });
        if (st_ted != vmx::VMX_NON_TROVATO) {
            stato_archivi = st_ted;
            errore_archivi(5, 9, posizione);
            ok = false;
        }
    }
    if (ok) stato_archivi = 0;
    indicizza();
    return ok;
}

void Ripartizione::imposta(const Condominio& condominio, std::vector<std::pair<QString, Unita>> unita,
                           std::map<int, Tabella> tabelle, std::map<int, RipartizioneEdificio> pesi) {
    lascia_accumulo();
    condominio_ = condominio;
    unita_ = std::move(unita);
    tabelle_ = std::move(tabelle);
    pesi_ = std::move(pesi);
    indicizza();
}

void Ripartizione::indicizza() {
    std::map<QString, int> posizioni;
    for (int i = 0; i < int(unita_.size()); ++i)
        posizioni[unita_[std::size_t(i)].first] = i;
    per_edificio_.assign(100, {});
    for (int b = 1; b <= 99; ++b) {
        const int n = std::max<int>(0, condominio_.unita_per_edificio[std::size_t(b)]);
        auto& v = per_edificio_[std::size_t(b)];
        v.assign(std::size_t(n), -1);
        for (int u = 1; u <= n; ++u) {
            auto it = posizioni.find(chiave_unita(codice_edificio(b), u));
            if (it != posizioni.end()) v[std::size_t(u - 1)] = it->second;
        }
    }
}

const Tabella* Ripartizione::tabella(int numero) const {
    auto it = tabelle_.find(numero);
    return it == tabelle_.end() ? nullptr : &it->second;
}

double Ripartizione::peso(int edificio, int tabella) const {
    if (!numero_tabella_valido(tabella)) return 0;
    auto it = pesi_.find(edificio);
    return it == pesi_.end() ? 0 : it->second.quote[std::size_t(tabella)];
}

void Ripartizione::azzera_quote_unita(std::initializer_list<double Unita::*> campi) {
    if (accumulo_) {
        for (double Unita::*c : campi) {
            Colonna* col = colonna(c, true);
            std::fill(col->celle.begin(), col->celle.end(), CellaAccumulo());
        }
        return;
    }
    for (auto& [chiave, u] : unita_)
        for (double Unita::*c : campi)
            u.*c = 0;
}

EsitoRipartizione Ripartizione::ripartisci_importo(Valuta importo, const VoceSpesa& voce,
                                                   const QString& edificio, const Accumulatori& acc,
                                                   const SubentroRipartizione* subentro) {
    switch (voce.ambito) {
    case AMBITO_SUPERCONDOMINIO:
        return ripartisci_supercondominio(importo, voce, acc, subentro);
    case AMBITO_EDIFICIO:
        return ripartisci_edificio(importo, voce,
                                   condominio_.supercondominio == 0 ? QStringLiteral("01") : edificio, acc,
                                   subentro);
    default:
        return EsitoRipartizione::AmbitoSconosciuto;
    }
}

EsitoRipartizione Ripartizione::ripartisci_supercondominio(Valuta importo, const VoceSpesa& voce,
                                                           const Accumulatori& acc,
                                                           const SubentroRipartizione* subentro) {
    const int edifici = std::clamp<int>(condominio_.numero_edifici, 0, 99);
    std::vector<double> pesi;
    for (int b = 1; b <= edifici; ++b)
        pesi.push_back(peso(b, voce.tabella));
    if (somma_pesi(pesi) == Valuta()) return EsitoRipartizione::Ripartito;
    const std::vector<Valuta> parti = ripartisci_per_pesi(importo, pesi);
    EsitoRipartizione esito = EsitoRipartizione::Ripartito;
    // Each building by its number, as its code "01".."99" would name it.
    for (int b = 1; b <= edifici; ++b)
        if (ripartisci_numero(parti[std::size_t(b - 1)], voce, b, acc, subentro) ==
            EsitoRipartizione::TabellaMancante)
            esito = EsitoRipartizione::TabellaMancante;
    return esito;
}

int Ripartizione::edifici_ripartiti(const VoceSpesa& voce) const {
    if (voce.ambito == AMBITO_EDIFICIO) return 1;
    if (voce.ambito != AMBITO_SUPERCONDOMINIO) return 0;
    const int edifici = std::clamp<int>(condominio_.numero_edifici, 0, 99);
    std::vector<double> pesi;
    for (int b = 1; b <= edifici; ++b)
        pesi.push_back(peso(b, voce.tabella));
    return somma_pesi(pesi) == Valuta() ? 0 : edifici;
}

EsitoRipartizione Ripartizione::ripartisci_edificio(Valuta importo, const VoceSpesa& voce,
                                                    const QString& edificio, const Accumulatori& acc,
                                                    const SubentroRipartizione* subentro) {
    if (!tabella(voce.tabella)) return EsitoRipartizione::TabellaMancante;
    if (edificio.isEmpty()) return EsitoRipartizione::Ripartito;
    return ripartisci_numero(importo, voce, edificio.toInt(), acc, subentro);
}

MisuraTabella misura_tabella(int numero, const Tabella& t) {
    switch (t.tipo) {
    case TABELLA_MILLESIMALE:
    case TABELLA_PERCENTUALE:
    case TABELLA_METRI_QUADRATI:
        return {MisuraTabella::Valori, numero};
    case TABELLA_PERSONE:
        return {MisuraTabella::Persone, numero};
    case TABELLA_MISTA:
        return {MisuraTabella::Valori, t.tabella_resto.trimmed().toInt()};
    default:
        return {MisuraTabella::Niente, numero};
    }
}

double misura_unita(const Unita& u, const MisuraTabella& m) {
    switch (m.base) {
    case MisuraTabella::Valori:
        return m.numero >= 0 && m.numero <= MASSIMO_TABELLA ? u.valori_tabelle[std::size_t(m.numero)] : 0.0;
    case MisuraTabella::Persone:
        return u.persone;
    default:
        return 0.0;
    }
}

namespace ripartizione_cpp {
// The share of every unit of a building that has a record, in the building's
// order: f(i, q) with i its place among `posti`. `valori` the units' values
// (0 for a unit without a record), `somma` their sum taken as currency.
template <class F>
void quote_edificio(Valuta importo, const Tabella& tab, const std::vector<int>& posti, const double* valori,
                    double somma, F&& f) {
    // The mixed table's fixed part goes in equal slices to every unit of the
    // building, those without a record counted too.
    Valuta rimanente, fetta;
    if (tab.tipo == TABELLA_MISTA) {
        const Valuta fissa = importo.percentuale(tab.percentuale_fissa);
        rimanente = importo - fissa;
        fetta = fissa.diviso(double(posti.size()));
    }
    // quota_proporzionale(importo, somma, valore) is importo / somma × valore in
    // that order: the quotient is the same for every unit, so it is taken once.
    switch (tab.tipo) {
    case TABELLA_MILLESIMALE:
    case TABELLA_PERCENTUALE:
    case TABELLA_METRI_QUADRATI:
    case TABELLA_PERSONE: {
        const double rapporto = somma == 0 ? 0.0 : importo.in_double() / somma;
        for (std::size_t i = 0; i < posti.size(); ++i)
            if (posti[i] >= 0) f(i, somma == 0 ? 0.0 : rapporto * valori[i]);
        break;
    }
    case TABELLA_MISTA: {
        const double rapporto = somma == 0 ? 0.0 : rimanente.in_double() / somma;
        const double f_fetta = fetta.in_double();
        for (std::size_t i = 0; i < posti.size(); ++i)
            if (posti[i] >= 0) f(i, (somma == 0 ? 0.0 : rapporto * valori[i]) + f_fetta);
        break;
    }
    default:
        for (std::size_t i = 0; i < posti.size(); ++i)
            if (posti[i] >= 0) f(i, 0.0);
        break;
    }
}

// The owner's and the tenant's parts of a unit's share: all of it the owner's
// (a double) when the unit has no tenant.
struct PartiQuota {
    double proprietario;
    Valuta inquilino;
};
inline PartiQuota parti_quota(double q, bool inquilino, const VoceSpesa& voce) {
    if (!inquilino) return {q, Valuta()};
    return {parte_percentuale(q, voce.percentuale_proprietario),
            parte_percentuale_valuta(q, voce.percentuale_inquilino)};
}

// A "yyyymmdd" date, read without the cost of a format parse (a run reads one per share at a takeover).
QDate data_aaaammgg(const QString& testo) {
    if (testo.size() != 8) return {};
    bool a = false, m = false, g = false;
    const QDate d(testo.left(4).toInt(&a), testo.mid(4, 2).toInt(&m), testo.right(2).toInt(&g));
    return a && m && g ? d : QDate();
}

// The accumulators of one unit, in the unit's own fields or in the columns of
// an accumulation: slot 0 owner, 1 tenant, 2 the tenant's copy, 3 outgoing
// owner, 4 outgoing tenant.
enum : int { POSTO_PROPRIETARIO, POSTO_INQUILINO, POSTO_COPIA, POSTO_PROPRIETARIO_USCENTE, POSTO_INQUILINO_USCENTE };

// Days from the first day of the management to a takeover ("yyyymmdd" both);
// 0 when either is not a date, which leaves the whole part to the incoming person.
double giorni_al_subentro(const QString& inizio_gestione, const QString& data_subentro) {
    // A run reads the same two dates for every share of a unit at a takeover: each read once.
    struct DataLetta {
        QString testo;
        QDate data;
        QDate di(const QString& t) {
            if (t != testo || testo.isNull()) {
                testo = t;
                data = data_aaaammgg(t);
            }
            return data;
        }
    };
    static thread_local DataLetta inizio_letto, subentro_letto;
    const QDate inizio = inizio_letto.di(inizio_gestione);
    const QDate subentro = subentro_letto.di(data_subentro);
    return inizio.isValid() && subentro.isValid() ? double(inizio.daysTo(subentro)) : 0.0;
}

struct CampiUnita {
    Unita& u;
    double Unita::*campi[5];
    bool ha(int k) const { return campi[k] != nullptr; }
    void doppio(int k, double x) { u.*campi[k] += x; }
    void valuta(int k, Valuta v) { aggiungi_valuta(u.*campi[k], v); }
    bool subentro_proprietario() const { return u.subentro_proprietario == 1; }
    bool subentro_inquilino() const { return u.subentro_inquilino == 1; }
    const Unita& unita() const { return u; }
    double giorni(bool proprietario, const SubentroRipartizione& s) const {
        return giorni_al_subentro(s.inizio_gestione,
                                  proprietario ? u.data_subentro_proprietario : u.data_subentro_inquilino);
    }
};

struct CelleUnita {
    CellaAccumulo* const* colonne; // five, null where the accumulators name no field
    std::size_t i;
    std::uint8_t segni;
    const Unita& u;
    const double* giorni_subentro; // the unit's two takeovers' days (owner, tenant)
    bool ha(int k) const { return colonne[k] != nullptr; }
    void doppio(int k, double x) { colonne[k][i].somma_doppio(x); }
    void valuta(int k, Valuta v) { colonne[k][i].somma_valuta(v); }
    bool subentro_proprietario() const { return segni & 2; }
    bool subentro_inquilino() const { return segni & 4; }
    const Unita& unita() const { return u; }
    double giorni(bool proprietario, const SubentroRipartizione&) const {
        return giorni_subentro[proprietario ? 0 : 1];
    }
};

// One role's part split at a takeover; `doppio` adds the whole part in double
// arithmetic (the owner's), otherwise as currency.
template <class Posto>
void dividi_parte(Posto& p, double parte, bool doppio, int attuale, int uscente, const QString& data_subentro,
                  const SubentroRipartizione& s) {
    auto intera = [&](int k) {
        if (doppio)
            p.doppio(k, parte);
        else
            p.valuta(k, Valuta::da_double(parte));
    };
    if (s.criterio == SUBENTRO_PRO_RATA) {
        const double d = p.giorni(attuale == POSTO_PROPRIETARIO, s);
        const double g = s.giorni_gestione > 0 ? double(s.giorni_gestione) : 1.0;
        const Valuta uscita = Valuta::da_double(parte / g * d);
        const Valuta resto = Valuta::da_double(parte - uscita.in_double());
        p.valuta(attuale, resto);
        p.valuta(uscente, uscita);
    } else if (s.criterio == SUBENTRO_DATA_REGISTRAZIONE) {
        intera(s.data_movimento >= data_subentro ? attuale : uscente);
    }
}

template <class Posto>
void accumula_in(Posto& p, double proprietario, Valuta inquilino, const SubentroRipartizione* subentro) {
    if (subentro && p.ha(POSTO_PROPRIETARIO_USCENTE) && p.subentro_proprietario())
        dividi_parte(p, proprietario, true, POSTO_PROPRIETARIO, POSTO_PROPRIETARIO_USCENTE,
                     p.unita().data_subentro_proprietario, *subentro);
    else
        p.doppio(POSTO_PROPRIETARIO, proprietario);
    if (subentro && p.ha(POSTO_INQUILINO_USCENTE) && p.subentro_inquilino())
        dividi_parte(p, inquilino.in_double(), false, POSTO_INQUILINO, POSTO_INQUILINO_USCENTE,
                     p.unita().data_subentro_inquilino, *subentro);
    else
        p.valuta(POSTO_INQUILINO, inquilino);
    if (p.ha(POSTO_COPIA)) p.valuta(POSTO_COPIA, inquilino);
}
// Out of the allocation's loop: a few units have a takeover.
[[gnu::noinline]] void accumula_diviso(CelleUnita& c, const PartiQuota& parti, const SubentroRipartizione& s) {
    accumula_in(c, parti.proprietario, parti.inquilino, &s);
}
} // namespace ripartizione_cpp

const double* Ripartizione::giorni_subentro(const SubentroRipartizione& s) {
    if (giorni_subentro_.size() != 2 * unita_.size() || s.inizio_gestione != giorni_inizio_ ||
        giorni_inizio_.isNull()) {
        giorni_inizio_ = s.inizio_gestione;
        giorni_subentro_.assign(2 * unita_.size(), 0.0);
        for (std::size_t p = 0; p < unita_.size(); ++p) {
            const Unita& u = unita_[p].second;
            if (u.subentro_proprietario == 1)
                giorni_subentro_[2 * p] = giorni_al_subentro(s.inizio_gestione, u.data_subentro_proprietario);
            if (u.subentro_inquilino == 1)
                giorni_subentro_[2 * p + 1] = giorni_al_subentro(s.inizio_gestione, u.data_subentro_inquilino);
        }
    }
    return giorni_subentro_.data();
}

const Ripartizione::ValoriEdificio& Ripartizione::valori_edificio(int numero, const Tabella& tab, int edificio) {
    auto [it, nuovo] = valori_.try_emplace(numero * 100 + edificio);
    if (nuovo) {
        const MisuraTabella m = misura_tabella(numero, tab);
        for (int p : per_edificio_[std::size_t(edificio)])
            it->second.valori.push_back(p >= 0 ? misura_unita(unita_[std::size_t(p)].second, m) : 0.0);
        it->second.somma = somma_pesi(it->second.valori).in_double();
    }
    return it->second;
}

EsitoRipartizione Ripartizione::ripartisci_numero(Valuta importo, const VoceSpesa& voce, int b,
                                                  const Accumulatori& acc, const SubentroRipartizione* subentro) {
    const Tabella* tab = tabella(voce.tabella);
    if (!tab) return EsitoRipartizione::TabellaMancante;
    if (b < 1 || b > 99) return EsitoRipartizione::Ripartito;
    const std::vector<int>& posti = per_edificio_[std::size_t(b)];

    if (accumulo_) {
        const ValoriEdificio& v = valori_edificio(voce.tabella, *tab, b);
        CellaAccumulo* colonne[5];
        double Unita::*const campi[5] = {acc.proprietario, acc.inquilino, acc.copia_inquilino,
                                         acc.proprietario_uscente, acc.inquilino_uscente};
        for (int k = 0; k < 5; ++k)
            colonne[k] = campi[k] ? colonna(campi[k])->celle.data() : nullptr;
        // The units whose parts are split at a takeover (their flag, and a field
        // for the outgoing person) take the general path; the others only add.
        const std::uint8_t divisi =
            subentro ? std::uint8_t((colonne[POSTO_PROPRIETARIO_USCENTE] ? 2 : 0) |
                                    (colonne[POSTO_INQUILINO_USCENTE] ? 4 : 0))
                     : 0;
        const double* giorni = divisi ? giorni_subentro(*subentro) : nullptr;
        CellaAccumulo* const proprietario = colonne[POSTO_PROPRIETARIO];
        CellaAccumulo* const inquilino = colonne[POSTO_INQUILINO];
        CellaAccumulo* const copia = colonne[POSTO_COPIA];
        quote_edificio(importo, *tab, posti, v.valori.data(), v.somma, [&](std::size_t i, double q) {
            const std::size_t p = std::size_t(posti[i]);
            const std::uint8_t segni = segni_[p];
            const PartiQuota parti = parti_quota(q, segni & 1, voce);
            if (segni & divisi) {
                CelleUnita c{colonne, p, segni, unita_[p].second, giorni + 2 * p};
                accumula_diviso(c, parti, *subentro);
                return;
            }
            proprietario[p].somma_doppio(parti.proprietario);
            inquilino[p].somma_valuta(parti.inquilino);
            if (copia) copia[p].somma_valuta(parti.inquilino);
        });
        return EsitoRipartizione::Ripartito;
    }

    const MisuraTabella m = misura_tabella(voce.tabella, *tab);
    // The values of the units that have a record; a unit without one gets nothing.
    std::vector<double> valori;
    valori.reserve(posti.size());
    for (int p : posti)
        valori.push_back(p >= 0 ? misura_unita(unita_[std::size_t(p)].second, m) : 0.0);
    const double somma = somma_pesi(valori).in_double();
    quote_edificio(importo, *tab, posti, valori.data(), somma, [&](std::size_t i, double q) {
        Unita& u = unita_[std::size_t(posti[i])].second;
        const PartiQuota parti = parti_quota(q, !u.inquilino.isEmpty(), voce);
        accumula_quote(u, parti.proprietario, parti.inquilino, acc, subentro);
    });
    return EsitoRipartizione::Ripartito;
}

int giorni_periodo(const QString& inizio, const QString& fine) {
    const QDate a = data_aaaammgg(inizio);
    const QDate b = data_aaaammgg(fine);
    if (!a.isValid() || !b.isValid()) return 1;
    return int(a.daysTo(b)) + 1;
}

void accumula_quote(Unita& u, double proprietario, Valuta inquilino, const Accumulatori& acc,
                    const SubentroRipartizione* subentro) {
    CampiUnita c{u, {acc.proprietario, acc.inquilino, acc.copia_inquilino, acc.proprietario_uscente,
                     acc.inquilino_uscente}};
    accumula_in(c, proprietario, inquilino, subentro);
}

void Ripartizione::inizia_accumulo() {
    if (accumulo_) return;
    lascia_accumulo();
    accumulo_ = true;
    segni_.resize(unita_.size());
    posizioni_.reserve(unita_.size());
    for (std::size_t p = 0; p < unita_.size(); ++p) {
        const Unita& u = unita_[p].second;
        segni_[p] = std::uint8_t((u.inquilino.isEmpty() ? 0 : 1) | (u.subentro_proprietario == 1 ? 2 : 0) |
                                 (u.subentro_inquilino == 1 ? 4 : 0));
        posizioni_.insert(unita_[p].first, int(p));
    }
}

void Ripartizione::concludi_accumulo() {
    if (!accumulo_) return;
    for (const Colonna& c : colonne_)
        for (std::size_t p = 0; p < unita_.size(); ++p)
            unita_[p].second.*c.campo = c.celle[p].in_double();
    lascia_accumulo();
}

void Ripartizione::lascia_accumulo() {
    accumulo_ = false;
    colonne_.clear();
    segni_.clear();
    valori_.clear();
    posizioni_.clear();
    giorni_subentro_.clear();
    giorni_inizio_ = QString();
}

Ripartizione::Colonna* Ripartizione::colonna(double Unita::*campo, bool azzerata) {
    for (Colonna& c : colonne_)
        if (c.campo == campo) return &c;
    Colonna& c = colonne_.emplace_back();
    c.campo = campo;
    c.celle.reserve(unita_.size());
    for (const auto& [chiave, u] : unita_)
        c.celle.emplace_back(azzerata ? 0.0 : u.*campo);
    return &c;
}

double Ripartizione::quota(std::size_t posizione, double Unita::*campo) const {
    if (accumulo_)
        for (const Colonna& c : colonne_)
            if (c.campo == campo) return c.celle[posizione].in_double();
    return unita_[posizione].second.*campo;
}

void Ripartizione::aggiungi(std::size_t posizione, double Unita::*campo, double importo) {
    if (accumulo_)
        colonna(campo)->celle[posizione].somma_doppio(importo);
    else
        unita_[posizione].second.*campo += importo;
}

int Ripartizione::posizione(const QString& chiave) const {
    if (accumulo_) {
        return posizioni_.value(chiave, -1);
    }
    // Units are in key order: a binary search finds the key.
    auto it = std::lower_bound(unita_.begin(), unita_.end(), chiave,
                               [](const std::pair<QString, Unita>& a, const QString& k) { return a.first < k; });
    if (it == unita_.end() || it->first != chiave) return -1;
    return int(it - unita_.begin());
}

int Ripartizione::posizione(std::string_view chiave) const {
    // A key "bbnnn" is found by its building and number without building a text.
    if (chiave.size() == 5 &&
        std::all_of(chiave.begin(), chiave.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int b = (chiave[0] - '0') * 10 + (chiave[1] - '0');
        const int n = (chiave[2] - '0') * 100 + (chiave[3] - '0') * 10 + (chiave[4] - '0');
        if (b >= 1 && b <= 99 && n >= 1 && n <= int(per_edificio_[std::size_t(b)].size())) {
            const int p = per_edificio_[std::size_t(b)][std::size_t(n - 1)];
            if (p >= 0 && unita_[std::size_t(p)].first == QLatin1StringView(chiave.data(), qsizetype(chiave.size())))
                return p;
        }
    }
    return posizione(QString::fromUtf8(chiave.data(), qsizetype(chiave.size())));
}

bool Ripartizione::scrivi_unita(std::int16_t posizione) {
    // Each unit is written as it stands; the write buffer ends holding the last
    // one written (or the one that failed), as a copy per unit would leave it.
    for (const auto& [chiave, u] : unita_) {
        VmxPut(h_edi, chiave, u, 2);
        if (stato_archivi != 0) {
            rec_edi_w = u;
            errore_archivi(4, 8, posizione);
            return false;
        }
    }
    if (!unita_.empty()) rec_edi_w = unita_.back().second;
    return true;
}
