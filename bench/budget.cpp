// The ordinary budget on a supercondominium of 100 units a building with 40
// tables, 200 budget lines, 12 instalments and a takeover every 25 units: the
// definitive generation at 1,000, 3,000 and 9,900 units against the same
// reads, arithmetic and writes in plain SQLite, which must leave the same rows;
// at 3,000 units the allocation print per unit and the detailed print by table
// (sheet model only), each against plain SQLite reading the same records in
// one read transaction, and the report sort of
// 1,000 and 10,000 rows against the plain stable sort.
#include <benchmark/benchmark.h>

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

#include "F1Book.h"
#include "annullamento.h"
#include "archivi.h"
#include "bench_comune.h"
#include "consuntivo_grezzo.h"
#include "contesto.h"
#include "generazione.h"
#include "gestioni.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "ordinades.h"
#include "righe_preventivo.h"
#include "ripartizione_tabelle.h"
#include "ripartizione_unita.h"
#include "sqlite_grezzo.h"
#include "utente.h"

namespace {
using bench::fallito;

OpzioniGrandeInstallazione opzioni_preventivo(int unita) {
    OpzioniGrandeInstallazione o = bench::opzioni_grande(unita);
    o.righe_preventivo = 200;
    o.rate = 12;
    o.subentri_ogni = 25;
    return o;
}

struct DatiPreventivo : bench::InstallazioneGrande {
    int rate = 0; // instalments of a definitive run
    QString database, copia;

    explicit DatiPreventivo(int unita) : InstallazioneGrande(opzioni_preventivo(unita)) {
        scegli_supercondominio();
        // The year as generated never: each run starts from a copy of it.
        database = bench::grezzo::database_gestione();
        copia = database + ".copia";
        chiudi_archivi_di_prova();
        if (!QFile::copy(database, copia)) fallito("copia della gestione");
        scegli_supercondominio();
        // One definitive run counts the instalments; the floor must write the same rows.
        if (genera_preventivo(false, true) != EsitoGenerazione::Effettuata) fallito("genera_preventivo");
        const std::string progetto = impronta();
        ripristina();
        grezzo();
        if (impronta() != progetto) fallito("la generazione grezza non scrive le stesse righe");
        ripristina();
    }

    void ripristina() {
        chiudi_archivi_di_prova();
        if (!QFile::remove(database) || !QFile::copy(copia, database)) fallito("ripristino della gestione");
        scegli_supercondominio();
    }

    // Every row a run writes, as stored; counts the instalments.
    std::string impronta() {
        vmx::VmxRilasciaLetture();
        bench::grezzo::Connessione c(database, bench::grezzo::database_condominio());
        std::string tutto;
        for (const char* t : {"edi", "sd", "ges", "pr"}) {
            bench::grezzo::Istruzione q(c.db(), std::string("SELECT k, r FROM main.") + t + " ORDER BY k");
            int n = 0;
            while (q.passo() == SQLITE_ROW) {
                tutto.append(q.colonna_testo(0)).push_back('\0');
                tutto.append(q.colonna_blob(1)).push_back('\0');
                ++n;
            }
            if (std::string_view(t) == "sd") rate = n;
        }
        return tutto;
    }

