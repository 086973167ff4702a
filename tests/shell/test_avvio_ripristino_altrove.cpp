// A start while another workstation restores into the data folder: the
// restore holds the registry for its swap, and the start says that a
// restore is under way elsewhere, rather than a data-file error. A start
// meets no restore but one under way.

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <unistd.h>
#include <utility>

#include "MDIForm1.h"
#include "ambiente.h"
#include "appoggio_ripristino.h"
#include "archivi.h"
#include "backup.h"
#include "dati_shell.h"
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

namespace {
// The year's archive of the fixture's data folder.
QString archivio_dell_anno(const QString& cartella, const QString& dati) {
    OpzioniBackup b;
    b.archivio = cartella + "/Anno";
    b.file = file_del_backup(dati, maschere_backup(dati, "001", "01", false));
    EXPECT_EQ(esegui_backup(b, {}), 0);
    return b.archivio + ".zip";
}
} // namespace

// A restore killed half-way, then two workstations started at once: one
// settles the staging folder (held here at its first step), the other
// waits for it as for a record, then starts without a word; no restore runs.
TEST_F(AmbienteShell, DueAvviiDopoUnRipristinoUccisoSiAspettano) {
    OpzioniRipristino o;
    o.archivio = archivio_dell_anno(tmp.path(), dati);
    o.cartella_dati = dati;
    chiudi_archivi_di_prova();
    ASSERT_EQ(in_figlio([&] {
                  dopo_rinomina_ripristino = [](int n, const QString&) {
                      if (n == 3) ::kill(::getpid(), SIGKILL);
                  };
                  ripristina(o, {});
                  return 0;
              }),
              128 + SIGKILL);
    ASSERT_TRUE(QFileInfo::exists(dati + ".ripristino"));
    int via[2], pronta[2];
    ASSERT_EQ(pipe(via), 0);
    ASSERT_EQ(pipe(pronta), 0);
    const pid_t prima = avvia_figlio([&] {
        close(via[1]);
        close(pronta[0]);
        bool fermata = false;
        passo_ripristino = [&](const QString&) {
            if (std::exchange(fermata, true)) return;
            const char c = 'x';
            if (write(pronta[1], &c, 1) != 1) ::_exit(4);
            char d = 0;
            if (read(via[0], &d, 1) != 1) ::_exit(5);
        };
        return apri_registro() == EsitoRegistro::Aperto && u.testi().isEmpty() ? 0 : 1;
    });
    close(via[0]);
    close(pronta[1]);
    char c = 0;
    ASSERT_EQ(read(pronta[0], &c, 1), 1);
    // The other start waits, and only then is the first let go on.
    bool attesa = false;
    attesa_blocco_ripristino = [&] {
        if (!std::exchange(attesa, true)) {
            EXPECT_EQ(write(via[1], &c, 1), 1);
        }
    };
    EXPECT_EQ(apri_registro(), EsitoRegistro::Aperto);
    attesa_blocco_ripristino = nullptr;
    EXPECT_TRUE(attesa);
    if (!attesa) {
        EXPECT_EQ(write(via[1], &c, 1), 1);
    }
    close(via[1]);
    EXPECT_EQ(u.testi(), QStringList{});
    EXPECT_EQ(attendi_figlio(prima), 0);
    EXPECT_FALSE(QFileInfo::exists(dati + ".ripristino"));
}

// A restore at another workstation that would begin while a start reads
// the registry and the parameters waits until both are read: the start
// meets no restore's hold on them (no "Errore: 29"), and the restore is
// done afterwards.
TEST_F(AmbienteShell, UnRipristinoNonIniziaMentreUnAvvioLeggeIParametri) {
    OpzioniRipristino o;
    o.archivio = archivio_dell_anno(tmp.path(), dati);
    o.cartella_dati = dati;
    o.registro = false; // the registry stays open at the start
    int via[2], eventi[2];
    ASSERT_EQ(pipe(via), 0);
    ASSERT_EQ(pipe(eventi), 0);
    // The other workstation's restore, begun when the start has the registry open.
    const pid_t altra = avvia_figlio([&] {
        close(via[1]);
        close(eventi[0]);
        char d = 0;
        if (read(via[0], &d, 1) != 1) return 5;
        const auto segnala = [&](char e) {
            if (write(eventi[1], &e, 1) != 1) ::_exit(4);
        };
        bool attesa = false;
        attesa_blocco_ripristino = [&] {
            if (!std::exchange(attesa, true)) segnala('a');
        };
        dopo_rinomina_ripristino = [&](int n, const QString&) {
            if (n != 1) return;
            segnala('s');
            if (read(via[0], &d, 1) != 1) ::_exit(5);
        };
        return ripristina(o, {}).esito == EsitoRipristino::Effettuato ? 0 : 1;
    });
    close(via[0]);
    close(eventi[1]);
    char primo = 0;
    dopo_apertura_registro = [&] {
        const char c = 'g';
        EXPECT_EQ(write(via[1], &c, 1), 1);
        EXPECT_EQ(read(eventi[0], &primo, 1), 1);
    };
    EXPECT_EQ(apri_registro(), EsitoRegistro::Aperto);
    dopo_apertura_registro = nullptr;
    EXPECT_EQ(primo, 'a') << "the restore did not wait for the start";
    EXPECT_EQ(u.testi(), QStringList{});
    char poi = primo;
    if (primo == 'a') {
        EXPECT_EQ(read(eventi[0], &poi, 1), 1);
    }
    EXPECT_EQ(poi, 's');
    EXPECT_EQ(write(via[1], &poi, 1), 1);
    close(via[1]);
    EXPECT_EQ(attendi_figlio(altra), 0);
}
