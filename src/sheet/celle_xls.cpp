#include "celle_xls.h"

#include <QString>
#include <cerrno>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "spacchettamento.h"

namespace {

// Marks of the compound file's allocation table.
constexpr std::uint32_t FINE_CATENA = 0xFFFFFFFE;

// The compound file (the container of a .xls): sectors chained by an
// allocation table, streams named in a directory, small streams in a mini
// stream of their own.
struct FileComposto {
    int fd = -1;
    std::uint64_t dimensione = 0;
    int settore = 512, mini = 64;
    std::uint32_t soglia_mini = 4096;
    std::vector<std::uint32_t> tabella, mini_tabella;
    std::string mini_flusso;

    std::uint64_t settori() const { return dimensione / std::uint64_t(settore) + 1; }

    // The sectors of a chain, in order; false on a loop or a place outside the file.
    bool catena(std::uint32_t primo, const std::vector<std::uint32_t>& t, std::uint64_t massimo,
                std::vector<std::uint32_t>& c) const {
        c.clear();
        for (std::uint32_t s = primo; s != FINE_CATENA; s = t[s]) {
            if (s >= t.size() || c.size() >= massimo) return false;
            c.push_back(s);
        }
        return true;
    }

    // The bytes of a chain of whole sectors, up to `n`.
    bool leggi_catena(std::uint32_t primo, std::uint64_t n, std::string& dati) const {
        std::vector<std::uint32_t> c;
        if (!catena(primo, tabella, settori(), c)) return false;
        dati.clear();
        std::string pezzo;
        for (const std::uint32_t s : c) {
            if (dati.size() >= n) break;
            if (!leggi_tratto(fd, (std::uint64_t(s) + 1) * std::uint64_t(settore), std::size_t(settore),
                              pezzo))
                return false;
            dati += pezzo;
        }
        if (dati.size() < n) return false;
        dati.resize(std::size_t(n));
        return true;
    }

