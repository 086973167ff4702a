// Archive maintenance on a folder of 50 condominiums with five years each:
// the whole-folder and one-year backups against libzip zipping the same
// bytes at the same level, the restore against extracting that archive, the
// rebuild of the largest year against REINDEX and the integrity check by
// SQLite itself, and the duplication against copying its bytes.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "archivi.h"
#include "archivio_zip.h"
#include "backup.h"
#include "bench_comune.h"
#include "cancellazione.h"
#include "contesto.h"
#include "duplicazione.h"
#include "grande_installazione.h"
#include "installazione_prova.h"
#include "ricostruzione.h"
#include "ripristino.h"
#include "utente.h"
#include "vmx_manutenzione.h"

namespace {

// Called afresh for the base class, for its code argument and by supercondominio(), so it must
// return the same values each time: the code worked out from it has to match the folder that was
// generated.
OpzioniGrandeInstallazione opzioni_manutenzione() {
    OpzioniGrandeInstallazione o;
    o.gestioni = 5;
    // The supercondominium's first year is the largest one, with its journal.
    o.movimenti_giornale = 20000;
    return o;
}

// One instance serves every benchmark below, so whatever a benchmark changes in the data folder is
// what the next one finds. The base class is built first, then the two members, and only then does
// the constructor body run, which is why it can already test lavoro.
struct AmbienteManutenzione : bench::InstallazioneProvata {
    AmbienteManutenzione()
        : InstallazioneProvata(opzioni_manutenzione(), codice_supercondominio(opzioni_manutenzione())) {
        // The call stands first in the chain so that it runs even when the base class has left
        // pronto false. A temporary folder that could not be created also makes the whole set not
        // ready.
        pronto = bench::tieni_aperti_contatori() && pronto && lavoro.isValid();
        imposta_utente(&utente_);
        qint64 byte = 0;
        for (const QFileInfo& f : QDir(cartella_dati).entryInfoList({"*.ISD"}, QDir::Files))
            byte += f.size();
        // The shift by 20 divides by 1,048,576 and drops the rest: 1,572,864 bytes are printed as
        // 1 MB.
        std::fprintf(stderr, "cartella dati: %lld MB in %d database\n", byte >> 20,
                     int(QDir(cartella_dati).entryList({"*.ISD"}, QDir::Files).size()));
    }
    UtenteScriptato utente_;
    QTemporaryDir lavoro; // archives and copies, outside the data folder
};

// Built at the first call and kept until the process ends. Benchmarks reach it through
// pronto_manutenzione before their loop, so generating the folder is not part of a measured time.
AmbienteManutenzione& ambiente_manutenzione() {
    static AmbienteManutenzione a;
    return a;
}

// On false the caller must return at once, before its loop, without touching the data folder.
bool pronto_manutenzione(benchmark::State& state) {
    return bench::pronto_o_salta(state, ambiente_manutenzione().pronto);
}

QString supercondominio() {
    return codice_supercondominio(opzioni_manutenzione());
}

// The backup and its libzip counterpart both take their list from here, so the two zip the same
// files. With cartella true the masks are those of the whole folder, otherwise those of year "01"
// of the supercondominium.
QStringList file_backup(bool cartella) {
    return file_del_backup(cartella_dati, maschere_backup(cartella_dati, supercondominio(), "01", cartella));
}

// Sizes are read from disk at the moment of the call, and a file that does not exist counts as 0.
// The rates built on it are therefore of uncompressed source bytes, not of archive size.
qint64 byte_di(const QStringList& file) {
    qint64 n = 0;
    for (const QString& f : file)
        n += QFileInfo(f).size();
    return n;
}

// The name is used as given. Backup archives are named without an extension and are reopened with
// ".zip" added, while the libzip ones carry it in the name.
QString archivio(const char* nome) {
    return ambiente_manutenzione().lavoro.path() + "/" + nome;
}

// ------------------------------------------------------------ backup

void backup(benchmark::State& state, bool cartella) {
    if (!pronto_manutenzione(state)) return;
    OpzioniBackup o;
    o.archivio = archivio(cartella ? "Cartella" : "Anno");
    o.file = file_backup(cartella);
    // The archive name stays the same for every iteration, and the file list is prepared outside
    // the loop, so only the backup itself is timed.
    for (auto _ : state)
        if (esegui_backup(o, {}) != 0) state.SkipWithError("backup fallito");
    state.SetBytesProcessed(state.iterations() * byte_di(o.file));
}

// The same files zipped by libzip at its default level, with nothing read back.
void zip_libzip(benchmark::State& state, bool cartella) {
    if (!pronto_manutenzione(state)) return;
    const QStringList file = file_backup(cartella);
    const QByteArray percorso = QFile::encodeName(archivio(cartella ? "libzip-cartella.zip" : "libzip-anno.zip"));
    for (auto _ : state) {
        int errore = 0;
        // ZIP_TRUNCATE drops the archive of the previous iteration; without it the entries would
        // be added to the ones already there.
        zip_t* z = zip_open(percorso.constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
        bool ok = z != nullptr;
        for (const QString& f : file) {
            if (!ok) break;
            // This only describes the source, from offset 0 to the end of the file (-1). libzip
            // reads and compresses it later, in zip_close, so that call carries most of the work
            // and must stay inside the timing.
            zip_source_t* s = zip_source_file(z, QFile::encodeName(f).constData(), 0, -1);
            // mid(1) removes the leading slash, as zip entry names are relative:
            // "/tmp/dati/param.ISD" becomes "tmp/dati/param.ISD".
            ok = s && zip_file_add(z, f.mid(1).toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) >= 0;
            // Once added, the source belongs to the archive; it is freed here only if the add
            // failed, since freeing it after a success would release it twice.
            if (!ok && s) zip_source_free(s);
        }
        // The order matters: zip_close comes before the test of ok, so it is also called after a
        // failed add, and a null z stops the chain before it.
        if (!z || zip_close(z) != 0 || !ok) state.SkipWithError("libzip fallito");
    }
    state.SetBytesProcessed(state.iterations() * byte_di(file));
}

void BM_BackupCartella(benchmark::State& state) {
    backup(state, true);
}
void BM_LibzipCartella(benchmark::State& state) {
    zip_libzip(state, true);
}
void BM_BackupAnno(benchmark::State& state) {
    backup(state, false);
}
void BM_LibzipAnno(benchmark::State& state) {
    zip_libzip(state, false);
}
// Of the year's backup: the consistent images of its databases alone, and
// the archive read back entry by entry.
void BM_ImmaginiAnno(benchmark::State& state) {
    if (!pronto_manutenzione(state)) return;
    const QStringList file = file_backup(false);
    for (auto _ : state)
        for (const QString& f : file) {
            // Declared inside the loop, so each image is destroyed before the next one is taken
            // and the images of the year are never held together.
            vmx::Immagine im;
            if (f.endsWith(".ISD") && vmx::VmxIstantanea(QFile::encodeName(f).toStdString(), im) != 0)
                state.SkipWithError("immagine fallita");
        }
    state.SetBytesProcessed(state.iterations() * byte_di(file));
}
void BM_RiletturaAnno(benchmark::State& state) {
    if (!pronto_manutenzione(state)) return;
    OpzioniBackup o;
    o.archivio = archivio("Rilettura");
    o.file = file_backup(false);
    // The archive is written once, before the loop, so that only reading it back is timed.
    if (esegui_backup(o, {}) != 0) state.SkipWithError("backup fallito");
    QStringList nomi;
    for (const QString& f : o.file)
        nomi << nome_voce_backup(f);
    // One descriptor serves all iterations, so verifica_zip must not depend on finding the file
    // offset at the start.
    const int fd = ::open(QFile::encodeName(o.archivio + ".zip").constData(), O_RDONLY | O_CLOEXEC);
    for (auto _ : state) {
        ErroreZip e;
        if (!verifica_zip(fd, o.archivio + ".zip", nomi, e)) state.SkipWithError("rilettura fallita");
    }
    if (fd >= 0) ::close(fd);
}
BENCHMARK(BM_ImmaginiAnno)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RiletturaAnno)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK(BM_BackupCartella)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LibzipCartella)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BackupAnno)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LibzipAnno)->Unit(benchmark::kMillisecond)->Iterations(5);

