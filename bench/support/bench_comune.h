#pragma once
// What the program's benchmarks share. Each bench/*.cpp is its own program and
// defines no main: it links the shared one (bench_main.cpp), which makes the
// application (offscreen unless QT_QPA_PLATFORM names a platform), runs the
// benchmarks the command line names, then what alla_fine was given, and
// closes the application.

#include <benchmark/benchmark.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "archivi.h"
#include "date.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "utente.h"
#include "vmx.h"

namespace bench {

// Runs `f` after the benchmarks, while the application still stands: what a
// benchmark keeps (an installation, open files) is let go there.
void alla_fine(std::function<void()> f);
// Runs them, in the order given (the shared main calls it).
void esegui_alla_fine();

// A preparation that cannot go on ends the program, saying which step failed.
[[noreturn]] void fallito(const char* passo);

// The files of a data folder copied into another (made when missing), over what is there.
bool copia_file_cartella(const QString& da, const QString& a);

// A supercondominium of `edifici` buildings × `unita_per_edificio` units and
// no simple condominium; the rest as the generator's defaults.
OpzioniGrandeInstallazione opzioni_supercondominio(int edifici, int unita_per_edificio);
// The sizes the project is compared with its floor at: `unita` / 100
// buildings (1 to 99) of 100 units over 40 tables.
OpzioniGrandeInstallazione opzioni_grande(int unita);
// A simple condominium "001" of `unita` units beside the supercondominium the
// generator always adds, kept small (2 buildings of `unita_per_edificio`).
OpzioniGrandeInstallazione opzioni_un_condominio(int unita, int unita_per_edificio,
                                                 int tabelle = OpzioniGrandeInstallazione{}.tabelle);

// The counters file kept open from the choice of the condominium on, as the
// program keeps it; false when it did not open.
bool tieni_aperti_contatori();
// The reports measured in Courier New of `punti` points, `righe` lines a page (0: as set).
void stampa_in_courier(int punti, int righe = 0);
// The font database loads on the first text measured, once per program: not part of any run.
void carica_caratteri();

// The final accounts' large case: a supercondominium of `unita` / 100
// buildings × 100 units (an owner and a tenant each), 40 tables, a budget of
// 40 lines (the items, building weights and takeovers every 25 units) and a
// journal of 20 movements a unit (60,000 at 3,000 units) of which one in six
// expenses by table; with `scadenzario` the dues ledger too, eight
// instalments each paid by three advances.
OpzioniGrandeInstallazione opzioni_consuntivo_grande(bool scadenzario = false, int unita = 3000);
// The same with its dues ledger and what a year-end consolidation carries:
// 300 suppliers and 10 supplier dues and 2 cash movements every 3 units,
// five accounts of 200 movements and three funds of 50.
OpzioniGrandeInstallazione opzioni_consuntivo_con_tesoreria(int unita);

// The sizes the project is compared with its floor at: the units of a supercondominium.
inline constexpr int DIMENSIONI[] = {1000, 3000, 9900};

// One comparison of the project with its floor at one size (plain SQLite where
// the project reads or writes through the record library, otherwise the
// plainest code doing the same work on the same data), "dimensione" being
// units or rows:
// each iteration runs both, one after the other, with `prepara` before each
// (untimed). The benchmark's time is the project's (register it with
// UseManualTime); its counters are both medians and their ratio, and the
// pair goes into the table printed after the run (stampa_confronti), with
// how each grows from one size to the next.
void confronta(benchmark::State& s, const std::string& nome, int dimensione, const std::function<void()>& progetto,
               const std::function<void()>& grezzo, const std::function<void()>& prepara = {});
// The table of every comparison of the run (the shared main prints it at the end).
void stampa_confronti();
// Registers a comparison at one size: fixed iterations (fewer at the largest), manual time, milliseconds.
benchmark::internal::Benchmark* registra_confronto(const char* nome, void (*f)(benchmark::State&), int dimensione);

// Registers comparisons of one size only: fixed iterations, manual time, milliseconds.
bool registra_confronti(std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>> confronti,
                        int iterazioni);

// The data of one size, made when first asked for and kept until another size
// is (one installation at a time: they share the working context).
template <class D> D& dati_di(int dimensione) {
    static std::unique_ptr<D> d;
    static int fatta = 0;
    // Let go while the record library still stands, not among the static destructors.
    static const bool registrato = (alla_fine([] { d.reset(); }), true);
    (void)registrato;
    if (!d || fatta != dimensione) {
        d.reset();
        d = std::make_unique<D>(dimensione);
        fatta = dimensione;
    }
    return *d;
}

// A large installation in a folder of its own for the run, with a scripted
// user who answers "SI" to every question; a step that fails ends the program.
struct InstallazioneGrande {
    InstallazioneProva installazione{false};
    UtenteScriptato utente;
    OpzioniGrandeInstallazione o;

    explicit InstallazioneGrande(const OpzioniGrandeInstallazione& opzioni);
    // The first management of the supercondominium, as the user chooses it.
    void scegli_supercondominio();
};

// An installation that may fail to generate: the benchmarks that need it are
// then skipped (pronto_o_salta), the others still run.
struct InstallazioneProvata {
    std::unique_ptr<InstallazioneProva> installazione;
    bool pronto = false;

    // Generated and, when a code is given, that condominium chosen.
    explicit InstallazioneProvata(const OpzioniGrandeInstallazione& o, const QString& condominio = {});
};

// The supercondominium of a generated installation chosen as a user at work
// has it: amounts in euro, the counters file open, a scripted user who
// answers "SI", the fonts loaded and the clock at 10 June 2024, 9:00.
struct AmbienteSupercondominio : InstallazioneProvata {
    UtenteScriptato utente;
    OrologioDiProva orologio{QDateTime(QDate(2024, 6, 10), QTime(9, 0))};

    explicit AmbienteSupercondominio(const OpzioniGrandeInstallazione& o);
};

// False, with the run marked skipped, when the installation is not ready.
bool pronto_o_salta(benchmark::State& s, bool pronto);

// How many records an open file holds, read one by one in the order of an index.
std::int64_t conta_in_ordine(vmx::Handle h, int indice = 0);
// The same for a file opened for the count and closed after it (0 when it does not open).
std::int64_t conta_file(const QString& nome, int indice = 0);

} // namespace bench
