#include "archivio_zip.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <sys/stat.h>
#include <zip.h>

#include <cstring>
#include <memory>

#include "file_utente.h"
#include "vmx_manutenzione.h"

namespace {

// One entry's bytes, taken when libzip first asks for them and let go when it
// has read them: one database image in memory at a time.
struct SorgenteVoce {
    const VoceDaArchiviare* voce = nullptr;
    ErroreZip* errore = nullptr;
    zip_error_t err{};
    bool caricata = false;
    vmx::Immagine immagine;
    QByteArray contenuto;
    const char* dati = nullptr;
    qint64 dimensione = 0;
    qint64 posizione = 0;
    qint64 dimensione_letta = -1; // of the bytes read, once they have been read
    time_t mtime = 0;

    SorgenteVoce() { zip_error_init(&err); }
    ~SorgenteVoce() { zip_error_fini(&err); }

    bool carica() {
        if (caricata) return true;
        if (voce->database) {
            const std::int16_t st =
                vmx::VmxIstantanea(QFile::encodeName(voce->percorso).toStdString(), immagine);
            if (st != vmx::VMX_OK) {
                fallisci(st == vmx::VMX_FILE_MANCANTE ? 2 : 3, ZIP_ER_READ,
                         QStringLiteral("stato %1").arg(st));
                return false;
            }
            dati = reinterpret_cast<const char*>(immagine.dati);
            dimensione = immagine.dimensione;
        } else {
            QFile f(voce->percorso);
            if (!f.open(QIODevice::ReadOnly)) {
                fallisci(2, ZIP_ER_OPEN, f.errorString());
                return false;
            }
            contenuto = f.readAll();
            if (f.error() != QFile::NoError) {
                fallisci(3, ZIP_ER_READ, f.errorString());
                return false;
            }
            dati = contenuto.constData();
            dimensione = contenuto.size();
        }
        caricata = true;
        return true;
    }
    void libera() {
        immagine = vmx::Immagine();
        contenuto = QByteArray();
        dati = nullptr;
        dimensione = posizione = 0;
        caricata = false;
    }
    void fallisci(int codice, int ze, const QString& dettaglio) {
        zip_error_set(&err, ze, 0);
        if (errore->codice == 0) *errore = {codice, voce->percorso, dettaglio};
    }
};

zip_int64_t richiamo_sorgente(void* ud, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* s = static_cast<SorgenteVoce*>(ud);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        if (!s->carica()) return -1;
        s->posizione = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 n = std::min<qint64>(qint64(len), s->dimensione - s->posizione);
        if (n > 0) std::memcpy(data, s->dati + s->posizione, size_t(n));
        s->posizione += n;
        return n;
    }
    case ZIP_SOURCE_CLOSE:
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
    int ultimo = -1;
};

void richiamo_avanzamento(zip_t*, double quota, void* ud) {
    auto* s = static_cast<StatoScrittura*>(ud);
    const int p = int(quota * 100.0);
    if (p != s->ultimo && s->avanzamento) s->avanzamento(p);
    s->ultimo = p;
}

int richiamo_annulla(zip_t*, void* ud) {
    auto* s = static_cast<StatoScrittura*>(ud);
    return s->annullato && s->annullato() ? 1 : 0;
}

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

// The system's name of a file; none for a name holding a NUL, which the
// system would cut there and so open another file.
QByteArray nome_file_c(const QString& p) {
    return p.contains(QChar(0)) ? QByteArray() : QFile::encodeName(p);
}

} // namespace