// ------------------------------------------------------------ restore

// The whole folder's archive restored in place, the registry too: every
// database replaced by the one it had (the program's own handles closed).
void BM_RipristinoCartella(benchmark::State& state) {
    if (!pronto_manutenzione(state)) return;
    OpzioniBackup b;
    b.archivio = archivio("Ripristino");
    // The archive is taken from the very folder it is restored into, so each iteration puts back
    // the same contents and the later benchmarks still find the data they expect.
    b.file = file_backup(true);
    if (esegui_backup(b, {}) != 0) {
        state.SkipWithError("backup fallito");
        return;
    }
    OpzioniRipristino o;
    o.archivio = b.archivio + ".zip";
    o.cartella_dati = cartella_dati;
    for (auto _ : state) {
        // Both handles must be closed before their databases are replaced. They are reopened with
        // the clock paused, so that the next iteration, and the benchmarks after this one, find
        // them open again.
        VmxClose(h_condo);
        VmxClose(h_pr);
        const RisultatoRipristino r = ripristina(o, {});
        if (r.esito != EsitoRipristino::Effettuato)
            state.SkipWithError(("ripristino fallito: " + r.dettaglio).toUtf8().constData());
        state.PauseTiming();
        apri_condo();
        VmxOpen(nome_file_gestione("pr"), 0, 3, h_pr, password_archivi);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * byte_di(b.file));
}
BENCHMARK(BM_RipristinoCartella)->Unit(benchmark::kMillisecond)->Iterations(3);

