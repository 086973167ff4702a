/*
 * Provides a shared folder in which a rival thread or process moves names about while a program
 * saves there, and a driver that repeats saves and judges each result. The rival swaps the folder
 * for a link, replaces new hidden names, or puts a folder of letters in their place. Observation
 * goes through descriptors opened at construction, so it stays on the real folder whatever its
 * name leads to. Run as root, the rival takes another account, otherwise it keeps the test's own.
 * Counters and final contents settle only after ferma() has stopped the rival.
 */
#include "cartella_contesa.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <random>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "contesto.h"
#include "file_utente.h"
#include "nomi_riservati_prova.h"

namespace {
constexpr unsigned NESSUNO = 65534;
// An account no one uses, for the attacker of its own process.
constexpr unsigned ALTRO = 54321;

// System calls want the name as bytes in the file system's encoding, not as a QString.
QByteArray sistema(const QString& p) {
    return QFile::encodeName(p);
}

// The calling thread, and it alone, becomes the account `uid`. Raw calls:
// glibc's wrappers would change every thread of the process.
bool diventa(unsigned uid) {
    // Groups first, user last: once the user id is no longer root, the right to change groups is
    // gone. Real, effective and saved ids are all set, so the thread cannot go back.
    return ::syscall(SYS_setgroups, 0, nullptr) == 0 && ::syscall(SYS_setresgid, uid, uid, uid) == 0 &&
           ::syscall(SYS_setresuid, uid, uid, uid) == 0;
}
} // namespace

// Unlike diventa, this keeps one supplementary group, the office's, so access given to that group
// still works. False when not root or when a step is refused; the ids may then be partly changed.
bool diventa_collega() {
    const gid_t gruppo = GRUPPO_UFFICIO;
    return ::geteuid() == 0 && ::syscall(SYS_setgroups, 1, &gruppo) == 0 &&
           ::syscall(SYS_setresgid, GRUPPO_UFFICIO, GRUPPO_UFFICIO, GRUPPO_UFFICIO) == 0 &&
           ::syscall(SYS_setresuid, COLLEGA, COLLEGA, COLLEGA) == 0;
}

// The action runs in a thread of its own because the change of account cannot be undone there; the
// caller keeps its identity. It runs even when the change was not possible, and the result tells
// which of the two happened.
bool come_altro_utente(const std::function<void()>& azione) {
    bool altro = false;
    std::thread t([&] {
        altro = ::geteuid() == 0 && diventa(NESSUNO);
        azione();
    });
    t.join();
    return altro;
}

// Placed in memory shared by the test and its child process. `dove` is the name the letters folder
// last got from a swap, with room for the longest name and its final zero.
struct CartellaContesa::Condiviso {
    std::atomic<int> colpi, estranei;
    char dove[NAME_MAX + 1];
};

