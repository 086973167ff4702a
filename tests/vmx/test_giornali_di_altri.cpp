// What other accounts of the machine leave beside the user's databases in a
// data folder as offices set it up: open to all with the sticky bit (1777)
// or without it (0777), a group's (2775), the user's own (0755). A journal,
// the master journal it names or a WAL is used only where its owner could
// have written the database; any other is never played, written into or
// removed: it is reported once, naming it, its owner and who can remove it,
// and the database reads as it stands and takes no write while it stands.
// Colleagues who share group-writable databases still roll back each
// other's interrupted commits, and a start clears what a killed commit left
// that SQLite never plays.
//
// The user is a real account of its own (54321, of the group "nogroup"), in
// a child process; the others are "nobody" (65534, also of "nogroup") and
// 54322, of no group at all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "archivi_vmx_prova.h"
#include "cartella_condivisa.h"
#include "commit_interrotto.h"
#include "postazione_prova.h"
#include "vmx.h"
#include "vmx_giornali.h"

using namespace vmx;
namespace fs = std::filesystem;

namespace test_giornali_di_altri_cpp {

constexpr unsigned UTENTE = 54321;
constexpr unsigned NOBODY = 65534;
constexpr unsigned NOGROUP = 65534;
constexpr unsigned SENZA_GRUPPO = 54322;

std::string leggi(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

bool caldo(const std::map<std::string, std::string>& f, const std::string& n) {
    return f.count(n) && !f.at(n).empty() && f.at(n)[0] != 0;
}

// A file of the folder as a test puts it back: its bytes, owner and mode.
struct FileProva {
    std::string byte;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t modo = 0;
};
using Foto = std::map<std::string, FileProva>;
Foto foto(const fs::path& cartella) {
    Foto f;
    for (const auto& [nome, byte] : file_della_cartella(cartella)) {
        struct stat st {};
        ::lstat((cartella / nome).c_str(), &st);
        f[nome] = {byte, st.st_uid, st.st_gid, st.st_mode & 07777};
    }
    return f;
}
void rimetti(const fs::path& cartella, const Foto& f) {
    std::map<std::string, std::string> byte;
    for (const auto& [nome, x] : f)
        byte[nome] = x.byte;
    rimetti_cartella(cartella, byte);
    for (const auto& [nome, x] : f) {
        ASSERT_EQ(::chown((cartella / nome).c_str(), x.uid, x.gid), 0);
        ASSERT_EQ(::chmod((cartella / nome).c_str(), x.modo), 0);
    }
}

// Runs `lavoro` as the user: 0 when it found nothing wrong, or how many
// things it found wrong (each said on stderr by `male`).
int come_utente(const std::function<void(const CartellaCondivisa::Male& male)>& lavoro) {
    return CartellaCondivisa::come(UTENTE, NOGROUP, {NOGROUP}, lavoro);
}

// What the library listed as not used, said in one line for a failure.
std::string detto(const std::vector<FileMessoDaParte>& v) {
    std::string t = std::to_string(v.size()) + " file:";
    for (const auto& m : v)
        t += " [" + m.file + " | " + m.natura + " | " + m.seguito + "]";
    return t;
}

class GiornaliDiAltri : public CartellaCondivisa {
protected:
    // The data folder as an office sets it up, every file in it the user's.
    void allestisci(mode_t modo, uid_t proprietario, gid_t gruppo, mode_t archivi, gid_t gruppo_archivi) {
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_per_gruppi);
        ASSERT_EQ(::chown(dir.c_str(), proprietario, gruppo), 0);
        ASSERT_EQ(::chmod(dir.c_str(), modo), 0);
        for (const auto& e : fs::directory_iterator(dir)) {
            ASSERT_EQ(::chown(e.path().c_str(), UTENTE, gruppo_archivi), 0);
            ASSERT_EQ(::chmod(e.path().c_str(), archivi), 0);
        }
    }
};

} // namespace test_giornali_di_altri_cpp

using namespace test_giornali_di_altri_cpp;

