// The water bills of the supercondominium (20 buildings of 150 units): the
// document of the first 1,000 units and of all 3,000, one to a page and two to
// a sheet (the 3,000 should cost about three times the 1,000), and the
// preview's drawing of one page of either document, which should not grow
// with the document. The copy of the 3,000 rows into a spreadsheet sheet
// beside them.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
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
    OpzioniGrandeInstallazione o;
    o.condomini = 0;
    o.edifici_super = 20;
    o.unita_per_edificio = 150;
    o.tabelle = 1;
    return o;
}

struct AmbienteBollette : bench::InstallazioneProvata {
    AmbienteBollette() : InstallazioneProvata(opzioni(), codice_supercondominio(opzioni())) {
        font_stampa = "Courier New";
        dimensione_font = 10;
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

} // namespace