// That archive's entries extracted by libzip into an empty folder.
void BM_EstrazioneLibzip(benchmark::State& state) {
    if (!pronto_manutenzione(state)) return;
    // The archive is the one BM_RipristinoCartella leaves in the work folder. That benchmark must
    // have run before in the same process, as the registration order ensures when both are
    // selected; otherwise zip_open fails and this one is skipped.
    const QByteArray percorso = QFile::encodeName(archivio("Ripristino.zip"));
    qint64 byte = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The X's are replaced by a unique suffix, so each iteration extracts into a new empty
        // folder, which is removed when dest goes out of scope.
        QTemporaryDir dest(ambiente_manutenzione().lavoro.path() + "/estratto-XXXXXX");
        state.ResumeTiming();
        int errore = 0;
        zip_t* z = zip_open(percorso.constData(), ZIP_RDONLY, &errore);
        if (!z) {
            state.SkipWithError("archivio non letto");
            break;
        }
        std::vector<char> buffer(1 << 20);
        const zip_int64_t n = zip_get_num_entries(z, 0);
        bool ok = true;
        // Reset at each pass so that it ends as the size of one extraction; the total is
        // multiplied by the iterations only at the end.
        byte = 0;
        for (zip_int64_t i = 0; ok && i < n; ++i) {
            zip_file_t* v = zip_fopen_index(z, zip_uint64_t(i), 0);
            // Only the last part of the entry name is kept, because the destination has no
            // subfolders: "tmp/dati/param.ISD" is written as "param.ISD".
            QFile out(dest.path() + "/" + QFileInfo(QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0))).fileName());
            ok = v && out.open(QIODevice::WriteOnly);
            zip_int64_t letti = 0;
            while (ok && (letti = zip_fread(v, buffer.data(), buffer.size())) > 0) {
                ok = out.write(buffer.data(), letti) == letti;
                byte += letti;
            }
            // zip_fread gives 0 at the end of the entry and -1 on an error, and both end the loop,
            // so the last value tells a complete entry from a broken one. The flush brings out
            // write errors still held in QFile's buffer.
            ok = ok && letti == 0 && out.flush();
            if (v) zip_fclose(v);
        }
        zip_close(z);
        if (!ok) state.SkipWithError("estrazione fallita");
    }
    state.SetBytesProcessed(state.iterations() * byte);
}
BENCHMARK(BM_EstrazioneLibzip)->Unit(benchmark::kMillisecond)->Iterations(3);

// ------------------------------------------------------------ index rebuild

// The 23 rows of the supercondominium's first year, the largest one.
void BM_RicostruzioneAnnoMaggiore(benchmark::State& state) {
    if (!pronto_manutenzione(state)) return;
    for (auto _ : state) {
        // The rebuild works in place on the shared data folder, so from the second iteration it
        // runs on indexes it has already rebuilt.
        const EsitoRicostruzione e = ricostruisci_righe(cartella_dati, supercondominio(), "01", false);
        if (e.errori) state.SkipWithError(e.righe.join('\n').toUtf8().constData());
    }
}
BENCHMARK(BM_RicostruzioneAnnoMaggiore)->Unit(benchmark::kMillisecond)->Iterations(5);