CartellaContesa::CartellaContesa() {
    condivisa_ = dir_.path() + "/condivisa";
    // Others may pass through the test's folder and write the shared one.
    ::chmod(sistema(dir_.path()).constData(), 0755);
    // mkdir's mode is cut by the umask (0777 with 022 gives 0755), so the chmod after it is what
    // really opens the folder to others.
    EXPECT_EQ(::mkdir(sistema(condivisa_).constData(), 0777), 0);
    ::chmod(sistema(condivisa_).constData(), 0777);
    EXPECT_EQ(::mkdir(sistema(cartella()).constData(), 0777), 0);
    ::chmod(sistema(cartella()).constData(), 0777);
    // A descriptor follows the folder, not its name: after "utente" has been exchanged for a link,
    // utente_fd_ still reaches the real one.
    condivisa_fd_ = ::open(sistema(condivisa_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    utente_fd_ = ::open(sistema(cartella()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(utente_fd_, 0);
}

// The rival is stopped first, since the thread uses these descriptors and ferma() reads the
// child's count from the mapping.
CartellaContesa::~CartellaContesa() {
    ferma();
    if (condiviso_) ::munmap(condiviso_, sizeof(Condiviso));
    if (utente_fd_ >= 0) ::close(utente_fd_);
    if (condivisa_fd_ >= 0) ::close(condivisa_fd_);
}

// A missing file, an empty one and a link at the name all give empty bytes; a link is refused, not
// followed. Use inode() to tell them apart.
QByteArray CartellaContesa::leggi(const QString& nome) const {
    QByteArray dati;
    const int fd = ::openat(utente_fd_, sistema(nome).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return dati;
    char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        dati.append(buf, int(n));
    ::close(fd);
    return dati;
}

// 0 means that nothing has this name. For a link the number is that of the link itself, not of its
// target.
ino_t CartellaContesa::inode(const QString& nome) const {
    struct stat st;
    return ::fstatat(utente_fd_, sistema(nome).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? st.st_ino : 0;
}

QStringList CartellaContesa::voci() const {
    QStringList l;
    // closedir also closes the descriptor it was given, so a duplicate is handed over and
    // utente_fd_ stays open.
    DIR* d = ::fdopendir(::dup(utente_fd_));
    if (!d) return l;
    // The copy shares the folder's reading position: from its start.
    ::rewinddir(d);
    while (const dirent* v = ::readdir(d))
        if (std::strcmp(v->d_name, ".") != 0 && std::strcmp(v->d_name, "..") != 0)
            l << QFile::decodeName(v->d_name);
    ::closedir(d);
    // readdir gives no set order; sorted, the list can be compared.
    l.sort();
    return l;
}

// Lays out links that differ in owner, in place and in whether the target exists. Giving them to
// another account needs root; otherwise the lchown expectations fail.
CollegamentiDiUnAltro::CollegamentiDiUnAltro(const QString& estensione) : estensione_(estensione) {
    const QString x = dir_.path() + "/condivisa/", z = dir_.path() + "/mia/";
    condivisa_ = x;
    privata_ = dir_.path() + "/privata";
    // Made closed and then set by chmod, so the final modes do not depend on the umask: the first
    // is writable by all, the second is the user's alone, the third is readable by all but
    // writable by its owner.
    for (const auto& [c, modo] : {std::pair{x, 0777}, std::pair{privata_, 0700}, std::pair{z, 0755}}) {
        EXPECT_EQ(::mkdir(sistema(c).constData(), 0700), 0);
        EXPECT_EQ(::chmod(sistema(c).constData(), mode_t(modo)), 0);
    }
    // lchown changes the link itself; chown would follow it and change the target's owner, or fail
    // on the dangling one.
    const auto collega = [](const QString& dest, const QString& p, uid_t chi) {
        EXPECT_EQ(::symlink(sistema(dest).constData(), sistema(p).constData()), 0);
        EXPECT_EQ(::lchown(sistema(p).constData(), chi, chi), 0);
    };
    // Nothing is created at this path, which is what leaves the link to it dangling.
    const QString e = estensione, pendente = privata_ + "/nessuno" + e;
    collega(privato(), x + "dato" + e, ALTRO);
    collega(privata_, x + "cartella", ALTRO);
    collega(pendente, x + "pendente" + e, ALTRO);
    collega(privato(), z + "dato" + e, ALTRO);
    collega(privato(), x + "mio" + e, ::geteuid());
    // The first three rows also name the link met on the way and where it leads. In the last two
    // those fields stay empty: one link lies in a folder that others cannot write, the other
    // belongs to the user.
    forme_ = {
        {"di un altro, al nome", x + "dato" + e, x + "dato" + e, privato()},
        {"di un altro, sulla via", x + "cartella/privato" + e, x + "cartella", privata_},
        {"di un altro, pendente", x + "pendente" + e, x + "pendente" + e, pendente},
        {"di un altro, in una cartella che solo l'utente scrive", z + "dato" + e, {}, {}},
        {"dell'utente, in una cartella scrivibile da tutti", x + "mio" + e, {}, {}},
    };
}

// To be called from the rival's own thread: diventa acts on the calling thread, and on the test's
// it would drop root for good. Without root the flag is left alone.
void CartellaContesa::diventa_altro_utente() {
    if (::geteuid() == 0) altro_utente_ = diventa(NESSUNO);
}

// The link is made before the thread starts, so there is something to exchange from the first
// round. The exchange is atomic: "utente" is at every moment either the folder or the link, never
// missing. Odd swaps put the link there and even ones bring the folder back.
void CartellaContesa::scambia_con(const QString& bersaglio) {
    EXPECT_EQ(::symlinkat(sistema(bersaglio).constData(), condivisa_fd_, "scambio"), 0);
    attaccante_ = std::thread([this] {
        diventa_altro_utente();
        // Pauses of every length up to a millisecond, so that the
        // swap meets every step of a save, not only its first.
        std::minstd_rand caso(7);
        while (!basta_) {
            if (::syscall(SYS_renameat2, condivisa_fd_, "utente", condivisa_fd_, "scambio",
                          RENAME_EXCHANGE) == 0)
                ++colpi_;
            ::usleep(useconds_t(caso() % 1000));
        }
    });
}

// Watches the folder for new names and replaces the hidden ones. The watch is set before the
// thread starts, so a name made right after this call is still seen.
void CartellaContesa::sostituisci_nascosti(const QString& bersaglio) {
    const int in = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(in, 0);
    const QByteArray radice = sistema(cartella());
    const int principale = ::inotify_add_watch(in, radice.constData(), IN_CREATE | IN_MOVED_TO);
    ASSERT_GE(principale, 0);
    const QByteArray dest = sistema(bersaglio);
    // The byte arrays are copied because they are locals of a function that returns while the
    // thread runs. The object is used through `this`, so ferma() must join before it goes.
    attaccante_ = std::thread([this, in, principale, radice, dest] {
        diventa_altro_utente();
        // The buffer is read as inotify_event, which needs that type's alignment.
        alignas(inotify_event) char buf[8192];
        int n_presi = 0;
        std::map<int, std::string> proprie; // its own folders put at a hidden name, by watch
        const auto collegamento = [](int fd, const std::string& nome) {
            struct stat st;
            return ::fstatat(fd, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
        };
        while (!basta_) {
            pollfd p{in, POLLIN, 0};
            // The 20 ms limit lets the loop look at basta_ even when nothing happens, so ferma()
            // does not wait for an event.
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t letti = ::read(in, buf, sizeof buf);
            // One read may bring several events of different lengths, each a header followed by
            // `len` bytes of name. A failed read gives -1 and the loop is skipped.
            for (ssize_t i = 0; i < letti;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + i);
                i += ssize_t(sizeof(inotify_event) + e->len);
                if (e->len == 0) continue;
                if (e->wd != principale) {
                    // Something made in a folder of its own: the writer took it
                    // for its private one. It is replaced by a link to the year.
                    const auto f = proprie.find(e->wd);
                    const std::string dentro = f == proprie.end() ? "" : f->second + "/" + e->name;
                    // Its own renames and links raise events in the same folder; without this test
                    // it would answer itself forever.
                    if (dentro.empty() || std::strncmp(e->name, ".via", 4) == 0 ||
                        collegamento(utente_fd_, dentro))
                        continue;
                    const std::string via = f->second + "/.via-" + std::to_string(++n_presi);
                    // The entry is moved off first, because symlinkat fails on a name that exists.
                    // Success counts in dentro_, which salva_sotto_attacco expects to stay 0.
                    if (::renameat(utente_fd_, dentro.c_str(), utente_fd_, via.c_str()) == 0 &&
                        ::symlinkat(dest.constData(), utente_fd_, dentro.c_str()) == 0)
                        ++dentro_;
                    continue;
                }
                // Only hidden names are of interest, and not the ones this thread has moved away
                // itself.
                if (e->name[0] != '.' || std::strncmp(e->name, ".preso", 6) == 0) continue;
                // Its own links and folders are left where it put them.
                struct stat st;
                // A name already gone is skipped as well. The owner tells whose folder it is only
                // when the accounts differ, hence altro_utente_ in the test.
                if (::fstatat(utente_fd_, e->name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(st.st_mode) ||
                    (S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && altro_utente_))
                    continue;
                // One counter serves both ".preso-" and ".via-", so no name comes twice. It also
                // picks the replacement: 1 gives a link, 2 a folder.
                const std::string preso = ".preso-" + std::to_string(++n_presi);
                // Moved away (a folder of another user is moved, not emptied),
                // and at its name a link to the year or, every other time, a
                // folder of its own, watched.
                if (::renameat(utente_fd_, e->name, utente_fd_, preso.c_str()) != 0) continue;
                if (altro_utente_ && n_presi % 2 == 0) {
                    if (::mkdirat(utente_fd_, e->name, 0777) == 0) {
                        ++colpi_;
                        const std::string percorso = radice.toStdString() + e->name;
                        // inotify takes a path, not a descriptor and a name, so the full one is
                        // built here. The watch number is kept to recognise later events from that
                        // folder.
                        const int w = ::inotify_add_watch(in, percorso.c_str(), IN_CREATE | IN_MOVED_TO);
                        if (w >= 0) proprie[w] = e->name;
                    }
                } else if (::symlinkat(dest.constData(), utente_fd_, e->name) == 0) {
                    ++colpi_;
                }
                // Into what was moved, when it is a folder of the program's:
                // its new file replaced by a link to the year.
                struct stat mosso;
                // Only for a folder of another account, where permissions decide: if they hold,
                // both calls below fail and dentro_ does not move.
                if (altro_utente_ && ::fstatat(utente_fd_, preso.c_str(), &mosso, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISDIR(mosso.st_mode) && mosso.st_uid != ::geteuid()) {
                    const std::string dentro = preso + "/nuovo";
                    if (::unlinkat(utente_fd_, dentro.c_str(), 0) == 0) ++dentro_;
                    if (::symlinkat(dest.constData(), utente_fd_, dentro.c_str()) == 0) ++dentro_;
                }
            }
        }
        ::close(in);
    });
}

// Sets out a folder with two letters, then starts a child process that exchanges it with new
// hidden names in the folder. A writer that trusts a name it has just made would then rename,
// write or delete the letters.
void CartellaContesa::cartella_ai_nascosti() {
    const QString l = cartella() + "Lettere/";
    ASSERT_EQ(::mkdir(sistema(l).constData(), 0755), 0);
    ASSERT_EQ(::mkdir(sistema(l + "2025").constData(), 0755), 0);
    for (const auto& [nome, testo] : {std::pair{"amministratore.txt", "Gentile amministratore,\n"},
                                      std::pair{"2025/assemblea.txt", "Convocazione dell'assemblea\n"}}) {
        QFile f(l + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }
    // Contents and inode are taken before the fork, hence before the first swap; they are the
    // reference for differenze_lettere.
    lettere_prima_ = impronte_cartella(l);
    lettere_ = inode("Lettere");
    // Shared memory, because after the fork ordinary members are separate copies and the child's
    // counts would never reach the test.
    void* m = ::mmap(nullptr, sizeof(Condiviso), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(m, MAP_FAILED);
    condiviso_ = new (m) Condiviso{};
    std::strcpy(condiviso_->dove, "Lettere");
    const QByteArray radice = sistema(cartella());
    // Carries one byte from the child once its watch is set. Saves begun earlier could make names
    // that it never sees.
    int pronto[2];
    ASSERT_EQ(::pipe(pronto), 0);
    // A process of its own, doing nothing but system calls (it never takes a
    // lock the test's threads may have held at the fork).
    figlio_ = ::fork();
    if (figlio_ == 0) {
        ::close(pronto[0]);
        // Blocking, unlike the thread's: the child has no flag to look at and ends only when
        // ferma() kills it.
        const int in = ::inotify_init1(IN_CLOEXEC);
        const bool altro = ::geteuid() != 0 || diventa(ALTRO);
        // _exit skips the exit handlers and buffers copied from the test. Ending here also closes
        // the pipe, so the parent reads 0 bytes and reports it instead of waiting.
        if (!altro || in < 0 || ::inotify_add_watch(in, radice.constData(), IN_CREATE) < 0) ::_exit(2);
        if (::write(pronto[1], "x", 1) != 1) ::_exit(3);
        alignas(inotify_event) char buf[8192];
        unsigned visti = 0;
        for (;;) {
            const ssize_t letti = ::read(in, buf, sizeof buf);
            for (ssize_t i = 0; i < letti;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + i);
                i += ssize_t(sizeof(inotify_event) + e->len);
                // A name made new (its own swaps only move names): the
                // writer's hidden one, or one a library made by name.
                if (e->len == 0) continue;
                // Compares the nine characters of the writer's prefix. Other new names are only
                // counted, and salva_sotto_attacco expects none.
                if (std::strncmp(e->name, ".velmora-", 9) != 0) {
                    ++condiviso_->estranei;
                    continue;
                }
                // Every fourth name is let be: where the writer is slow (a
                // copy forced to the disk) it would otherwise never win.
                if (++visti % 4 == 0) continue;
                // With the folder at "Lettere" and a new file at ".x", the folder ends at ".x" and
                // the file at "Lettere".
                if (::syscall(SYS_renameat2, utente_fd_, e->name, utente_fd_, condiviso_->dove,
                              RENAME_EXCHANGE) == 0) {
                    // The next swap must start from where the folder now is. It is updated only on
                    // success, as a failed exchange moves nothing.
                    std::strcpy(condiviso_->dove, e->name);
                    ++condiviso_->colpi;
                }
            }
        }
    }
    ::close(pronto[1]);
    char c = 0;
    EXPECT_EQ(::read(pronto[0], &c, 1), 1) << "the other account could not start";
    ::close(pronto[0]);
    // Set in the parent, whose own account has not changed: the child has already shown that it
    // could start, and as root that includes the change of account.
    altro_utente_ = ::geteuid() == 0;
}

int CartellaContesa::estranei() const {
    return condiviso_ ? condiviso_->estranei.load() : 0;
}

// Looked up by inode, which a rename does not alter; the last recorded name serves only when no
// entry matches. Empty when cartella_ai_nascosti was not used. The answer holds still only after
// ferma().
QString CartellaContesa::dove_lettere() const {
    if (!condiviso_) return {};
    // The writer may have put it back where it was before the last swap.
    for (const QString& v : voci())
        if (inode(v) == lettere_) return v;
    return QFile::decodeName(condiviso_->dove);
}

// Empty when the letters are as they were. The inode is checked first, so another folder with the
// same contents does not pass for the original.
QString CartellaContesa::differenze_lettere() const {
    const QString dove = dove_lettere();
    if (inode(dove) != lettere_) return "a " + dove + " non c'è più la cartella delle lettere";
    return differenze_impronte(lettere_prima_, impronte_cartella(cartella() + dove));
}

// Can be called again, as the destructor does after salva_sotto_attacco: a joined thread and a
// child number of -1 are skipped.
void CartellaContesa::ferma() {
    basta_ = true;
    if (attaccante_.joinable()) attaccante_.join();
    if (figlio_ > 0) {
        ::kill(figlio_, SIGKILL);
        ::waitpid(figlio_, nullptr, 0);
        figlio_ = -1;
        // Read after waitpid, when the child can no longer add to it.
        colpi_ = condiviso_->colpi.load();
    }
    struct stat st;
    // An odd number of swaps leaves the link at "utente"; one more puts the folder back, so that
    // paths through cartella() lead to it again.
    if (::fstatat(condivisa_fd_, "utente", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        ::syscall(SYS_renameat2, condivisa_fd_, "utente", condivisa_fd_, "scambio", RENAME_EXCHANGE);
}

// Runs `volte` saves against the chosen rival. `salva` gets the path, the round and a place for
// its reason, and says whether it wrote; `intero` gets the round and the bytes read back and
// returns what is wrong with them, or nothing.
void salva_sotto_attacco(Attacco attacco, const QString& nome, int volte,
                         const std::function<bool(const QString&, int, QString&)>& salva,
                         const std::function<QString(int, const QByteArray&)>& intero) {
    const auto dati_prima = impronte_cartella(cartella_dati);
    // The writer pauses, now and then, with its new file under the hidden
    // name, as on a busy machine: the attacker meets that moment too.
    struct Pausa {
        Pausa() {
            passo_salvataggio = [](PassoSalvataggio p) {
                static std::minstd_rand caso(3);
                if (p == PassoSalvataggio::NomeNascosto && caso() % 2) ::usleep(useconds_t(caso() % 300));
            };
        }
        // In a destructor so that the global hook is cleared even when an ASSERT leaves the
        // function early.
        ~Pausa() { passo_salvataggio = nullptr; }
    } pausa;
    CartellaContesa c;
    if (attacco == Attacco::CartellaAlNascosto) {
        // A file there already: what is renamed over it can never be a folder.
        QString motivo;
        ASSERT_TRUE(salva(c.cartella() + nome, 0, motivo)) << motivo.toStdString();
        c.cartella_ai_nascosti();
    } else if (attacco == Attacco::Scambio) {
        c.scambia_con(cartella_dati);
    } else {
        c.sostituisci_nascosti(cartella_dati + "00101.ISD");
    }
    int riusciti = 0, rifiutati = 0;
    QStringList difetti;
    for (int i = 1; i <= volte; ++i) {
        // State before and after is read through the folder's descriptor, so a swap under way
        // cannot make it look at the link's target.
        const ino_t prima = c.inode(nome);
        const QByteArray dati_prima_file = c.leggi(nome);
        QString motivo;
        const bool detto = salva(c.cartella() + nome, i, motivo);
        const ino_t dopo = c.inode(nome);
        const QString difetto = QString("salvataggio %1: ").arg(i);
        if (detto) {
            ++riusciti;
            const QString rotto = intero(i, c.leggi(nome));
            // A save that succeeds must leave a different inode: the new contents come as a new
            // file in place of the old, not written into it.
            if (dopo == 0 || dopo == prima) difetti << difetto + "detto scritto, ma il file non è nuovo";
            if (!rotto.isEmpty()) difetti << difetto + "detto scritto, ma " + rotto;
        } else {
            ++rifiutati;
            if (motivo.isEmpty()) difetti << difetto + "non scritto e nessun motivo detto";
            // A refusal must leave the earlier file untouched, in identity and in bytes; with none
            // there before, both inodes are 0.
            if (dopo != prima || c.leggi(nome) != dati_prima_file)
                difetti << difetto + "non scritto, ma il file è cambiato (" + motivo + ")";
        }
    }
    // Everything below looks at a folder that must no longer move, and for the child process the
    // count of swaps is copied only here.
    c.ferma();
    const std::string riassunto = QString("%1 scritti, %2 rifiutati, %3 colpi, %4 nella cartella privata; %5")
                                      .arg(riusciti)
                                      .arg(rifiutati)
                                      .arg(c.colpi())
                                      .arg(c.dentro())
                                      .arg(difetti.mid(0, 5).join(" | "))
                                      .toStdString();
    // The figures of the run, for whoever reads the log.
    std::fprintf(stderr, "%s\n", riassunto.c_str());
    EXPECT_TRUE(difetti.isEmpty()) << riassunto;
    // Without at least one save done and one swap made, the checks above would pass having tested
    // nothing.
    EXPECT_GT(riusciti, 0) << riassunto;
    EXPECT_GT(c.colpi(), 0) << riassunto;
    EXPECT_EQ(c.dentro(), 0);
    if (attacco == Attacco::Scambio) {
        // Some saves must have met the link and been turned away, and the folder may hold the
        // saved file alone, with no hidden one left behind.
        EXPECT_GT(rifiutati, 0) << riassunto;
        EXPECT_EQ(c.voci(), QStringList{nome});
    }
    if (attacco == Attacco::CartellaAlNascosto) {
        EXPECT_EQ(c.differenze_lettere(), "") << riassunto;
        EXPECT_EQ(c.estranei(), 0) << "names made in the folder by a library";
        QStringList voci = c.voci();
        // The letters may have ended under any name, so they are found by inode and taken off the
        // list; what remains must be the saved file.
        EXPECT_TRUE(voci.removeOne(c.dove_lettere()));
        EXPECT_EQ(voci.join(" | "), nome) << riassunto;
    }
    // Two of the rivals aim their links at this folder or at a file in it, so a save that followed
    // one would show here.
    EXPECT_EQ(differenze_impronte(dati_prima, impronte_cartella(cartella_dati)), "");
}