    // A stream of the directory: from the mini stream when it is small.
    bool leggi_flusso(std::uint32_t primo, std::uint64_t n, std::string& dati) const {
        if (n >= soglia_mini) return leggi_catena(primo, n, dati);
        std::vector<std::uint32_t> c;
        if (!catena(primo, mini_tabella, mini_flusso.size() / std::size_t(mini) + 1, c)) return false;
        dati.clear();
        for (const std::uint32_t s : c) {
            if (dati.size() >= n) break;
            const std::uint64_t da = std::uint64_t(s) * std::uint64_t(mini);
            if (da + std::uint64_t(mini) > mini_flusso.size()) return false;
            dati.append(mini_flusso, std::size_t(da), std::size_t(mini));
        }
        if (dati.size() < n) return false;
        dati.resize(std::size_t(n));
        return true;
    }
};

std::uint32_t u32(const std::string& b, std::size_t p) {
    return std::uint32_t(campo_zip(reinterpret_cast<const unsigned char*>(b.data()) + p, 4));
}
std::uint32_t u16(const std::string& b, std::size_t p) {
    return std::uint32_t(campo_zip(reinterpret_cast<const unsigned char*>(b.data()) + p, 2));
}

// The workbook stream ("Workbook", or "Book" in the older format); false when there is none.
bool flusso_cartella(int fd, std::string& flusso) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    FileComposto f;
    f.fd = fd;
    f.dimensione = std::uint64_t(st.st_size);
    std::string h;
    if (!leggi_tratto(fd, 0, 512, h) || h.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0)
        return false;
    const std::uint32_t spostamento = u16(h, 0x1E), spostamento_mini = u16(h, 0x20);
    if ((spostamento != 9 && spostamento != 12) || spostamento_mini != 6) return false;
    f.settore = 1 << spostamento;
    f.mini = 1 << spostamento_mini;
    f.soglia_mini = u32(h, 0x38);
    const std::uint32_t n_tabella = u32(h, 0x2C), primo_indice = u32(h, 0x30), primo_mini = u32(h, 0x3C),
                        primo_difat = u32(h, 0x44), n_difat = u32(h, 0x48);
    if (n_tabella > f.settori()) return false;
    // Where the allocation table's sectors are: 109 in the header, the others in a chain of their own.
    std::vector<std::uint32_t> posti;
    for (std::size_t i = 0; i < 109 && posti.size() < n_tabella; ++i)
        posti.push_back(u32(h, 0x4C + 4 * i));
    std::string s;
    std::uint32_t d = primo_difat;
    for (std::uint32_t k = 0; k < n_difat && posti.size() < n_tabella; ++k) {
        if (d >= f.settori() ||
            !leggi_tratto(fd, (std::uint64_t(d) + 1) * std::uint64_t(f.settore), std::size_t(f.settore), s))
            return false;
        for (std::size_t i = 0; i + 4 < s.size() && posti.size() < n_tabella; i += 4)
            posti.push_back(u32(s, i));
        d = u32(s, s.size() - 4);
    }
    if (posti.size() < n_tabella) return false;
    for (const std::uint32_t p : posti) {
        if (p >= f.settori() ||
            !leggi_tratto(fd, (std::uint64_t(p) + 1) * std::uint64_t(f.settore), std::size_t(f.settore), s))
            return false;
        for (std::size_t i = 0; i < s.size(); i += 4)
            f.tabella.push_back(u32(s, i));
    }
    // The directory, whole: a few sectors.
    std::vector<std::uint32_t> c;
    if (!f.catena(primo_indice, f.tabella, f.settori(), c)) return false;
    std::string indice;
    if (!f.leggi_catena(primo_indice, std::uint64_t(c.size()) * std::uint64_t(f.settore), indice) ||
        indice.size() < 128)
        return false;
    // The mini stream and its table, for a small workbook stream.
    const std::uint64_t radice = std::uint64_t(u32(indice, 0x78));
    if (primo_mini != FINE_CATENA && radice > 0) {
        std::string t;
        if (!f.catena(primo_mini, f.tabella, f.settori(), c) ||
            !f.leggi_catena(primo_mini, std::uint64_t(c.size()) * std::uint64_t(f.settore), t) ||
            !f.leggi_catena(u32(indice, 0x74), std::min(radice, f.dimensione), f.mini_flusso))
            return false;
        for (std::size_t i = 0; i + 4 <= t.size(); i += 4)
            f.mini_tabella.push_back(u32(t, i));
    }
    for (std::size_t e = 0; e + 128 <= indice.size(); e += 128) {
        const std::size_t lunghezza = u16(indice, e + 0x40);
        if (indice[e + 0x42] != 2 || lunghezza < 2 || lunghezza > 64) continue;
        const QString nome = QString::fromUtf16(reinterpret_cast<const char16_t*>(indice.data() + e),
                                                qsizetype(lunghezza / 2 - 1));
        if (nome.compare("Workbook", Qt::CaseInsensitive) != 0 &&
            nome.compare("Book", Qt::CaseInsensitive) != 0)
            continue;
        const std::uint64_t n = u32(indice, e + 0x78);
        return n <= f.dimensione && f.leggi_flusso(u32(indice, e + 0x74), n, flusso);
    }
    return false;
}

} // namespace

qint64 celle_dichiarate_xls(int fd) {
    std::string b;
    if (!flusso_cartella(fd, b)) return -1;
    // The records one after the other: type, length, data. Every sheet's
    // DIMENSION record gives its area (rows and columns one past the last).
    qint64 celle = 0;
    for (std::size_t p = 0; p + 4 <= b.size();) {
        const std::uint32_t tipo = u16(b, p), n = u16(b, p + 2);
        if (p + 4 + n > b.size()) break;
        if (tipo == 0x0200 && n >= 14)
            celle += qint64(u32(b, p + 8)) * qint64(u16(b, p + 14));
        else if (tipo == 0x0200 && n >= 10)
            celle += qint64(u16(b, p + 6)) * qint64(u16(b, p + 10));
        p += 4 + n;
    }
    return celle;
}
