// The program's options as a user gives them: "--help" lists them and ends,
// anything else the program does not know is refused with the same list,
// and neither starts the program; neither needs a display, and the
// toolkit's own options are passed over wherever they stand.

#include <QDir>
#include <QFile>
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
                {{"--crea-installazione"}, 2, "Manca la cartella dopo --crea-installazione"},
                {{"-platform", "offscreen", "--boh"}, 2, "Opzione sconosciuta: --boh"},
                {{"--dati", "-style", "fusion"}, 2, "Manca la cartella dopo --dati"},
                {{"--reverse", "-qmljsdebugger=port:1", "-boh"}, 2, "Opzione sconosciuta: -boh"}};
    for (const CasoOpzioni& c : casi)
        for (const bool schermo : {true, false}) {
            SCOPED_TRACE(c.argomenti.join(' ').toStdString() + (schermo ? "" : ", no display"));
            // A program that started instead would wait on its first window.
            const Uscita u = avvia_programma(c.argomenti, casa.path(), 30000, schermo);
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

    // The toolkit's options around the program's leave its folder in place.
    QTemporaryDir altrove;
    ASSERT_TRUE(altrove.isValid());
    const QString cartella = altrove.path() + "/nuova";
    const Uscita u = avvia_programma({"-platform", "offscreen", "--crea-installazione", cartella, "-reverse"},
                                     casa.path(), 60000, false);
    EXPECT_EQ(u.stato, 0) << u.errori.toStdString();
    EXPECT_TRUE(QFile::exists(cartella + "/condo.ISD"));
}

} // namespace
