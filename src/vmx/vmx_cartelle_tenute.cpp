#include "vmx_cartelle_tenute.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace vmx {

// Named: the library is built as one unit.
namespace cartelle_tenute_impl {

struct Tenuta {
    std::string chiave;
    std::shared_ptr<const Cartella> cartella;
    // What stood at the name when it was first opened: a real folder, or a
    // link with this target.
    bool collegamento = false;
    std::string destinazione;
};

std::mutex mutex_tenute;
// Never destroyed: a file object of another library may reach it in its
// destructor while the process exits.
std::vector<Tenuta>& tenute = *new std::vector<Tenuta>;

std::string destinazione_di(const std::string& percorso) {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(percorso.c_str(), buf, sizeof buf);
    return n > 0 && std::size_t(n) < sizeof buf ? std::string(buf, std::size_t(n)) : std::string();
}

// The folder at `chiave` opened now, a link at its last step followed; what
// stood at the name noted in `t`.
std::shared_ptr<const Cartella> apri_tenuta(Tenuta& t) {
    struct stat st {};
    t.collegamento = ::lstat(t.chiave.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    t.destinazione = t.collegamento ? destinazione_di(t.chiave) : std::string();
    const int fd = ::open(t.chiave.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return std::make_shared<const Cartella>(fd >= 0 ? Cartella::adotta(fd) : Cartella::non_aperta(errno));
}

// A held folder deleted meanwhile, opened again at its name when the name
// still stands as it did at the start; false when it is not (the folder held
// stays, and whatever is asked of it says that nothing is there).
bool riapri_se_sparita(Tenuta& t) {
    if (!cartella_sparita(*t.cartella)) return false;
    struct stat st {};
    if (::lstat(t.chiave.c_str(), &st) != 0) return false;
    int fd = -1;
    if (S_ISDIR(st.st_mode) && !t.collegamento)
        fd = ::open(t.chiave.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    else if (S_ISLNK(st.st_mode) && t.collegamento && destinazione_di(t.chiave) == t.destinazione)
        fd = ::open(t.chiave.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    auto nuova = std::make_shared<const Cartella>(Cartella::adotta(fd));
    if (!nuova->aperta()) return false;
    t.cartella = std::move(nuova);
    return true;
}

// Asked at every call through a held folder: no allocation.
bool ha_risalita(std::string_view resto) {
    for (std::size_t i = 0; i <= resto.size();) {
        std::size_t fine = resto.find('/', i);
        if (fine == std::string_view::npos) fine = resto.size();
        if (resto.substr(i, fine - i) == "..") return true;
        i = fine + 1;
    }
    return false;
}

// Already as percorso_normalizzato gives it: most paths the program builds are.
bool gia_normale(std::string_view p) {
    if (p.empty() || p.front() != '/' || (p.size() > 1 && p.back() == '/')) return false;
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        if (p[i] == '/' && (p[i + 1] == '/' || (p[i + 1] == '.' && (i + 2 == p.size() || p[i + 2] == '/'))))
            return false;
    return true;
}

CartellaTenuta trova(std::string_view percorso, std::string& resto, bool rinnova);

// `op(fd, resto)` through the held folder `percorso` lies in, or `diretto()`
// on the path as written. Whether the folder has been deleted is asked only
// when the answer says that nothing is there: SQLite calls these at every
// read, and the folder is almost always where it was.
template <class Op, class Diretto> auto attraverso(const char* percorso, Op op, Diretto diretto) {
    std::string resto;
    const CartellaTenuta c = percorso ? trova(percorso, resto, false) : nullptr;
    if (!c) return diretto();
    auto r = op(c->fd(), resto.c_str());
    if ((r < 0 && errno == ENOENT) || resto == ".")
        if (const CartellaTenuta n = trova(percorso, resto, true); n && n != c)
            r = op(n->fd(), resto.c_str());
    return r;
}

CartellaTenuta trova(std::string_view percorso, std::string& resto, bool rinnova) {
    std::string normale;
    if (!gia_normale(percorso)) {
        normale = percorso_normalizzato(percorso);
        percorso = normale;
    }
    std::lock_guard<std::mutex> l(mutex_tenute);
    Tenuta* scelta = nullptr;
    for (Tenuta& t : tenute) {
        const std::string& k = t.chiave;
        const bool dentro =
            percorso == k || (percorso.starts_with(k) && (k == "/" || percorso[k.size()] == '/'));
        if (dentro && (!scelta || k.size() > scelta->chiave.size())) scelta = &t;
    }
    if (!scelta) return nullptr;
    const std::size_t da = scelta->chiave == "/" ? 1 : scelta->chiave.size() + 1;
    resto = percorso.size() <= scelta->chiave.size() ? std::string(".") : std::string(percorso.substr(da));
    if (ha_risalita(resto)) return nullptr;
    // Deleted since (a test's installation made anew at its path): opened
    // again when its name still stands as it did.
    if (rinnova) riapri_se_sparita(*scelta);
    return scelta->cartella;
}

} // namespace cartelle_tenute_impl

namespace ct = cartelle_tenute_impl;

std::string percorso_normalizzato(std::string_view percorso) {
    if (ct::gia_normale(percorso)) return std::string(percorso);
    std::string assoluto;
    if (percorso.empty() || percorso.front() != '/') {
        char buf[PATH_MAX];
        if (::getcwd(buf, sizeof buf)) assoluto = buf;
        assoluto += '/';
    }
    assoluto.append(percorso);
    std::string r;
    for (const std::string& passo : passi_del_percorso(assoluto))
        r += '/' + passo;
    return r.empty() ? std::string("/") : r;
}

CartellaTenuta cartella_di_percorso(std::string_view percorso, std::string& resto) {
    return ct::trova(percorso, resto, true);
}

CartellaTenuta tieni_cartella(const std::string& percorso) {
    const std::string chiave = percorso_normalizzato(percorso);
    std::lock_guard<std::mutex> l(ct::mutex_tenute);
    for (ct::Tenuta& t : ct::tenute)
        if (t.chiave == chiave) {
            ct::riapri_se_sparita(t);
            return t.cartella;
        }
    // Folders deleted meanwhile (the temporary installations of tests) are
    // let go: a descriptor each would pile up.
    std::erase_if(ct::tenute, [](const ct::Tenuta& t) { return cartella_sparita(*t.cartella); });
    ct::Tenuta t;
    t.chiave = chiave;
    t.cartella = ct::apri_tenuta(t);
    if (t.cartella->aperta()) ct::tenute.push_back(t);
    return t.cartella;
}

CartellaTenuta tieni_di_nuovo(const std::string& percorso) {
    const std::string chiave = percorso_normalizzato(percorso);
    {
        std::lock_guard<std::mutex> l(ct::mutex_tenute);
        std::erase_if(ct::tenute, [&](const ct::Tenuta& t) { return t.chiave == chiave; });
    }
    return tieni_cartella(percorso);
}

bool cartella_sparita(const Cartella& c) {
    struct stat st {};
    return !c.aperta() || (::fstat(c.fd(), &st) == 0 && st.st_nlink == 0);
}

std::string percorso_attuale(const Cartella& c) {
    if (cartella_sparita(c)) return {};
    const std::string fd = "/proc/self/fd/" + std::to_string(c.fd());
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(fd.c_str(), buf, sizeof buf);
    if (n <= 0 || std::size_t(n) >= sizeof buf || buf[0] != '/') return {};
    return std::string(buf, std::size_t(n));
}

int apri_percorso(const char* percorso, int flags, mode_t modo) {
    return ct::attraverso(
        percorso, [&](int fd, const char* r) { return ::openat(fd, r, flags, modo); },
        [&] { return ::open(percorso, flags, modo); });
}

int stat_percorso(const char* percorso, struct stat* st, bool segui) {
    const int modi = segui ? 0 : AT_SYMLINK_NOFOLLOW;
    return ct::attraverso(
        percorso, [&](int fd, const char* r) { return ::fstatat(fd, r, st, modi); },
        [&] { return ::fstatat(AT_FDCWD, percorso, st, modi); });
}

int accedi_percorso(const char* percorso, int modo) {
    return ct::attraverso(
        percorso, [&](int fd, const char* r) { return ::faccessat(fd, r, modo, 0); },
        [&] { return ::access(percorso, modo); });
}

int rimuovi_percorso(const char* percorso) {
    return ct::attraverso(
        percorso, [&](int fd, const char* r) { return ::unlinkat(fd, r, 0); },
        [&] { return ::unlink(percorso); });
}

int crea_cartella_percorso(const char* percorso, mode_t modo) {
    return ct::attraverso(
        percorso, [&](int fd, const char* r) { return ::mkdirat(fd, r, modo); },
        [&] { return ::mkdir(percorso, modo); });
}

int rimuovi_cartella_percorso(const char* percorso) {
    return ct::attraverso(
        percorso, [&](int fd, const char* r) { return ::unlinkat(fd, r, AT_REMOVEDIR); },
        [&] { return ::rmdir(percorso); });
}

ssize_t leggi_collegamento_percorso(const char* percorso, char* buf, size_t n) {
    return ct::attraverso(
        percorso, [&](int fd, const char* r) { return ::readlinkat(fd, r, buf, n); },
        [&] { return ::readlink(percorso, buf, n); });
}

int crea_percorso(const std::string& percorso) {
    const std::string assoluto = percorso_normalizzato(percorso);
    int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int e = 0;
    for (const std::string& passo : passi_del_percorso(assoluto)) {
        int dopo = ::openat(fd, passo.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dopo < 0 && errno == ENOENT) {
            // Made here, then opened without following a link: a link put at
            // the new name meanwhile is no folder of ours.
            if (::mkdirat(fd, passo.c_str(), 0777) != 0 && errno != EEXIST) {
                e = errno;
                break;
            }
            dopo = ::openat(fd, passo.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (dopo < 0) {
            e = errno == ELOOP ? ENOTDIR : errno;
            break;
        }
        ::close(fd);
        fd = dopo;
    }
    if (fd >= 0) ::close(fd);
    return e;
}

int collega_percorso(const char* da, const char* a) {
    std::string resto_da, resto_a;
    const CartellaTenuta c_da = cartella_di_percorso(da, resto_da);
    const CartellaTenuta c_a = cartella_di_percorso(a, resto_a);
    return ::linkat(c_da ? c_da->fd() : AT_FDCWD, c_da ? resto_da.c_str() : da, c_a ? c_a->fd() : AT_FDCWD,
                    c_a ? resto_a.c_str() : a, 0);
}

} // namespace vmx
