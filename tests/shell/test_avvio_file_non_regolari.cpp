// The start-up on a shared data folder where someone has put, at the name of
// a file the program reads of its own accord (a year's journal, a master
// journal, "www"), something that is not a file: a FIFO, a link to a device
// or to a file elsewhere. The start goes on within seconds, the user is told
// which file was set aside and why, that name stays as it was, every file
// outside the folder is untouched and every data file whole.

#include <QComboBox>
#include <QDirIterator>
#include <QPushButton>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "MDIForm1.h"
#include "ambiente.h"
#include "commit_interrotto.h"
#include "postazione_prova.h"

namespace fs = std::filesystem;

TEST_F(AmbienteShell, FileDiLavoroCheNonSonoFileNonFermanoLAvvio) {
    scrivi_file(dati + "www", "Primo condominio\r\n");
    const fs::path cartella = dati.toStdString();
    const fs::path fuori = (tmp.path() + "/fuori").toStdString();
    fs::create_directories(fuori);
    scrivi_file(QString::fromStdString((fuori / "prezioso").string()), "di un collega");
    chiudi_archivi_di_prova();
    const auto fuori_prima = file_della_cartella(fuori);
    const auto fifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
    const auto link_a = [](const fs::path& b) {
        return [b](const fs::path& p) { fs::create_symlink(b, p); };
    };
    const struct Caso {
        const char* nome;
        std::function<void(const fs::path&)> fai;
        const char* natura;
    } casi[] = {
        {"00101.ISD-journal", fifo, "una FIFO"},
        {"00101.ISD-journal", link_a(fuori / "prezioso"), "un collegamento"},
        {"vmx.db-mj0A1B2C901", fifo, "una FIFO"},
        {"vmx.db-mj0A1B2C901", link_a("/dev/zero"), "un collegamento"},
        {"www", fifo, "una FIFO"},
        {"www", link_a("/dev/zero"), "un collegamento"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.nome) + ": " + c.natura);
        const fs::path p = cartella / c.nome;
        std::error_code e;
        fs::copy_file(p, fuori / "copia", e); // "www": put back after
        fs::remove(p, e);
        c.fai(p);
        const QChar cr(13);
        // It is said whose it is, and who can remove it.
        const bool giornale = QString(c.nome).endsWith("-journal");
        const QString atteso =
            "File non usato: " + dati + c.nome + cr + "Non è un file che il programma abbia scritto (" +
            c.natura + " dell'utente root): non è stato letto né modificato. " +
            (giornale ? "L'archivio 00101.ISD si legge com'è e non accetta registrazioni finché quel "
                        "file resta lì. "
                      : "") +
            "Può toglierlo l'amministratore del sistema. Anche l'utente che usa ora il programma può "
            "toglierlo.";
        const int esito = in_figlio([&] {
            ::alarm(30); // a start that waits is ended, and said so below
            u.messaggi.clear();
            // The user picks the first condominium (none is offered when "www" is not read).
            u.su_modale = [](QDialog& d) {
                auto* elenco = d.findChild<QComboBox*>("combo1");
                if (elenco && elenco->currentIndex() < 0) elenco->setCurrentIndex(0);
                if (auto* ok = d.findChild<QPushButton*>("command1")) ok->click();
                return d.result();
            };
            MDIForm1 f;
            f.termina = [] {};
            const bool avviato = f.avvia(nullptr, dati);
            const bool detto = u.testi().count(atteso) == 1;
            if (!avviato || codice_condominio != "001" || !detto)
                std::fprintf(stderr, "avviato %d, condominio %s, messaggi: %s\n", avviato,
                             qPrintable(codice_condominio), qPrintable(u.testi().join(" | ")));
            return avviato && codice_condominio == "001" && detto ? 0 : 1;
        });
        EXPECT_EQ(esito, 0) << (esito == 128 + SIGALRM ? "l'avvio è rimasto in attesa" : "");
        struct stat st {};
        EXPECT_EQ(::lstat(p.c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)) << "lasciato dov'era";
        fs::remove(p);
        if (fs::exists(fuori / "copia")) fs::rename(fuori / "copia", p);
        EXPECT_TRUE(file_della_cartella(fuori) == fuori_prima) << "fuori dalla cartella nulla è cambiato";
        for (const auto& [nome, byte] : file_della_cartella(cartella))
            if (nome.ends_with(".ISD")) EXPECT_EQ(controllo_integrita(cartella / nome), "ok") << nome;
    }
}

// The settings file "rr" and a year's backup date are read the same way: a
// FIFO or a link to a device there is read as no file, at once.
TEST_F(AmbienteShell, RrEDataDelBackupSiLeggonoSoloDaUnFile) {
    const fs::path rr = (cartella_impostazioni + "/rr").toStdString();
    const fs::path bk = percorso_bk_dat().toStdString();
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "una FIFO" : "un collegamento a un dispositivo");
        for (const fs::path& p : {rr, bk}) {
            std::error_code e;
            fs::remove(p, e);
            if (fifo)
                ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
            else
                fs::create_symlink("/dev/zero", p);
        }
        const int esito = in_figlio([&] {
            ::alarm(20);
            return !leggi_rr() && !eta_backup() ? 0 : 1;
        });
        EXPECT_EQ(esito, 0) << (esito == 128 + SIGALRM ? "la lettura è rimasta in attesa" : "");
    }
    fs::remove(rr);
    fs::remove(bk);
    scrivi_file(percorso_bk_dat(), "01/12/2026\r\n");
    EXPECT_EQ(eta_backup(), 11);
    scrivi_file(cartella_impostazioni + "/rr", "\xEF\xBB\xBF/srv/velmora/\r\nseconda\r\n");
    EXPECT_EQ(leggi_rr(), "/srv/velmora/");
}