// A journal that would put back the pages of the database as it was before
// some writes, made by another account at the journal's name (a copy of the
// database's page 1 with its change counter one below, and pages of its
// choosing), or one of two bytes: played only where that account could have
// written the database; otherwise left as it is, said once with its owner
// and who can remove it, and the database reads as it stands and refuses
// each write, saying why, until the name is cleared.
TEST_F(GiornaliDiAltri, UnGiornaleSiGiocaSoloDoveIlSuoProprietarioPotevaScrivere) {
    crea_file_prova_vmx(nome("A_sd"), 300);
    const std::string voluto = leggi(dir / "A.ISD");
    const auto record_voluti = record_del_file_vmx(nome("A_sd"));
    {
        Handle h = 0;
        ASSERT_EQ(VmxOpen(nome("A_sd"), 0, 3, h, ""), VMX_OK);
        Azione az;
        for (int i = 10; i <= 3000; i += 70) {
            char k[16];
            std::snprintf(k, sizeof k, "%08d", i);
            ASSERT_EQ(VmxPut(h, k, record_prova_vmx("20241231", "00077", -i, std::string(200, 'z')), 2),
                      VMX_OK);
        }
        ASSERT_EQ(az.fine(), VMX_OK);
    }
    VmxChiudiTutto();
    VmxImpostaRisolutore(risolutore_per_gruppi);
    const std::string ora = leggi(dir / "A.ISD");
    const auto record_ora = record_del_file_vmx(nome("A_sd"));
    ASSERT_NE(record_ora, record_voluti);
    const std::string falso = giornale_falso(ora, voluto);
    const Foto iniziale = foto(dir);

    const struct Caso {
        const char* nome;
        mode_t cartella;
        uid_t proprietario_cartella;
        gid_t gruppo_cartella;
        mode_t archivi;
        gid_t gruppo_archivi;
        unsigned chi, gruppo_di_chi; // who makes the journal
        bool due_byte;               // a journal of two bytes instead
        mode_t modo;
        bool giocato;
        const char* natura;     // what the report says it is, naming its owner
        const char* chi_toglie; // as the report says who can remove it
    } casi[] = {
        {"cartella aperta a tutti con lo sticky bit", 01777, 0, 0, 0644, NOGROUP, NOBODY, NOGROUP, false,
         0666, false, "un file dell'utente nobody, che non può scrivere A.ISD",
         "Può toglierlo solo l'utente nobody (di cui è il file) o l'amministratore"},
        {"un giornale di due byte", 01777, 0, 0, 0644, NOGROUP, NOBODY, NOGROUP, true, 0666, false,
         "un file dell'utente nobody, che non può scrivere A.ISD", "Può toglierlo solo l'utente nobody"},
        {"un giornale lasciato 0644", 01777, 0, 0, 0644, NOGROUP, NOBODY, NOGROUP, false, 0644, false,
         "un file dell'utente nobody, che non può scrivere A.ISD", "Può toglierlo solo l'utente nobody"},
        {"cartella aperta a tutti senza sticky bit", 0777, 0, 0, 0644, NOGROUP, NOBODY, NOGROUP, false, 0666,
         false, "un file dell'utente nobody, che non può scrivere A.ISD",
         "Può toglierlo chiunque usi la cartella"},
        {"cartella di gruppo, archivi che il gruppo non scrive", 02775, 0, NOGROUP, 0644, NOGROUP, NOBODY,
         NOGROUP, false, 0664, false, "un file dell'utente nobody, che non può scrivere A.ISD",
         "chi è nel gruppo nogroup"},
        {"archivi del gruppo root, che l'altro non ha", 01777, 0, 0, 0664, 0, SENZA_GRUPPO, SENZA_GRUPPO,
         false, 0666, false, "un file dell'utente n. 54322, che non può scrivere A.ISD",
         "l'utente n. 54322 (di cui è il file)"},
        // Not the database's (two bytes), of an account that could write it,
        // where the user cannot move it aside.
        {"un giornale di due byte di chi può scrivere l'archivio", 01777, 0, 0, 0666, 0, SENZA_GRUPPO,
         SENZA_GRUPPO, true, 0666, false, "un giornale che non è di questo archivio",
         "Può toglierlo solo l'utente n. 54322 (di cui è il file)"},
        {"cartella di gruppo: un collega del gruppo", 02775, 0, NOGROUP, 0664, NOGROUP, NOBODY, NOGROUP,
         false, 0664, true, "", ""},
        {"archivi che ognuno può scrivere", 01777, 0, 0, 0666, 0, SENZA_GRUPPO, SENZA_GRUPPO, false, 0666,
         true, "", ""},
        {"cartella dell'utente: il suo giornale", 0755, UTENTE, NOGROUP, 0644, NOGROUP, UTENTE, NOGROUP,
         false, 0644, true, "", ""},
    };
    const fs::path giornale = dir / "A.ISD-journal";
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        rimetti(dir, iniziale);
        allestisci(c.cartella, c.proprietario_cartella, c.gruppo_cartella, c.archivi, c.gruppo_archivi);
        const std::string messo = c.due_byte ? std::string("\x01\x02", 2) : falso;
        ASSERT_TRUE(fai_come(c.chi, c.gruppo_di_chi, giornale, messo, c.modo));
        struct stat prima {};
        ::lstat(giornale.c_str(), &prima);

        const int esito = come_utente([&](const auto& male) {
            Handle h = 0;
            const std::int16_t aperto = VmxOpen(nome("A_sd"), 0, 3, h, "");
            if (aperto != VMX_OK) return male("aperto con " + std::to_string(aperto));
            const auto letti = record_del_file_vmx(nome("A_sd"));
            if (letti != (c.giocato && !c.due_byte ? record_voluti : record_ora))
                male(c.giocato ? "il giornale non è stato giocato" : "il giornale è stato giocato");
            auto messi = VmxFileMessiDaParte();
            if (c.giocato != messi.empty() ||
                (!c.giocato && (messi[0].file != giornale.string() || messi[0].database != nome("A.ISD") ||
                                messi[0].natura != c.natura ||
                                !contiene(messi[0].seguito, "L'archivio A.ISD si legge com'è") ||
                                !contiene(messi[0].seguito, c.chi_toglie))))
                male("all'apertura: " + detto(messi));
            const std::int16_t scritto = VmxPut(h, "99999999", record_prova_vmx("20250101", "00051", 1), 1);
            if (scritto != (c.giocato ? VMX_OK : VMX_FILE_DANNEGGIATO))
                male("scrittura: " + std::to_string(scritto));
            messi = VmxFileMessiDaParte();
            if (c.giocato != messi.empty() || (!c.giocato && messi[0].file != giornale.string()))
                male("alla scrittura rifiutata: " + detto(messi));
        });
        EXPECT_EQ(esito, 0);
        if (c.giocato) {
            // Gone, or emptied where only its owner removes it.
            EXPECT_TRUE(!fs::exists(giornale) || fs::file_size(giornale) == 0);
            EXPECT_EQ(record_del_file_vmx(nome("A_sd")).size(), 301u);
        } else {
            struct stat dopo {};
            EXPECT_EQ(::lstat(giornale.c_str(), &dopo), 0);
            EXPECT_EQ(dopo.st_ino, prima.st_ino) << "lasciato dov'era";
            EXPECT_EQ(leggi(giornale), messo) << "com'era";
            EXPECT_EQ(leggi(dir / "A.ISD"), ora) << "l'archivio com'era";
            // Its owner removes it: the user writes again.
            fs::remove(giornale);
            EXPECT_EQ(come_utente([&](const auto& male) {
                          Handle h = 0;
                          if (VmxOpen(nome("A_sd"), 0, 3, h, "") != VMX_OK ||
                              VmxPut(h, "99999999", record_prova_vmx("20250101", "00051", 1), 1) != VMX_OK)
                              male("tolto il giornale, la scrittura non va");
                      }),
                      0);
        }
        EXPECT_EQ(controllo_integrita(dir / "A.ISD"), "ok");
        EXPECT_TRUE(VmxFileMessiDaParte().empty());
    }
}

