// The working names the program picks for itself, in a data folder (and a
// settings folder) where another account can make files too (sticky, as a
// shared folder is): that account cannot take them all in advance.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "avvio.h"
#include "cartelle.h"
#include "contesto.h"
#include "data_backup.h"
#include "file_programma.h"
#include "installazione_prova.h"
#include "nomi_riservati_prova.h"
#include "ripristino.h"
#include "utente.h"
#include "vmx_file_lavoro.h"

namespace {

constexpr uid_t ALTRO = 54321;

// A file of that name made by the other account (root makes it its).
void pianta(const QString& percorso) {
    const QByteArray p = QFile::encodeName(percorso);
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << p.constData();
    ::close(fd);
    ASSERT_EQ(::chown(p.constData(), ALTRO, ALTRO), 0);
}

// The random part of every name, known here in advance.
void caso_noto(unsigned char* byte, std::size_t n) {
    std::fill(byte, byte + n, 0xab);
}

} // namespace

// Each of the program's small files ("www" at the exit, a year's backup date,
// the registry's copy before a restore, "rr"), every name it could pick taken
// in advance by another account: the names of the old rule (".www.<pid>-<n>
// .tmp" for this process) stop nothing; the very names it will pick (known
// here through the random part's seam) are passed over, each for a new one,
// and the file is written; a hundred taken in a row, the write fails saying
// so and the file stays as it was. What the other account made is never
// opened nor removed.
TEST(NomiDiLavoro, NomiPresiInAnticipoDaUnAltroUtente) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account's files need root to be made";
    InstallazioneProva inst;
    ASSERT_TRUE(inst.valida());
    UtenteDiProva u;
    QTemporaryDir impostazioni;
    const QString impostazioni_prima = cartella_impostazioni;
    cartella_impostazioni = impostazioni.path();
    struct Ripristino {
        QString impostazioni;
        ~Ripristino() {
            vmx::caso_dei_nomi = nullptr;
            cartella_impostazioni = impostazioni;
        }
    } ripristino{impostazioni_prima};
    const auto scritto = [](bool ok, const QString& motivo) { return ok ? QString() : motivo + " "; };
    const struct File {
        const char* nome;
        QString percorso;
        std::function<QString()> scrivi; // the reason; empty when written
    } file[] = {
        {"www", cartella_dati + "www",
         [&] {
             QString m;
             return scritto(scrivi_file_programma(cartella_dati + "www", "Primo condominio\r\n", &m), m);
         }},
        {"data del backup", cartella_dati + "00101BK.DAT",
         [&] {
             QString m;
             return scritto(scrivi_data_backup("001", "01", QDate(2026, 1, 2), &m), m);
         }},
        {"copia del registro", cartella_dati + "tmpcondo.ISD",
         [&] {
             QString m;
             return scritto(copia_registro(cartella_dati, &m), m);
         }},
        {"rr", percorso_rr_scrittura(),
         [&] {
             QString m;
             return scritto(scrivi_rr(cartella_dati, &m), m);
         }},
    };
    const QString pid = QString::number(::getpid());
    for (const File& f : file) {
        SCOPED_TRACE(f.nome);
        const QString cartella = QFileInfo(f.percorso).absolutePath() + "/",
                      nome = QFileInfo(f.percorso).fileName();
        ASSERT_EQ(::chmod(QFile::encodeName(cartella).constData(), 01777), 0);
        const auto nomi_presi = [&](const QStringList& presi) {
            for (const QString& n : presi)
                pianta(cartella + n);
            return presi;
        };
        const auto togli = [&](const QStringList& presi) {
            for (const QString& n : presi) {
                EXPECT_TRUE(QFileInfo(cartella + n).size() == 0 && QFileInfo(cartella + n).ownerId() == ALTRO)
                    << n.toStdString();
                QFile::remove(cartella + n);
            }
        };
        // The old rule's names, for this process.
        QStringList vecchi;
        for (int n = 1; n <= 300; ++n)
            vecchi << "." + nome + "." + pid + "-" + QString::number(n) + ".tmp";
        nomi_presi(vecchi);
        EXPECT_EQ(f.scrivi(), "");
        togli(vecchi);

        // The names it will pick: the count goes on from one asked now.
        vmx::caso_dei_nomi = caso_noto;
        const auto prossimi = [&](int quanti) {
            const QString sonda = QString::fromStdString(vmx::nome_di_lavoro("", ""));
            const int contati = sonda.section('-', 1, 1).toInt();
            QStringList n;
            for (int k = 1; k <= quanti; ++k)
                n << "." + nome + "." + pid + "-" + QString::number(contati + k) + "-abababababab.tmp";
            return n;
        };
        const QStringList cinque = nomi_presi(prossimi(5));
        EXPECT_EQ(f.scrivi(), "");
        togli(cinque);

        const QByteArray com_era = QFileInfo::exists(f.percorso) ? [&] {
            QFile g(f.percorso);
            return g.open(QIODevice::ReadOnly) ? g.readAll() : QByteArray();
        }()
                                                                  : QByteArray();
        const QStringList cento = nomi_presi(prossimi(100));
        const QString detto = f.scrivi();
        EXPECT_TRUE(detto.contains("nessun nome libero per un file di lavoro")) << detto.toStdString();
        QFile g(f.percorso);
        EXPECT_TRUE(g.open(QIODevice::ReadOnly));
        EXPECT_EQ(g.readAll(), com_era);
        togli(cento);
        vmx::caso_dei_nomi = nullptr;
        EXPECT_EQ(f.scrivi(), "");
    }
}