bool scrivi_zip(const QString& percorso, const std::vector<VoceDaArchiviare>& voci,
                const std::function<void(int)>& avanzamento, const std::function<bool()>& annullato,
                ErroreZip& errore) {
    errore = {};
    int ze = 0;
    ArchivioAperto a;
    a.z = zip_open(nome_file_c(percorso).constData(), ZIP_CREATE | ZIP_TRUNCATE, &ze);
    if (!a.z) {
        errore = {4, percorso, testo_errore_zip(ze)};
        return false;
    }
    for (const auto& v : voci) {
        auto* s = new SorgenteVoce;
        s->voce = &v;
        s->errore = &errore;
        s->mtime = QFileInfo(v.percorso).lastModified().toSecsSinceEpoch();
        zip_source_t* src = zip_source_function(a.z, richiamo_sorgente, s);
        if (!src) {
            delete s;
            errore = {13, v.percorso, QString::fromUtf8(zip_strerror(a.z))};
            return false;
        }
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
    StatoScrittura stato{avanzamento, annullato};
    zip_register_progress_callback_with_state(a.z, 0.01, richiamo_avanzamento, nullptr, &stato);
    zip_register_cancel_callback_with_state(a.z, richiamo_annulla, nullptr, &stato);
    if (zip_close(a.z) != 0) {
        zip_error_t* ze_chiusura = zip_get_error(a.z);
        const int codice = zip_error_code_zip(ze_chiusura);
        // Why the archive was not written, in the program's words: the
        // system's reason when it refused a write (a full disk).
        const QString dettaglio = zip_error_system_type(ze_chiusura) == ZIP_ET_SYS
                                      ? motivo_di_sistema(zip_error_code_system(ze_chiusura))
                                      : QStringLiteral("la scrittura dell'archivio non è riuscita");
        if (errore.codice == 0) errore = {codice == ZIP_ER_CANCELLED ? 11 : 4, percorso, dettaglio};
        zip_discard(a.z);
        a.z = nullptr;
        QFile::remove(percorso);
        return false;
    }
    a.z = nullptr;
    if (avanzamento) avanzamento(100);
    return true;
}

bool verifica_zip(const QString& percorso, const QStringList& attesi, ErroreZip& errore) {
    errore = {};
    int ze = 0;
    ArchivioAperto a;
    a.z = zip_open(nome_file_c(percorso).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    if (!a.z) {
        errore = {3, percorso, testo_errore_zip(ze)};
        return false;
    }
    const zip_int64_t n = zip_get_num_entries(a.z, 0);
    QSet<QString> visti;
    std::vector<char> buffer(1 << 16);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* nome = zip_get_name(a.z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString q = QString::fromUtf8(nome ? nome : "");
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
        const QString e = ok ? QString() : QString::fromUtf8(zip_file_strerror(f));
        zip_fclose(f);
        if (!ok) {
            errore = {3, percorso, q + ": " + e};
            return false;
        }
    }
    const QSet<QString> attese(attesi.begin(), attesi.end());
    if (visti != attese || attese.size() != attesi.size()) {
        errore = {3, percorso, "le voci dell'archivio non sono quelle attese"};
        return false;
    }
    return true;
}

int elenca_zip(const QString& percorso, std::vector<VoceZip>& voci, QString* errore) {
    voci.clear();
    int ze = 0;
    ArchivioAperto a;
    a.z = zip_open(nome_file_c(percorso).constData(), ZIP_RDONLY, &ze);
    if (!a.z) {
        if (ze == ZIP_ER_MULTIDISK) return -1;
        if (errore) *errore = testo_errore_zip(ze);
        return ze ? ze : ZIP_ER_INTERNAL;
    }
    const zip_int64_t n = zip_get_num_entries(a.z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(a.z, zip_uint64_t(i), 0, &st) != 0) {
            if (errore) *errore = QString::fromUtf8(zip_strerror(a.z));
            return ZIP_ER_INCONS;
        }
        VoceZip v;
        v.indice = i;
        v.nome = QString::fromUtf8(st.name ? st.name : "");
        v.dimensione = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        v.cartella = v.nome.endsWith('/');
        zip_uint8_t sistema = 0;
        zip_uint32_t attributi = 0;
        if (zip_file_get_external_attributes(a.z, zip_uint64_t(i), 0, &sistema, &attributi) == 0 &&
            sistema == ZIP_OPSYS_UNIX) {
            const unsigned modo = attributi >> 16;
            v.collegamento = (modo & S_IFMT) == S_IFLNK;
            v.cartella = v.cartella || (modo & S_IFMT) == S_IFDIR;
        }
        voci.push_back(v);
    }
    return 0;
}

bool estrai_zip(const QString& percorso, const std::vector<std::pair<qint64, QString>>& voci,
                const std::function<void(int)>& avanzamento, QString& errore) {
    int ze = 0;
    ArchivioAperto a;
    a.z = zip_open(nome_file_c(percorso).constData(), ZIP_RDONLY, &ze);
    if (!a.z) {
        errore = testo_errore_zip(ze);
        return false;
    }
    qint64 totale = 0, fatti = 0;
    for (const auto& [i, dest] : voci) {
        zip_stat_t st;
        if (zip_stat_index(a.z, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            totale += qint64(st.size);
    }
    std::vector<char> buffer(1 << 16);
    int ultimo = -1;
    for (const auto& [i, dest] : voci) {
        // An entry is checked against its size before it is extracted: it
        // must not grow past it while it is.
        zip_stat_t st;
        const qint64 dichiarata =
            zip_stat_index(a.z, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) ? qint64(st.size)
                                                                                            : -1;
        qint64 scritti = 0;
        zip_file_t* f = zip_fopen_index(a.z, zip_uint64_t(i), 0);
        if (!f) {
            errore = QString::fromUtf8(zip_strerror(a.z));
            return false;
        }
        QFile out(dest);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            zip_fclose(f);
            errore = dest + ": " + out.errorString();
            return false;
        }
        zip_int64_t letti;
        bool scritto = true;
        bool oltre = false;
        while ((letti = zip_fread(f, buffer.data(), buffer.size())) > 0) {
            scritti += letti;
            if (dichiarata >= 0 && scritti > dichiarata) {
                oltre = true;
                break;
            }
            if (out.write(buffer.data(), letti) != letti) {
                scritto = false;
                break;
            }
            fatti += letti;
            const int p = totale > 0 ? int(fatti * 100 / totale) : 100;
            if (p != ultimo && avanzamento) avanzamento(p);
            ultimo = p;
        }
        const QString e = oltre       ? QStringLiteral("la voce è più lunga di quanto l'archivio dichiara")
                          : letti < 0 ? QString::fromUtf8(zip_file_strerror(f))
                                      : out.errorString();
        zip_fclose(f);
        if (oltre || letti < 0 || !scritto || !out.flush()) {
            errore = dest + ": " + e;
            return false;
        }
        out.close();
    }
    if (avanzamento) avanzamento(100);
    return true;
}

int volumi_zip(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // The end-of-archive record is within the last 64 KiB and 22 bytes.
    const qint64 coda = std::min<qint64>(f.size(), 65536 + 22);
    f.seek(f.size() - coda);
    const QByteArray b = f.read(coda);
    const int pos = b.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (pos < 0 || pos + 22 > b.size()) return 0;
    const auto u16 = [&](int o) { return int(uchar(b[pos + o])) | int(uchar(b[pos + o + 1])) << 8; };
    return u16(4) + 1; // number of this disk, counted from 0, is the last one's
}