// A commit over two databases killed after its point of no return (the
// master gone, both journals still hot): another account puts a master at
// the name the journals give. Played, it would undo the commit, which had
// ended. Neither database is rolled back: both read as they stand, the
// master is said with its owner and left as it is, and they take no write
// until it is gone; then the journals go unplayed, as they would have.
TEST_F(GiornaliDiAltri, UnMasterDiUnAltroNonAnnullaUnCommitConcluso) {
    crea_file_prova_vmx(nome("B_sd"), 300);
    crea_file_prova_vmx(nome("C_sd"), 300);
    const auto b_prima = record_del_file_vmx(nome("B_sd"));
    allestisci(01777, 0, 0, 0644, NOGROUP);
    const Foto iniziale = foto(dir);
    const auto commit = [&](int passo) {
        return in_figlio_come(UTENTE, NOGROUP, {NOGROUP},
                              [&] { return commit_su_due_vmx(dir.string(), passo); });
    };
    const int passi = commit(0);
    ASSERT_GT(passi, 5);
    ASSERT_LT(passi, 250);
    std::map<std::string, std::string> ucciso;
    std::string master;
    for (int passo = passi; passo >= 1 && master.empty(); --passo) {
        rimetti(dir, iniziale);
        ASSERT_EQ(commit(passo), 128 + SIGKILL);
        ucciso = file_della_cartella(dir);
        const bool con_master = std::any_of(ucciso.begin(), ucciso.end(),
                                            [](const auto& f) { return f.first.starts_with("vmx.db-mj"); });
        if (caldo(ucciso, "B.ISD-journal") && caldo(ucciso, "C.ISD-journal") && !con_master)
            master = master_nominato(ucciso.at("B.ISD-journal"));
    }
    ASSERT_FALSE(master.empty()) << "nessun passo lascia i due giornali caldi senza il loro master";
    const fs::path p = dir / master;
    ASSERT_TRUE(fai_come(NOBODY, NOGROUP, p,
                         (dir / "B.ISD-journal").string() + '\0' + (dir / "C.ISD-journal").string() + '\0',
                         0644));
    const std::string falso = leggi(p);

    const auto concluso = [&](const auto& male) {
        const auto b = record_del_file_vmx(nome("B_sd"));
        const auto c = record_del_file_vmx(nome("C_sd"));
        if (b.size() != 599 || c.size() != 600)
            male("il commit concluso è stato annullato: " + std::to_string(b.size()) + ", " +
                 std::to_string(c.size()) + (b == b_prima ? " (B com'era)" : ""));
    };
    EXPECT_EQ(come_utente([&](const auto& male) {
                  concluso(male);
                  auto messi = VmxFileMessiDaParte();
                  if (messi.size() != 1 || messi[0].file != p.string() ||
                      !contiene(messi[0].natura, "dell'utente nobody") ||
                      !contiene(messi[0].seguito, "non accetta registrazioni"))
                      male("detto: " + detto(messi));
                  Handle h = 0;
                  if (VmxOpen(nome("B_sd"), 0, 3, h, "") != VMX_OK ||
                      VmxPut(h, "99999999", record_prova_vmx("20250101", "00051", 1), 1) !=
                          VMX_FILE_DANNEGGIATO)
                      male("una scrittura di B è passata");
                  if (messi = VmxFileMessiDaParte(); messi.size() != 1 || messi[0].file != p.string())
                      male("alla scrittura rifiutata: " + detto(messi));
              }),
              0);
    EXPECT_EQ(leggi(p), falso) << "lasciato com'era";
    EXPECT_TRUE(fs::exists(dir / "B.ISD-journal"));
    EXPECT_TRUE(fs::exists(dir / "C.ISD-journal"));

    fs::remove(p); // by its owner
    EXPECT_EQ(come_utente([&](const auto& male) {
                  concluso(male);
                  Handle h = 0;
                  if (VmxOpen(nome("B_sd"), 0, 3, h, "") != VMX_OK ||
                      VmxPut(h, "99999999", record_prova_vmx("20250101", "00051", 1), 1) != VMX_OK)
                      male("tolto il master, la scrittura non va");
                  if (const auto messi = VmxFileMessiDaParte(); !messi.empty())
                      male("detto: " + detto(messi));
              }),
              0);
    EXPECT_EQ(resti_del_commit(dir), std::vector<std::string>{});
    EXPECT_EQ(controllo_integrita(dir / "B.ISD"), "ok");
    EXPECT_EQ(controllo_integrita(dir / "C.ISD"), "ok");
}

