// The water bills of the supercondominium (20 buildings of 150 units): the
// document of the first 1,000 units and of all 3,000, one to a page and two to
// a sheet (the 3,000 should cost about three times the 1,000), and the
// preview's drawing of one page of either document, which should not grow
// with the document. The copy of the 3,000 rows into a spreadsheet sheet
// beside them. The bills' rows read from the units and persons, against
// plain SQLite reading the same rows with prepared statements.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "F1Book.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "bench_comune.h"
#include "bollette.h"
#include "contesto.h"
#include "esportazioni_contatori.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "righe_contatore.h"

namespace {

OpzioniGrandeInstallazione opzioni() {
    OpzioniGrandeInstallazione o = bench::opzioni_supercondominio(20, 150);
    o.tabelle = 1;
    return o;
}

struct AmbienteBollette : bench::InstallazioneProvata {
    AmbienteBollette() : InstallazioneProvata(opzioni(), codice_supercondominio(opzioni())) {
        bench::stampa_in_courier(10);
        flag_euro = VALUTA_EURO;
        righe = carica_righe_contatore();
        // Every unit billed, with figures of every width.
        for (std::size_t i = 0; i < righe.size(); ++i) {
            RigaContatore& r = righe[i];
            r.precedente = double(i * 7);
            r.attuale = double(i * 7 + 30 + i % 200);
            r.importo = Valuta::da_double(r.consumo());
            r.importo_consumo = Valuta::da_double(r.consumo() * 1.37);
            r.quota_fissa = Valuta::intero(12);
            r.accessorie_1 = Valuta::da_double(r.consumo() * 0.2);
            r.accessorie_2 = Valuta();
            r.subtotale = *r.importo_consumo + *r.quota_fissa + *r.accessorie_1;
            r.iva = Valuta::da_double(r.subtotale->in_double() / 10);
            r.totale = *r.subtotale + *r.iva;
        }
        opzioni_stampa.intestazione = "Bolletta acqua primo semestre";
        opzioni_stampa.nome_accessorie_1 = "Fognatura";
        opzioni_stampa.nome_accessorie_2 = "(spese accessorie)";
        opzioni_stampa.note = {"Pagare entro il 30/06", "Ufficio aperto il martedì"};
        if (righe.size() != 3000) pronto = false;
    }
    std::vector<RigaContatore> righe;
    OpzioniBollette opzioni_stampa;
};

AmbienteBollette& ambiente() {
    static AmbienteBollette a;
    return a;
}

bool pronto(benchmark::State& s) {
    return bench::pronto_o_salta(s, ambiente().pronto);
}

std::vector<RigaContatore> prime(std::size_t n) {
    const auto& r = ambiente().righe;
    return {r.begin(), r.begin() + std::ptrdiff_t(std::min(n, r.size()))};
}

void documento(VSPrinter& s, const std::vector<RigaContatore>& righe, bool due_per_foglio) {
    s.imposta_anteprima(true);
    s.inizia_documento();
    s.imposta_carattere(font_stampa);
    s.imposta_dimensione(dimensione_font);
    scrivi_bollette(s, righe, ambiente().opzioni_stampa, due_per_foglio);
    s.fine_documento();
}

// The bill document of the first N units (range 0) and a page count.
void BM_documento_bollette(benchmark::State& st) {
    if (!pronto(st)) return;
    const auto righe = prime(std::size_t(st.range(0)));
    const bool due = st.range(1) != 0;
    int pagine = 0;
    for (auto _ : st) {
        VSPrinter s;
        documento(s, righe, due);
        pagine = s.numero_pagine();
    }
    st.counters["pagine"] = pagine;
    st.counters["bollette"] = double(righe.size());
}
BENCHMARK(BM_documento_bollette)
    ->ArgsProduct({{1000, 3000}, {0, 1}})
    ->ArgNames({"unita", "due_per_foglio"})
    ->Unit(benchmark::kMillisecond);

// The preview draws the page it shows: one page of the document of N units.
void BM_anteprima_una_pagina(benchmark::State& st) {
    if (!pronto(st)) return;
    VSPrinter s;
    documento(s, prime(std::size_t(st.range(0))), false);
    QImage immagine(s.formato_pagina().toSize(), QImage::Format_RGB32);
    for (auto _ : st) {
        immagine.fill(Qt::white);
        QPainter p(&immagine);
        s.disegna_pagina(p, s.numero_pagine() / 2, 72);
    }
    st.counters["pagine"] = s.numero_pagine();
}
BENCHMARK(BM_anteprima_una_pagina)->Arg(1000)->Arg(3000)->ArgName("unita")->Unit(benchmark::kMillisecond);

// "C&opia" of the 3,000 rows into a sheet.
void BM_foglio_consumi(benchmark::State& st) {
    if (!pronto(st)) return;
    for (auto _ : st) {
        F1Book b;
        riempi_foglio_consumi(b, ambiente().righe, "Fognatura", "", true, true);
        benchmark::DoNotOptimize(b.ultima_riga());
    }
}
BENCHMARK(BM_foglio_consumi)->Unit(benchmark::kMillisecond);


// ------------------------------------------------------------ rows, against SQLite

// Mean milliseconds of a run of `leggi`, kept for the ratio printed at the end.
template <class F> void misura_righe(benchmark::State& st, double& ms, F&& leggi) {
    std::size_t n = 0;
    const auto inizio = std::chrono::steady_clock::now();
    for (auto _ : st)
        n = leggi().size();
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio).count() /
         double(std::max<benchmark::IterationCount>(st.iterations(), 1));
    st.counters["righe"] = double(n);
}

