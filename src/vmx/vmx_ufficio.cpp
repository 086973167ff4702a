#include "vmx_ufficio.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <map>
#include <mutex>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "vmx_cartelle_tenute.h"
#include "vmx_file_lavoro.h"

namespace vmx {

namespace {

// The mask of the process, read without changing it (umask() alone would
// set it, for a moment, for every thread).
mode_t maschera() {
    std::string testo;
    if (leggi_file_lavoro("/proc/self/status", 64 * 1024, testo) == EsitoLettura::Letto) {
        const auto i = testo.find("\nUmask:");
        if (i != std::string::npos) return mode_t(std::strtoul(testo.c_str() + i + 7, nullptr, 8)) & 0777;
    }
    return 022; // the usual mask: a registry this account alone writes
}

} // namespace

bool Ufficio::comprende(uid_t uid) const {
    return uid == 0 || uid == titolare || tutti_scrivono || (gruppo_scrive && nel_gruppo(uid, gruppo));
}

mode_t Ufficio::scrittura_di_estranei(const struct stat& st) const {
    if (tutti_scrivono) return 0; // nobody is outside
    // A group's write bit gives it to the office only when the group is the office's.
    return S_IWOTH | (gruppo_scrive && st.st_gid == gruppo ? 0 : S_IWGRP);
}

bool Ufficio::scrivibile_da_estranei(const struct stat& st) const {
    return (st.st_mode & scrittura_di_estranei(st)) != 0;
}

bool Ufficio::questo_account() const {
    return comprende(::geteuid());
}

mode_t Ufficio::modo_riservato(bool cartella) const {
    const mode_t x = cartella ? 0111 : 0;
    mode_t m = 0600 | (x & 0100);
    if (gruppo_scrive || tutti_scrivono) m |= 0060 | (x & 0010);
    if (tutti_scrivono) m |= 0006 | (x & 0001);
    return m;
}

namespace {

// The office a file of the office was made for, from its owner, group and
// write bits: the registry, or the lock file, which is made for the office alone.
Ufficio dal_file(const struct stat& st) {
    Ufficio u;
    u.titolare = st.st_uid;
    u.gruppo = st.st_gid;
    u.gruppo_scrive = (st.st_mode & S_IWGRP) != 0;
    u.tutti_scrivono = (st.st_mode & S_IWOTH) != 0;
    u.dal_registro = true;
    return u;
}

// Whether a restore's staging folder made by an account of `u` stands in
// the folder, under its name or any other (set aside, moved): one this
// account cannot open counts at its own name.
bool ripristino_dell_ufficio(int cartella_fd, const Ufficio& u) {
    std::vector<std::string> voci;
    voci_cartella(cartella_fd, voci);
    for (const std::string& v : voci) {
        struct stat st {};
        if (tipo_voce(cartella_fd, v, &st) == TipoVoce::Cartella && u.ha_fatto(st) &&
            (v == ".ripristino" || cartella_di_appoggio(cartella_fd, v)))
            return true;
    }
    return false;
}

} // namespace

Ufficio ufficio_della_cartella(int cartella_fd) {
    struct stat registro {
    }, blocchi{};
    const bool c_e_registro =
        cartella_fd >= 0 && tipo_voce(cartella_fd, "condo.ISD", &registro) == TipoVoce::Regolare;
    const bool c_e_blocchi = cartella_fd >= 0 &&
                             tipo_voce(cartella_fd, "vmx.lck", &blocchi) == TipoVoce::Regolare &&
                             blocchi.st_nlink == 1;
    // The registry says who the office is, as long as the lock file the
    // office made agrees that its owner is of the office. While a restore
    // of the office stands in the folder, its registry may be missing or
    // another account's put at its name: the office is then the one the
    // lock file was made for, never the one that file would make it.
    if (c_e_registro && (!c_e_blocchi || dal_file(blocchi).comprende(registro.st_uid)))
        return dal_file(registro);
    if (c_e_blocchi && ripristino_dell_ufficio(cartella_fd, dal_file(blocchi))) return dal_file(blocchi);
    if (c_e_registro) return dal_file(registro);
    Ufficio u;
    // No registry yet: the one this account would make now, in the folder's
    // group where the folder passes its group on.
    const mode_t m = maschera();
    struct stat c {};
    u.titolare = ::geteuid();
    u.gruppo =
        cartella_fd >= 0 && ::fstat(cartella_fd, &c) == 0 && (c.st_mode & S_ISGID) ? c.st_gid : ::getegid();
    u.gruppo_scrive = !(m & S_IWGRP);
    u.tutti_scrivono = !(m & S_IWOTH);
    return u;
}

Ufficio ufficio_della_cartella(const std::string& cartella) {
    const Cartella c = Cartella::seguendo(cartella);
    return ufficio_della_cartella(c.aperta() ? c.fd() : -1);
}

int dai_all_ufficio(int fd, const Ufficio& u, mode_t modo) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    // The office's group, where the group is the office and this account may
    // give it (a member of it, or the administrator).
    if ((u.gruppo_scrive || u.tutti_scrivono) && st.st_gid != u.gruppo &&
        ::fchown(fd, uid_t(-1), u.gruppo) != 0 && (modo & 0070))
        modo &= ~mode_t(0070); // not the office's group: it gets nothing
    // The set-group-id bit a group's folder passed on is kept on a folder.
    const mode_t tenuto = S_ISDIR(st.st_mode) ? (st.st_mode & S_ISGID) : 0;
    if ((st.st_mode & 07777) != (modo | tenuto) && ::fchmod(fd, modo | tenuto) != 0) return errno;
    return 0;
}

