#include "vmx_verificati.h"

#include "vmx_cartelle_tenute.h"
#include "vmx_file_lavoro.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace vmx {

bool identita_di(const std::string& percorso, IdentitaFile& id) {
    struct stat st {};
    if (stat_percorso(percorso.c_str(), &st) != 0) return false;
    const auto ns = [](const struct timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    id = {st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
    return true;
}

// Named: the library is built as one unit.
namespace vmx_verificati_impl {

// One file found whole. The device is left out: a network folder's may
// differ from one mount to the next, and the inode with the change's time
// tell the file apart already.
struct Voce {
    std::uint64_t inode = 0;
    std::int64_t dimensione = 0, modifica_ns = 0, cambio_ns = 0;
    std::uint32_t contatore = 0;
    bool operator==(const Voce&) const = default;
};

Voce voce_di(const IdentitaFile& id, std::uint32_t contatore) {
    return {std::uint64_t(id.inode), std::int64_t(id.dimensione), id.modifica_ns, id.cambio_ns, contatore};
}

// The files an office works in, with room to spare: the oldest go first.
constexpr std::size_t VOCI_MASSIME = 2000;
constexpr std::size_t MISURA_MASSIMA = 512 * 1024;
constexpr const char* INTESTAZIONE = "VELMORA-VERIFICATI 1\n";

std::mutex mutex;
std::string file_memoria;
// What this process has learnt and not written yet, by path: a file found
// whole, or (no value) one to forget.
std::map<std::string, std::optional<Voce>> da_scrivere;

std::uint64_t impronta(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The memory as written: one line a file, "<inode> <size> <write ns>
// <change ns> <counter> <path>", oldest first, then "fine <hash of what
// precedes>", so that a file cut short by a crash is no memory at all.
using Elenco = std::vector<std::pair<std::string, Voce>>;

std::string testo_di(const Elenco& voci) {
    std::string t = INTESTAZIONE;
    char riga[128];
    for (const auto& [percorso, v] : voci) {
        std::snprintf(riga, sizeof riga, "%" PRIu64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRIu32 " ",
                      v.inode, v.dimensione, v.modifica_ns, v.cambio_ns, v.contatore);
        t += riga + percorso + '\n';
    }
    std::snprintf(riga, sizeof riga, "fine %016" PRIx64 "\n", impronta(t));
    return t + riga;
}

bool leggi_testo(const std::string& t, Elenco& voci) {
    voci.clear();
    constexpr std::size_t CODA = 22; // "fine " and 16 digits and the line's end
    if (!t.starts_with(INTESTAZIONE) || t.size() < std::string_view(INTESTAZIONE).size() + CODA) return false;
    const std::size_t fine = t.size() - CODA;
    char attesa[32];
    std::snprintf(attesa, sizeof attesa, "fine %016" PRIx64 "\n",
                  impronta(std::string_view(t).substr(0, fine)));
    if (t.compare(fine, std::string::npos, attesa) != 0) return false;
    for (std::size_t i = std::string_view(INTESTAZIONE).size(); i < fine;) {
        const std::size_t a_capo = t.find('\n', i);
        if (a_capo >= fine) return false;
        const std::string riga = t.substr(i, a_capo - i);
        i = a_capo + 1;
        Voce v;
        int letti = 0;
        if (std::sscanf(riga.c_str(), "%" SCNu64 " %" SCNd64 " %" SCNd64 " %" SCNd64 " %" SCNu32 " %n",
                        &v.inode, &v.dimensione, &v.modifica_ns, &v.cambio_ns, &v.contatore, &letti) != 5 ||
            letti <= 0 || std::size_t(letti) >= riga.size())
            return false;
        voci.emplace_back(riga.substr(std::size_t(letti)), v);
    }
    return true;
}

// The folder and name of the memory's file; false when there is none.
bool dove(std::string& cartella, std::string& nome) {
    if (file_memoria.empty()) return false;
    dividi_percorso(file_memoria, cartella, nome);
    return true;
}

// The memory as its file holds it: empty when missing, unreadable, cut
// short, or not this account's alone.
Elenco leggi() {
    Elenco voci;
    std::string cartella, nome;
    if (!dove(cartella, nome)) return voci;
    const Cartella c = Cartella::seguendo(cartella);
    if (!c.aperta()) return voci;
    const int fd = apri_regolare(c.fd(), nome);
    if (fd < 0) return voci;
    struct stat st {};
    std::string t;
    if (::fstat(fd, &st) == 0 && !di_altri(st) && !scrivibile_da_altri(st) && st.st_size > 0 &&
        std::size_t(st.st_size) <= MISURA_MASSIMA) {
        t.resize(std::size_t(st.st_size));
        std::size_t letti = 0;
        while (letti < t.size()) {
            const ssize_t n = ::read(fd, t.data() + letti, t.size() - letti);
            if (n <= 0) break;
            letti += std::size_t(n);
        }
        t.resize(letti);
    }
    ::close(fd);
    if (!leggi_testo(t, voci)) voci.clear();
    return voci;
}

void salva_bloccato() {
    if (da_scrivere.empty()) return;
    std::string cartella, nome;
    if (!dove(cartella, nome)) {
        da_scrivere.clear();
        return;
    }
    // Another run of this account may have written it meanwhile: its files
    // are kept, but for those this one has learnt about since.
    Elenco voci = leggi(), tenute;
    for (auto& v : voci)
        if (!da_scrivere.count(v.first)) tenute.push_back(std::move(v));
    for (const auto& [percorso, v] : da_scrivere)
        if (v && percorso.find('\n') == std::string::npos) tenute.emplace_back(percorso, *v);
    if (tenute.size() > VOCI_MASSIME) tenute.erase(tenute.begin(), tenute.end() - VOCI_MASSIME);
    da_scrivere.clear();
    crea_percorso(cartella);
    const Cartella c = Cartella::seguendo(cartella);
    // Not written, it is only forgotten: the next run walks the file again.
    if (c.aperta())
        scrivi_file_lavoro(c.fd(), nome, testo_di(tenute), nullptr,
                           [](int fd) { return ::fchmod(fd, 0600) ? errno : 0; });
}

} // namespace vmx_verificati_impl

namespace vi = vmx_verificati_impl;

void imposta_memoria_verifiche(const std::string& file) {
    std::lock_guard l(vi::mutex);
    vi::da_scrivere.clear();
    vi::file_memoria = file;
}

bool ricordato_integro(const std::string& percorso, const IdentitaFile& id, std::uint32_t contatore) {
    std::lock_guard l(vi::mutex);
    if (vi::file_memoria.empty()) return false;
    const vi::Voce cercata = vi::voce_di(id, contatore);
    if (const auto d = vi::da_scrivere.find(percorso); d != vi::da_scrivere.end())
        return d->second == cercata;
    std::optional<vi::Voce> trovata;
    for (const auto& [p, v] : vi::leggi())
        if (p == percorso) trovata = v;
    return trovata == cercata;
}

void ricorda_integro(const std::string& percorso, const IdentitaFile& id, std::uint32_t contatore) {
    std::lock_guard l(vi::mutex);
    if (!vi::file_memoria.empty()) vi::da_scrivere[percorso] = vi::voce_di(id, contatore);
}

void dimentica_integro(const std::string& percorso) {
    std::lock_guard l(vi::mutex);
    if (vi::file_memoria.empty()) return;
    // Written only when there is something to forget: damage may be met by
    // many reads in a row.
    bool noto = vi::da_scrivere.count(percorso) > 0;
    if (!noto)
        for (const auto& v : vi::leggi())
            noto = noto || v.first == percorso;
    if (!noto) return;
    vi::da_scrivere[percorso] = std::nullopt;
    vi::salva_bloccato();
}

void salva_memoria_verifiche() {
    std::lock_guard l(vi::mutex);
    vi::salva_bloccato();
}

} // namespace vmx