// Colleagues of one group share the data folder and its databases (group
// writable): one is killed in a commit over two databases, the other starts
// and rolls both back without a word, as before. In a folder with the
// sticky bit, where only the colleague can remove its journals and master,
// the journals played are emptied where they stand, and the colleague's own
// next start clears them.
TEST_F(GiornaliDiAltri, IColleghiAnnullanoICommitInterrottiLUnoDellAltro) {
    crea_file_prova_vmx(nome("B_sd"), 300);
    crea_file_prova_vmx(nome("C_sd"), 300);
    const auto b_prima = record_del_file_vmx(nome("B_sd"));
    const auto c_prima = record_del_file_vmx(nome("C_sd"));
    for (const mode_t modo : {mode_t(02775), mode_t(01777)}) {
        SCOPED_TRACE(modo == 01777 ? "1777" : "2775");
        allestisci(modo, 0, NOGROUP, 0664, NOGROUP);
        const Foto iniziale = foto(dir);
        const auto collega = [&](const std::function<int()>& lavoro) {
            return in_figlio_come(NOBODY, NOGROUP, {NOGROUP}, [&] {
                VmxImpostaRisolutore(risolutore_per_gruppi);
                return lavoro();
            });
        };
        const int passi = collega([&] { return commit_su_due_vmx(dir.string(), 0); });
        ASSERT_GT(passi, 5);
        ASSERT_LT(passi, 250);
        // The last step at which both journals are hot and their master stands.
        bool trovato = false;
        for (int passo = passi; passo >= 1 && !trovato; --passo) {
            rimetti(dir, iniziale);
            ASSERT_EQ(collega([&] { return commit_su_due_vmx(dir.string(), passo); }), 128 + SIGKILL);
            const auto f = file_della_cartella(dir);
            trovato = caldo(f, "B.ISD-journal") && caldo(f, "C.ISD-journal") &&
                      std::any_of(f.begin(), f.end(),
                                  [](const auto& x) { return x.first.starts_with("vmx.db-mj"); });
        }
        ASSERT_TRUE(trovato);
        EXPECT_EQ(come_utente([&](const auto& male) {
                      if (record_del_file_vmx(nome("B_sd")) != b_prima ||
                          record_del_file_vmx(nome("C_sd")) != c_prima)
                          male("il commit interrotto del collega non è stato annullato");
                      if (const auto messi = VmxFileMessiDaParte(); !messi.empty())
                          male("detto: " + detto(messi));
                  }),
                  0);
        EXPECT_EQ(resti_del_commit(dir), std::vector<std::string>{});
        // The colleague's next start leaves nothing of its commit.
        EXPECT_EQ(collega([&] {
                      Handle h = 0;
                      return VmxOpen(nome("B_sd"), 0, 3, h, "") == VMX_OK ? 0 : 1;
                  }),
                  0);
        for (const auto& [n, byte] : file_della_cartella(dir))
            EXPECT_TRUE(!n.ends_with("-journal") && !n.starts_with("vmx.db-mj")) << n;
        EXPECT_EQ(controllo_integrita(dir / "B.ISD"), "ok");
        EXPECT_EQ(controllo_integrita(dir / "C.ISD"), "ok");
        rimetti(dir, iniziale);
    }
}

