// The start-up on a data folder open to all with the sticky bit, where
// another account ("nobody") has put, at the name of the parameters'
// journal or WAL, a journal that would rewrite their first page, one of two
// bytes left 0644, or an empty WAL. The start goes on and says, once, which
// file it did not use, whose it is and who can remove it; nothing is
// played and the file stays as it was; a write of the parameters is
// refused, saying so again before the data-file error.

#include <QLabel>
#include <QPushButton>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "MDIForm1.h"
#include "MESSAGG.h"
#include "ambiente.h"
#include "commit_interrotto.h"
#include "parametri.h"
#include "postazione_prova.h"

namespace fs = std::filesystem;

namespace {
std::string leggi_tutto(const fs::path& p) {
    const auto f = file_della_cartella(p.parent_path());
    const auto it = f.find(p.filename().string());
    return it == f.end() ? std::string() : it->second;
}
} // namespace

TEST_F(AmbienteShell, UnGiornaleDiUnAltroNonSiGiocaEDiceDiChiE) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs the tests to run as root";
    scrivi_file(dati + "www", "Primo condominio\r\n");
    chiudi_archivi_di_prova();
    // A folder every account reaches, open to all with the sticky bit.
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    const fs::path cartella = dati.chopped(1).toStdString();
    ASSERT_EQ(::chmod(cartella.c_str(), 01777), 0);
    const std::string param = leggi_tutto(cartella / "param.ISD");
    const struct Caso {
        const char* nome;
        std::string byte;
        mode_t modo;
    } casi[] = {
        {"param.ISD-journal", giornale_falso(param, param), 0666},
        {"param.ISD-journal", std::string("\x01\x02", 2), 0644},
        {"param.ISD-wal", std::string(), 0666},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.nome) + " di " + std::to_string(c.byte.size()) + " byte");
        const fs::path p = cartella / c.nome;
        ASSERT_EQ(in_figlio_come(65534, 65534, {65534},
                                 [&] {
                                     const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL, c.modo);
                                     const bool ok =
                                         fd >= 0 && ::fchmod(fd, c.modo) == 0 &&
                                         ::write(fd, c.byte.data(), c.byte.size()) == ssize_t(c.byte.size());
                                     if (fd >= 0) ::close(fd);
                                     return ok ? 0 : 1;
                                 }),
                  0);
        struct stat prima {};
        ASSERT_EQ(::lstat(p.c_str(), &prima), 0);
        const QChar cr(13);
        const QString atteso =
            "File non usato: " + dati + c.nome + cr +
            "Non è un file che il programma abbia scritto (un file dell'utente nobody, che non "
            "può scrivere param.ISD): non è stato letto né modificato. "
            "L'archivio param.ISD si legge com'è e non accetta registrazioni finché quel file "
            "resta lì. Può toglierlo solo l'utente nobody (di cui è il file) o l'amministratore "
            "del sistema. Anche l'utente che usa ora il programma può toglierlo.";
        const int esito = in_figlio([&] {
            ::alarm(30); // a start that waits is ended, and said so below
            MDIForm1 f;
            const bool avviato = avvia_e_scegli(f);
            const QStringList all_avvio = u.testi();
            const bool detto = all_avvio.count(atteso) == 1 && all_avvio.filter("Errore").isEmpty() &&
                               all_avvio.filter("ERRORE").isEmpty();
            u.messaggi.clear();
            rec_param_w = rec_param;
            const bool scritto = scrivi_parametri(1, 2);
            const QStringList alla_scrittura = u.testi();
            const bool rifiutato =
                !scritto && alla_scrittura.size() >= 2 && alla_scrittura[0] == atteso &&
                alla_scrittura[1].startsWith("Errore:  23" + QString(cr)); // a number with its sign place
            if (!avviato || codice_condominio != "001" || !detto || !rifiutato)
                std::fprintf(stderr, "avviato %d, condominio %s, all'avvio: %s\nalla scrittura: %s\n",
                             avviato, qPrintable(codice_condominio), qPrintable(all_avvio.join(" | ")),
                             qPrintable(alla_scrittura.join(" | ")));
            return avviato && codice_condominio == "001" && detto && rifiutato ? 0 : 1;
        });
        EXPECT_EQ(esito, 0) << (esito == 128 + SIGALRM ? "l'avvio è rimasto in attesa" : "");
        EXPECT_TRUE(nel_riquadro({atteso}));
        struct stat dopo {};
        EXPECT_EQ(::lstat(p.c_str(), &dopo), 0);
        EXPECT_EQ(dopo.st_ino, prima.st_ino) << "lasciato dov'era";
        EXPECT_EQ(leggi_tutto(p), c.byte) << "com'era";
        EXPECT_EQ(leggi_tutto(cartella / "param.ISD"), param) << "nulla è stato giocato";
        fs::remove(p);
    }
}
