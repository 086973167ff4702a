/*
 * Writes, checks, lists and extracts zip archives through libzip, and joins the volumes of a
 * spanned archive into a single one that libzip can read. Writing goes through two libzip
 * callbacks: one feeds each entry's bytes on demand, the other puts the archive into a descriptor
 * the caller holds, and both run mostly inside zip_close. Reading opens a regular file, counts its
 * entries first and hands the descriptor to libzip. For a spanned archive volumi_zip tells from
 * the end record how many disks there are, and unisci_volumi appends them and rebuilds the index
 * with positions in the joined file. Failures come back as a code or false, with a text for the
 * user.
 */
#include "archivio_zip.h"
#include "segno_ripristino.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <type_traits>

#include "file_utente.h"
#include "porta_lettura.h"
#include "spacchettamento.h"
#include "vmx_file_lavoro.h"
#include "vmx_manutenzione.h"

// The text completes a sentence about a file, so it has no subject of its own; carica passes it on
// as the detail of an entry's error.
QString motivo_stato_archivio(std::int16_t stato) {
    switch (stato) {
    case vmx::VMX_FILE_MANCANTE:
        return QStringLiteral("non c'è, o al suo posto non c'è un file regolare");
    case vmx::VMX_FILE_DANNEGGIATO:
        return QStringLiteral("è danneggiato o non è un archivio del programma");
    case vmx::VMX_RECORD_BLOCCATO:
    case vmx::VMX_OCCUPATO:
    case vmx::VMX_IN_USO:
        return QStringLiteral("è in uso su un'altra postazione");
    case vmx::VMX_ERRORE_DISCO:
        return QStringLiteral("il disco non lo legge");
    default:
        return QStringLiteral("errore n. %1").arg(stato);
    }
}

namespace {

// One entry's bytes, taken when libzip first asks for them and let go when it
// has read them: one database image in memory at a time.
struct SorgenteVoce {
    // Borrowed, like errore: both point into what scrivi_zip was given, and must outlive
    // zip_close, which is when the bytes are read.
    const VoceDaArchiviare* voce = nullptr;
    ErroreZip* errore = nullptr;
    zip_error_t err{};
    bool caricata = false;
    vmx::Immagine immagine;
    std::string contenuto;
    const char* dati = nullptr;
    qint64 dimensione = 0;
    qint64 posizione = 0;
    // Stays -1 until the first close. From then on it answers libzip's questions about the size,
    // since libera sets dimensione back to 0.
    qint64 dimensione_letta = -1; // of the bytes read, once they have been read
    time_t mtime = 0;

    SorgenteVoce() { zip_error_init(&err); }
    ~SorgenteVoce() { zip_error_fini(&err); }

    // Can be called repeatedly: the size request usually loads the bytes and the open that follows
    // finds them there. Failures give code 2 when the file is missing or cannot be opened as a
    // regular file, and 3 when it is there but cannot be read.
    bool carica() {
        if (caricata) return true;
        if (voce->database) {
            const std::int16_t st =
                vmx::VmxIstantanea(QFile::encodeName(voce->percorso).toStdString(), immagine);
            if (st != vmx::VMX_OK) {
                fallisci(st == vmx::VMX_FILE_MANCANTE ? 2 : 3, ZIP_ER_READ, motivo_stato_archivio(st));
                return false;
            }
            // A backup never carries the mark of a restore not finished: restored,
            // the database would be taken for one at every start.
            togli_segno_di_ripristino(immagine.dati, std::size_t(immagine.dimensione));
            dati = reinterpret_cast<const char*>(immagine.dati);
            dimensione = immagine.dimensione;
        } else {
            // Never through a link at its name, never a FIFO (which would
            // wait) nor a device (which would never end).
            const vmx::EsitoLettura e = vmx::leggi_file_lavoro(
                QFile::encodeName(voce->percorso).toStdString(), std::size_t(1) << 31, contenuto);
            if (e != vmx::EsitoLettura::Letto) {
                // A read error or a file over the limit of 2 GiB (1 << 31 bytes) means the file
                // was there, so code 3; the other outcomes give code 2.
                const bool aperto = e == vmx::EsitoLettura::Errore || e == vmx::EsitoLettura::TroppoGrande;
                fallisci(aperto ? 3 : 2, aperto ? ZIP_ER_READ : ZIP_ER_OPEN,
                         QString::fromUtf8(vmx::descrivi(e)));
                return false;
            }
            dati = contenuto.data();
            dimensione = contenuto.size();
        }
        caricata = true;
        return true;
    }
    // Fresh objects are assigned, rather than the old ones cleared, so that their memory is given
    // back before the next entry is loaded.
    void libera() {
        immagine = vmx::Immagine();
        contenuto = std::string();
        dati = nullptr;
        dimensione = posizione = 0;
        caricata = false;
    }
    // Sets libzip's error, which makes zip_close fail, and the caller's, which says which file it
    // was. Only the first failure is recorded: scrivi_zip finds the code already set and does not
    // cover it with a general one.
    void fallisci(int codice, int ze, const QString& dettaglio) {
        zip_error_set(&err, ze, 0);
        if (errore->codice == 0) *errore = {codice, voce->percorso, dettaglio};
    }
};

// libzip drives the entry through this one function. A return of -1 means failure, and libzip then
// asks for the reason with ZIP_SOURCE_ERROR, so each failing path must have set err first.
zip_int64_t richiamo_sorgente(void* ud, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* s = static_cast<SorgenteVoce*>(ud);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        if (!s->carica()) return -1;
        s->posizione = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // Never more than what is left: with 100 bytes, position 90 and a request for 64, it gives
        // 10, and the next call gives 0, which libzip takes as the end.
        const qint64 n = std::min<qint64>(qint64(len), s->dimensione - s->posizione);
        if (n > 0) std::memcpy(data, s->dati + s->posizione, size_t(n));
        s->posizione += n;
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        // The size must be kept before libera, which zeroes it.
        s->dimensione_letta = s->dimensione;
        s->libera();
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &s->err);
        if (!st) return -1;
        // The size is known only once the image is taken: taken here, as
        // libzip asks for each entry's size just before reading it. Asked
        // again after the bytes were read and let go, it is the size they
        // had: taking the image again would read the whole file once more.
        if (s->dimensione_letta < 0 && !s->carica()) return -1;
        zip_stat_init(st);
        st->size = zip_uint64_t(s->dimensione_letta >= 0 ? s->dimensione_letta : s->dimensione);
        st->mtime = s->mtime;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->err, data, len);
    case ZIP_SOURCE_FREE:
        // libzip owns the object once the source is made, and this is where it ends. Nothing else
        // may delete it after zip_source_function succeeded.
        delete s;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&s->err, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