    void grezzo() const;
};

// The floor of a definitive run: the units, tables, weights, items and lines
// read, every line allocated, each unit's instalments added under the
// counter's numbers, the units and the year's record rewritten, in one transaction.
void DatiPreventivo::grezzo() const {
    using namespace bench::grezzo;
    Connessione c(database, database_condominio());
    c.esegui("BEGIN IMMEDIATE");
    static const Tracciato tges(Gestione::info.tmpl), tbp(RigaPreventivo::info.tmpl);
    std::vector<std::uint32_t> in;
    std::string ges;
    {
        Istruzione q(c.db(), "SELECT r FROM main.ges WHERE k = '1'");
        if (q.passo() != SQLITE_ROW) fallito("gestione grezza");
        ges = q.colonna_blob(0);
    }
    if (!tges.inizi(ges, in)) fallito("gestione grezza");
    const int n = std::clamp<int>(intero_in(ges, in[3]), 0, 12);
    // The instalments' dates "dd/mm/yyyy" as "yyyymmdd", and as the description writes them.
    std::string date[13], testi[13];
    {
        std::uint32_t p = in[5];
        for (int i = 0; i <= 12; ++i) {
            const std::string_view d = testo_in(ges, p);
            p += std::uint32_t(d.size() + 1);
            if (i == 0 || i > n || d.size() != 10) continue;
            date[i] = std::string(d.substr(6, 4)) + std::string(d.substr(3, 2)) + std::string(d.substr(0, 2));
            testi[i] = "Rata bilancio preventivo " + std::string(d);
        }
    }
    ConsuntivoGrezzo g(c);
    g.carica();
    g.azzera({PREV_P, PREV_I});
    Istruzione righe(c.db(), "SELECT r FROM main.bp WHERE k = ?1");
    for (int i = 0;; ++i) {
        char k[12];
        std::snprintf(k, sizeof k, "%05d", i);
        righe.testo(1, k);
        if (righe.passo() != SQLITE_ROW) break;
        const std::string_view r = righe.colonna_blob(0);
        if (!tbp.inizi(r, in, 3)) fallito("riga grezza");
        if (const VoceGrezza* v = g.voce(testo_in(r, in[1])))
            g.ripartisci(Valuta::da_double(doppio_in(r, in[2])), *v,
                         rec_condo.supercondominio == 0 ? "01" : testo_in(r, in[3]), {PREV_P, PREV_I}, nullptr);
        righe.reset();
    }
    // The counter's numbers, one block.
    std::int32_t numero = 0;
    std::string testo_contatore;
    {
        Istruzione q(c.db(), "SELECT r FROM main.pr WHERE k = 'sd'");
        if (q.passo() == SQLITE_ROW) {
            numero = intero32_in(q.colonna_blob(0), 0);
            testo_contatore = testo_in(q.colonna_blob(0), 4);
        }
    }
    Istruzione w(c.db(), "INSERT INTO main.sd(k, r, i1, i2, i3, i4, i5) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    Codifica r;
    for (const UnitaGrezza& u : g.unita()) {
        const double quote[2] = {u.campi[PREV_P], u.campi[PREV_I]};
        if (quote[0] == 0 && quote[1] == 0) continue;
        // Owner, tenant, incoming owner, incoming tenant: an instalment on or after a takeover is the incoming person's.
        for (int ruolo = 1; ruolo <= 4; ++ruolo) {
            const bool entrante = ruolo > 2;
            const bool proprietario = ruolo % 2 == 1;
            const bool subentro = proprietario ? u.subentro_p : u.subentro_i;
            const std::string& data_subentro = proprietario ? u.data_sub_p : u.data_sub_i;
            const std::string& persona = ruolo == 1 ? u.proprietario
                                         : ruolo == 2 ? u.codice_inquilino
                                         : ruolo == 3 ? u.nuovo_p
                                                      : u.nuovo_i;
            for (int i = 1; i <= n; ++i) {
                const bool dopo = subentro && date[i] >= data_subentro;
                if (entrante != dopo) continue;
                const Valuta importo = quoziente_valuta(quote[proprietario ? 0 : 1], n).arrotonda_meta_su(2);
                if (importo == Valuta()) continue;
                const std::string pd = persona + date[i], ud = u.chiave + date[i];
                r.clear();
                r.testo(date[i]).testo(persona).testo(pd).testo(u.chiave).testo(ud).testo(testi[i]);
                r.int16(TIPO_RATA_PREVENTIVO).int16(std::int16_t(ruolo)).dbl(importo.in_double()).dbl(0);
                r.testo(date[i]).testo({}).testo({}).testo({}).int16(0).int16(0).int16(0);
                r.testo({}).testo({}).testo({}).dbl(0).dbl(0).dbl(0);
                char k[16];
                std::snprintf(k, sizeof k, "%08d", ++numero);
                w.testo(1, k);
                w.blob(2, r.dati());
                w.testo(3, date[i]);
                w.testo(4, persona.substr(0, 5));
                w.testo(5, pd.substr(0, 13));
                w.testo(6, u.chiave.substr(0, 5));
                w.testo(7, ud.substr(0, 13));
                w.esegui();
            }
        }
    }
    {
        Codifica pr;
        pr.int32(numero).testo(testo_contatore);
        Istruzione q(c.db(), "INSERT OR REPLACE INTO main.pr(k, r) VALUES('sd', ?1)");
        q.blob(1, pr.dati());
        q.esegui();
    }
    g.scrivi();
    // The year generated for good, without the rounding.
    const double zero = 0, uno = 1;
    std::memcpy(ges.data() + in[9], &zero, 8);
    std::memcpy(ges.data() + in[10], &uno, 8);
    Istruzione q(c.db(), "UPDATE main.ges SET r = ?1 WHERE k = '1'");
    q.blob(1, ges);
    q.esegui();
    c.esegui("COMMIT");
}

DatiPreventivo& dati(int unita = 3000) {
    return bench::dati_di<DatiPreventivo>(unita);
}

void BM_GeneraPreventivo(benchmark::State& s) {
    const int n = int(s.range(0));
    DatiPreventivo& d = dati(n);
    bench::confronta(
        s, "generazione preventivo", n,
        [] {
            if (genera_preventivo(false, true) != EsitoGenerazione::Effettuata) fallito("generazione");
        },
        [&] { d.grezzo(); }, [&] { d.ripristina(); });
    s.counters["rate"] = d.rate;
}

// What the allocation prints read, read raw: units, tables, weights,
// persons, the budget lines and the items.
std::vector<bench::grezzo::Fonte> letture_ripartizione() {
    using bench::grezzo::tracciato_di;
    return {{"main.edi", &tracciato_di<Unita>()},
            {"c.tab", &tracciato_di<Tabella>()},
            {"c.ted", &tracciato_di<RipartizioneEdificio>()},
            {"main.pp", &tracciato_di<Persona>()},
            {"main.bp", &tracciato_di<RigaPreventivo>()},
            {"c.spe", &tracciato_di<VoceSpesa>()}};
}

void BM_RipartizionePerUnita(benchmark::State& s) {
    dati();
    ColonneRipartizione tutte;
    tutte.fill(true);
    bench::grezzo::confronta_letture(s, "ripartizione per unita", letture_ripartizione(), [&] {
        const auto unita = ripartisci_preventivo();
        if (!unita) fallito("ripartizione fallita");
        Gestione g;
        leggi_gestione(g, 0);
        F1Book f;
        foglio_ripartizione(f, *unita, g, tutte, nominativi());
        benchmark::DoNotOptimize(f.ultima_riga());
    });
}

void BM_RipartizionePerTabelle(benchmark::State& s) {
    dati();
    bench::grezzo::confronta_letture(s, "ripartizione per tabelle", letture_ripartizione(), [] {
        F1Book f;
        if (!ripartizione_per_tabelle(f, false)) fallito("ripartizione fallita");
        benchmark::DoNotOptimize(f.ultima_colonna());
    });
}

struct RigaBench {
    QString chiave;
    double importo;
};

std::vector<RigaBench> righe_casuali(int n) {
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> parola(0, 499);
    std::vector<RigaBench> v;
    for (int i = 0; i < n; ++i)
        v.push_back(
            {QStringLiteral("CATEGORIA %1 VOCE %2").arg(parola(gen) % 20).arg(parola(gen)), double(i)});
    return v;
}

bool stesse_righe(const std::vector<RigaBench>& a, const std::vector<RigaBench>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const RigaBench& x, const RigaBench& y) { return x.chiave == y.chiave && x.importo == y.importo; });
}

