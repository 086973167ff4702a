// A start that cannot go on says why: a year that is a link leading nowhere,
// or a "vmx.db" holding random bytes, is named with what it is, never
// passed over in silence nor called by a data file it is not.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "avvia_programma.h"

namespace {

TEST(AvvioGuasto, UnAnnoOUnVmxDbGuastiSonoNominatiConCioCheSono) {
    namespace fs = std::filesystem;
    const struct Caso {
        const char* nome;
        std::function<void(const fs::path&)> guasta;
        const char* detto;
    } casi[] = {
        {"00101.ISD", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "nessuno.ISD", p); },
         "un collegamento"},
        {"vmx.db",
         [](const fs::path& p) {
             QByteArray casuali;
             for (int i = 0; i < 8192; ++i)
                 casuali += char((i * 7919 + 13) % 251);
             QFile f(QString::fromStdString(p.string()));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(casuali);
         },
         "un file danneggiato o che non è un archivio del programma"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir casa;
        ASSERT_TRUE(casa.isValid());
        const QString dati = casa.path() + "/dati";
        ASSERT_EQ(avvia_programma({"--crea-installazione", dati}, casa.path(), 60000).stato, 0);
        const fs::path p = (dati + "/" + c.nome).toStdString();
        fs::remove(p);
        c.guasta(p);
        const Uscita u = avvia_programma({"--dati", dati, "--prova-finestre"}, casa.path(), 60000);
        EXPECT_EQ(u.stato, 2);
        const QString riga = u.errori.section("avvio non riuscito: ", 1).section('\n', 0, 0);
        EXPECT_TRUE(riga.contains(dati + "/" + c.nome)) << u.errori.toStdString();
        EXPECT_TRUE(riga.contains(QString::fromUtf8(c.detto))) << u.errori.toStdString();
    }
}

} // namespace