struct StatoScrittura {
    std::function<void(int)> avanzamento;
    std::function<bool()> annullato;
    // -1 is no percentage, so that 0 too is reported the first time.
    int ultimo = -1;
};

void richiamo_avanzamento(zip_t*, double quota, void* ud) {
    auto* s = static_cast<StatoScrittura*>(ud);
    // Cut to a whole percentage, and passed on only when it changes: 0.374 and 0.379 both give 37
    // and make one call.
    const int p = int(quota * 100.0);
    if (p != s->ultimo && s->avanzamento) s->avanzamento(p);
    s->ultimo = p;
}

int richiamo_annulla(zip_t*, void* ud) {
    auto* s = static_cast<StatoScrittura*>(ud);
    // Any value but 0 makes libzip stop, and zip_close fail with ZIP_ER_CANCELLED, which
    // scrivi_zip turns into code 11. With no function given, the writing cannot be cancelled.
    return s->annullato && s->annullato() ? 1 : 0;
}

// Frees the archive on every early return without writing anything. After a successful zip_close
// the pointer must be set to null, as libzip has freed it already; after a failed one the archive
// is still there to be discarded.
struct ArchivioAperto {
    zip_t* z = nullptr;
    ~ArchivioAperto() {
        if (z) zip_discard(z);
    }
};

QString testo_errore_zip(int ze) {
    zip_error_t e;
    zip_error_init_with_code(&e, ze);
    const QString t = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return t;
}

// libzip writing a new archive into a file the program holds open: the
// library is given no name, so nothing it makes can land anywhere else.
struct ZipNelDescrittore {
    // Borrowed: neither the callback nor the destructor closes it, so the caller still has its
    // file open when libzip has finished.
    int fd = -1;
    zip_error_t err{};
    // Reading and writing keep separate positions, and fine is the furthest byte written. All
    // reads and writes name their offset, so the descriptor's own position plays no part.
    zip_uint64_t lettura = 0, scrittura = 0, fine = 0;

    ZipNelDescrittore() { zip_error_init(&err); }
    ~ZipNelDescrittore() { zip_error_fini(&err); }
    // Must be called straight after the system call that failed, while errno is still its own.
    zip_int64_t fallita(int ze) {
        zip_error_set(&err, ze, errno);
        return -1;
    }
};