// The floor is the plainest sort of the same rows: std::stable_sort on the
// key itself (QString's < compares UTF-16 code units, as the report sort does).
void BM_Ordinades(benchmark::State& s) {
    const int n = int(s.range(0));
    const auto righe = righe_casuali(n);
    std::vector<RigaBench> progetto, grezzo;
    auto ordina_progetto = [&] { ordinades(progetto, [](const RigaBench& r) { return r.chiave; }); };
    auto ordina_grezzo = [&] {
        std::stable_sort(grezzo.begin(), grezzo.end(),
                         [](const RigaBench& a, const RigaBench& b) { return a.chiave < b.chiave; });
    };
    progetto = grezzo = righe;
    ordina_progetto();
    ordina_grezzo();
    if (!stesse_righe(progetto, grezzo)) fallito("l'ordinamento grezzo non dà le stesse righe");
    bench::confronta(s, "ordinades (righe)", n, ordina_progetto, ordina_grezzo, [&] { progetto = grezzo = righe; });
}
// Size by size, so that each installation is made once.
const bool registrati = [] {
    for (int n : bench::DIMENSIONI) {
        bench::registra_confronto("BM_GeneraPreventivo", BM_GeneraPreventivo, n);
        if (n != 3000) continue;
        bench::registra_confronto("BM_RipartizionePerUnita", BM_RipartizionePerUnita, n);
        bench::registra_confronto("BM_RipartizionePerTabelle", BM_RipartizionePerTabelle, n);
    }
    for (int n : {1000, 10000})
        bench::registra_confronto("BM_Ordinades", BM_Ordinades, n)->Iterations(51);
    return true;
}();
} // namespace
