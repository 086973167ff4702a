// The extraordinary budgets on a supercondominium of 20 buildings × 150 units
// (half with tenants, owners' and tenants' takeovers) with a budget of 20
// lines of both scopes: the definitive generation with 12 instalments, the
// allocation print per unit (sheet model only) and the deletion with its
// instalments, each against plain SQLite doing the same reads and writes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "F1Book.h"
#include "archivi.h"
#include "bench_comune.h"
#include "bilanci_straordinari.h"
#include "contesto.h"
#include "generazione_straordinaria.h"
#include "gestioni.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "sqlite_grezzo.h"
#include "stampa_straordinario.h"
#include "utente.h"

namespace {
using bench::fallito;

// The budget's key in main.bs, and also the text the floor writes in field 12 of its instalments.
const QString NOME = QStringLiteral("STRAORDINARIO");

// Fills date[1] to date[12] and leaves index 0 alone. The month is padded to two digits: i = 1
// gives 28/01/2024, i = 12 gives 28/12/2024.
PianoRate piano_mensile() {
    PianoRate p;
    p.numero_rate = 12;
    for (int i = 1; i <= 12; ++i)
        p.date[std::size_t(i)] = QStringLiteral("28/%1/2024").arg(i, 2, 10, QChar('0'));
    return p;
}

OpzioniGrandeInstallazione opzioni_straordinari() {
    OpzioniGrandeInstallazione o = bench::opzioni_supercondominio(20, 150);
    o.tabelle = 40;
    o.rate = 12;
    o.subentri_ogni = 25;
    o.righe_straordinario = 20;
    o.subentri_inquilino_ogni = 30;
    return o;
}

struct DatiStraordinari : bench::InstallazioneGrande {
    BilancioStraordinario bilancio;
    int rate = 0;

