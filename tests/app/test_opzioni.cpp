// The program's options as a user gives them: "--help" lists them and ends,
// anything else the program does not know is refused with the same list,
// and neither starts the program.

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "avvia_programma.h"

namespace {

TEST(Opzioni, AiutoElencaLeOpzioniEAltreSonoRifiutate) {
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    struct CasoOpzioni {
        QStringList argomenti;
        int stato;
        const char* motivo; // on the standard error, before the list; nullptr for "--help"
    } casi[] = {{{"--help"}, 0, nullptr},
                {{"--dati", casa.path(), "--help"}, 0, nullptr},
                {{"--boh"}, 2, "Opzione sconosciuta: --boh"},
                {{"--dati", casa.path(), "cartella"}, 2, "Opzione sconosciuta: cartella"},
                {{"--dati"}, 2, "Manca la cartella dopo --dati"},
                {{"--dati", "--crea-installazione"}, 2, "Manca la cartella dopo --dati"},
                {{"--crea-installazione"}, 2, "Manca la cartella dopo --crea-installazione"}};
    for (const CasoOpzioni& c : casi) {
        SCOPED_TRACE(c.argomenti.join(' ').toStdString());
        // A program that started instead would wait on its first window.
        const Uscita u = avvia_programma(c.argomenti, casa.path(), 30000);
        EXPECT_EQ(u.stato, c.stato);
        const QString& elenco = c.motivo ? u.errori : u.fuori;
        // The toolkit may speak on the standard error first.
        if (c.motivo)
            EXPECT_TRUE(elenco.contains(QString(c.motivo) + "\n\nUso: velmora7")) << elenco.toStdString();
        else
            EXPECT_TRUE(elenco.startsWith("Uso: velmora7")) << elenco.toStdString();
        for (const char* o :
             {"--dati CARTELLA", "--crea-installazione CARTELLA", "--prova-finestre", "--help"})
            EXPECT_TRUE(elenco.contains(o)) << o;
    }
    // Nothing was made or started in the folder.
    EXPECT_TRUE(QDir(casa.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

} // namespace
