// The program's start, as a user starts it, on the folder of a
// supercondominium of 3,000 units (its year of about 90 MB: the final
// accounts' large case with its dues ledger and treasury) and on the folder
// the program makes for a first try (one small condominium), side by side.
// Each start is a process of its own, as each start of the program is: it
// opens the main window on the folder, the condominium last used chosen,
// and ends. The two folders' starts alternate, so that a drift of the
// machine's speed moves both.
//
// The memory of the files found whole that the data folder keeps for the
// office (vmx.ver) is on, as the program runs. Three ways: a start after
// another (a file no one has changed since is not walked again); a start
// after a colleague's posting into the year (another process, which starts
// and takes a number of the year's counters, as a registration does); and
// the first start ever, the memory removed before each start (every file is
// walked). For each: the median of the whole process and of the start alone
// (from the main window made to its events handled), the ratio of the large
// folder's to the small one's, and what the large folder's start read of
// its year: read calls and bytes, counted by a layer under SQLite's.
//
// BENCH_AVVIO_DATI=<folder> keeps the two folders there and reuses them on
// the next run, instead of generating them again. Each start alone:
//   BENCH_AVVIO_CARTELLA=<folder> [BENCH_AVVIO_MEMORIA=0] [BENCH_AVVIO_REGISTRA=1] bench_avvio
// (the benchmark "UnAvvio" is then the only one), e.g. to time the whole
// process from outside; BENCH_AVVIO_REGISTRA=1 posts after the start, as
// the colleague.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_comune.h"
#include "commit_interrotto.h"
#include "contatori.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "prova_finestre.h"
#include "vmx.h"

namespace {

// ------------------------------------------------------------ one start (the child)

// One start on BENCH_AVVIO_CARTELLA, with the memory of the files found
// whole as the program's main sets it (off with BENCH_AVVIO_MEMORIA=0). It
// prints "avvio <ms>" and, for each database file, "letture <calls> <bytes>
// <path>"; with BENCH_AVVIO_REGISTRA=1 it then takes a number of the year's
// counters (one action, as a registration), and prints "registrato".
void BM_UnAvvio(benchmark::State& s) {
    const QString cartella = qEnvironmentVariable("BENCH_AVVIO_CARTELLA");
    // Under the library's own layer, which goes over SQLite's default when
    // it first opens a file: what is counted is what reaches the files.
    conta_letture_sqlite();
    vmx::VmxImpostaMemoriaVerifiche(qEnvironmentVariable("BENCH_AVVIO_MEMORIA") != "0");
    for (auto _ : s) {
        QElapsedTimer t;
        t.start();
        auto programma = std::make_unique<ProvaFinestre>(false);
        QString errore;
        if (!programma->avvia(cartella, &errore)) {
            s.SkipWithError(("avvio non riuscito: " + errore).toStdString().c_str());
            return;
        }
        std::printf("avvio %.3f\n", double(t.nsecsElapsed()) / 1e6);
        // As the program's event loop does once it waits for the user.
        vmx::VmxRilasciaLetture();
        for (const auto& [file, l] : letture_sqlite())
            if (file.ends_with(".ISD"))
                std::printf("letture %ld %lld %s\n", l.chiamate, l.byte, file.c_str());
        if (qEnvironmentVariable("BENCH_AVVIO_REGISTRA") == "1" && !prossimo_numero("mc", 8101).isEmpty())
            std::printf("registrato\n");
        std::fflush(stdout);
        programma.reset();
        vmx::VmxChiudiTutto();
    }
}

const bool un_avvio = !qEnvironmentVariableIsEmpty("BENCH_AVVIO_CARTELLA") &&
                      (benchmark::RegisterBenchmark("UnAvvio", BM_UnAvvio)->Iterations(1), true);

// ------------------------------------------------------------ the starts side by side

constexpr int UNITA = 3000;
constexpr int COPPIE = 9;

struct Cartelle {
    QTemporaryDir temporanea;
    QString radice, grande, piccola, anno;
    bool pronte = false;

