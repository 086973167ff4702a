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
#include "segno_ripristino.h"

namespace {

// The year's archive of the fixture's data folder.
QString archivio_dell_anno(const QString& cartella, const QString& dati) {
    OpzioniBackup b;
    b.archivio = cartella + "/Anno";
    b.file = file_del_backup(dati, maschere_backup(dati, "001", "01", false));
    EXPECT_EQ(esegui_backup(b, {}), 0);
    return b.archivio + ".zip";
}

// Two pipes between the test and the other workstation, a child process:
// each tells the other a point is reached, and waits for the other's word.
// Made before the fork; each side then closes the ends it does not use.
class Canale {
public:
    Canale() {
        EXPECT_EQ(pipe(al_figlio_), 0);
        EXPECT_EQ(pipe(al_test_), 0);
    }
    void nel_figlio() {
        close(al_figlio_[1]);
        close(al_test_[0]);
    }
    void nel_test() {
        close(al_figlio_[0]);
        close(al_test_[1]);
    }
    // The child's side: a word to the test, and the test's (the child ends when the pipe fails).
    void al_test(char c) {
        if (write(al_test_[1], &c, 1) != 1) ::_exit(4);
    }
    char dal_test() {
        char c = 0;
        if (read(al_figlio_[0], &c, 1) != 1) ::_exit(5);
        return c;
    }
    // The test's side.
    void al_figlio(char c) { EXPECT_EQ(write(al_figlio_[1], &c, 1), 1); }
    char dal_figlio() {
        char c = 0;
        EXPECT_EQ(read(al_test_[0], &c, 1), 1);
        return c;
    }

private:
    int al_figlio_[2], al_test_[2];
};

} // namespace

TEST_F(AmbienteShell, UnRipristinoInCorsoAltroveSiDiceAllAvvio) {
    const QString archivio = archivio_dell_anno(tmp.path(), dati);
    chiudi_archivi_di_prova();
    // The other workstation: its restore stops in the middle of the swap,
    // holding what it replaces, until told to go on.
    Canale canale;
    const pid_t altra = avvia_figlio([&] {
        canale.nel_figlio();
        dopo_rinomina_ripristino = [&](int n, const QString&) {
            if (n != 1) return;
            canale.al_test('s');
            canale.dal_test();
        };
        OpzioniRipristino o;
        o.archivio = archivio;
        o.cartella_dati = dati;
        return ripristina(o, {}).esito == EsitoRipristino::Effettuato ? 0 : 1;
    });
    canale.nel_test();
    ASSERT_EQ(canale.dal_figlio(), 's');

    MDIForm1 f;
    f.termina = [] {};
    EXPECT_FALSE(f.avvia(nullptr, dati));
    EXPECT_EQ(u.testi(),
              QStringList{"Un ripristino degli archivi è in corso su un'altra postazione: il programma "
                          "si potrà avviare quando sarà terminato."});

    canale.al_figlio('g');
    EXPECT_EQ(attendi_figlio(altra), 0);
}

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
    Canale canale;
    const pid_t prima = avvia_figlio([&] {
        canale.nel_figlio();
        bool fermata = false;
        passo_ripristino = [&](const QString&) {
            if (std::exchange(fermata, true)) return;
            canale.al_test('p');
            canale.dal_test();
        };
        // It says what it put back; the start that waited for it finds nothing left to say.
        return apri_registro() == EsitoRegistro::Aperto && u.testi().size() == 1 &&
                       u.testi()[0].startsWith("Ripristino interrotto annullato")
                   ? 0
                   : 1;
    });
    canale.nel_test();
    ASSERT_EQ(canale.dal_figlio(), 'p');
    // The other start waits, and only then is the first let go on.
    bool attesa = false;
    attesa_blocco_ripristino = [&] {
        if (!std::exchange(attesa, true)) canale.al_figlio('g');
    };
    EXPECT_EQ(apri_registro(), EsitoRegistro::Aperto);
    attesa_blocco_ripristino = nullptr;
    EXPECT_TRUE(attesa);
    if (!attesa) canale.al_figlio('g');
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
    Canale canale;
    // The other workstation's restore, begun when the start has the registry open.
    const pid_t altra = avvia_figlio([&] {
        canale.nel_figlio();
        canale.dal_test();
        bool attesa = false;
        attesa_blocco_ripristino = [&] {
            if (!std::exchange(attesa, true)) canale.al_test('a');
        };
        dopo_rinomina_ripristino = [&](int n, const QString&) {
            if (n != 1) return;
            canale.al_test('s');
            canale.dal_test();
        };
        return ripristina(o, {}).esito == EsitoRipristino::Effettuato ? 0 : 1;
    });
    canale.nel_test();
    char primo = 0;
    dopo_apertura_registro = [&] {
        canale.al_figlio('g');
        primo = canale.dal_figlio();
    };
    EXPECT_EQ(apri_registro(), EsitoRegistro::Aperto);
    dopo_apertura_registro = nullptr;
    EXPECT_EQ(primo, 'a') << "the restore did not wait for the start";
    EXPECT_EQ(u.testi(), QStringList{});
    EXPECT_EQ(primo == 'a' ? canale.dal_figlio() : primo, 's');
    canale.al_figlio('g');
    EXPECT_EQ(attendi_figlio(altra), 0);
}

namespace {
// Gives the database at `percorso` the mark of a restore not finished, or back an identity of its own.
void segna(const QString& percorso, bool segnato) {
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray testa = f.read(100);
    ASSERT_EQ(testa.size(), 100);
    const IdentitaDatabase i = segnato ? nuovo_segno_di_ripristino() : nuova_identita_propria();
    testa.replace(60, 4, QByteArray(reinterpret_cast<const char*>(&i.user_version), 4));
    testa.replace(68, 4, QByteArray(reinterpret_cast<const char*>(&i.application_id), 4));
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(testa), 100);
}
} // namespace

// A restore that must be made again (the year carries its mark, its staging
// folder is gone): the start gives the folder's state in one box, then
// opens the window that makes the restore (the choice may find no year that
// opens, and closing it ends the program), then the choice; once the
// restore is made, the start goes straight to the choice.
TEST_F(AmbienteShell, UnRipristinoDaRifareArrivaAllaFinestraDelRipristino) {
    segna(dati + "00101.ISD", true);
    for (const bool da_rifare : {true, false}) {
        SCOPED_TRACE(da_rifare ? "da rifare" : "rifatto");
        u.messaggi.clear();
        u.modali.clear();
        FinestraProva a1("a1", [](QWidget* p) -> QWidget* {
            auto* d = new QDialog(p);
            d->setObjectName("SCELTA");
            return d;
        });
        // The restore made there.
        FinestraProva v12("v12", [&](QWidget* p) -> QWidget* {
            segna(dati + "00101.ISD", false);
            auto* d = new QDialog(p);
            d->setObjectName("BACK2");
            return d;
        });
        codice_condominio.clear();
        MDIForm1 f;
        f.termina = [] {};
        EXPECT_FALSE(f.avvia(nullptr, dati));
        EXPECT_EQ(u.modali, da_rifare ? QStringList({"BACK2", "SCELTA"}) : QStringList({"SCELTA"}));
        ASSERT_EQ(u.testi().size(), da_rifare ? 1 : 0) << u.testi().join('|').toStdString();
        if (da_rifare)
            EXPECT_TRUE(u.testi()[0].startsWith("Ripristino degli archivi non terminato: va rifatto."))
                << u.testi()[0].toStdString();
        EXPECT_TRUE(nel_riquadro(u.testi()));
        chiudi_archivi_di_prova();
    }
}