zip_int64_t richiamo_descrittore(void* ud, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* z = static_cast<ZipNelDescrittore*>(ud);
    switch (cmd) {
    case ZIP_SOURCE_STAT:
        // No archive there yet: libzip makes a new one and never reads the file.
        zip_error_set(&z->err, ZIP_ER_READ, ENOENT);
        return -1;
    case ZIP_SOURCE_BEGIN_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
        // Beginning, rolling back and removing all come to the same thing here: an empty file with
        // the writing position at its start. The file itself is never unlinked, since only its
        // descriptor is known.
        z->scrittura = z->fine = 0;
        return ::ftruncate(z->fd, 0) == 0 ? 0 : z->fallita(ZIP_ER_WRITE);
    case ZIP_SOURCE_WRITE:
        // pwrite may take only part of the block, so the rest is offered again from where it
        // stopped. The position moves only once the whole block is in.
        for (zip_uint64_t fatti = 0; fatti < len;) {
            const ssize_t n = ::pwrite(z->fd, static_cast<const char*>(data) + fatti, size_t(len - fatti),
                                       off_t(z->scrittura + fatti));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return z->fallita(ZIP_ER_WRITE);
            fatti += zip_uint64_t(n);
        }
        z->scrittura += len;
        // libzip goes back to complete an entry's header after its data. With 1000 bytes written,
        // a seek to 0 and 30 bytes more, scrittura is 30 while fine stays 1000; without the
        // maximum the commit would cut the file to 30.
        z->fine = std::max(z->fine, z->scrittura);
        return zip_int64_t(len);
    case ZIP_SOURCE_SEEK_WRITE:
    case ZIP_SOURCE_SEEK: {
        zip_uint64_t& posizione = cmd == ZIP_SOURCE_SEEK ? z->lettura : z->scrittura;
        // libzip works out the target from the start, the current position or the end, as the
        // request says, and refuses one outside the file, leaving the position unchanged.
        const zip_int64_t a = zip_source_seek_compute_offset(posizione, z->fine, data, len, &z->err);
        if (a < 0) return -1;
        posizione = zip_uint64_t(a);
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return zip_int64_t(z->scrittura);
    case ZIP_SOURCE_COMMIT_WRITE:
        // Makes the file exactly as long as what was written. Nothing is forced to the disk here:
        // that is left to whoever holds the descriptor.
        return ::ftruncate(z->fd, off_t(z->fine)) == 0 ? 0 : z->fallita(ZIP_ER_WRITE);
    case ZIP_SOURCE_OPEN:
        z->lettura = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // The inner minimum keeps the unsigned subtraction from wrapping: with fine 100 and
        // lettura 120 it gives 100 - 100 = 0, an end of file, and not an enormous length.
        const zip_uint64_t n = std::min(len, z->fine - std::min(z->fine, z->lettura));
        const ssize_t letti = n ? ::pread(z->fd, data, size_t(n), off_t(z->lettura)) : 0;
        if (letti < 0) return z->fallita(ZIP_ER_READ);
        z->lettura += zip_uint64_t(letti);
        return letti;
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_TELL:
        return zip_int64_t(z->lettura);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&z->err, data, len);
    case ZIP_SOURCE_FREE:
        delete z;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    default:
        zip_error_set(&z->err, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

// Entries are only registered in the loop; their files are read, compressed and written by
// zip_close, so a missing file shows up only there. Codes: 2 or 3 from an entry's file, 4 for the
// archive itself, 11 when cancelled, 13 when an entry could not be added. On failure the
// descriptor may hold part of an archive, and it stays open either way.
bool scrivi_zip(int fd, const QString& percorso, const std::vector<VoceDaArchiviare>& voci,
                const std::function<void(int)>& avanzamento, const std::function<bool()>& annullato,
                ErroreZip& errore) {
    errore = {};
    ArchivioAperto a;
    auto* destinazione = new ZipNelDescrittore;
    destinazione->fd = fd;
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* sorgente = zip_source_function_create(richiamo_descrittore, destinazione, &ze);
    // Until the source exists nobody else owns destinazione. Afterwards the source does, and
    // deletes it through its ZIP_SOURCE_FREE.
    if (!sorgente) delete destinazione;
    a.z = sorgente ? zip_open_from_source(sorgente, ZIP_CREATE | ZIP_TRUNCATE, &ze) : nullptr;
    if (!a.z) {
        // A failed open leaves the source with the caller; a successful one hands it to the
        // archive, which must then be the only one to free it.
        if (sorgente) zip_source_free(sorgente);
        errore = {4, percorso, testo_errore_zip(zip_error_code_zip(&ze))};
        zip_error_fini(&ze);
        return false;
    }
    zip_error_fini(&ze);
    for (const auto& v : voci) {
        auto* s = new SorgenteVoce;
        s->voce = &v;
        s->errore = &errore;
        s->mtime = QFileInfo(v.percorso).lastModified().toSecsSinceEpoch();
        // The entry's object passes to the source only when this succeeds, hence the delete on
        // failure.
        zip_source_t* src = zip_source_function(a.z, richiamo_sorgente, s);
        if (!src) {
            delete s;
            errore = {13, v.percorso, QString::fromUtf8(zip_strerror(a.z))};
            return false;
        }
        // On success the archive takes the source. On failure zip_source_free ends it and, through
        // the callback, s as well, so s must not be deleted here too. Of two entries with the same
        // name the later replaces the earlier.
        const zip_int64_t i =
            zip_file_add(a.z, v.nome.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (i < 0) {
            zip_source_free(src);
            errore = {13, v.percorso, QString::fromUtf8(zip_strerror(a.z))};
            return false;
        }
        // Plain files for any unzip: readable by all, no executable bit.
        zip_file_set_external_attributes(a.z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16);
    }
    // Must live until zip_close returns, because both callbacks reach it by address. The step of
    // 0.01 asks libzip for progress about once per percentage point.
    StatoScrittura stato{avanzamento, annullato};
    zip_register_progress_callback_with_state(a.z, 0.01, richiamo_avanzamento, nullptr, &stato);
    zip_register_cancel_callback_with_state(a.z, richiamo_annulla, nullptr, &stato);
    // A failure here may come from an entry or from the destination. When an entry's callback has
    // already filled errore, that is kept, as it names the very file; otherwise the archive's own
    // path is reported.
    if (zip_close(a.z) != 0) {
        zip_error_t* ze_chiusura = zip_get_error(a.z);
        const int codice = zip_error_code_zip(ze_chiusura);
        // Why the archive was not written, in the program's words: the
        // system's reason when it refused a write (a full disk).
        const QString dettaglio = zip_error_system_type(ze_chiusura) == ZIP_ET_SYS
                                      ? motivo_di_sistema(zip_error_code_system(ze_chiusura))
                                      : QStringLiteral("la scrittura dell'archivio non è riuscita");
        if (errore.codice == 0) errore = {codice == ZIP_ER_CANCELLED ? 11 : 4, percorso, dettaglio};
        return false;
    }
    // Already freed by zip_close: left set, the destructor would free it a second time.
    a.z = nullptr;
    if (avanzamento) avanzamento(100);
    return true;
}

// Passes only an archive whose structure is consistent, whose entries all unpack with the right
// checksum and whose names are exactly the expected ones, in any order. Every failure has code 3.
bool verifica_zip(int fd, const QString& percorso, const QStringList& attesi, ErroreZip& errore) {
    errore = {};
    int ze = 0;
    ArchivioAperto a;
    // A descriptor of its own, which libzip closes.
    const int copia = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    // ZIP_CHECKCONS makes libzip compare the index with the entries' own headers as it opens. The
    // duplicate shares its file position with fd, so the caller cannot count on the position
    // staying where it was.
    a.z = copia >= 0 ? zip_fdopen(copia, ZIP_CHECKCONS, &ze) : nullptr;
    if (!a.z) {
        // libzip takes the descriptor only when the open succeeds. When the duplication itself
        // failed, ze is still 0 and ZIP_ER_OPEN stands in for it in the message.
        if (copia >= 0) ::close(copia);
        errore = {3, percorso, testo_errore_zip(copia >= 0 ? ze : ZIP_ER_OPEN)};
        return false;
    }
    const zip_int64_t n = zip_get_num_entries(a.z, 0);
    QSet<QString> visti;
    std::vector<char> buffer(1 << 16);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* nome = zip_get_name(a.z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString q = QString::fromUtf8(nome ? nome : "");
        // Looked for here because a set of names would hide it: an archive with "a" twice would
        // otherwise match an expected list of "a".
        if (visti.contains(q)) {
            errore = {3, percorso, "voce ripetuta " + q};
            return false;
        }
        visti.insert(q);
        zip_file_t* f = zip_fopen_index(a.z, zip_uint64_t(i), 0);
        if (!f) {
            errore = {3, percorso, q + ": " + QString::fromUtf8(zip_strerror(a.z))};
            return false;
        }
        // Read to the end: libzip compares the checksum there.
        zip_int64_t letti;
        while ((letti = zip_fread(f, buffer.data(), buffer.size())) > 0) {
        }
        const bool ok = letti == 0;
        // The text belongs to the open entry, so it is copied before zip_fclose frees it.
        const QString e = ok ? QString() : QString::fromUtf8(zip_file_strerror(f));
        zip_fclose(f);
        if (!ok) {
            errore = {3, percorso, q + ": " + e};
            return false;
        }
    }
    const QSet<QString> attese(attesi.begin(), attesi.end());
    // The second test catches a name repeated in the expected list: "a", "a" makes a set of one
    // from a list of two, and is refused.
    if (visti != attese || attese.size() != attesi.size()) {
        errore = {3, percorso, "le voci dell'archivio non sono quelle attese"};
        return false;
    }
    return true;
}

// The descriptor is handed over and is the caller's to close; a negative value means the file was
// refused, with the reason in motivo.
int apri_file_regolare(const QString& percorso, QString* motivo) {
    FileDaLeggere f(percorso, GenereFile::Archivio);
    if (motivo) *motivo = f.motivo();
    return f.cedi();
}

namespace {

// An archive opened for reading only when it is a regular file, through that
// very descriptor: a pipe or a device swapped in afterwards is never read.
// `motivo`: why the file itself, or the number of its entries, was refused.
zip_t* apri_in_lettura(const QString& percorso, int& ze, QString* motivo = nullptr) {
    // From here the descriptor has one owner at a time: this function closes it on each refusal,
    // and libzip has it once zip_fdopen succeeds. The reason stays empty when libzip itself
    // refuses, and callers then make a text from ze.
    const int fd = apri_file_regolare(percorso, motivo);
    if (fd < 0) {
        ze = ZIP_ER_OPEN;
        return nullptr;
    }
    // The entries counted before libzip reads its index into memory.
    if (QString troppe; !ammetti_voci(fd, limiti_backup(0), troppe)) {
        ::close(fd);
        ze = ZIP_ER_INCONS;
        if (motivo) *motivo = troppe;
        return nullptr;
    }
    zip_t* z = zip_fdopen(fd, 0, &ze);
    if (!z) ::close(fd);
    return z;
}

} // namespace

// Returns 0 when all is listed, -1 for one disk of a spanned archive, and otherwise libzip's code.
// With -1 errore is left untouched, since the caller has to go another way rather than report a
// fault. A failure halfway leaves in voci the entries read so far.
int elenca_zip(const QString& percorso, std::vector<VoceZip>& voci, QString* errore) {
    voci.clear();
    int ze = 0;
    QString motivo;
    ArchivioAperto a;
    a.z = apri_in_lettura(percorso, ze, &motivo);
    if (!a.z) {
        if (ze == ZIP_ER_MULTIDISK) return -1;
        if (errore) *errore = motivo.isEmpty() ? motivo_zip(ze) : motivo;
        // Never 0 on this path, which would read as success.
        return ze ? ze : ZIP_ER_INTERNAL;
    }
    const zip_int64_t n = zip_get_num_entries(a.z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(a.z, zip_uint64_t(i), 0, &st) != 0) {
            if (errore) *errore = motivo_zip(zip_get_error(a.z));
            return ZIP_ER_INCONS;
        }
        VoceZip v;
        v.indice = i;
        v.nome = QString::fromUtf8(st.name ? st.name : "");
        // A size the archive does not declare is listed as 0.
        v.dimensione = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        // By convention a folder's name ends with "/"; the attributes below can add to this
        // verdict but not take it back.
        v.cartella = v.nome.endsWith('/');
        zip_uint8_t sistema = 0;
        zip_uint32_t attributi = 0;
        if (zip_file_get_external_attributes(a.z, zip_uint64_t(i), 0, &sistema, &attributi) == 0) {
            // What the entry was where it was archived: Unix keeps the file's
            // type in the high half; other systems mark a folder in the low byte.
            struct stat tipo {};
            // An entry written by scrivi_zip has 0100644 in the high half: masked with S_IFMT it
            // gives S_IFREG, a regular file. A Unix entry without type bits is judged by the low
            // byte, like those of other systems.
            tipo.st_mode = sistema == ZIP_OPSYS_UNIX && (attributi >> 16 & S_IFMT) ? attributi >> 16 & S_IFMT
                           : attributi & 0x10                                      ? S_IFDIR
                                                                                   : S_IFREG;
            v.collegamento = S_ISLNK(tipo.st_mode);
            v.cartella = v.cartella || S_ISDIR(tipo.st_mode);
            v.natura = QString::fromUtf8(vmx::natura_voce(tipo));
        }
        // Set again because a name ending in "/" may carry the attributes of a plain file, or none
        // that can be read.
        if (v.cartella) v.natura = QStringLiteral("una cartella");
        voci.push_back(v);
    }
    return 0;
}

// Each pair is an entry's index in the archive and the name its file takes in the folder, which
// may differ from the archived one. On failure the files made so far stay in the folder, the
// unfinished one too: clearing them is the caller's task.
bool estrai_zip(const QString& percorso, int cartella_fd,
                const std::vector<std::pair<qint64, std::string>>& voci,
                const std::function<void(int)>& avanzamento, QString& errore) {
    int ze = 0;
    QString motivo;
    ArchivioAperto a;
    a.z = apri_in_lettura(percorso, ze, &motivo);
    if (!a.z) {
        errore = motivo.isEmpty() ? motivo_zip(ze) : motivo;
        return false;
    }
    // The entries, all of them, are bound by their declared sizes before any is
    // extracted, and by the bytes they unpack to while they are: no more than
    // the disk they are extracted to holds free.
    struct statvfs disco {};
    // f_bavail counts the blocks an ordinary account may use, without those reserved to the
    // system. When the disk does not say, the largest number stands for no limit on its part.
    const qint64 libero = ::fstatvfs(cartella_fd, &disco) == 0
                              ? qint64(disco.f_bavail) * qint64(disco.f_frsize)
                              : std::numeric_limits<qint64>::max();
    // Declared after the archive it reads, so it is destroyed before the archive is discarded.
    Spacchettamento archivio(a.z, limiti_backup(libero));
    std::vector<zip_uint64_t> indici;
    for (const auto& v : voci)
        indici.push_back(zip_uint64_t(v.first));
    if (!archivio.ammetti(indici)) {
        errore = archivio.motivo();
        return false;
    }
    int ultimo = -1;
    // Whole percentages, each reported once: 50 of 200 bytes gives 25. A total of 0 counts as
    // done, which also avoids dividing by zero.
    archivio.avanzamento = [&](qint64 fatti, qint64 totale) {
        const int p = totale > 0 ? int(fatti * 100 / totale) : 100;
        if (p != ultimo && avanzamento) avanzamento(p);
        ultimo = p;
    };
    std::vector<char> buffer(1 << 16);
    for (const auto& [i, nome] : voci) {
        const QString visibile = QFile::decodeName(QByteArray::fromStdString(nome));
        VoceSpacchettata voce(archivio, zip_uint64_t(i));
        if (!voce.open(QIODevice::ReadOnly)) {
            errore = visibile + ": " + voce.motivo();
            return false;
        }
        // Made new in the staging folder: never through a link, never over a
        // file; with the bits the system's mask gives a file the program
        // makes, as a new database of the program's takes them (a group
        // sharing the folder writes it). One that replaces a file takes that file's.
        const int out = vmx::crea_file(cartella_fd, nome, O_WRONLY, 0666);
        if (out < 0) {
            errore = visibile + ": " + motivo_di_sistema(errno);
            return false;
        }
        motivo.clear();
        // The reason is tested before each read, so the first failure to read or write ends the
        // loop; 0 from read is the regular end of the entry.
        for (qint64 letti;
             motivo.isEmpty() && (letti = voce.read(buffer.data(), qint64(buffer.size()))) != 0;) {
            if (letti < 0)
                motivo = voce.motivo();
            else if (const int e =
                         vmx::scrivi_tutto(out, std::string_view(buffer.data(), std::size_t(letti))))
                motivo = motivo_di_sistema(e);
        }
        // On the disk before the swap relies on it; the error is the flush's own.
        if (motivo.isEmpty() && ::fsync(out) != 0) motivo = motivo_di_sistema(errno);
        // close comes first in the condition so that it runs even after an earlier failure; the
        // reason already found is not replaced by its own.
        if (::close(out) != 0 && motivo.isEmpty()) motivo = motivo_di_sistema(errno);
        if (!motivo.isEmpty()) {
            errore = visibile + ": " + motivo;
            return false;
        }
    }
    // Flushing the files does not make their names last: the folder has to reach the disk too.
    if (!vmx::sincronizza_cartella(cartella_fd)) {
        errore = motivo_di_sistema(errno);
        return false;
    }
    if (avanzamento) avanzamento(100);
    return true;
}

namespace {

// Appends the lowest n bytes of v, least significant first, as zip stores its numbers: 300 in two
// bytes becomes 2c 01.
void metti(std::string& b, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i, v >>= 8)
        b += char(v & 0xff);
}

// Writes all of the data or returns false, going on after a partial or interrupted write. The
// file's own position does not move.
bool scrivi_in(int fd, std::uint64_t pos, std::string_view dati) {
    for (std::size_t fatti = 0; fatti < dati.size();) {
        const ssize_t r = ::pwrite(fd, dati.data() + fatti, dati.size() - fatti, off_t(pos + fatti));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        fatti += std::size_t(r);
    }
    return true;
}

} // namespace

// To be asked of the last disk, which holds the end record. Disks are numbered from 0, so a record
// that says 2 means 3 volumes and an ordinary archive gives 1. The answer is 0 when there is no
// readable end record or the number is 1000 or more.
int volumi_zip(const QString& percorso) {
    const int fd = apri_file_regolare(percorso);
    if (fd < 0) return 0;
    struct stat st {};
    FineArchivio f;
    const bool ok = ::fstat(fd, &st) == 0 && leggi_fine_archivio(fd, std::uint64_t(st.st_size), f);
    ::close(fd);
    return ok && f.disco < 1000 ? int(f.disco) + 1 : 0;
}

// Volumes must come in disk order. Each is removed once appended, so after a failure the earlier
// ones are gone and a new attempt needs them copied again; the unfinished joined file stays in the
// folder. Only the index and what follows it are rebuilt: the entries' data and local headers
// remain as copied.
bool unisci_volumi(int cartella_fd, const std::vector<std::string>& volumi, const std::string& unito,
                   QString& errore) {
    const int out = vmx::crea_file(cartella_fd, unito, O_RDWR);
    if (out < 0) {
        errore = motivo_di_sistema(errno);
        return false;
    }
    // Closes the joined file on every way out, of which there are many below.
    struct Chiusura {
        int fd;
        ~Chiusura() { ::close(fd); }
    } chiusura{out};
    const auto sbaglio = [&](const QString& motivo) {
        errore = motivo;
        return false;
    };
    // Each disk's offsets count from its own start: where each begins in the joined file.
    std::vector<std::int64_t> inizio;
    std::uint64_t scritti = 0;
    std::vector<char> buffer(1 << 20);
    for (std::size_t d = 0; d < volumi.size(); ++d) {
        const int in = vmx::apri_regolare(cartella_fd, volumi[d]);
        struct stat copia {};
        if (in < 0 || ::fstat(in, &copia) != 0) {
            // Kept before close, which may change errno.
            const int e = errno;
            if (in >= 0) ::close(in);
            return sbaglio(motivo_di_sistema(e));
        }
        ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
        // The first disk begins with the mark of a spanned archive, which a single archive has not.
        std::int64_t salto = 0;
        // Dropping the four bytes of the mark makes the joined file begin with an entry, as a
        // single archive does.
        if (d == 0) {
            char segno[4] = {};
            if (::pread(in, segno, 4, 0) == 4 &&
                (std::memcmp(segno, "PK\x07\x08", 4) == 0 || std::memcmp(segno, "PK00", 4) == 0))
                salto = 4;
            ::lseek(in, salto, SEEK_SET);
        }
        // What to add to an offset on this disk to find its place in the joined file. With a
        // marked first disk of 1000 bytes, inizio[0] is -4 and 996 bytes are written, so inizio[1]
        // is 996: offset 4 of disk 0 lands at 0, and offset 10 of disk 1 at 1006.
        inizio.push_back(std::int64_t(scritti) - salto);
        QString motivo;
        for (;;) {
            const ssize_t r = ::read(in, buffer.data(), buffer.size());
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) motivo = motivo_di_sistema(errno);
            if (r <= 0) break;
            if (!scrivi_in(out, scritti, std::string_view(buffer.data(), std::size_t(r)))) {
                motivo = motivo_di_sistema(errno);
                break;
            }
            scritti += std::uint64_t(r);
        }
        ::close(in);
        // Leaves before the removal below, so a volume that was not copied whole stays.
        if (!motivo.isEmpty()) return sbaglio(motivo);
        // Appended: its copy goes, so the disk holds the archive about once.
        vmx::togli_file(cartella_fd, volumi[d], copia);
    }
    const QString danneggiato = QStringLiteral("l'indice dell'archivio su più dischi non è valido");
    FineArchivio f;
    if (!leggi_fine_archivio(out, scritti, f)) return sbaglio(danneggiato);
    // The end record names the last disk: with three volumes it must say 2, so a volume missing or
    // in excess is found here.
    if (f.disco + 1 != volumi.size()) return sbaglio(danneggiato);
    // Negative when the disk is not among the volumes, or when the offset falls inside the mark
    // dropped from the first one; each use refuses a negative result.
    const auto assoluta = [&](std::uint32_t disco, std::uint64_t pos) -> std::int64_t {
        return disco < inizio.size() ? inizio[disco] + std::int64_t(pos) : -1;
    };
    // In a zip64 archive the end record may hold only fill values, so the index's disk, entry
    // count, size and offset are taken from the zip64 record, whose fixed part is 56 bytes. That
    // record then becomes the limit the index may not pass.
    if (f.zip64) {
        std::string r;
        const std::int64_t p = assoluta(f.disco_zip64, f.inizio_zip64);
        if (p < 0 || !leggi_tratto(out, std::uint64_t(p), 56, r) || r.compare(0, 4, "PK\x06\x06", 4) != 0)
            return sbaglio(danneggiato);
        const auto* u = reinterpret_cast<const unsigned char*>(r.data());
        f.disco_indice = std::uint32_t(campo_zip(u + 20, 4));
        f.voci = campo_zip(u + 32, 8);
        f.dimensione_indice = campo_zip(u + 40, 8);
        f.inizio_indice = campo_zip(u + 48, 8);
        f.posizione = std::uint64_t(p);
    }
    // The index is read whole here: no more entries than a backup may list.
    if (const QString troppe = voci_oltre(f.voci, limiti_backup(0)); !troppe.isEmpty())
        return sbaglio(troppe);
    const std::int64_t indice = assoluta(f.disco_indice, f.inizio_indice);
    // The index must end before the records that follow it. The cap of 1 GiB bounds the memory
    // taken below, and also refuses a size so large that the sum before it would wrap.
    if (indice < 0 || std::uint64_t(indice) + f.dimensione_indice > f.posizione ||
        f.dimensione_indice > (1u << 30))
        return sbaglio(danneggiato);
    std::string vecchio;
    if (!leggi_tratto(out, std::uint64_t(indice), std::size_t(f.dimensione_indice), vecchio))
        return sbaglio(danneggiato);

    // The central directory again, every entry on the one disk at its place in the joined file.
    std::string nuovo;
    std::uint64_t voci = 0;
    const auto* u = reinterpret_cast<const unsigned char*>(vecchio.data());
    // Each turn handles one entry: 46 fixed bytes, then name, extra fields and comment, with their
    // lengths at 28, 30 and 32. Every length is checked against the index before it is used, and
    // anything else found among the entries makes the index invalid.
    for (std::size_t p = 0; p < vecchio.size(); ++voci) {
        if (p + 46 > vecchio.size() || vecchio.compare(p, 4, "PK\x01\x02", 4) != 0)
            return sbaglio(danneggiato);
        const std::size_t lnome = std::size_t(campo_zip(u + p + 28, 2)),
                          lextra = std::size_t(campo_zip(u + p + 30, 2)),
                          lcommento = std::size_t(campo_zip(u + p + 32, 2));
        if (p + 46 + lnome + lextra + lcommento > vecchio.size()) return sbaglio(danneggiato);
        std::uint64_t compressa = campo_zip(u + p + 20, 4), piena = campo_zip(u + p + 24, 4),
                      locale = campo_zip(u + p + 42, 4);
        std::uint32_t disco = std::uint32_t(campo_zip(u + p + 34, 2));
        // A field filled with ones says that its value is in the zip64 extra field. The fill is
        // remembered here because the variables are overwritten with the real values below.
        const bool piena64 = piena == 0xffffffff, compressa64 = compressa == 0xffffffff,
                   locale64 = locale == 0xffffffff, disco64 = disco == 0xffff;
        // The extra fields, the zip64 one read and left out (it is made again).
        std::string altri;
        const std::size_t inizio_extra = p + 46 + lnome;
        // Each extra field is an identifier and a length of two bytes each, then its data. One
        // running past the entry's extra area is refused; fewer than four bytes left over at the
        // end are dropped.
        for (std::size_t e = inizio_extra; e + 4 <= inizio_extra + lextra;) {
            const std::uint64_t id = campo_zip(u + e, 2), n = campo_zip(u + e + 2, 2);
            if (e + 4 + n > inizio_extra + lextra) return sbaglio(danneggiato);
            if (id == 1) {
                std::size_t q = e + 4;
                // The zip64 field holds only the values that were filled with ones, in fixed
                // order, so the calls below must keep theirs. With only the full size and the
                // offset filled, bytes 0 to 7 are the size and 8 to 15 the offset; the compressed
                // size is skipped without moving on. A value that does not fit in the field is
                // left as it was.
                const auto prendi = [&](bool serve, int byte, auto& campo) {
                    if (!serve || q + std::size_t(byte) > e + 4 + n) return;
                    campo = std::remove_reference_t<decltype(campo)>(campo_zip(u + q, byte));
                    q += std::size_t(byte);
                };
                prendi(piena64, 8, piena);
                prendi(compressa64, 8, compressa);
                prendi(locale64, 8, locale);
                prendi(disco64, 4, disco);
            } else {
                altri.append(vecchio, e, 4 + n);
            }
            e += 4 + n;
        }
        const std::int64_t posizione = assoluta(disco, locale);
        // An entry's local header lies before the index, in any archive this can rebuild.
        if (posizione < 0 || posizione >= indice) return sbaglio(danneggiato);
        // Decided afresh from the joined file: an entry at 2 GiB on the second of two 3 GiB disks
        // fitted in 32 bits there, but stands near 5 GiB here. The sizes do not change, so they
        // need zip64 exactly where they did before, their fill values being copied with the
        // header.
        const bool posizione64 = std::uint64_t(posizione) >= 0xffffffff;
        std::string z64;
        if (piena64) metti(z64, piena, 8);
        if (compressa64) metti(z64, compressa, 8);
        if (posizione64) metti(z64, std::uint64_t(posizione), 8);
        std::string extra;
        // The identifier 1 and the length come before the values: three of them take 24 bytes, so
        // the field begins 01 00 18 00.
        if (!z64.empty()) {
            metti(extra, 1, 2);
            metti(extra, z64.size(), 2);
            extra += z64;
        }
        extra += altri;
        // The header gives this length two bytes, and a zip64 offset added here can push it past
        // them.
        if (extra.size() > 0xffff) return sbaglio(danneggiato);
        // The fixed part is copied and only what the joining changes is replaced: the length of
        // the extra fields at 30, the disk at 34, now 0, and the offset at 42. Checksum, sizes,
        // dates and attributes stay as they were.
        std::string voce = vecchio.substr(p, 46);
        voce.replace(30, 2, std::string{char(extra.size() & 0xff), char(extra.size() >> 8)});
        voce.replace(34, 2, std::string(2, '\0'));
        std::string campo;
        metti(campo, posizione64 ? 0xffffffff : std::uint64_t(posizione), 4);
        voce.replace(42, 4, campo);
        nuovo += voce;
        nuovo.append(vecchio, p + 46, lnome);
        nuovo += extra;
        nuovo.append(vecchio, p + 46 + lnome + lextra, lcommento);
        p += 46 + lnome + lextra + lcommento;
    }
    // The entries walked must be as many as the end record declared, or some are missing or in
    // excess.
    if (voci != f.voci) return sbaglio(danneggiato);

    // The end: zip64's records when the figures need them, then the end record.
    const std::uint64_t pos = std::uint64_t(indice);
    // The largest value of each field is itself the fill that points to zip64, so reaching it is
    // enough: 65534 entries fit in the plain end record, 65535 do not.
    const bool serve64 = voci >= 0xffff || pos >= 0xffffffff || nuovo.size() >= 0xffffffff;
    std::string fine;
    if (serve64) {
        const std::uint64_t qui = pos + nuovo.size();
        fine += std::string("PK\x06\x06", 4);
        // The size of the record without its first 12 bytes, signature and this field: 56 - 12 =
        // 44. The two 45 after it are zip version 4.5, the one that brought in zip64.
        metti(fine, 44, 8);
        metti(fine, 45, 2);
        metti(fine, 45, 2);
        metti(fine, 0, 4);
        metti(fine, 0, 4);
        metti(fine, voci, 8);
        metti(fine, voci, 8);
        metti(fine, nuovo.size(), 8);
        metti(fine, pos, 8);
        // The locator, which has to stand right before the end record: it gives the place of the
        // zip64 record, directly after the index, and one disk in all.
        fine += std::string("PK\x06\x07", 4);
        metti(fine, 0, 4);
        metti(fine, qui, 8);
        metti(fine, 1, 4);
    }
    fine += std::string("PK\x05\x06", 4);
    metti(fine, 0, 4);
    // Values too large are written as the fill, which sends the reader to the zip64 record: 70000
    // entries are written here as 65535.
    metti(fine, std::min<std::uint64_t>(voci, 0xffff), 2);
    metti(fine, std::min<std::uint64_t>(voci, 0xffff), 2);
    metti(fine, std::min<std::uint64_t>(nuovo.size(), 0xffffffff), 4);
    metti(fine, std::min<std::uint64_t>(pos, 0xffffffff), 4);
    metti(fine, f.commento.size(), 2);
    fine += f.commento;
    // Read at once and never relied on after a crash: not forced to the disk.
    if (::ftruncate(out, off_t(pos)) != 0 || !scrivi_in(out, pos, nuovo + fine))
        return sbaglio(motivo_di_sistema(errno));
    return true;
}