bool nel_gruppo(uid_t uid, gid_t gid) {
    if (uid == ::geteuid()) {
        if (::getegid() == gid) return true;
        const int n = ::getgroups(0, nullptr);
        std::vector<gid_t> gruppi(std::size_t(std::max(n, 0)));
        return n > 0 && ::getgroups(n, gruppi.data()) == n &&
               std::find(gruppi.begin(), gruppi.end(), gid) != gruppi.end();
    }
    // Another account's groups are the system's account database's: asked
    // once per account and group for the process's life.
    static std::mutex m;
    static std::map<std::pair<uid_t, gid_t>, bool> noti;
    std::lock_guard<std::mutex> l(m);
    if (const auto it = noti.find({uid, gid}); it != noti.end()) return it->second;
    bool membro = false;
    struct passwd pw {};
    struct passwd* trovato = nullptr;
    std::vector<char> buf(16384);
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &trovato) == 0 && trovato) {
        membro = trovato->pw_gid == gid;
        std::vector<gid_t> gruppi(64);
        for (int giro = 0; !membro && giro < 8; ++giro) {
            int quanti = int(gruppi.size());
            if (::getgrouplist(trovato->pw_name, trovato->pw_gid, gruppi.data(), &quanti) >= 0) {
                membro = std::find(gruppi.begin(), gruppi.begin() + quanti, gid) != gruppi.begin() + quanti;
                break;
            }
            gruppi.resize(std::max(std::size_t(quanti), gruppi.size() * 2));
        }
    }
    noti[{uid, gid}] = membro;
    return membro;
}

std::string nome_utente(uid_t uid) {
    struct passwd pw {};
    struct passwd* trovato = nullptr;
    std::vector<char> buf(16384);
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &trovato) == 0 && trovato && *trovato->pw_name)
        return trovato->pw_name;
    return "n. " + std::to_string(uid);
}

std::string nome_gruppo(gid_t gid) {
    struct group gr {};
    struct group* trovato = nullptr;
    std::vector<char> buf(16384);
    if (::getgrgid_r(gid, &gr, buf.data(), buf.size(), &trovato) == 0 && trovato && *trovato->gr_name)
        return trovato->gr_name;
    return "n. " + std::to_string(gid);
}

bool concesso_dai_permessi(uid_t uid, const struct stat& st) {
    if (uid == st.st_uid) return true;
    if (nel_gruppo(uid, st.st_gid)) return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

bool questo_puo_togliere(const struct stat& cartella, const struct stat& voce) {
    const uid_t io = ::geteuid();
    if (io == 0) return true;
    if (!concesso_dai_permessi(io, cartella)) return false;
    // Only the entry's owner and the folder's remove from a folder with the sticky bit.
    return !(cartella.st_mode & S_ISVTX) || io == voce.st_uid || io == cartella.st_uid;
}

std::string chi_puo_togliere(const struct stat& cartella, const struct stat& voce, bool una_cartella) {
    const std::string togliere = una_cartella ? "toglierla" : "toglierlo";
    // The administrator always can; the accounts below only when they are another.
    std::vector<std::string> chi;
    const auto conta = [&](uid_t uid, const char* perche) {
        if (uid != 0) chi.push_back("l'utente " + nome_utente(uid) + " (" + perche + ")");
    };
    std::string t;
    if (cartella.st_mode & S_ISVTX) {
        if (voce.st_uid == cartella.st_uid) {
            conta(voce.st_uid, una_cartella ? "che ha fatto questa cartella e quella che la contiene"
                                            : "di cui sono il file e la cartella");
        } else {
            conta(voce.st_uid, una_cartella ? "che l'ha fatta" : "di cui è il file");
            conta(cartella.st_uid, "di cui è la cartella");
        }
        t = "Può " + togliere + " solo ";
    } else if (cartella.st_mode & S_IWOTH) {
        return "Può " + togliere + " chiunque usi la cartella, anche l'utente che usa ora il programma.";
    } else {
        conta(cartella.st_uid, "di cui è la cartella");
        if (cartella.st_mode & S_IWGRP) chi.push_back("chi è nel gruppo " + nome_gruppo(cartella.st_gid));
        t = "Può " + togliere + " ";
    }
    for (const auto& c : chi)
        t += c + ", ";
    if (!chi.empty()) t.replace(t.size() - 2, 2, " o ");
    t += "l'amministratore del sistema.";
    if (questo_puo_togliere(cartella, voce))
        t += " Anche l'utente che usa ora il programma può " + togliere + ".";
    return t;
}

std::string chi_scrive(const Ufficio& u) {
    if (u.tutti_scrivono) return "ogni utente";
    std::string t = "l'utente " + nome_utente(u.titolare);
    if (u.gruppo_scrive) t += " e chi è nel gruppo " + nome_gruppo(u.gruppo);
    return t;
}

std::string permessi(mode_t modo) {
    std::string t = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i)
        if (!(modo & (0400 >> i))) t[std::size_t(i)] = '-';
    return t;
}

} // namespace vmx
