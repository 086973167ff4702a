// A start while another workstation restores into the data folder: the
// restore holds the registry for its swap, and the start says that a
// restore is under way elsewhere, rather than a data-file error.

#include <QFile>
#include <csignal>
#include <unistd.h>

#include "MDIForm1.h"
#include "ambiente.h"
#include "archivi.h"
#include "backup.h"
#include "postazione_prova.h"
#include "ripristino.h"

TEST_F(AmbienteShell, UnRipristinoInCorsoAltroveSiDiceAllAvvio) {
    OpzioniBackup b;
    b.archivio = tmp.path() + "/Anno";
    b.file = file_del_backup(dati, maschere_backup(dati, "001", "01", false));
    ASSERT_EQ(esegui_backup(b, {}), 0);
    chiudi_archivi_di_prova();
    // The other workstation: its restore stops in the middle of the swap,
    // holding what it replaces, until told to go on.
    int via[2], pronta[2];
    ASSERT_EQ(pipe(via), 0);
    ASSERT_EQ(pipe(pronta), 0);
    const pid_t altra = avvia_figlio([&] {
        close(via[1]);
        close(pronta[0]);
        dopo_rinomina_ripristino = [&](int n, const QString&) {
            if (n != 1) return;
            const char c = 'x';
            if (write(pronta[1], &c, 1) != 1) ::_exit(4);
            char d = 0;
            if (read(via[0], &d, 1) != 1) ::_exit(5);
        };
        OpzioniRipristino o;
        o.archivio = b.archivio + ".zip";
        o.cartella_dati = dati;
        return ripristina(o, {}).esito == EsitoRipristino::Effettuato ? 0 : 1;
    });
    close(via[0]);
    close(pronta[1]);
    char c = 0;
    ASSERT_EQ(read(pronta[0], &c, 1), 1);

    MDIForm1 f;
    f.termina = [] {};
    EXPECT_FALSE(f.avvia(nullptr, dati));
    EXPECT_EQ(u.testi(),
              QStringList{"Un ripristino degli archivi è in corso su un'altra postazione: il programma "
                          "si potrà avviare quando sarà terminato."});

    ASSERT_EQ(write(via[1], &c, 1), 1);
    close(via[1]);
    EXPECT_EQ(attendi_figlio(altra), 0);
}