// What the start sweeps from the data folder and its own folders: the
// hidden working files a killed process of the program left (a save's, and
// those of its small files and data files' copies), never a user's own
// hidden file that happens to end like them.
TEST(NomiDiLavoro, LAvvioTogleSoloINomiCheIlProgrammaFa) {
    InstallazioneProva inst;
    ASSERT_TRUE(inst.valida());
    UtenteDiProva u;
    const pid_t figlio = ::fork();
    if (figlio == 0) ::_exit(0);
    ASSERT_GT(figlio, 0);
    ::waitpid(figlio, nullptr, 0);
    const QString finito = QString::number(figlio);
    const struct Voce {
        QString nome;
        bool del_programma;
    } voci[] = {
        {".velmora-" + finito + "-1-0123456789ab", true},
        {".www." + finito + "-2-0123456789ab.tmp", true},
        {".00101BK.DAT." + finito + "-3-0123456789ab.tmp", true},
        {".00101.ISD." + finito + "-4-0123456789ab.tmp", true},
        {".tmpcondo.ISD." + finito + "-5-0123456789ab.tmp", true},
        {".vmx.ver." + finito + "-8-0123456789ab.tmp", true},
        {".foto." + finito + "-05-20240517abcd.tmp", false},
        {".verbale 2024.docx." + finito + "-6-0123456789ab.tmp", false},
        {".www.copia." + finito + "-7-0123456789ab.tmp", false},
    };
    const QStringList cartelle{cartella_dati, cartella_dati + "Verbali/"};
    const struct timespec ora[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const QString& c : cartelle) {
        ASSERT_TRUE(QDir().mkpath(c));
        for (const Voce& v : voci) {
            QFile f(c + v.nome);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << v.nome.toStdString();
            f.write("resto");
            f.close();
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(c + v.nome).constData(), ora, 0), 0);
        }
    }
    crea_cartelle();
    for (const QString& c : cartelle)
        for (const Voce& v : voci)
            EXPECT_EQ(QFileInfo::exists(c + v.nome), !v.del_programma) << (c + v.nome).toStdString();
    EXPECT_TRUE(u.testi().isEmpty()) << u.testi().join(" | ").toStdString();
}