// A WAL or its shared memory beside a database, which the library never
// makes: another account's, that could not have written the database (a
// real WAL of another database, an empty one), is said with its owner and
// who can remove it, left as it is, and the database reads as it stands
// and takes no write; one that could be the database's (the user's own,
// even empty) keeps the database shut, said naming it and its owner.
TEST_F(GiornaliDiAltri, UnWalDiUnAltroNonChiudeLArchivio) {
    crea_file_prova_vmx(nome("A_sd"), 50);
    const fs::path altrove = radice / "altrove";
    fs::create_directories(altrove);
    crea_file_prova_vmx((altrove / "B_sd").string(), 50);
    const auto [wal, shm] = wal_di_altri(altrove / "B.ISD");
    ASSERT_FALSE(wal.empty());
    allestisci(01777, 0, 0, 0644, NOGROUP);
    const Foto iniziale = foto(dir);
    const std::string a_prima = leggi(dir / "A.ISD");
    const struct Caso {
        const char* nome;
        const char* coda;
        const std::string& byte;
        unsigned chi;
        bool chiuso; // the database is not opened
    } casi[] = {
        {"il WAL di un altro archivio", "-wal", wal, NOBODY, false},
        {"un WAL vuoto", "-wal", std::string(), NOBODY, false},
        {"una memoria condivisa", "-shm", shm, NOBODY, false},
        {"un WAL vuoto dell'utente", "-wal", std::string(), UTENTE, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        rimetti(dir, iniziale);
        const fs::path p = dir / (std::string("A.ISD") + c.coda);
        ASSERT_TRUE(fai_come(c.chi, NOGROUP, p, c.byte, 0666));
        const std::string chi = c.chi == NOBODY ? "dell'utente nobody" : "dell'utente n. 54321";
        EXPECT_EQ(come_utente([&](const auto& male) {
                      Handle h = 0;
                      const std::int16_t aperto = VmxOpen(nome("A_sd"), 0, 3, h, "");
                      if (aperto != (c.chiuso ? VMX_FILE_DANNEGGIATO : VMX_OK))
                          male("aperto con " + std::to_string(aperto));
                      auto messi = VmxFileMessiDaParte();
                      if (messi.size() != 1 || messi[0].file != p.string() ||
                          !contiene(messi[0].natura, chi) ||
                          !contiene(messi[0].seguito, c.chiuso ? "non si apre" : "Può toglierlo solo"))
                          male("detto: " + detto(messi));
                      if (c.chiuso) return;
                      if (record_del_file_vmx(nome("A_sd")).size() != 50) male("l'archivio non si legge");
                      if (VmxPut(h, "99999999", record_prova_vmx("20250101", "00051", 1), 1) !=
                          VMX_FILE_DANNEGGIATO)
                          male("una scrittura è passata");
                      if (messi = VmxFileMessiDaParte(); messi.size() != 1 || messi[0].file != p.string())
                          male("alla scrittura rifiutata: " + detto(messi));
                  }),
                  0);
        EXPECT_EQ(leggi(p), c.byte) << "lasciato com'era";
        EXPECT_EQ(leggi(dir / "A.ISD"), a_prima);
    }
}

// Killed at every step of a commit over two databases, the next start,
// which opens neither, leaves no journal that SQLite would not play (its
// header never written) and no master that no hot journal names; opening
// both then leaves nothing at all, and each is whole, before or after.
TEST_F(GiornaliDiAltri, UnAvvioTogliGiornaliFreddiEMasterCheNessunoUsa) {
    crea_file_prova_vmx(nome("B_sd"), 300);
    crea_file_prova_vmx(nome("C_sd"), 300);
    crea_file_prova_vmx(nome("D_sd"), 3);
    const auto b_prima = record_del_file_vmx(nome("B_sd"));
    const auto iniziale = file_della_cartella(dir);
    const int passi = in_figlio([&] { return commit_su_due_vmx(dir.string(), 0); });
    ASSERT_GT(passi, 5);
    ASSERT_LT(passi, 250);
    int freddi = 0, master_soli = 0;
    for (int passo = 1; passo <= passi; ++passo) {
        SCOPED_TRACE("passo " + std::to_string(passo));
        rimetti_cartella(dir, iniziale);
        ASSERT_EQ(in_figlio([&] { return commit_su_due_vmx(dir.string(), passo); }), 128 + SIGKILL);
        auto f = file_della_cartella(dir);
        for (const auto& [n, byte] : f) {
            freddi += n.ends_with("-journal") && !caldo(f, n);
            if (n.starts_with("vmx.db-mj"))
                master_soli += std::none_of(f.begin(), f.end(), [&](const auto& g) {
                    return g.first.ends_with("-journal") && caldo(f, g.first) &&
                           master_nominato(g.second) == n;
                });
        }
        Handle h = 0;
        ASSERT_EQ(VmxOpen(nome("D_sd"), 0, 3, h, ""), VMX_OK);
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_per_gruppi);
        f = file_della_cartella(dir);
        for (const auto& [n, byte] : f) {
            EXPECT_FALSE(n.ends_with("-journal") && !caldo(f, n)) << n << " freddo";
            if (n.starts_with("vmx.db-mj"))
                EXPECT_TRUE(std::any_of(f.begin(), f.end(),
                                        [&](const auto& g) {
                                            return g.first.ends_with("-journal") && caldo(f, g.first) &&
                                                   master_nominato(g.second) == n;
                                        }))
                    << n << " che nessun giornale nomina";
        }
        const auto b = record_del_file_vmx(nome("B_sd"));
        const auto c = record_del_file_vmx(nome("C_sd"));
        EXPECT_TRUE((b == b_prima && c.size() == 300) || (b.size() == 599 && c.size() == 600));
        VmxChiudiTutto();
        VmxImpostaRisolutore(risolutore_per_gruppi);
        for (const auto& [n, byte] : file_della_cartella(dir))
            EXPECT_TRUE(!n.ends_with("-journal") && !n.starts_with("vmx.db-mj")) << n << " rimasto";
        EXPECT_TRUE(VmxFileMessiDaParte().empty());
    }
    // The kills met both.
    EXPECT_GT(freddi, 0);
    EXPECT_GT(master_soli, 0);
}