    Cartelle() {
        radice = qEnvironmentVariable("BENCH_AVVIO_DATI");
        if (radice.isEmpty()) radice = temporanea.path();
        grande = radice + "/grande/";
        piccola = radice + "/prova/";
        const OpzioniGrandeInstallazione o = bench::opzioni_consuntivo_con_tesoreria(UNITA);
        anno = grande + codice_supercondominio(o) + "01.ISD";
        if (QFileInfo::exists(anno) && QFileInfo::exists(piccola + "condo.ISD")) {
            pronte = true;
        } else {
            {
                InstallazioneProva prova(true);
                chiudi_archivi_di_prova();
                pronte = bench::copia_file_cartella(prova.cartella(), piccola);
            }
            InstallazioneProva i(false);
            pronte = pronte && genera_grande_installazione(o);
            chiudi_archivi_di_prova();
            pronte = pronte && bench::copia_file_cartella(i.cartella(), grande);
            // The choice at the start offers the condominium last used.
            QFile www(grande + "www");
            pronte = pronte && www.open(QIODevice::WriteOnly) &&
                     www.write("SUPERCONDOMINIO " + codice_supercondominio(o).toUtf8() + "\r\n") > 0;
        }
        std::fprintf(stderr, "anno di %d unità: %lld MB\n", UNITA,
                     static_cast<long long>(QFileInfo(anno).size() >> 20));
    }
};

Cartelle& cartelle() {
    static Cartelle* c = [] {
        auto* p = new Cartelle;
        bench::alla_fine([p] { delete p; });
        return p;
    }();
    return *c;
}

struct Esito {
    bool riuscito = false;
    bool registrato = false;
    double ms_processo = 0, ms_avvio = 0;
    LettureSqlite anno; // of the year's database
};

Esito avvia(const QString& cartella, const QString& anno, bool registra = false) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BENCH_AVVIO_CARTELLA", cartella);
    env.insert("BENCH_AVVIO_REGISTRA", registra ? "1" : "0");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), {"--benchmark_filter=^UnAvvio"});
    Esito e;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return e;
    e.ms_processo = double(t.nsecsElapsed()) / 1e6;
    for (const QByteArray& riga : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> c = riga.split(' ');
        if (c.size() == 2 && c[0] == "avvio") {
            e.ms_avvio = c[1].toDouble();
            e.riuscito = true;
        } else if (riga == "registrato") {
            e.registrato = true;
        } else if (c.size() >= 4 && c[0] == "letture") {
            // The path, spaces and all, after the two counts.
            const QString file = QString::fromUtf8(riga.mid(c[0].size() + c[1].size() + c[2].size() + 3));
            if (QFileInfo(file) == QFileInfo(anno)) e.anno = {c[1].toLong(), c[2].toLongLong()};
        }
    }
    return e;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.empty() ? 0 : v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// What stands before each start.
enum class Prima {
    nulla,       // another start, before
    un_collega,  // a colleague's posting into the year
    primo_avvio, // no memory yet: the first start ever
};

void BM_Avvio(benchmark::State& s, Prima prima) {
    Cartelle& c = cartelle();
    if (!bench::pronto_o_salta(s, c.pronte)) return;
    // The first start of each learns the files; not counted.
    if (!avvia(c.grande, c.anno).riuscito || !avvia(c.piccola, c.anno).riuscito) {
        s.SkipWithError("avvio non riuscito");
        return;
    }
    const auto prepara = [&](const QString& cartella) {
        if (prima == Prima::primo_avvio)
            return QFile::remove(cartella + "vmx.ver") || !QFile::exists(cartella + "vmx.ver");
        if (prima == Prima::un_collega) return avvia(cartella, c.anno, true).registrato;
        return true;
    };
    std::vector<double> grande_p, piccola_p, grande_a, piccola_a, rapporti_p, rapporti_a;
    LettureSqlite anno;
    for (auto _ : s) {
        for (int i = 0; i < COPPIE; ++i) {
            if (!prepara(c.grande)) {
                s.SkipWithError("preparazione non riuscita");
                return;
            }
            const Esito g = avvia(c.grande, c.anno);
            if (!prepara(c.piccola)) {
                s.SkipWithError("preparazione non riuscita");
                return;
            }
            const Esito p = avvia(c.piccola, c.anno);
            if (!g.riuscito || !p.riuscito) {
                s.SkipWithError("avvio non riuscito");
                return;
            }
            grande_p.push_back(g.ms_processo);
            piccola_p.push_back(p.ms_processo);
            grande_a.push_back(g.ms_avvio);
            piccola_a.push_back(p.ms_avvio);
            rapporti_p.push_back(g.ms_processo / p.ms_processo);
            rapporti_a.push_back(g.ms_avvio / p.ms_avvio);
            anno = g.anno;
        }
    }
    s.counters["grande_ms"] = mediana(grande_p);
    s.counters["prova_ms"] = mediana(piccola_p);
    s.counters["rapporto"] = mediana(rapporti_p);
    s.counters["avvio_grande_ms"] = mediana(grande_a);
    s.counters["avvio_prova_ms"] = mediana(piccola_a);
    s.counters["rapporto_avvio"] = mediana(rapporti_a);
    s.counters["letture_anno"] = double(anno.chiamate);
    s.counters["MB_letti_anno"] = double(anno.byte) / (1 << 20);
    const char* come = prima == Prima::nulla        ? "dopo un altro avvio"
                       : prima == Prima::un_collega ? "dopo la registrazione di un collega"
                                                    : "primo avvio";
    std::fprintf(stderr,
                 "%s: processo %.0f ms contro %.0f (%.2f×), avvio %.0f ms contro %.0f (%.2f×); "
                 "dell'anno (%lld MB) %ld letture, %.1f MB\n",
                 come, mediana(grande_p), mediana(piccola_p), mediana(rapporti_p), mediana(grande_a),
                 mediana(piccola_a), mediana(rapporti_a), static_cast<long long>(QFileInfo(c.anno).size() >> 20),
                 anno.chiamate, double(anno.byte) / (1 << 20));
}

const bool registrati =
    !un_avvio &&
    (benchmark::RegisterBenchmark("Avvio/ripetuto", BM_Avvio, Prima::nulla)
         ->Iterations(1)
         ->Unit(benchmark::kMillisecond),
     benchmark::RegisterBenchmark("Avvio/dopo_un_collega", BM_Avvio, Prima::un_collega)
         ->Iterations(1)
         ->Unit(benchmark::kMillisecond),
     benchmark::RegisterBenchmark("Avvio/primo", BM_Avvio, Prima::primo_avvio)
         ->Iterations(1)
         ->Unit(benchmark::kMillisecond),
     true);

} // namespace