double ms_righe_progetto = 0, ms_righe_sqlite = 0;

const bool rapporto_righe = [] {
    bench::alla_fine([] {
        if (ms_righe_progetto > 0 && ms_righe_sqlite > 0)
            std::printf("righe delle bollette: %.2f ms contro %.2f ms di SQLite, rapporto %.2f\n",
                        ms_righe_progetto, ms_righe_sqlite, ms_righe_progetto / ms_righe_sqlite);
    });
    return true;
}();

void BM_righe_bollette(benchmark::State& st) {
    if (!pronto(st)) return;
    misura_righe(st, ms_righe_progetto, [] { return carica_righe_contatore(); });
}
BENCHMARK(BM_righe_bollette)->Unit(benchmark::kMillisecond);

// The same rows from the same databases: the units in key order, each unit's
// charged person by key, both decoded as the program decodes them.
struct RigheSqlite {
    sqlite3* db = nullptr;
    sqlite3_stmt* unita = nullptr;
    sqlite3_stmt* persona = nullptr;

    RigheSqlite() {
        const vmx::Posizione e = posizione_archivio(nome_file_gestione("edi").toStdString());
        const vmx::Posizione p = posizione_archivio(nome_file_gestione("pp").toStdString());
        if (sqlite3_open_v2(e.database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return;
        std::string tp = "\"" + p.tabella + "\"";
        if (p.database != e.database) {
            sqlite3_stmt* a = nullptr;
            sqlite3_prepare_v2(db, "ATTACH ?1 AS pp", -1, &a, nullptr);
            sqlite3_bind_text(a, 1, p.database.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(a);
            sqlite3_finalize(a);
            tp = "pp." + tp;
        }
        sqlite3_prepare_v2(db, ("SELECT k, r FROM \"" + e.tabella + "\" ORDER BY k").c_str(), -1, &unita, nullptr);
        sqlite3_prepare_v2(db, ("SELECT r FROM " + tp + " WHERE k = ?1").c_str(), -1, &persona, nullptr);
    }
    ~RigheSqlite() {
        sqlite3_finalize(unita);
        sqlite3_finalize(persona);
        sqlite3_close(db);
    }
    bool ok() const { return unita && persona; }

    std::vector<RigaContatore> leggi() {
        std::vector<RigaContatore> righe;
        vmx::Record rec;
        Unita u;
        Persona pe;
        // One read transaction, as one pass of the program reads.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        while (sqlite3_step(unita) == SQLITE_ROW) {
            const QString chiave = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(unita, 0)));
            rec.dati().assign(static_cast<const char*>(sqlite3_column_blob(unita, 1)),
                              std::size_t(sqlite3_column_bytes(unita, 1)));
            if (!records::da_record(rec, u)) continue;
            RigaContatore r = riga_contatore(u, chiave, chiave.left(2).toInt());
            const QByteArray k = r.persona.left(5).toUtf8();
            sqlite3_bind_text(persona, 1, k.constData(), int(k.size()), SQLITE_STATIC);
            if (sqlite3_step(persona) == SQLITE_ROW) {
                rec.dati().assign(static_cast<const char*>(sqlite3_column_blob(persona, 0)),
                                  std::size_t(sqlite3_column_bytes(persona, 0)));
                if (records::da_record(rec, pe)) r.locatario = pe.nominativo;
            }
            sqlite3_reset(persona);
            righe.push_back(std::move(r));
        }
        sqlite3_reset(unita);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        return righe;
    }
};

void BM_righe_bollette_sqlite(benchmark::State& st) {
    if (!pronto(st)) return;
    RigheSqlite s;
    if (!s.ok()) {
        st.SkipWithError("database non aperto");
        return;
    }
    misura_righe(st, ms_righe_sqlite, [&s] { return s.leggi(); });
}
BENCHMARK(BM_righe_bollette_sqlite)->Unit(benchmark::kMillisecond);

} // namespace
