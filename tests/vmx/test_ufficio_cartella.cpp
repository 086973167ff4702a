// The office of a data folder at work: who writes its databases, who only
// reads them, and what accounts outside it leave there. Folders as offices
// set them up (the owner's 0755, open to all 0777 and 1777, a group's 2775)
// and each account that may act in them: the registry's owner, a colleague
// of the registry's group, a reader (the registry 0644, as the usual mask
// 022 makes it), a stranger.
//
// The owner is a real account of its own (54321, of the group "nogroup"),
// in a child process; the colleague and the reader are "nobody" (65534, of
// "nogroup" in the account database); the stranger is 54322, of no group.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "archivi_vmx_prova.h"
#include "cartella_condivisa.h"
#include "commit_interrotto.h"
#include "postazione_prova.h"
#include "vmx.h"

using namespace vmx;
namespace fs = std::filesystem;

namespace test_ufficio_cartella_cpp {

constexpr unsigned TITOLARE = 54321, NOBODY = 65534, NOGROUP = 65534, ESTRANEO = 54322, ALTRO_GRUPPO = 54399;

struct Chi {
    const char* nome;
    unsigned uid, gid;
    std::vector<unsigned> gruppi;
};
const Chi titolare{"il titolare del registro", TITOLARE, NOGROUP, {NOGROUP}};
const Chi collega{"un collega del gruppo", NOBODY, NOGROUP, {NOGROUP}};
const Chi estraneo{"un estraneo", ESTRANEO, ESTRANEO, {ESTRANEO}};

struct CartellaProva {
    const char* nome;
    mode_t modo;
    uid_t proprietario;
    gid_t gruppo;
};
const CartellaProva cartelle[] = {
    {"0755 del titolare", 0755, TITOLARE, NOGROUP},
    {"0777", 0777, 0, 0},
    {"1777", 01777, 0, 0},
    {"2775 del gruppo", 02775, 0, NOGROUP},
};

class UfficioCartella : public CartellaCondivisa {
protected:
    std::map<std::string, std::string> iniziali;

    void SetUp() override {
        CartellaCondivisa::SetUp();
        if (IsSkipped()) return;
        crea_file_prova_vmx(nome("condo_sd"), 3); // the registry: its owner and bits say who the office is
        crea_file_prova_vmx(nome("A_sd"), 20);
        VmxChiudiTutto();
        fs::remove(dir / "vmx.lck");
        fs::remove(dir / "vmx.db");
        iniziali = file_della_cartella(dir);
    }

    // The folder as an office sets it up, every file in it the owner's, of the group "nogroup".
    void allestisci(const CartellaProva& c, mode_t archivi) {
        rimetti_cartella(dir, iniziali);
        ASSERT_EQ(::chown(dir.c_str(), c.proprietario, c.gruppo), 0);
        ASSERT_EQ(::chmod(dir.c_str(), c.modo), 0);
        for (const auto& e : fs::directory_iterator(dir)) {
            ASSERT_EQ(::chown(e.path().c_str(), TITOLARE, NOGROUP), 0);
            ASSERT_EQ(::chmod(e.path().c_str(), archivi), 0);
        }
    }

    // Runs `lavoro` as `chi` (CartellaCondivisa::come).
    static int come(const Chi& chi, const std::function<void(const Male& male)>& lavoro) {
        return CartellaCondivisa::come(chi.uid, chi.gid, chi.gruppi, lavoro);
    }

