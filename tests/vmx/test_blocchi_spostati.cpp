// The lock file moved away or removed while a workstation of the office
// works in it (in a folder open to all without the sticky bit anyone may
// rename or remove its entries): two workstations must never hold their
// places, "in use" marks and record locks in two different files. A start
// that finds the office at work in a lock file no longer at its name waits
// for it and then reads only, saying whose it is; the workstation at work
// notices (at its next action, record lock, exclusive use, or its check
// while idle) and moves its locks into the file at the name, after which
// every start excludes it as before; where another process already holds
// there what it held, it writes nothing more.
//
// The owner is 54321 (of "nogroup"), its colleague "nobody" (65534, of
// "nogroup"), the stranger 54322, of no group.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archivi_vmx_prova.h"
#include "cartella_condivisa.h"
#include "postazione_prova.h"
#include "vmx.h"

using namespace vmx;
namespace fs = std::filesystem;

namespace test_blocchi_spostati_cpp {

constexpr unsigned TITOLARE = 54321, NOBODY = 65534, NOGROUP = 65534, ESTRANEO = 54322;
const std::string CHIAVE = "00000010";

// A workstation of the office in a child process of its own, at work until
// the test ends it: it opens A and locks one of its records, then runs each
// command the test sends (an index into `comandi`), answering with what the
// command returns.
class PostazioneAlLavoro {
public:
    using Comando = std::function<int()>;
    PostazioneAlLavoro(unsigned uid, const std::string& a, std::vector<Comando> comandi) {
        if (::pipe(chiedi_) != 0 || ::pipe(risposte_) != 0) return;
        pid_ = avvia_figlio([&] {
            ::close(chiedi_[1]);
            ::close(risposte_[0]);
            if (!diventa_account(uid, NOGROUP, {NOGROUP})) return 90;
            ::umask(002);
            ::alarm(120);
            VmxImpostaRisolutore(risolutore_per_gruppi);
            Handle h = 0;
            char esito = VmxOpen(a, 0, 3, h, "") == VMX_OK && VmxLock(h, CHIAVE) == VMX_OK ? 0 : 1;
            if (::write(risposte_[1], &esito, 1) != 1) return 91;
            for (unsigned char i = 0; ::read(chiedi_[0], &i, 1) == 1;) {
                esito = i < comandi.size() ? char(comandi[i]()) : char(99);
                if (::write(risposte_[1], &esito, 1) != 1) return 92;
            }
            return 0;
        });
        ::close(chiedi_[0]);
        ::close(risposte_[1]);
        char c = 1;
        pronta_ = ::read(risposte_[0], &c, 1) == 1 && c == 0;
    }
    ~PostazioneAlLavoro() {
        ::close(chiedi_[1]);
        ::close(risposte_[0]);
        if (pid_ > 0) attendi_figlio(pid_);
    }
    bool pronta() const { return pronta_; }
    pid_t pid() const { return pid_; }
    int esegui(unsigned char i) {
        char c = 99;
        if (::write(chiedi_[1], &i, 1) != 1 || ::read(risposte_[0], &c, 1) != 1) return -1;
        return c;
    }

private:
    int chiedi_[2] = {-1, -1}, risposte_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool pronta_ = false;
};

class BlocchiSpostati : public CartellaCondivisa {
protected:
    void SetUp() override {
        CartellaCondivisa::SetUp();
        if (IsSkipped()) return;
        tre_archivi();
        // A folder anyone may rename entries of; the office's files of its group.
        ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
        for (const auto& e : fs::directory_iterator(dir)) {
            ASSERT_EQ(::chown(e.path().c_str(), TITOLARE, NOGROUP), 0);
            ASSERT_EQ(::chmod(e.path().c_str(), 0664), 0);
        }
    }

    // The stranger moves the lock file away, or removes it.
    int sposta_come_estraneo(bool togli) {
        const std::string lck = nome("vmx.lck"), via = nome("spostato");
        return in_figlio_come(ESTRANEO, ESTRANEO, {ESTRANEO}, [&] {
            return (togli ? ::unlink(lck.c_str()) : ::rename(lck.c_str(), via.c_str())) == 0 ? 0 : errno;
        });
    }