    // The budget is copied into bilancio before anything is generated, because annulla deletes the
    // record and ripristina writes it back from this copy. One trial generation then gives the
    // number of instalments, and annulla takes them away again, so the benchmarks start with the
    // budget registered and no instalments from it.
    DatiStraordinari() : InstallazioneGrande(opzioni_straordinari()) {
        scegli_supercondominio();
        const auto b = leggi_bilancio_straordinario(NOME);
        if (!b) fallito("bilancio");
        bilancio = *b;
        genera();
        apri_sd();
        std::int64_t n = 0;
        // Counts the whole ledger, so rate is the generation's own number as long as the ledger
        // was empty before it; BM_GeneraStraordinarioDefinitivo checks the rows it adds against
        // this number.
        vmx::VmxConta(h_sd, n);
        chiudi_sd();
        rate = int(n);
        annulla();
    }
    void genera() {
        if (genera_bilancio_straordinario(NOME, piano_mensile(), true) != EsitoGenerazione::Effettuata)
            fallito("genera_bilancio_straordinario");
    }
    // The instalments deleted and the budget back as registered.
    void annulla() {
        if (annulla_bilancio_straordinario(NOME) != EsitoAnnullamentoStraordinario::Eliminato)
            fallito("annulla");
        // The deletion takes the budget's record as well as its instalments; without this the next
        // generation would find no budget under NOME.
        ripristina();
    }
    void ripristina() {
        apri_bs();
        VmxPut(h_bs, NOME, bilancio, 0);
        chiudi_bs();
    }
};

// Built on the first call and shared by the three benchmarks, so each of them must leave the
// budget registered and its instalments removed for the one that runs next.
DatiStraordinari& dati() {
    static auto d = std::make_unique<DatiStraordinari>();
    return *d;
}

using namespace bench::grezzo;

// A generation's floor in one transaction: the units, tables, weights, the
// budget and its items read, every unit written back and `rate` instalments
// added under the next numbers of the ledger's counter, moved once; their keys.
std::vector<std::string> generazione_grezza(int rate) {
    const Tracciato& ts = tracciato_di<Scadenza>();
    const Tracciato& tu = tracciato_di<Unita>();
    Scrittura w;
    leggi_tutto(w.c, "c.tab", tracciato_di<Tabella>());
    leggi_tutto(w.c, "c.ted", tracciato_di<RipartizioneEdificio>());
    PerChiave bilancio(w.c, "main.bs");
    PerChiave voce(w.c, "c.spe");
    leggi_record(bilancio, NOME.toStdString());
    for (const QString& v : dati().bilancio.voci)
        if (!v.isEmpty()) leggi_record(voce, v.toStdString());
    // The units are copied out of the scan and written back after it, so the table is not changed
    // while it is being read.
    std::vector<std::pair<std::string, std::string>> unita;
    scorri(w.c, "main.edi", tu, [&](const Letto& l) {
        unita.emplace_back(l.chiave, l.r);
        return true;
    });
    Scrittore riscrivi(w.c, "main.edi", tu, 2), scadenze(w.c, "main.sd", ts, 1);
    Contatori contatori(w.c);
    for (const auto& [k, r] : unita)
        riscrivi.scrivi(k, r);
    // The counter holds the last number used, hence the increment before the key is made: from
    // 100, three instalments take 101, 102 and 103, and 103 is stored after the loop.
    std::int32_t n = contatori.ultimo("sd");
    const std::string nome = NOME.toStdString(), data = "20240128";
    // One record serves all the rows, which differ by key alone. Fields 0 and 10 hold 28 January
    // 2024, the first date of piano_mensile, and field 12 is the one annullamento_grezzo compares.
    std::string rata = ts.vuoto(
        {{0, data}, {1, "00051"}, {3, "01001"}, {5, "STRAORDINARIO 1° rata"}, {10, data}, {12, nome}});
    metti<std::int16_t>(rata, inizio(ts, rata, 6), TIPO_RATA_STRAORDINARIO);
    std::vector<std::string> chiavi;
    for (int i = 0; i < rate; ++i) {
        chiavi.emplace_back(contatori.chiave(++n));
        scadenze.scrivi(chiavi.back(), rata);
    }
    contatori.scrivi("sd", n);
    w.fine();
    return chiavi;
}

// The floor's instalments taken out again.
void togli_grezze(const std::vector<std::string>& chiavi) {
    Scrittura w;
    // Prepared once and bound again for each key. Just the rows go: the counter keeps the value
    // the generation stored.
    Istruzione cancella(w.c.db(), "DELETE FROM main.sd WHERE k = ?1");
    for (const std::string& k : chiavi) {
        cancella.testo(1, k);
        cancella.esegui();
    }
    w.fine();
}

const std::vector<std::string> LEDGER = {"main.sd"};

void BM_GeneraStraordinarioDefinitivo(benchmark::State& s) {
    auto& d = dati();
    // What the last run left, undone before the next (untimed).
    std::function<void()> disfa;
    // Runs the pending undo, if there is one, then empties it so that the same rows are not undone
    // twice. On the first call there is nothing to undo.
    auto prepara = [&] {
        if (disfa) disfa();
        disfa = nullptr;
        vmx::VmxRilasciaLetture();
    };
    auto progetto = [&] {
        if (genera_bilancio_straordinario(NOME, piano_mensile(), true) != EsitoGenerazione::Effettuata)
            fallito("generazione fallita");
        disfa = [&d] { d.annulla(); };
    };
    // The capture is evaluated when grezzo is called, so the floor's generation runs inside the
    // timing; the stored lambda holds the returned keys until prepara deletes those rows.
    auto grezzo = [&] { disfa = [c = generazione_grezza(d.rate)] { togli_grezze(c); }; };
    // The floor must add as many instalments as the generation.
    prepara();
    const auto aggiunte = bench::grezzo::aggiunte(LEDGER, progetto);
    prepara();
    if (aggiunte != bench::grezzo::aggiunte(LEDGER, grezzo) || aggiunte[0] != d.rate) {
        prepara();
        s.SkipWithError("la generazione grezza non scrive le stesse righe");
        return;
    }
    bench::confronta(s, "genera straordinario", d.rate, progetto, grezzo, prepara);
    // confronta ends on a floor run, whose instalments would otherwise stay in the shared ledger.
    prepara();
    s.counters["rate"] = d.rate;
}

// Against the same files read raw: units, tables, weights, persons, the budget and the items.
void BM_StampaRipartizioneStraordinaria(benchmark::State& s) {
    auto& d = dati();
    ColonneRipartizione tutte;
    tutte.fill(true);
    confronta_letture(s, "stampa ripartizione straordinaria",
                      {{"main.edi", &tracciato_di<Unita>()},
                       {"c.tab", &tracciato_di<Tabella>()},
                       {"c.ted", &tracciato_di<RipartizioneEdificio>()},
                       {"main.pp", &tracciato_di<Persona>()},
                       {"main.bs", &tracciato_di<BilancioStraordinario>()},
                       {"c.spe", &tracciato_di<VoceSpesa>()}},
                      [&] {
                          const auto unita = ripartisci_bilancio_straordinario(d.bilancio);
                          if (!unita) fallito("ripartizione fallita");
                          F1Book f;
                          foglio_ripartizione(
                              f, *unita, straordinari::schema_ripartizione_straordinaria(d.bilancio, NOME),
                              tutte, nominativi());
                          // Keeps the compiler from dropping the sheet as unused.
                          benchmark::DoNotOptimize(f.ultima_riga());
                      });
}

// The deletion's floor in one transaction: the budget read and deleted, one
// scan of the ledger, the budget's instalments deleted.
void annullamento_grezzo() {
    const Tracciato& ts = tracciato_di<Scadenza>();
    const std::string nome = NOME.toStdString();
    Scrittura w;
    PerChiave bilancio(w.c, "main.bs");
    Istruzione togli_bilancio(w.c.db(), "DELETE FROM main.bs WHERE k = ?1");
    Istruzione cancella(w.c.db(), "DELETE FROM main.sd WHERE k = ?1");
    if (!leggi_record(bilancio, nome)) fallito("bilancio grezzo");
    togli_bilancio.testo(1, nome);
    togli_bilancio.esegui();
    // Keys are gathered during the scan and deleted after it, so rows do not vanish under the
    // cursor.
    std::vector<std::string> chiavi;
    scorri(w.c, "main.sd", ts, [&](const Letto& l) {
        if (testo_in(l.r, inizio(ts, l.r, 12)) == nome) chiavi.emplace_back(l.chiave);
        return true;
    });
    for (const std::string& k : chiavi) {
        cancella.testo(1, k);
        cancella.esegui();
    }
    w.fine();
}

void BM_AnnullaStraordinario(benchmark::State& s) {
    auto& d = dati();
    // The budget goes back before the generation, which needs it: the run before deleted it with
    // its instalments. Both sides thus start from the same budget and d.rate instalments.
    auto prepara = [&] {
        d.ripristina();
        d.genera();
        vmx::VmxRilasciaLetture();
    };
    auto progetto = [] {
        if (annulla_bilancio_straordinario(NOME) != EsitoAnnullamentoStraordinario::Eliminato)
            fallito("annullamento fallito");
    };
    const std::vector<std::string> file = {"main.sd", "main.bs"};
    prepara();
    // Row changes are negative for a deletion: main.sd, entry 0, must lose exactly d.rate rows,
    // and main.bs must change by the same number on both sides.
    const auto tolte = bench::grezzo::aggiunte(file, progetto);
    prepara();
    const bool stesse = tolte == bench::grezzo::aggiunte(file, annullamento_grezzo) && tolte[0] == -d.rate;
    if (stesse) bench::confronta(s, "annulla straordinario", d.rate, progetto, annullamento_grezzo, prepara);
    // Whichever side ran last has deleted the budget, so it is put back on both outcomes before
    // the shared data is used again.
    d.ripristina();
    if (!stesse) s.SkipWithError("l'annullamento grezzo non toglie le stesse righe");
    s.counters["rate"] = d.rate;
}

const bool registrati =
    bench::registra_confronti({{"BM_GeneraStraordinarioDefinitivo", BM_GeneraStraordinarioDefinitivo},
                               {"BM_StampaRipartizioneStraordinaria", BM_StampaRipartizioneStraordinaria},
                               {"BM_AnnullaStraordinario", BM_AnnullaStraordinario}},
                              5);
} // namespace