// REINDEX and PRAGMA integrity_check by SQLite on the databases those rows live in.
void BM_ReindexEIntegrita(benchmark::State& state) {
    if (!pronto_manutenzione(state)) return;
    const QStringList database = {supercondominio() + "01.ISD", supercondominio() + ".ISD", "param.ISD",
                                  "gg.ISD", "condo.ISD"};
    for (auto _ : state)
        for (const QString& d : database) {
            sqlite3* db = nullptr;
            // Without SQLITE_OPEN_CREATE a missing database is an error, instead of a new empty
            // file that would pass the check in no time.
            bool ok = sqlite3_open_v2(QFile::encodeName(cartella_dati + d).constData(), &db,
                                      SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
            // If another connection holds a lock, SQLite retries for up to 5 seconds before giving
            // up, rather than failing at once.
            ok = ok && sqlite3_busy_timeout(db, 5000) == SQLITE_OK &&
                 sqlite3_exec(db, "REINDEX", nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_stmt* st = nullptr;
            // A sound database gives a single row, "ok"; otherwise the rows describe the problems,
            // so the first row is enough to decide.
            ok = ok && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
                 sqlite3_step(st) == SQLITE_ROW &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
            // The statement goes before the connection, because sqlite3_close refuses to close one
            // that still has statements. Both calls accept null, so they also serve when an
            // earlier step failed.
            sqlite3_finalize(st);
            sqlite3_close(db);
            if (!ok) state.SkipWithError("sqlite fallito");
        }
}
BENCHMARK(BM_ReindexEIntegrita)->Unit(benchmark::kMillisecond)->Iterations(5);

// ------------------------------------------------------------ duplication

// The supercondominium with its first year into a free slot; the copy is
// deleted again outside the timing.
void BM_Duplicazione(benchmark::State& state) {
    if (!pronto_manutenzione(state)) return;
    const QStringList file = {cartella_dati + supercondominio() + ".ISD",
                              cartella_dati + supercondominio() + "01.ISD"};
    int n = 0;
    for (auto _ : state) {
        QString codice;
        // The growing number gives each copy its own name, "COPIA 1", "COPIA 2" and so on. On
        // failure the loop ends here, as there is no copy whose code could be passed to the
        // deletion.
        if (duplica_condominio("COPIA " + QString::number(++n), &codice) != EsitoDuplicazione::Duplicato) {
            state.SkipWithError("duplicazione fallita");
            break;
        }
        state.PauseTiming();
        // Deleting the copy keeps the folder from growing, so each iteration duplicates under the
        // same conditions.
        if (cancella_gestione(codice, "01") != EsitoCancellazione::Cancellata)
            state.SkipWithError("copia non cancellata");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * byte_di(file));
}
BENCHMARK(BM_Duplicazione)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same two files copied as bytes; with range(0) each copy also made
// durable (fsync), as a copy the program keeps must be.
void BM_CopiaByte(benchmark::State& state) {
    if (!pronto_manutenzione(state)) return;
    const QStringList file = {cartella_dati + supercondominio() + ".ISD",
                              cartella_dati + supercondominio() + "01.ISD"};
    for (auto _ : state) {
        for (const QString& f : file) {
            const QString copia = ambiente_manutenzione().lavoro.path() + "/" + QFileInfo(f).fileName();
            // QFile::copy does not overwrite an existing file, so the copy of the previous
            // iteration must go first. On the first pass there may be nothing to remove, hence the
            // ignored result.
            QFile::remove(copia);
            bool ok = QFile::copy(f, copia);
            if (ok && state.range(0)) {
                QFile c(copia);
                // fsync acts on the file, not just on what this descriptor wrote, so reopening the
                // finished copy is enough. ReadWrite keeps its contents, where WriteOnly alone
                // would truncate it.
                ok = c.open(QIODevice::ReadWrite) && ::fsync(c.handle()) == 0;
            }
            if (!ok) state.SkipWithError("copia fallita");
        }
    }
    state.SetBytesProcessed(state.iterations() * byte_di(file));
}
// Runs twice, with 0 for the plain copy and with 1 for the copy followed by fsync; the difference
// is the cost of durability.
BENCHMARK(BM_CopiaByte)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(0)->Arg(1);

} // namespace