    // A start of the owner: whether it is kept apart from the workstation at
    // work (the record it locked, A for exclusive use) and writes B.
    int avvio_escluso() {
        return come(TITOLARE, NOGROUP, {NOGROUP}, [&](const Male& male) {
            ::umask(002);
            Handle ha = 0, hb = 0;
            if (VmxOpen(nome("A_sd"), 0, 3, ha, "") != VMX_OK ||
                VmxOpen(nome("B_sd"), 0, 3, hb, "") != VMX_OK)
                return male("non aperti");
            if (VmxLock(ha, CHIAVE) != VMX_RECORD_BLOCCATO) male("record bloccato da due postazioni");
            VmxClose(ha);
            if (VmxEsclusivo(nome("A.ISD")) != VMX_IN_USO) male("uso esclusivo di un archivio in uso");
            if (VmxPut(hb, "99999999", record_prova_vmx("20250101", "00051", 1), 0) != VMX_OK)
                male("non scritto");
            if (!VmxSoleLetture().empty()) male("in sola lettura");
        });
    }
};

// What the workstation at work is asked to do once its lock file has gone.
enum : unsigned char { CONTROLLO, AZIONE, BLOCCO, ESCLUSIVO, DETTO_RIPRESO, DETTO_NEGATO, SCRIVE };

std::vector<PostazioneAlLavoro::Comando> comandi(const std::string& a, const std::string& b) {
    return {
        [] {
            VmxControllaBlocchi(); // as the program does every second
            return 0;
        },
        [a] {
            Handle h = 0;
            if (VmxOpen(a, 0, 3, h, "") != VMX_OK) return 1;
            Azione az;
            return VmxPut(h, "88888888", record_prova_vmx("20250101", "00051", 1), 0) == VMX_OK &&
                           az.fine() == 0
                       ? 0
                       : 2;
        },
        [a] {
            Handle h = 0;
            return VmxOpen(a, 0, 3, h, "") == VMX_OK && VmxLock(h, "00000011") == VMX_OK ? 0 : 1;
        },
        [b] { return VmxEsclusivo(b) == VMX_OK ? 0 : 1; },
        [] {
            const auto d = VmxBlocchiSpostati();
            return d.size() == 1 && d[0].ripreso &&
                           contiene(d[0].motivo, "è stato spostato o tolto mentre il programma lavorava")
                       ? 0
                       : 1;
        },
        [] {
            const auto d = VmxBlocchiSpostati();
            return d.size() == 1 && !d[0].ripreso && contiene(d[0].motivo, "un suo blocco è già tenuto")
                       ? 0
                       : 1;
        },
        [a] {
            Handle h = 0;
            if (VmxOpen(a, 0, 3, h, "") != VMX_OK) return 1;
            const std::int16_t st = VmxPut(h, "77777777", record_prova_vmx("20250101", "00051", 1), 0);
            return st == VMX_SOLA_LETTURA && contiene(VmxScritturaNegata().motivo, "non registra nulla") ? 0
                                                                                                         : 2;
        },
    };
}

TEST_F(BlocchiSpostati, UnaPostazioneNonTieneIBlocchiInUnFileDiversoDaQuelloDiUnAltra) {
    const struct Caso {
        const char* nome;
        bool togli;         // removed rather than moved
        unsigned char nota; // what the workstation at work does next
        bool avvio_attende; // a start meanwhile: it waits, then reads only
    } casi[] = {
        {"spostato, visto dal controllo", false, CONTROLLO, true},
        {"spostato, vista da un'azione", false, AZIONE, false},
        {"tolto, visto da un blocco di record", true, BLOCCO, true},
        {"tolto, visto dall'uso esclusivo", true, ESCLUSIVO, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        fs::remove(dir / "vmx.lck");
        fs::remove(dir / "spostato");
        PostazioneAlLavoro al_lavoro(NOBODY, nome("A_sd"), comandi(nome("A_sd"), nome("condo.ISD")));
        ASSERT_TRUE(al_lavoro.pronta());
        ASSERT_EQ(sposta_come_estraneo(c.togli), 0);
        if (c.avvio_attende) {
            const std::string chi = "dall'utente nobody (processo " + std::to_string(al_lavoro.pid()) + ")";
            EXPECT_EQ(come(TITOLARE, NOGROUP, {NOGROUP},
                           [&](const Male& male) {
                               ::umask(002);
                               VmxImpostaAttesa(600);
                               Handle h = 0;
                               if (VmxOpen(nome("B_sd"), 0, 3, h, "") != VMX_OK) return male("non aperto");
                               if (VmxPut(h, "99999999", record_prova_vmx("20250101", "00051", 1), 0) !=
                                   VMX_SOLA_LETTURA)
                                   male("scritto accanto a una postazione che non vede");
                               const auto sole = VmxSoleLetture();
                               if (sole.size() != 1 ||
                                   !contiene(sole[0].motivo, "non è quello in cui lavora la postazione aperta " + chi) ||
                                   !contiene(sole[0].motivo, "Questa postazione legge soltanto"))
                                   male("detto: " + (sole.empty() ? std::string() : sole[0].motivo));
                           }),
                      0);
        }
        EXPECT_EQ(al_lavoro.esegui(c.nota), 0);
        EXPECT_EQ(al_lavoro.esegui(DETTO_RIPRESO), 0);
        EXPECT_EQ(avvio_escluso(), 0);
        struct stat st {};
        ASSERT_EQ(::lstat(nome("vmx.lck").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0660u);
    }
}

// Where another process of the office already holds, in the file now at
// the name, a record lock of those the workstation held (a start that could
// not see it: another machine's), the two would no longer exclude each
// other: the workstation says so once and writes nothing more.
TEST_F(BlocchiSpostati, UnBloccoGiaPresoNelNuovoFileFermaLaPostazione) {
    PostazioneAlLavoro al_lavoro(NOBODY, nome("A_sd"), comandi(nome("A_sd"), nome("condo.ISD")));
    ASSERT_TRUE(al_lavoro.pronta());
    ASSERT_EQ(sposta_come_estraneo(false), 0);
    const std::string lck = nome("vmx.lck");
    // Every record lock, in a lock file of the office made anew at the name.
    const AltraPostazione altrove([lck] {
        if (!diventa_account(TITOLARE, NOGROUP, {NOGROUP})) return false;
        const int fd = ::open(lck.c_str(), O_RDWR | O_CREAT | O_EXCL, 0660);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = off_t(0x100000000ll);
        return fd >= 0 && ::fchmod(fd, 0660) == 0 && ::fcntl(fd, F_SETLK, &fl) == 0;
    });
    ASSERT_TRUE(altrove.pronta());
    EXPECT_EQ(al_lavoro.esegui(CONTROLLO), 0);
    EXPECT_EQ(al_lavoro.esegui(DETTO_NEGATO), 0);
    EXPECT_EQ(al_lavoro.esegui(SCRIVE), 0);
}

} // namespace test_blocchi_spostati_cpp
