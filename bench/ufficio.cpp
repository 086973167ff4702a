// The office tools: 20,000 address labels on 3 × 8 (834 sheets) printed to
// the PDF printer, against the print component writing the same texts as
// plain lines; the agenda's search over 20,454 days of notes, against the raw
// scan of "gg"; one note write per keystroke in the agenda window, against the
// raw keyed write of the same record.
#include <benchmark/benchmark.h>

#include <QTextCursor>
#include <QTextEdit>
#include <memory>

#include "AGENDA.h"
#include "VSPrinter.h"
#include "agenda.h"
#include "archivi.h"
#include "azione.h"
#include "bench_comune.h"
#include "contesto.h"
#include "etichette.h"
#include "installazione_prova.h"
#include "records/campi.h"
#include "stampanti.h"
#include "utente.h"

namespace {

constexpr int ETICHETTE = 20000;
constexpr int GIORNI = 55153 - 34700 + 1; // 1 January 1995 to 31 December 2050

QStringList testi_etichette() {
    QStringList t;
    t.reserve(ETICHETTE);
    for (int i = 0; i < ETICHETTE; ++i)
        t << unisci_righe_etichetta({QString("ROSSI MARIO %1").arg(i), "Via Roma 1", "20100 Milano MI"});
    return t;
}

LayoutEtichette layout_3x8() {
    LayoutEtichette l;
    l.colonne = 3;
    l.righe = 8;
    l.larghezza = 70;
    l.altezza = 37;
    return l;
}

struct Ambiente {
    std::unique_ptr<InstallazioneProva> inst;
    UtenteDiProva utente; // takes the PDF printer's "open the file" without a viewer
    Ambiente() {
        inst = std::make_unique<InstallazioneProva>(true);
        imposta_stampante_corrente(STAMPANTE_PDF);
    }
};

Ambiente& ambiente() {
    static Ambiente a;
    return a;
}

void BM_etichette_20000_pdf(benchmark::State& st) {
    ambiente();
    const QStringList testi = testi_etichette();
    const LayoutEtichette l = layout_3x8();
    int pagine = 0;
    for (auto _ : st) {
        VSPrinter p;
        imposta_foglio_etichette(p, l, false);
        stampa_etichette(p, l, testi);
        pagine = p.numero_pagine();
    }
    st.counters["pagine"] = pagine;
}
BENCHMARK(BM_etichette_20000_pdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same texts, each label's three lines as three plain lines.
void BM_righe_20000_pdf(benchmark::State& st) {
    ambiente();
    const QStringList testi = testi_etichette();
    int pagine = 0;
    for (auto _ : st) {
        VSPrinter p;
        p.imposta_anteprima(false);
        p.inizia_documento();
        for (const QString& t : testi)
            for (const QString& r : t.split('\r'))
                p.scrivi(r);
        p.fine_documento();
        pagine = p.numero_pagine();
    }
    st.counters["pagine"] = pagine;
}
BENCHMARK(BM_righe_20000_pdf)->Unit(benchmark::kMillisecond)->Iterations(2);

NotaAgenda nota_del_giorno(int giorno) {
    NotaAgenda n;
    n.testo = QString("Riunione condominio %1: chiamare l'amministratore, verificare le spese della scala B").arg(giorno);
    n.testo_rtf = "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + n.testo + "\\par}";
    return n;
}

// "gg" with one note a day over the scroll bar's whole range.
struct Agenda {
    Agenda() {
        ambiente();
        apri_gg();
        AzioneAtomica a;
        for (int g = 34700; g < 34700 + GIORNI; ++g)
            VmxPut(h_gg, chiave_agenda(g, nome_utente), nota_del_giorno(g), 0);
        a.concludi();
        chiudi_gg();
    }
};

void agenda() {
    static Agenda a;
}

// A text no note holds: the search reads every note from the first day on.
void BM_agenda_ricerca_20454(benchmark::State& st) {
    agenda();
    apri_gg();
    for (auto _ : st) {
        const EsitoRicercaAgenda e = cerca_agenda(34699, nome_utente, "assente", true);
        benchmark::DoNotOptimize(e.trovato);
    }
    chiudi_gg();
    st.counters["note"] = GIORNI;
}
BENCHMARK(BM_agenda_ricerca_20454)->Unit(benchmark::kMillisecond);

void BM_agenda_scansione_grezza(benchmark::State& st) {
    agenda();
    apri_gg();
    std::int64_t letti = 0;
    for (auto _ : st) {
        letti = 0;
        std::string i = chiave_agenda(34699, nome_utente).toStdString(), p = i;
        vmx::Record r;
        while (vmx::VmxGet(h_gg, 0, 2, "", i, p, r) == 0)
            ++letti;
    }
    chiudi_gg();
    st.counters["note"] = double(letti);
}
BENCHMARK(BM_agenda_scansione_grezza)->Unit(benchmark::kMillisecond);

// A keystroke in the note of a day: the window writes the note (plain text and
// RTF from the editor) under that day's key.
void BM_agenda_nota_per_tasto(benchmark::State& st) {
    agenda();
    AGENDA w;
    auto* editor = w.findChild<QTextEdit*>("RichTextBox1");
    editor->setPlainText(nota_del_giorno(40000).testo);
    QTextCursor c(editor->document());
    c.movePosition(QTextCursor::End);
    bool aggiungi = true;
    for (auto _ : st) {
        if (aggiungi)
            c.insertText("x");
        else
            c.deletePreviousChar();
        aggiungi = !aggiungi;
    }
}
BENCHMARK(BM_agenda_nota_per_tasto)->Unit(benchmark::kMicrosecond);

void BM_agenda_scrittura_grezza(benchmark::State& st) {
    agenda();
    apri_gg();
    vmx::Record r;
    NotaAgenda n = nota_del_giorno(40000);
    records::in_record(n, r);
    const std::string chiave = chiave_agenda(40000, nome_utente).toStdString();
    for (auto _ : st)
        benchmark::DoNotOptimize(vmx::VmxPut(h_gg, chiave, r, 0));
    chiudi_gg();
}
BENCHMARK(BM_agenda_scrittura_grezza)->Unit(benchmark::kMicrosecond);

} // namespace