// A group's folder (2775) of an office whose accounts leave the group its
// write (a mask of 002): the databases the user makes there, vmx.db among
// them, are the group's to write as well, so a colleague posts into a year
// the user opened. Under a mask of 022 they stay the user's alone. vmx.db,
// which every writer reserves, is the office's alone: nobody else reads it.
TEST_F(GiornaliDiAltri, UnArchivioNuovoSiFaComeLaMascheraConsente) {
    for (const mode_t maschera : {mode_t(002), mode_t(022)}) {
        SCOPED_TRACE(maschera == 002 ? "002" : "022");
        VmxChiudiTutto();
        for (const auto& e : fs::directory_iterator(dir))
            fs::remove_all(e.path());
        allestisci(02775, 0, NOGROUP, 0664, NOGROUP);
        ASSERT_EQ(in_figlio_come(UTENTE, NOGROUP, {NOGROUP},
                                 [&] {
                                     ::umask(maschera);
                                     VmxImpostaRisolutore(risolutore_per_gruppi);
                                     crea_file_prova_vmx(nome("B_sd"), 3);
                                     return ::testing::Test::HasFailure() ? 1 : 0;
                                 }),
                  0);
        for (const char* n : {"B.ISD", "vmx.db"}) {
            struct stat st {};
            ASSERT_EQ(::stat(nome(n).c_str(), &st), 0) << n;
            EXPECT_EQ(st.st_mode & 0777,
                      std::string(n) == "vmx.db" ? (maschera == 002 ? 0660u : 0600u) : 0666 & ~maschera)
                << n;
            EXPECT_EQ(st.st_gid, NOGROUP) << n;
        }
        const int scritto = in_figlio_come(NOBODY, NOGROUP, {NOGROUP}, [&] {
            VmxImpostaRisolutore(risolutore_per_gruppi);
            Handle h = 0;
            if (VmxOpen(nome("B_sd"), 0, 3, h, "") != VMX_OK) return 1;
            Azione az;
            if (VmxPut(h, "00000999", record_prova_vmx("20250101", "00051", 1), 1) != VMX_OK) return 2;
            return az.fine() == VMX_OK ? 0 : 3;
        });
        if (maschera == 002)
            EXPECT_EQ(scritto, 0);
        else
            EXPECT_NE(scritto, 0);
    }
}
