// The program's private folder where the runtime folder is not the user's
// alone: without XDG_RUNTIME_DIR it is a fixed name in the temporary folder
// ("runtime-<user>"), which another account can make first.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "F1Book.h"
#include "cartella_contesa.h"
#include "file_utente.h"
#include "foglio_xlsx.h"
#include "vmx_ufficio.h"

namespace {

// An environment variable set (or unset, for a null value) for as long as the object lives.
class Variabile {
public:
    Variabile(const char* nome, const QByteArray& valore)
        : nome_(nome), prima_(qgetenv(nome)), impostata_(qEnvironmentVariableIsSet(nome)) {
        if (valore.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, valore);
    }
    ~Variabile() {
        if (impostata_)
            qputenv(nome_, prima_);
        else
            qunsetenv(nome_);
    }

private:
    const char* nome_;
    QByteArray prima_;
    bool impostata_;
};

QString proprietario_e_modo(const QString& percorso) {
    struct stat st {};
    if (::lstat(QFile::encodeName(percorso).constData(), &st) != 0) return "assente";
    return QString::number(st.st_uid) + " " + QString::number(st.st_mode & 07777, 8);
}

// Another account took the runtime folder's name first: the private folder
// is made in a folder of the program's own in the user's cache folder
// instead (made for this account alone), a workbook is saved through it, and
// the other account's folder stays as it was. That one taken too, the
// refusal names both folders and their owner.
TEST(CartellaPrivata, UnaCartellaDiRuntimePresaDaUnAltroUtente) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs root to be taken";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Everyone may make names in a temporary folder.
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 01777), 0);
    const QString cache = tmp.path() + "/cache", propria = cache + "/velmora-privata";
    const Variabile senza_runtime("XDG_RUNTIME_DIR", QByteArray());
    const Variabile temporanea("TMPDIR", QFile::encodeName(tmp.path()));
    const Variabile della_cache("XDG_CACHE_HOME", QFile::encodeName(cache));
    const QString runtime =
        tmp.path() + "/runtime-" + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    uid_t altro = 0;
    ASSERT_TRUE(come_altro_utente([&] {
        altro = ::geteuid();
        ::mkdir(QFile::encodeName(runtime).constData(), 0700);
    }));
    const QString sua = QString::number(altro) + " 700";
    ASSERT_EQ(proprietario_e_modo(runtime), sua);

    QString fatta;
    {
        const CartellaPrivata c;
        ASSERT_TRUE(c.pronta()) << c.motivo().toStdString();
        fatta = c.percorso();
        EXPECT_EQ(QFileInfo(fatta).absolutePath(), propria);
        EXPECT_EQ(proprietario_e_modo(cache), "0 700");
        EXPECT_EQ(proprietario_e_modo(propria), "0 700");
        EXPECT_EQ(proprietario_e_modo(fatta), "0 700");
    }
    EXPECT_FALSE(QFileInfo::exists(fatta));
    // What used it: a workbook saved.
    F1Book libro;
    libro.imposta_testo(1, 1, "Quote");
    QString errore;
    EXPECT_TRUE(scrivi_xlsx(libro, tmp.path() + "/quote.xlsx", &errore)) << errore.toStdString();
    EXPECT_EQ(proprietario_e_modo(runtime), sua);
    EXPECT_TRUE(QDir(runtime).isEmpty());

    // The cache's folder is another's too.
    ASSERT_TRUE(QDir(propria).removeRecursively());
    ASSERT_EQ(::chmod(QFile::encodeName(cache).constData(), 01777), 0);
    come_altro_utente([&] { ::mkdir(QFile::encodeName(propria).constData(), 0700); });
    const CartellaPrivata rifiutata;
    EXPECT_FALSE(rifiutata.pronta());
    EXPECT_EQ(rifiutata.motivo().toStdString(),
              ("manca una cartella riservata a questo utente: " + runtime + " è di un altro utente (" +
               QString::fromLocal8Bit(vmx::nome_utente(altro)) + "); " + propria + " è di un altro utente (" +
               QString::fromLocal8Bit(vmx::nome_utente(altro)) + ")")
                  .toStdString());
    EXPECT_EQ(proprietario_e_modo(propria), sua);
}

} // namespace