    // Makes `nome` in the folder as `chi` (fai_come).
    bool fai_come(const Chi& chi, const std::string& nome, const std::string& byte, mode_t modo) {
        return ::fai_come(chi.uid, chi.gid, dir / nome, byte, modo);
    }
};

// Each account, in each folder: the office writes where the folder lets it,
// and makes the lock file open to the office alone; a reader and a stranger
// read, are told once why they do not write, and each write of theirs is
// refused with it; nothing of theirs is made in the folder.
TEST_F(UfficioCartella, ChiScriveEChiLegge) {
    struct Attore {
        const Chi* chi;
        const char* ruolo;
        mode_t archivi; // the registry's and the databases' bits
        bool ufficio;
    } attori[] = {
        {&titolare, "il titolare (maschera 022)", 0644, true},
        {&collega, "un collega del gruppo (maschera 002)", 0664, true},
        {&collega, "un lettore: registro 0644 di un altro (maschera 022)", 0644, false},
        {&estraneo, "un estraneo", 0664, false},
    };
    for (const CartellaProva& c : cartelle) {
        for (const Attore& a : attori) {
            SCOPED_TRACE(std::string(c.nome) + ", " + a.ruolo);
            allestisci(c, a.archivi);
            // The folder's bits for this account (the owner's 0755 is the titolare's).
            const bool cartella_scrivibile =
                a.chi->uid == c.proprietario || (c.modo & 0002) ||
                ((c.modo & 0020) && c.gruppo == NOGROUP && a.chi->gid == NOGROUP);
            const bool scrive = a.ufficio && cartella_scrivibile;
            const std::string perche =
                !a.ufficio ? "li legge soltanto" : "non può scrivere nella cartella dei dati";
            const int esito = come(*a.chi, [&](const auto& male) {
                Handle h = 0;
                if (const auto st = VmxOpen(nome("A_sd"), 0, 3, h, ""); st != VMX_OK)
                    return male("aperto con " + std::to_string(st));
                std::int64_t n = 0;
                if (VmxConta(h, n) != VMX_OK || n != 20) male("letti " + std::to_string(n));
                const auto st = VmxPut(h, "99999999", record_prova_vmx("20250101", "00051", 1), 1);
                const auto dette = VmxSoleLetture();
                if (scrive) {
                    if (st != VMX_OK) male("scrittura rifiutata: " + std::to_string(st));
                    if (!dette.empty()) male("detto in sola lettura: " + dette[0].motivo);
                    return;
                }
                if (st != VMX_SOLA_LETTURA) male("scrittura: " + std::to_string(st));
                if (!contiene(VmxScritturaNegata().motivo, perche))
                    male("perché: " + VmxScritturaNegata().motivo);
                if (dette.size() != 1 || !dette[0].database.empty() ||
                    dette[0].motivo != VmxScritturaNegata().motivo)
                    male("detto " + std::to_string(dette.size()) + " volte");
                if (VmxDelete(h, "00000010") != VMX_SOLA_LETTURA || !VmxSoleLetture().empty())
                    male("cancellazione, o detto di nuovo");
            });
            EXPECT_EQ(esito, 0);
            struct stat l {};
            const bool lck = ::lstat((dir / "vmx.lck").c_str(), &l) == 0;
            if (scrive) {
                // The office's alone: its owner's and, where the registry's group writes, that group's.
                ASSERT_TRUE(lck);
                EXPECT_EQ(l.st_uid, a.chi->uid);
                EXPECT_EQ(l.st_mode & 0777, a.archivi == 0664 ? 0660u : 0600u);
                if (a.archivi == 0664) EXPECT_EQ(l.st_gid, NOGROUP);
                EXPECT_EQ(record_del_file_vmx(nome("A_sd")).size(), 21u);
            } else {
                EXPECT_FALSE(lck) << "nulla fatto da chi legge soltanto";
                EXPECT_FALSE(fs::exists(dir / "vmx.db"));
                EXPECT_TRUE(file_della_cartella(dir) == iniziali) << "nulla cambiato";
            }
        }
    }
}

// The lock file is the office's alone: one who may only read cannot open it
// (and so cannot hold a lock the office needs; a lock taken through one of
// before, open to others, is test_blocchi_estranei.cpp's); one a stranger
// made first is named and not used, and the office reads and does not write
// until it is taken away.
TEST_F(UfficioCartella, IlFileDeiBlocchiEDellUfficio) {
    const CartellaProva& aperta = cartelle[2]; // 1777
    allestisci(aperta, 0644);
    ASSERT_EQ(come(titolare,
                   [&](const auto& male) {
                       Handle h = 0;
                       if (VmxOpen(nome("A_sd"), 0, 3, h, "") != VMX_OK) male("non aperto");
                   }),
              0);
    const auto apre = [&](const Chi& chi) {
        return in_figlio_come(chi.uid, chi.gid, chi.gruppi, [&] {
            const int fd = ::open((dir / "vmx.lck").c_str(), O_RDONLY);
            return fd >= 0 ? 0 : errno;
        });
    };
    EXPECT_EQ(apre(estraneo), EACCES);
    EXPECT_EQ(apre(collega), EACCES) << "il registro 0644: il collega legge soltanto";

    // Made first by a stranger, where anyone may make files.
    for (const CartellaProva& c : {cartelle[1], cartelle[2]}) {
        SCOPED_TRACE(c.nome);
        allestisci(c, 0644);
        ASSERT_TRUE(fai_come(estraneo, "vmx.lck", "", 0666));
        struct stat prima {};
        ::lstat((dir / "vmx.lck").c_str(), &prima);
        EXPECT_EQ(come(titolare,
                       [&](const auto& male) {
                           Handle h = 0;
                           if (VmxOpen(nome("A_sd"), 0, 3, h, "") != VMX_OK) return male("non aperto");
                           std::int64_t n = 0;
                           if (VmxConta(h, n) != VMX_OK || n != 20) male("non letto");
                           if (VmxPut(h, "99999999", record_prova_vmx("20250101", "00051", 1), 1) !=
                               VMX_SOLA_LETTURA)
                               male("scritto");
                           const std::string& m = VmxScritturaNegata().motivo;
                           if (!contiene(m, "vmx.lck è dell'utente n. 54322") ||
                               !contiene(m, "Può toglierlo"))
                               male("perché: " + m);
                           if (VmxSoleLetture().size() != 1) male("non detto una volta");
                       }),
                  0);
        struct stat dopo {};
        ASSERT_EQ(::lstat((dir / "vmx.lck").c_str(), &dopo), 0);
        EXPECT_EQ(dopo.st_ino, prima.st_ino);
        EXPECT_EQ(dopo.st_uid, ESTRANEO);
        EXPECT_EQ(dopo.st_mode & 07777, 0666u) << "lasciato com'era";
    }
}

// A database at a data name that a stranger made (a copy of a year it could
// read, put there before the office's or in place of one): named with its
// owner and who can remove it, never opened as the office's; the office's
// own open as ever.
TEST_F(UfficioCartella, UnArchivioDiUnEstraneoNonSiApre) {
    for (const CartellaProva& c : {cartelle[1], cartelle[2]}) {
        SCOPED_TRACE(c.nome);
        allestisci(c, 0644);
        ASSERT_TRUE(fai_come(estraneo, "C.ISD", iniziali.at("A.ISD"), 0644));
        const std::string copia = iniziali.at("A.ISD");
        EXPECT_EQ(come(titolare,
                       [&](const auto& male) {
                           Handle h = 0;
                           if (VmxOpen(nome("A_sd"), 0, 3, h, "") != VMX_OK) male("il suo non si apre");
                           if (VmxOpen(nome("C_sd"), 0, 3, h, "") != VMX_FILE_DANNEGGIATO) male("aperto");
                           const auto messi = VmxFileMessiDaParte();
                           if (messi.size() != 1 || messi[0].file != nome("C.ISD") ||
                               !contiene(messi[0].natura, "un archivio dell'utente n. 54322") ||
                               !contiene(messi[0].seguito, "Il programma non lo apre") ||
                               !contiene(messi[0].seguito, c.modo & S_ISVTX
                                                               ? "Può toglierlo solo l'utente n. 54322"
                                                               : "Può toglierlo chiunque"))
                               male("detto: " + (messi.empty() ? std::string()
                                                               : messi[0].natura + " | " + messi[0].seguito));
                       }),
                  0);
        EXPECT_EQ(file_della_cartella(dir).at("C.ISD"), copia) << "lasciato com'era";
    }
}

// A hot journal of the owner's, left by a commit over two databases killed
// half-way, that a colleague of the office may only read (a folder open to
// all passes no group on: the journal took the owner's own group): the
// colleague reads both databases as they stood before that commit, is told
// once which journal, whose it is and who can roll it back, and its writes
// of them are refused with that; the journal is left as it is. The owner's
// next start rolls it back, and the colleague writes again. A journal made
// where the owner is of the database's group takes that group, and the
// colleague rolls it back itself.
TEST_F(UfficioCartella, UnGiornaleCaldoCheSiPuoSoloLeggere) {
    const CartellaProva& aperta = cartelle[2]; // 1777
    crea_file_prova_vmx(nome("B_sd"), 300);
    crea_file_prova_vmx(nome("C_sd"), 300);
    VmxChiudiTutto();
    // The office's lock file, as a colleague's start left it: the group's.
    fs::remove(dir / "vmx.lck");
    { std::ofstream(dir / "vmx.lck"); }
    iniziali = file_della_cartella(dir);
    const auto b_prima = record_del_file_vmx(nome("B_sd"));
    const auto c_prima = record_del_file_vmx(nome("C_sd"));
    VmxChiudiTutto();
    const Chi titolare_altro_gruppo{"il titolare col suo gruppo", TITOLARE, ALTRO_GRUPPO, {ALTRO_GRUPPO}};
    const Chi titolare_nel_gruppo{"il titolare nel gruppo", TITOLARE, ALTRO_GRUPPO, {ALTRO_GRUPPO, NOGROUP}};
    const auto uccidi = [&](const Chi& chi, int passo) {
        return in_figlio_come(chi.uid, chi.gid, chi.gruppi,
                              [&] { return commit_su_due_vmx(dir.string(), passo); });
    };
    allestisci(aperta, 0664);
    const int passi = uccidi(titolare_altro_gruppo, 0);
    ASSERT_GT(passi, 5);
    ASSERT_LT(passi, 250);
    // The last step at which both journals are hot, their master (the
    // commit's mark that it has not ended) still there, and B partly written.
    std::map<std::string, std::string> ucciso;
    int passo = passi;
    const auto caldo = [&](const char* n) {
        return ucciso.count(n) && !ucciso[n].empty() && ucciso[n][0] != 0;
    };
    for (; passo >= 1; --passo) {
        allestisci(aperta, 0664);
        ASSERT_EQ(uccidi(titolare_altro_gruppo, passo), 128 + SIGKILL);
        ucciso = file_della_cartella(dir);
        bool master = false;
        for (const auto& [n, byte] : ucciso)
            master =
                master || (n.starts_with("vmx.db-mj") && byte.find("B.ISD-journal") != std::string::npos);
        if (master && caldo("B.ISD-journal") && caldo("C.ISD-journal") &&
            ucciso.at("B.ISD") != iniziali.at("B.ISD"))
            break;
    }
    ASSERT_GE(passo, 1) << "nessun passo lascia i giornali caldi";
    struct stat g {};
    ASSERT_EQ(::lstat((dir / "B.ISD-journal").c_str(), &g), 0);
    ASSERT_EQ(g.st_gid, ALTRO_GRUPPO);
    ASSERT_EQ(g.st_mode & 0777, 0664u);

    const auto legge_com_era = [&](const auto& male) {
        if (record_del_file_vmx(nome("B_sd")) != b_prima || record_del_file_vmx(nome("C_sd")) != c_prima)
            male("non si legge com'era prima del commit");
    };
    EXPECT_EQ(come(collega,
                   [&](const auto& male) {
                       legge_com_era(male);
                       Handle h = 0;
                       if (VmxOpen(nome("B_sd"), 0, 3, h, "") != VMX_OK) return male("B non aperto");
                       if (VmxPut(h, "99999999", record_prova_vmx("20250101", "00051", 1), 1) !=
                           VMX_SOLA_LETTURA)
                           male("scritto in B");
                       const std::string& m = VmxScritturaNegata().motivo;
                       if (!contiene(m, "l'utente nobody non può scriverne il giornale B.ISD-journal:") ||
                           !contiene(m, "si legge com'era prima") ||
                           !contiene(m, "Lo annulla il prossimo avvio dell'utente n. 54321"))
                           male("perché: " + m);
                       const auto dette = VmxSoleLetture();
                       if (dette.size() != 2 || dette[0].database == dette[1].database)
                           male("detti " + std::to_string(dette.size()));
                   }),
              0);
    EXPECT_TRUE(file_della_cartella(dir) == ucciso) << "nulla è stato toccato";
    // The owner's next start rolls it back; the colleague writes again.
    EXPECT_EQ(come(titolare, legge_com_era), 0);
    EXPECT_TRUE(resti_del_commit(dir).empty());
    EXPECT_EQ(come(collega,
                   [&](const auto& male) {
                       legge_com_era(male);
                       Handle h = 0;
                       if (VmxOpen(nome("B_sd"), 0, 3, h, "") != VMX_OK ||
                           VmxPut(h, "99999999", record_prova_vmx("20250101", "00051", 1), 1) != VMX_OK)
                           male("non scritto");
                   }),
              0);

    // The owner of the database's group: its journal takes that group.
    allestisci(aperta, 0664);
    ASSERT_EQ(uccidi(titolare_nel_gruppo, passo), 128 + SIGKILL);
    ASSERT_EQ(::lstat((dir / "B.ISD-journal").c_str(), &g), 0);
    EXPECT_EQ(g.st_gid, NOGROUP);
    EXPECT_EQ(come(collega,
                   [&](const auto& male) {
                       legge_com_era(male);
                       if (!VmxSoleLetture().empty()) male("detto in sola lettura");
                   }),
              0);
    EXPECT_TRUE(resti_del_commit(dir).empty()) << "annullato dal collega";

    // A journal that ended (emptied where only its owner removes it), which
    // the colleague may not write: a write could not make its own, and is
    // refused saying which file stands there and who can remove it.
    allestisci(aperta, 0664);
    ASSERT_TRUE(fai_come(titolare_altro_gruppo, "B.ISD-journal", std::string(512, '\0'), 0664));
    EXPECT_EQ(come(collega,
                   [&](const auto& male) {
                       Handle h = 0;
                       if (VmxOpen(nome("B_sd"), 0, 3, h, "") != VMX_OK) return male("non aperto");
                       if (VmxPut(h, "99999999", record_prova_vmx("20250101", "00051", 1), 1) !=
                           VMX_SOLA_LETTURA)
                           male("scritto");
                       const std::string& m = VmxScritturaNegata().motivo;
                       if (!contiene(m, "il giornale B.ISD-journal dell'utente n. 54321") ||
                           !contiene(m, "Può toglierlo solo l'utente n. 54321"))
                           male("perché: " + m);
                   }),
              0);
    EXPECT_TRUE(file_della_cartella(dir).at("B.ISD") == iniziali.at("B.ISD"));
}

} // namespace test_ufficio_cartella_cpp
