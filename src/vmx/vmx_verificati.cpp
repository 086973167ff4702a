#include "vmx_verificati.h"

#include "vmx_blocchi.h"
#include "vmx_cartelle_tenute.h"
#include "vmx_file_lavoro.h"
#include "vmx_giornali.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace vmx {

namespace {
IdentitaFile identita_da(const struct stat& st) {
    const auto ns = [](const struct timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}
} // namespace

bool identita_di(const std::string& percorso, IdentitaFile& id) {
    struct stat st {};
    if (stat_percorso(percorso.c_str(), &st) != 0) return false;
    id = identita_da(st);
    return true;
}

bool identita_di(int fd, IdentitaFile& id) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    id = identita_da(st);
    return true;
}

// Named: the library is built as one unit.
namespace vmx_verificati_impl {

// One file found whole. The device is left out: a network folder's may
// differ from one mount to the next, and from one workstation to another,
// and the inode with the change's time tell the file apart already.
struct Voce {
    std::uint64_t inode = 0;
    std::int64_t dimensione = 0, modifica_ns = 0, cambio_ns = 0;
    std::uint32_t contatore = 0;
    bool operator==(const Voce&) const = default;
};

Voce voce_di(const StatoFile& s) {
    return {std::uint64_t(s.id.inode), std::int64_t(s.id.dimensione), s.id.modifica_ns, s.id.cambio_ns,
            s.contatore};
}

// The files an office works in, with room to spare: the oldest go first.
constexpr std::size_t VOCI_MASSIME = 2000;
constexpr std::size_t MISURA_MASSIMA = 512 * 1024;
// Version 2: states taken while the commit held the file. A memory of
// version 1 may hold a state another program's write made after a commit,
// and is not believed: each file it named is walked once again.
constexpr const char* INTESTAZIONE = "VELMORA-VERIFICATI 2\n";

std::mutex mutex;
bool attiva = false;
// What this process has learnt and not written yet, by folder and by name
// in it: a file found whole, or (no value) one to forget.
std::map<std::string, std::map<std::string, std::optional<Voce>>> da_scrivere;

std::uint64_t impronta(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The memory as written: one line a file, "<inode> <size> <write ns>
// <change ns> <counter> <name>", oldest first, then "fine <hash of what
// precedes>", so that a file cut short (or read while a workstation
// rewrites it where it stands) is no memory at all.
using Elenco = std::vector<std::pair<std::string, Voce>>;

std::string testo_di(const Elenco& voci) {
    std::string t = INTESTAZIONE;
    char riga[128];
    for (const auto& [nome, v] : voci) {
        std::snprintf(riga, sizeof riga, "%" PRIu64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRIu32 " ",
                      v.inode, v.dimensione, v.modifica_ns, v.cambio_ns, v.contatore);
        t += riga + nome + '\n';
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
            letti <= 0 || std::size_t(letti) >= riga.size() || !nome_semplice(riga.substr(std::size_t(letti))))
            return false;
        voci.emplace_back(riga.substr(std::size_t(letti)), v);
    }
    return true;
}

// The memory of a folder as it stands there.
struct Letta {
    Elenco voci;
    bool creduta = false;     // read whole, the office's, nobody outside the office may write it
    bool sostituibile = true; // nothing, or the office's own file, stands at its name
    struct stat st {};        // that file (st_ino 0: none)
};

// Lists what stands at the memory's name and is not the office's: once,
// as the library lists its other working files it does not use.
void segnala(const Cartella& c, const std::string& cartella, const struct stat& st, const Ufficio& u) {
    std::string natura = S_ISREG(st.st_mode) ? std::string("un file") : std::string(natura_voce(st));
    if (S_ISREG(st.st_mode) && st.st_nlink > 1) natura = NATURA_PIU_NOMI;
    natura += " dell'utente " + nome_utente(st.st_uid);
    if (!u.ha_fatto(st)) natura += ", che non è tra chi scrive gli archivi di questa cartella";
    segnala_non_usato(cartella + "/" + NOME_MEMORIA_VERIFICHE, {}, natura, st,
                      "Finché resta lì, ogni avvio rilegge per intero gli archivi che apre. " +
                          chi_puo_togliere(c.identita(), st));
}

// The memory of the folder `c` (at `cartella`), judged as the library judges
// its working files: a regular file with one name, never through a link,
// read up to the size it is written to; believed only when the office made
// it and nobody outside the office can write it. One the office made with
// wider bits is not believed, and is replaced at the next write.
Letta leggi(const Cartella& c, const std::string& cartella, const Ufficio& u) {
    Letta l;
    const int fd = apri_regolare(c.fd(), NOME_MEMORIA_VERIFICHE);
    if (fd < 0) {
        struct stat st {};
        const TipoVoce t = tipo_voce(c.fd(), NOME_MEMORIA_VERIFICHE, &st);
        if (t == TipoVoce::Assente) return l;
        l.sostituibile = false; // a file this account may not read, or one that is no file
        if (t != TipoVoce::Errore && (t != TipoVoce::Regolare || !u.ha_fatto(st))) segnala(c, cartella, st, u);
        return l;
    }
    struct stat& st = l.st;
    std::string t;
    if (::fstat(fd, &st) == 0 && u.ha_fatto(st) && st.st_nlink == 1) {
        if (!u.scrivibile_da_estranei(st) && st.st_size > 0 && std::size_t(st.st_size) <= MISURA_MASSIMA) {
            t.resize(std::size_t(st.st_size));
            std::size_t letti = 0;
            while (letti < t.size()) {
                const ssize_t n = ::read(fd, t.data() + letti, t.size() - letti);
                if (n <= 0) break;
                letti += std::size_t(n);
            }
            t.resize(letti);
            l.creduta = leggi_testo(t, l.voci);
        }
    } else {
        l.sostituibile = false;
        segnala(c, cartella, st, u);
    }
    ::close(fd);
    if (!l.creduta) l.voci.clear();
    return l;
}

// The turn to write the memory: a byte of the folder's lock file, which
// only the office may open. Tried, never waited for (`aspetta`: a little),
// so that no holder of it stops a workstation.
bool prendi_turno(int fd_blocchi, off_t turno, short tipo, bool aspetta) {
    for (int prova = 0;; ++prova) {
        if (blocca(fd_blocchi, std::uint64_t(turno), 1, tipo)) return true;
        if (!aspetta || prova >= 50 || (errno != EAGAIN && errno != EACCES)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::pair<std::string, std::string> dove(const std::string& percorso) {
    std::string cartella, nome;
    dividi_percorso(percorso, cartella, nome);
    return {cartella, nome};
}

} // namespace vmx_verificati_impl

namespace vi = vmx_verificati_impl;

void (*dopo_il_commit)() = nullptr;

void attiva_memoria_verifiche(bool attiva) {
    std::lock_guard l(vi::mutex);
    vi::attiva = attiva;
    vi::da_scrivere.clear();
}

bool ricordato_integro(const std::string& percorso, const StatoFile& stato, const Ufficio& u) {
    std::lock_guard l(vi::mutex);
    if (!vi::attiva) return false;
    const auto [cartella, nome] = vi::dove(percorso);
    const vi::Voce cercata = vi::voce_di(stato);
    // What this process learnt last is newer than what the folder holds.
    if (const auto c = vi::da_scrivere.find(cartella); c != vi::da_scrivere.end())
        if (const auto d = c->second.find(nome); d != c->second.end()) return d->second == cercata;
    const Cartella c = Cartella::seguendo(cartella);
    if (!c.aperta()) return false;
    std::optional<vi::Voce> trovata;
    for (const auto& [n, v] : vi::leggi(c, cartella, u).voci)
        if (n == nome) trovata = v;
    return trovata == cercata;
}

void ricorda_integro(const std::string& percorso, const StatoFile& stato) {
    std::lock_guard l(vi::mutex);
    const auto [cartella, nome] = vi::dove(percorso);
    if (vi::attiva && nome_semplice(nome)) vi::da_scrivere[cartella][nome] = vi::voce_di(stato);
}

void dimentica_integro(const std::string& percorso) {
    std::lock_guard l(vi::mutex);
    const auto [cartella, nome] = vi::dove(percorso);
    if (vi::attiva && nome_semplice(nome)) vi::da_scrivere[cartella][nome] = std::nullopt;
}

std::vector<std::string> memorie_da_salvare() {
    std::lock_guard l(vi::mutex);
    std::vector<std::string> v;
    for (const auto& [cartella, voci] : vi::da_scrivere)
        v.push_back(cartella);
    return v;
}

void salva_memoria_verifiche(const std::string& cartella, const Ufficio& u, bool scrive, int fd_blocchi,
                             off_t turno, bool aspetta) {
    std::lock_guard l(vi::mutex);
    const auto it = vi::da_scrivere.find(cartella);
    if (it == vi::da_scrivere.end()) return;
    // One who reads only writes nothing into the folder.
    if (!scrive || fd_blocchi < 0) {
        vi::da_scrivere.erase(it);
        return;
    }
    const Cartella c = Cartella::seguendo(cartella);
    // Read, merged and written by one workstation at a time, so that none
    // writes over what another has just learnt.
    if (!c.aperta() || !vi::prendi_turno(fd_blocchi, turno, F_WRLCK, aspetta)) {
        if (!c.aperta() || aspetta) vi::da_scrivere.erase(it);
        return;
    }
    const std::map<std::string, std::optional<vi::Voce>> nuove = std::move(it->second);
    vi::da_scrivere.erase(it);
    const vi::Letta letta = vi::leggi(c, cartella, u);
    if (letta.sostituibile) {
        // Oldest first: a line learnt anew goes last, one learnt again stays.
        vi::Elenco tenute;
        for (const auto& v : letta.voci)
            if (const auto n = nuove.find(v.first); n == nuove.end() || n->second == v.second) tenute.push_back(v);
        for (const auto& [nome, v] : nuove)
            if (v && std::find(tenute.begin(), tenute.end(), std::pair(nome, *v)) == tenute.end())
                tenute.emplace_back(nome, *v);
        // A file gone from the folder is forgotten with it.
        std::erase_if(tenute, [&](const auto& v) { return tipo_voce(c.fd(), v.first) == TipoVoce::Assente; });
        if (tenute.size() > vi::VOCI_MASSIME) tenute.erase(tenute.begin(), tenute.end() - vi::VOCI_MASSIME);
        if (!letta.creduta || tenute != letta.voci) {
            const std::string testo = vi::testo_di(tenute);
            // Made for the office alone to write (read by whoever reads the
            // folder's databases), as the lock file is made.
            const int e = scrivi_file_lavoro(c.fd(), NOME_MEMORIA_VERIFICHE, testo, nullptr, [&](int fd) {
                if (::geteuid() == 0 && u.titolare != 0) (void)::fchown(fd, u.titolare, gid_t(-1));
                return dai_all_ufficio(fd, u, u.modo_riservato() | S_IRGRP | S_IROTH);
            });
            // In a folder with the sticky bit a colleague's file takes no
            // other in its place: it is rewritten where it stands (a read
            // meanwhile finds its closing sum wrong and believes nothing).
            if (e != 0 && letta.st.st_ino != 0 && (c.identita().st_mode & S_ISVTX) &&
                !u.scrivibile_da_estranei(letta.st))
                riscrivi_file_lavoro(c.fd(), NOME_MEMORIA_VERIFICHE, testo, letta.st);
        }
    }
    vi::prendi_turno(fd_blocchi, turno, F_UNLCK, false);
}

} // namespace vmx
