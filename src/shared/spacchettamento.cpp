/*
 * Reads zip entries under limits set beforehand. ammetti_voci checks the entry count from the raw
 * end records, without libzip; Spacchettamento::ammetti then records the declared sizes of the
 * entries wanted, and VoceSpacchettata opens only entries recorded there. While reading, each
 * entry is held to its declared size and all entries together to the archive's total, through
 * counters kept in the shared Spacchettamento, which must therefore outlive its entries. A failed
 * read leaves its reason in the entry and, if it is the first, in the archive.
 */
#include "spacchettamento.h"

#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "file_utente.h"
#include "porta_lettura.h"

namespace {

QString numero(qint64 n) {
    return QLocale(QLocale::Italian).toString(n);
}

// A size libzip gives as unsigned, where a lie may not fit a signed one.
qint64 misura(zip_uint64_t n) {
    // A size too big for qint64 becomes the largest qint64; a plain cast could turn it negative
    // and slip it under every limit.
    return n > zip_uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                : qint64(n);
}

} // namespace

// Goes from the last byte to the first, the last being the most significant: bytes 2C 01 give
// 0x012C, 300. `n` is at most 8, or the high bytes are shifted out.
std::uint64_t campo_zip(const unsigned char* p, int n) {
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

bool leggi_tratto(int fd, std::uint64_t pos, std::size_t n, std::string& dati) {
    dati.assign(n, '\0');
    for (std::size_t fatti = 0; fatti < n;) {
        // pread may return fewer bytes than asked, so the loop goes on from where it stopped. Zero
        // means the file ended before `n` bytes, which counts as failure.
        const ssize_t r = ::pread(fd, dati.data() + fatti, n - fatti, off_t(pos + fatti));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        fatti += std::size_t(r);
    }
    return true;
}

LimitiArchivio limiti_backup(qint64 spazio_libero) {
    return {std::max<qint64>(spazio_libero, 0), 1100, 100000, "liberi sul disco"};
}

QString motivo_zip(int ze, int sistema) {
    switch (ze) {
    case ZIP_ER_CRC:
        return QStringLiteral("errore di CRC: i dati non sono quelli salvati nell'archivio");
    case ZIP_ER_NOZIP:
        return QStringLiteral("non è un archivio zip");
    case ZIP_ER_INCONS:
        return QStringLiteral("l'archivio zip è incoerente");
    case ZIP_ER_EOF:
        return QStringLiteral("l'archivio finisce prima del previsto");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("i dati compressi non sono validi");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("metodo di compressione non supportato");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("voce cifrata");
    case ZIP_ER_MEMORY:
        return QStringLiteral("memoria insufficiente");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("è una parte di un archivio su più dischi");
    case ZIP_ER_OPEN:
        return sistema ? motivo_di_sistema(sistema) : QStringLiteral("non si apre come file regolare");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return sistema ? motivo_di_sistema(sistema) : QStringLiteral("errore di lettura");
    default:
        return QStringLiteral("errore dell'archivio zip n. %1").arg(ze);
    }
}

QString motivo_zip(zip_error_t* e) {
    // The system code is an errno only for errors of type ZIP_ET_SYS; for other types it is passed
    // as 0, so that it is not explained as a system error.
    return motivo_zip(zip_error_code_zip(e),
                      zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0);
}

bool leggi_fine_archivio(int fd, std::uint64_t dimensione, FineArchivio& f) {
    // The end record takes 22 bytes plus a comment whose length is a 16-bit field, so it starts no
    // further back than this. In a file under 22 bytes the search below has no starting place and
    // the result is false.
    const std::uint64_t coda = std::min<std::uint64_t>(dimensione, 65535 + 22);
    std::string b;
    if (!leggi_tratto(fd, dimensione - coda, coda, b)) return false;
    const auto* u = reinterpret_cast<const unsigned char*>(b.data());
    for (std::ptrdiff_t q = std::ptrdiff_t(b.size()) - 22; q >= 0; --q) {
        const std::size_t pos = std::size_t(q);
        if (b.compare(pos, 4, "PK\x05\x06", 4) != 0) continue;
        const std::size_t commento = std::size_t(campo_zip(u + pos + 20, 2));
        // The signature may turn up by chance in other bytes; a candidate whose comment would run
        // past the end of the file is passed over and the search goes on backwards.
        if (pos + 22 + commento > b.size()) continue;
        f.disco = std::uint32_t(campo_zip(u + pos + 4, 2));
        f.disco_indice = std::uint32_t(campo_zip(u + pos + 6, 2));
        f.voci = campo_zip(u + pos + 10, 2);
        f.dimensione_indice = campo_zip(u + pos + 12, 4);
        f.inizio_indice = campo_zip(u + pos + 16, 4);
        f.commento = b.substr(pos + 22, commento);
        f.posizione = dimensione - coda + pos;
        // The zip64 locator, just before it.
        if (pos >= 20 && b.compare(pos - 20, 4, "PK\x06\x07", 4) == 0) {
            f.zip64 = true;
            f.disco_zip64 = std::uint32_t(campo_zip(u + pos - 16, 4));
            f.inizio_zip64 = campo_zip(u + pos - 12, 8);
            const std::uint32_t dischi = std::uint32_t(campo_zip(u + pos - 4, 4));
            // The locator gives the number of disks, while `disco` counts from 0: one disk gives
            // 0. A count of zero would wrap around, so it is refused.
            if (dischi == 0) return false;
            f.disco = dischi - 1;
            f.posizione -= 20;
        }
        return true;
    }
    return false;
}

bool ammetti_voci(int fd, const LimitiArchivio& limiti, QString& motivo) {
    struct stat st {};
    FineArchivio f;
    // An unreadable end is not a refusal here: the caller goes on and libzip reports what is
    // wrong.
    if (::fstat(fd, &st) != 0 || !leggi_fine_archivio(fd, std::uint64_t(st.st_size), f)) return true;
    std::uint64_t voci = f.voci;
    // Where the end record cannot hold the count, the zip64 record gives it.
    std::string r;
    if (f.zip64 && f.disco_zip64 == f.disco && leggi_tratto(fd, f.inizio_zip64, 56, r) &&
        r.compare(0, 4, "PK\x06\x06", 4) == 0)
        voci = std::max<std::uint64_t>(voci,
                                       campo_zip(reinterpret_cast<const unsigned char*>(r.data()) + 32, 8));
    motivo = voci_oltre(voci, limiti);
    return motivo.isEmpty();
}

QString voci_oltre(std::uint64_t voci, const LimitiArchivio& limiti) {
    // The bound itself is allowed: with a limit of 10000, 10000 entries pass and 10001 are
    // refused.
    if (voci <= std::uint64_t(limiti.voci)) return {};
    return "elenca " + numero(misura(voci)) + " voci, più delle " + numero(limiti.voci) + " ammesse";
}

Spacchettamento::Spacchettamento(zip_t* z, const LimitiArchivio& limiti) : z_(z), limiti_(limiti) {}

bool Spacchettamento::rifiuta(const QString& motivo) {
    // The first reason is kept, since later failures may only follow from it. The false returned
    // lets callers refuse in one statement.
    if (motivo_.isEmpty()) motivo_ = motivo;
    return false;
}

bool Spacchettamento::ammetti(const std::vector<zip_uint64_t>& indici) {
    // The sum and the new entries are built aside and stored only once every check has passed, so
    // a refusal leaves the earlier admissions untouched.
    qint64 somma = ammessi_;
    std::map<zip_uint64_t, qint64> nuove;
    for (const zip_uint64_t i : indici) {
        // An entry admitted before, or listed twice in `indici`, is counted once.
        if (dichiarate_.count(i) || nuove.count(i)) continue;
        zip_stat_t st;
        if (zip_stat_index(z_, i, 0, &st) != 0) return rifiuta(motivo_zip(zip_get_error(z_)));
        const QString nome = QString::fromUtf8(st.name ? st.name : "");
        if (!(st.valid & ZIP_STAT_SIZE))
            return rifiuta("la voce " + nome + " non dichiara quanto occupa decompressa");
        const qint64 piena = misura(st.size);
        // With no packed size given, the ratio counts as 1. The division drops the remainder:
        // against a bound of 100 and 20,000 bytes packed, 2,019,999 bytes give 100 and pass,
        // 2,020,000 give 101 and are refused.
        const qint64 compressa = st.valid & ZIP_STAT_COMP_SIZE ? misura(st.comp_size) : piena;
        // Compared by division: a size that lies may not survive a product.
        if (piena > SOGLIA_RAPPORTO && piena / std::max<qint64>(compressa, 1) > limiti_.rapporto)
            return rifiuta("la voce " + nome + " decompressa occuperebbe " + misura_leggibile(piena) + ", " +
                           numero(piena / std::max<qint64>(compressa, 1)) + " volte i " +
                           misura_leggibile(compressa) + " che occupa nell'archivio (più di " +
                           numero(limiti_.rapporto) + " volte)");
        // The sum stops at the largest qint64 instead of overflowing to a negative number that
        // would pass the total.
        somma = piena > std::numeric_limits<qint64>::max() - somma ? std::numeric_limits<qint64>::max()
                                                                   : somma + piena;
        nuove[i] = piena;
    }
    if (somma > limiti_.totale)
        return rifiuta("decompresso occuperebbe " + misura_leggibile(somma) + ", più dei " +
                       misura_leggibile(limiti_.totale) + " " + limiti_.spazio);
    ammessi_ = somma;
    dichiarate_.merge(nuove);
    return true;
}

VoceSpacchettata::VoceSpacchettata(Spacchettamento& archivio, zip_uint64_t indice)
    : archivio_(archivio), indice_(indice) {}

VoceSpacchettata::~VoceSpacchettata() {
    VoceSpacchettata::close();
}

bool VoceSpacchettata::open(OpenMode modo) {
    // An entry already open must be closed before it is opened again. ReadWrite contains the
    // WriteOnly bit, so it is refused too.
    if (f_ || (modo & WriteOnly)) return false;
    const auto d = archivio_.dichiarate_.find(indice_);
    if (d == archivio_.dichiarate_.end()) {
        motivo_ = QStringLiteral("voce non ammessa alla lettura");
        return false;
    }
    f_ = zip_fopen_index(archivio_.z_, indice_, 0);
    if (!f_) {
        motivo_ = motivo_zip(zip_get_error(archivio_.z_));
        return false;
    }
    dichiarata_ = d->second;
    letti_ = 0;
    finita_ = false;
    motivo_.clear();
    // Unbuffered keeps QIODevice from reading ahead, so the counts and errors follow the caller's
    // own reads.
    return QIODevice::open(modo | Unbuffered);
}

void VoceSpacchettata::close() {
    if (f_) zip_fclose(f_);
    // motivo_ is left alone, so the reason can still be read after closing; the next successful
    // open clears it.
    f_ = nullptr;
    if (isOpen()) QIODevice::close();
}

bool VoceSpacchettata::atEnd() const {
    // Having read the declared size is not yet the end: one more read must return 0, and that read
    // runs the closing checks. A failure also counts as the end, so that loops stop.
    return !f_ || finita_ || !motivo_.isEmpty();
}

qint64 VoceSpacchettata::fallisci(const QString& motivo) {
    motivo_ = motivo;
    archivio_.rifiuta(motivo);
    setErrorString(motivo);
    return -1;
}

qint64 VoceSpacchettata::readData(char* dati, qint64 massimo) {
    if (!f_ || !motivo_.isEmpty()) return -1;
    if (finita_ || massimo <= 0) return 0;
    // One byte past what is left of the declared size: an entry that has it is
    // longer than it said, and stops there.
    const qint64 resto = dichiarata_ - letti_;
    const zip_int64_t n = zip_fread(f_, dati, zip_uint64_t(std::min(massimo, resto + 1)));
    if (n < 0) return fallisci(motivo_zip(zip_file_get_error(f_)));
    if (n > resto) return fallisci(QStringLiteral("la voce è più lunga di quanto l'archivio dichiara"));
    Spacchettamento& a = archivio_;
    // Declared sizes within the total keep the bytes within it too; counted all the same.
    if (n > a.limiti_.totale - a.spacchettati_)
        return fallisci("decompresso occupa più dei " + misura_leggibile(a.limiti_.totale) + " " +
                        a.limiti_.spazio);
    letti_ += n;
    a.spacchettati_ += n;
    if (n == 0) {
        // Its end before its declared size: libzip tests the checksum there, and the size.
        finita_ = true;
        if (letti_ != dichiarata_)
            return fallisci(QStringLiteral("la voce è più corta di quanto l'archivio dichiara"));
    }
    if (n > 0 && a.avanzamento) a.avanzamento(a.spacchettati_, a.ammessi_);
    return n;
}

bool leggi_voce(Spacchettamento& archivio, zip_uint64_t indice, QByteArray& dati, QString& motivo) {
    dati.clear();
    VoceSpacchettata v(archivio, indice);
    if (!v.open(QIODevice::ReadOnly)) {
        motivo = v.motivo();
        return false;
    }
    char blocco[65536];
    for (;;) {
        const qint64 n = v.read(blocco, sizeof blocco);
        if (n < 0) {
            dati.clear();
            motivo = v.motivo();
            return false;
        }
        // Only an empty read at the end means success, since the checksum and length are tested
        // there. On failure `dati` is emptied, so no partial entry reaches the caller.
        if (n == 0 && v.atEnd()) return true;
        dati.append(blocco, qsizetype(n));
    }
}
