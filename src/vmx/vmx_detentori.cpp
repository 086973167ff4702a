#include "vmx_detentori.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <string_view>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "vmx_file_lavoro.h"
#include "vmx_ufficio.h"

namespace vmx {

namespace {

constexpr std::uint64_t FINO_IN_FONDO = std::numeric_limits<std::uint64_t>::max();

// The file as the table names it: "fe:00:10953176" (device in hexadecimal, inode).
std::string nome_nella_tabella(const struct stat& st) {
    char t[64];
    std::snprintf(t, sizeof t, "%02x:%02x:%lu", ::major(st.st_dev), ::minor(st.st_dev),
                  static_cast<unsigned long>(st.st_ino));
    return t;
}

// One line of the table ("1: POSIX  ADVISORY  WRITE 4401 fe:00:10953176 0 EOF"),
// when it is a lock held on `file` (empty: on any file, named then in `dove`).
bool leggi_riga(std::string_view riga, const std::string& file, BloccoDiSistema& b,
                std::string* dove = nullptr) {
    std::vector<std::string_view> campi;
    for (std::size_t i = 0; i < riga.size();) {
        while (i < riga.size() && (riga[i] == ' ' || riga[i] == '\t'))
            ++i;
        const std::size_t j = riga.find_first_of(" \t", i);
        const std::size_t fine = j == std::string_view::npos ? riga.size() : j;
        if (fine > i) campi.push_back(riga.substr(i, fine - i));
        i = fine;
    }
    // A request waiting for a lock ("->") holds nothing.
    if (campi.size() != 8 || campi[1] == "->") return false;
    if (campi[1] != "POSIX" && campi[1] != "OFDLCK") return false;
    if (!file.empty() && campi[5] != file) return false;
    if (dove) *dove = std::string(campi[5]);
    b.ofd = campi[1] == "OFDLCK";
    b.scrittura = campi[3] == "WRITE";
    b.processo = std::strtol(std::string(campi[4]).c_str(), nullptr, 10);
    if (b.ofd || b.processo < 0) b.processo = 0;
    b.inizio = std::strtoull(std::string(campi[6]).c_str(), nullptr, 10);
    b.fine = campi[7] == "EOF" ? FINO_IN_FONDO : std::strtoull(std::string(campi[7]).c_str(), nullptr, 10);
    return true;
}

// The processes that hold the OFD locks `cercati` on `file`, 0 where none is
// found: the open files of every process this account may look into name
// the locks taken through them. One look through them all, however many
// locks are looked for.
std::vector<long> processi_ofd(const std::string& file, const std::vector<BloccoDiSistema>& cercati) {
    std::vector<long> trovati(cercati.size(), 0);
    if (cercati.empty()) return trovati;
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return trovati;
    std::vector<std::string> processi;
    voci_cartella(proc, processi);
    ::close(proc);
    std::size_t mancano = cercati.size();
    for (const std::string& p : processi) {
        if (mancano == 0) break;
        if (p.empty() || p.find_first_not_of("0123456789") != std::string::npos) continue;
        const int fd = ::open(("/proc/" + p + "/fdinfo").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue; // another account's: not ours to look into
        std::vector<std::string> aperti;
        voci_cartella(fd, aperti);
        for (const std::string& a : aperti) {
            if (mancano == 0) break;
            std::string testo;
            if (leggi_file_lavoro(fd, a, 64 * 1024, testo) != EsitoLettura::Letto) continue;
            for (std::size_t i = testo.find("lock:"); i != std::string::npos;
                 i = testo.find("lock:", i + 5)) {
                const std::size_t a_capo = testo.find('\n', i);
                BloccoDiSistema t;
                const std::string_view riga = std::string_view(testo).substr(
                    i + 5, a_capo == std::string::npos ? std::string::npos : a_capo - i - 5);
                if (!leggi_riga(riga, file, t) || !t.ofd) continue;
                // Every lock looked for that is this one (the first process found holding it).
                for (std::size_t k = 0; k < cercati.size(); ++k)
                    if (!trovati[k] && t.scrittura == cercati[k].scrittura && t.inizio == cercati[k].inizio &&
                        t.fine == cercati[k].fine) {
                        trovati[k] = std::strtol(p.c_str(), nullptr, 10);
                        --mancano;
                    }
            }
        }
        ::close(fd);
    }
    return trovati;
}

// The holder of the lock `b`, known to be the process `processo` (0: not known).
Detentore detentore_con(const BloccoDiSistema& b, long processo) {
    Detentore d;
    d.trovato = true;
    d.scrittura = b.scrittura;
    d.ofd = b.ofd;
    d.processo = processo;
    uid_t u = 0;
    if (utente_del_processo(d.processo, u)) {
        d.utente_noto = true;
        d.utente = u;
    }
    return d;
}

} // namespace

std::vector<BloccoDiSistema> blocchi_del_file(const struct stat& st) {
    std::vector<BloccoDiSistema> v;
    std::string testo;
    // Every lock of the machine: a busy one lists thousands.
    if (leggi_file_lavoro("/proc/locks", 16 * 1024 * 1024, testo) != EsitoLettura::Letto) return v;
    const std::string file = nome_nella_tabella(st);
    std::size_t i = 0;
    while (i < testo.size()) {
        std::size_t j = testo.find('\n', i);
        if (j == std::string::npos) j = testo.size();
        BloccoDiSistema b;
        if (leggi_riga(std::string_view(testo).substr(i, j - i), file, b)) v.push_back(b);
        i = j + 1;
    }
    return v;
}

std::vector<Detentore> detentori_del_byte_altrove(std::uint64_t byte, const struct stat& tranne) {
    std::vector<Detentore> v;
    std::string testo;
    if (leggi_file_lavoro("/proc/locks", 16 * 1024 * 1024, testo) != EsitoLettura::Letto) return v;
    const std::string escluso = nome_nella_tabella(tranne);
    for (std::size_t i = 0; i < testo.size();) {
        std::size_t j = testo.find('\n', i);
        if (j == std::string::npos) j = testo.size();
        BloccoDiSistema b;
        std::string dove;
        if (leggi_riga(std::string_view(testo).substr(i, j - i), {}, b, &dove) && !b.ofd &&
            b.inizio == byte && b.fine == byte && dove != escluso && b.processo != ::getpid() &&
            std::none_of(v.begin(), v.end(), [&](const Detentore& d) { return d.processo == b.processo; }))
            v.push_back(detentore_con(b, b.processo));
        i = j + 1;
    }
    return v;
}

bool utente_del_processo(long processo, uid_t& utente) {
    std::string testo;
    if (processo <= 0 || leggi_file_lavoro("/proc/" + std::to_string(processo) + "/status", 64 * 1024,
                                           testo) != EsitoLettura::Letto)
        return false;
    // "Uid:" then the real and the effective account: the effective one acts.
    const auto i = testo.find("\nUid:");
    if (i == std::string::npos) return false;
    char* fine = nullptr;
    std::strtoul(testo.c_str() + i + 5, &fine, 10);
    utente = uid_t(std::strtoul(fine, nullptr, 10));
    return true;
}

Detentore detentore_di(const struct stat& file, const BloccoDiSistema& b) {
    return detentore_con(b, b.ofd ? processi_ofd(nome_nella_tabella(file), {b})[0] : b.processo);
}

Detentore detentore_di(const struct stat& file, const struct flock& fl) {
    if (fl.l_type == F_UNLCK) return {};
    BloccoDiSistema b;
    b.scrittura = fl.l_type == F_WRLCK;
    b.inizio = std::uint64_t(fl.l_start);
    b.fine = fl.l_len == 0 ? FINO_IN_FONDO : std::uint64_t(fl.l_start + fl.l_len - 1);
    if (fl.l_pid > 0) {
        b.processo = fl.l_pid;
        return detentore_di(file, b);
    }
    // An OFD lock: the table tells which of the file's locks it is.
    b.ofd = true;
    for (const BloccoDiSistema& t : blocchi_del_file(file))
        if (t.ofd && t.scrittura == b.scrittura && t.inizio == b.inizio && t.fine == b.fine)
            return detentore_di(file, t);
    return detentore_di(file, b);
}

std::vector<Detentore> detentori_del_file(const struct stat& file) {
    std::vector<Detentore> v;
    const long io = ::getpid();
    const std::vector<BloccoDiSistema> blocchi = blocchi_del_file(file);
    std::vector<BloccoDiSistema> ofd;
    for (const BloccoDiSistema& b : blocchi)
        if (b.ofd) ofd.push_back(b);
    const std::vector<long> processi = processi_ofd(nome_nella_tabella(file), ofd);
    std::size_t k = 0;
    for (const BloccoDiSistema& b : blocchi) {
        const long processo = b.ofd ? processi[k++] : b.processo;
        if (!b.ofd && processo == io) continue;
        // A holder of several locks is named once, its account read once.
        const auto gia = std::find_if(v.begin(), v.end(),
                                      [&](const Detentore& x) { return x.processo == processo && x.ofd == b.ofd; });
        if (gia != v.end())
            gia->scrittura = gia->scrittura || b.scrittura;
        else
            v.push_back(detentore_con(b, processo));
    }
    return v;
}

std::string descrivi_detentore(const Detentore& d) {
    if (!d.processo) return d.ofd ? "da un altro utente" : "da un'altra postazione";
    const std::string processo = "processo " + std::to_string(d.processo);
    if (!d.utente_noto) return "dal " + processo;
    return "dall'utente " + nome_utente(d.utente) + " (" + processo + ")";
}

std::string descrivi_detentori(const std::vector<Detentore>& v) {
    std::string t;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string d = descrivi_detentore(v[i]);
        if (t.find(d) != std::string::npos) continue; // two OFD locks of unknown holders: said once
        if (!t.empty()) t += " e ";
        t += d;
    }
    return t.empty() ? "da un'altra postazione" : t;
}

} // namespace vmx
