/*
 * Checks the backup from the choice of files to the finished archive, first through the functions
 * and then through the BACK1 window and its CD writer. The Backup fixture prepares a data folder
 * with two years and two condominiums; its helper turns the masks into a file list and hands it to
 * esegui_backup. The window tests work the controls as a user would and read the messages
 * collected by the scripted user. Archives and disc images are read back with outside programs
 * such as unzip and isoinfo. The tests share the process environment, so a writer list or a PATH
 * set for one test must be put back before the next.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>

#include "BACK1.h"
#include "Module3.h"
#include "albero_cartelle.h"
#include "archivi.h"
#include "archivio_zip.h"
#include "backup.h"
#include "cartelle.h"
#include "contesto.h"
#include "data_backup.h"
#include "disco_pieno.h"
#include "fixture_manutenzione.h"
#include "gestioni.h"
#include "masterizzatore.h"
#include "nomi_riservati_prova.h"
#include "postazione_prova.h"
#include "registro_condomini.h"
#include "ripristino.h"
#include "runtime_proprio.h"

namespace {

// Keeps the order of the paths, because the year's file list is compared in the order it was
// given.
QStringList nomi_di(const QStringList& percorsi) {
    QStringList n;
    for (const QString& p : percorsi)
        n << QFileInfo(p).fileName();
    return n;
}

// The entry names depend on the full path, so the expected ones go through nome_voce_backup as
// well. The folder must end with a slash, as the name is simply appended.
QStringList voci_attese(const QString& cartella, const QStringList& nomi) {
    QStringList v;
    for (const QString& n : nomi)
        v << nome_voce_backup(cartella + n);
    return v;
}

class Backup : public ManutenzioneTest {
protected:
    // The checks here are EXPECT because ASSERT returns from the function, which a constructor
    // does not allow.
    Backup() {
        // A second year, another condominium, a water-tariff file and the year's old date file.
        EXPECT_FALSE(apri_gestione_successiva_prova().isEmpty());
        EXPECT_FALSE(cond.altro_condominio("Condominio Borea").isEmpty());
        apri_param2();
        chiudi_param2();
        // A date older than the test clock's 14/03/2025, so a test can tell a date left alone from
        // one written by the backup.
        scrivi_tutto(cartella_dati + "00101BK.DAT", "01/02/2025\r\n");
        scrivi_tutto(cartella_dati + "tmpcondo.ISD", leggi_tutto(cartella_dati + "condo.ISD"));
        EXPECT_TRUE(destinazione.isValid());
    }
    QString archivio(const QString& nome = "Prova") const { return destinazione.path() + "/" + nome; }
    // Backs up condominium 001, year 01, or the whole folder, and returns the code of
    // esegui_backup: 0 when made. The callback answers true to every message, so each disk asked
    // for is granted. A null messaggi drops the texts, and volume counts only together with
    // multivolume.
    int backup(const QString& nome, bool tutto, QStringList* messaggi = nullptr, bool multivolume = false,
               qint64 volume = 0) {
        OpzioniBackup o;
        o.archivio = archivio(nome);
        o.file = file_del_backup(cartella_dati, maschere_backup(cartella_dati, "001", "01", tutto));
        o.multivolume = multivolume;
        o.dimensione_volume = volume;
        AvanzamentoBackup a;
        a.messaggio = [messaggi](int codice, int disco, const QString& file) {
            if (messaggi) *messaggi << testo_messaggio_zip(codice, disco, file);
            return true;
        };
        return esegui_backup(o, a);
    }
    QTemporaryDir destinazione;
};

} // namespace

TEST_F(Backup, LeMaschereScelgonoIFileDellAnnoODellaCartella) {
    // Both files must stay out. The journal's name begins with the year's code, and 00102bk.dat
    // belongs to year 02, so the mask of year 01 must not take it; the whole folder's list leaves
    // it out because it holds .ISD files only.
    scrivi_tutto(cartella_dati + "00101.ISD-journal", "");
    scrivi_tutto(cartella_dati + "00102bk.dat", "x");
    struct CasoMaschere {
        bool tutto;
        QStringList attesi;
    };
    const CasoMaschere casi[] = {
        // The year's database and every file of its code, case ignored; never a journal.
        {false, {"00101.ISD", "00101BK.DAT", "001.ISD", "gg.ISD", "param.ISD", "condo.ISD"}},
        {true,
         {"001.ISD", "00101.ISD", "00102.ISD", "002.ISD", "00201.ISD", "condo.ISD", "gg.ISD", "modulo.ISD",
          "param.ISD", "param2.ISD", "tmpcondo.ISD"}},
    };
    for (const auto& c : casi) {
        QStringList trovati =
            nomi_di(file_del_backup(cartella_dati, maschere_backup(cartella_dati, "001", "01", c.tutto)));
        // For the whole folder only the set of files matters, so both lists are sorted. The year's
        // list keeps its order, the year's own files first and the shared ones after.
        if (c.tutto) trovati.sort(Qt::CaseInsensitive);
        QStringList attesi = c.attesi;
        if (c.tutto) attesi.sort(Qt::CaseInsensitive);
        EXPECT_EQ(trovati, attesi);
    }
}

TEST_F(Backup, NomePredefinitoECaratteriVietati) {
    // The short form drops the leading blanks and here stops after two words. The long form below
    // keeps the text as it is: one separating space plus the two leading ones make three.
    EXPECT_EQ(nome_backup_predefinito("Aurora", "  Gestione ordinaria dell'anno 2025"),
              "Backup Aurora Gestione ordinaria");
    EXPECT_EQ(nome_backup_predefinito("Aurora", "  Gestione ordinaria dell'anno 2025", true),
              "Backup Aurora   Gestione ordinaria dell'anno 2025");
    for (const char* nome : {"Backup.1", "a\"b", "a*b", "a?b", "a<b", "a>b", "a/b", "a|b"})
        EXPECT_FALSE(nome_backup_valido(nome)) << nome;
    // A colon and a backslash pass, while a dot is refused even inside the name, as in "Backup.1".
    for (const char* nome : {"Backup 2025", "C:\\Backup", "Copia: marzo"})
        EXPECT_TRUE(nome_backup_valido(nome)) << nome;
    // The separator is added only when the folder does not already end with one: the root gives
    // "/B", not "//B".
    EXPECT_EQ(percorso_archivio("/media/chiave", "B"), "/media/chiave/B");
    EXPECT_EQ(percorso_archivio("/", "B"), "/B");
}

TEST_F(Backup, LArchivioDellAnnoSiLeggeConUnzipEConservaIlVecchioBkDat) {
    ASSERT_EQ(backup("Anno", false), 0);
    const QString zip = archivio("Anno") + ".zip";
    const Uscita t = esegui_programma("unzip", {"-t", zip});
    EXPECT_EQ(t.stato, 0) << t.testo.toStdString();
    QStringList voci = voci_zipinfo(zip);
    QStringList attese = voci_attese(
        cartella_dati, {"00101.ISD", "00101BK.DAT", "001.ISD", "gg.ISD", "param.ISD", "condo.ISD"});
    // The order of the entries in the archive is not part of the check.
    voci.sort();
    attese.sort();
    EXPECT_EQ(voci, attese);
    EXPECT_FALSE(voci.join(' ').contains("param2")) << "the year's backup carries no water tariffs";
    EXPECT_FALSE(voci.join(' ').contains("modulo"));
    EXPECT_EQ(voce_unzip(zip, nome_voce_backup(cartella_dati + "00101BK.DAT")), "01/02/2025\r\n");
    // Each database as stored is a sound database.
    QTemporaryDir estratti;
    // With -j unzip drops the stored folders, so each database lands directly in the temporary
    // folder, where the loop below looks for it by its bare name.
    const Uscita x = esegui_programma("unzip", {"-j", "-q", zip, "-d", estratti.path()});
    ASSERT_EQ(x.stato, 0) << x.testo.toStdString();
    for (const char* db : {"00101.ISD", "001.ISD", "condo.ISD"})
        EXPECT_EQ(integrita_sqlite(estratti.path() + "/" + db), "ok") << db;
    // The year in use must still be readable after its file was archived.
    EXPECT_EQ(nominativo_persona("001", "01", "00051"), "ROSSI MARIO");
}

TEST_F(Backup, LArchivioDellaCartellaPortaTmpcondoParam2EModulo) {
    ASSERT_EQ(backup("Tutto", true), 0);
    const QString zip = archivio("Tutto") + ".zip";
    EXPECT_EQ(esegui_programma("unzip", {"-t", zip}).stato, 0);
    const QStringList voci = voci_zipinfo(zip);
    for (const char* n : {"tmpcondo.ISD", "param2.ISD", "modulo.ISD", "00201.ISD", "00102.ISD"})
        EXPECT_TRUE(voci.contains(nome_voce_backup(cartella_dati + n))) << n;
    EXPECT_FALSE(voci.join(' ').contains("BK.DAT")) << "text files are not record files";
    // Python's reader agrees.
    QString uscita;
    // testzip() gives the first damaged entry, or None when every checksum agrees. The script
    // prints that on the first line and the number of entries on the second, which must match
    // zipinfo's count.
    ASSERT_TRUE(esegui_python("import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); print(z.testzip()); "
                              "print(len(z.namelist()))",
                              {zip}, &uscita));
    EXPECT_EQ(uscita.split('\n').value(0), "None");
    EXPECT_EQ(uscita.split('\n').value(1).toInt(), voci.size());
}

TEST_F(Backup, UnBackupFallitoLasciaIlVecchioArchivioENessunTemporaneo) {
    // The first backup makes the archive that the failed one, under the same name, must leave
    // alone.
    ASSERT_EQ(backup("Tutto", true), 0);
    const QString zip = archivio("Tutto") + ".zip";
    const QByteArray vecchio = leggi_tutto(zip);
    // A record file that is not a database cannot be archived from a snapshot.
    scrivi_tutto(cartella_dati + "00501.ISD", "questo non e' un database, e' abbastanza lungo da sembrarlo");
    QStringList messaggi;
    // Code 3 goes with a file that cannot be read. The other databases are sound, so a single bad
    // one is enough to give up the whole archive.
    EXPECT_EQ(backup("Tutto", true, &messaggi), 3);
    EXPECT_EQ(messaggi, QStringList{"Non è possibile leggere il file " + cartella_dati +
                                    "00501.ISD: è danneggiato o non è un archivio del programma"});
    EXPECT_EQ(leggi_tutto(zip), vecchio);
    // Hidden files are listed too, so that a temporary file with a leading dot would be noticed.
    EXPECT_EQ(QDir(destinazione.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Tutto.zip"});
}

TEST_F(Backup, UnFileDellAnnoCheNonEUnFileRegolareSiNominaENonSiArchivia) {
    // A link planted among the year's files, to the year itself and to a
    // file outside the folder: named with what it is, followed never.
    const QString bk = cartella_dati + "00101BK.DAT";
    const QByteArray anno = leggi_tutto(cartella_dati + "00101.ISD");
    // The first target is relative and resolves next to the link, in the data folder; the second
    // is an absolute path outside it. The link takes the name 00101BK.DAT, which the year's mask
    // picks up.
    for (const QString& meta : {QStringLiteral("00101.ISD"), destinazione.path() + "/fuori.txt"}) {
        scrivi_tutto(destinazione.path() + "/fuori.txt", "di un altro");
        QFile::remove(bk);
        ASSERT_TRUE(QFile::link(meta, bk));
        QStringList messaggi;
        // Code 2 goes with a file that cannot be opened. No archive may be left behind, and both
        // targets must keep their bytes.
        EXPECT_EQ(backup("Anno", false, &messaggi), 2) << meta.toStdString();
        EXPECT_EQ(messaggi, QStringList{"Non è possibile aprire il file " + bk +
                                        ": non è un file regolare (un collegamento, una cartella, una "
                                        "FIFO o un dispositivo)"});
        EXPECT_FALSE(QFileInfo::exists(archivio("Anno") + ".zip"));
        EXPECT_EQ(leggi_tutto(destinazione.path() + "/fuori.txt"), "di un altro");
        EXPECT_EQ(leggi_tutto(cartella_dati + "00101.ISD"), anno);
    }
}

TEST_F(Backup, IlMultivolumeChiedeOgniDiscoEZipLoRiunisce) {
    // A year's file of its own that does not compress, so that the archive spans.
    scrivi_tutto(cartella_dati + "00101XX.bin", casuali(200 * 1024));
    QStringList messaggi;
    ASSERT_EQ(backup("Dischi", false, &messaggi, true, 100 * 1024), 0);
    const QStringList volumi = QDir(destinazione.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_GE(volumi.size(), 3) << volumi.join(' ').toStdString();
    // Sorted by name, the digit of .z01 comes before the letter of .zip. The closing part of a
    // split archive is the one called .zip, so it is last here.
    EXPECT_EQ(volumi.last(), "Dischi.zip");
    EXPECT_EQ(volumi.first(), "Dischi.z01");
    QStringList attesi;
    // One request for each volume, numbered from 1 and in order, with no other message in between.
    for (int i = 1; i <= volumi.size(); ++i)
        attesi << "Inserire il disco numero " + QString::number(i);
    EXPECT_EQ(messaggi, attesi);
    for (const QString& v : volumi)
        EXPECT_LE(QFileInfo(destinazione.path() + "/" + v).size(), 100 * 1024) << v.toStdString();
    const QString unito = destinazione.path() + "/unito.zip";
    // unzip does not read split archives, so zip first joins the volumes: "-s 0" means no
    // splitting in the output.
    const Uscita z = esegui_programma("zip", {"-s", "0", archivio("Dischi") + ".zip", "--out", unito});
    ASSERT_EQ(z.stato, 0) << z.testo.toStdString();
    const Uscita t = esegui_programma("unzip", {"-t", unito});
    EXPECT_EQ(t.stato, 0) << t.testo.toStdString();
    // The default seed produces the same bytes again, so the expected content need not be kept.
    EXPECT_EQ(voce_unzip(unito, nome_voce_backup(cartella_dati + "00101XX.bin")), casuali(200 * 1024));
}

// A runtime folder that passes a group on (set-group-id, as under a home
// on a group's share): the spanned backup's working folders take that bit
// and are still its own, and the backup is made.
TEST_F(Backup, IlMultivolumeSiFaSottoUnaCartellaCheDaIlGruppo) {
    scrivi_tutto(cartella_dati + "00101XX.bin", casuali(200 * 1024));
    const RuntimeProprio runtime;
    ASSERT_TRUE(runtime.pronto());
    // The leading 2 is the set-group-id bit, which folders created inside inherit; the rest, 700,
    // keeps the folder to its owner.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.percorso()).constData(), 02700), 0);
    QStringList messaggi;
    // With 64 KiB a volume the 200 KiB of random bytes spread over several. The pattern
    // "Dischi.z*" below counts the numbered parts and the closing .zip together.
    EXPECT_EQ(backup("Dischi", false, &messaggi, true, 64 * 1024), 0) << messaggi.join('|').toStdString();
    EXPECT_GE(QDir(destinazione.path()).entryList({"Dischi.z*"}, QDir::Files).size(), 3);
}

TEST_F(Backup, UnDiscoRifiutatoAnnullaIlBackup) {
    scrivi_tutto(cartella_dati + "00101XX.bin", casuali(200 * 1024));
    // The options are filled by hand because the fixture's helper grants every disk, while this
    // test has to refuse one.
    OpzioniBackup o;
    o.archivio = archivio("Dischi");
    o.file = file_del_backup(cartella_dati, maschere_backup(cartella_dati, "001", "01", false));
    o.multivolume = true;
    o.dimensione_volume = 64 * 1024;
    QStringList messaggi;
    AvanzamentoBackup a;
    // The volumes are made in a folder of this account's alone, never in the
    // data folder; it goes with them, the backup cancelled or not.
    const RuntimeProprio runtime;
    ASSERT_TRUE(runtime.pronto());
    const QDir privata(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    // Makes sure that the folder being watched is the test's own. Canonical paths are compared,
    // since a temporary path may pass through a link.
    ASSERT_EQ(privata.canonicalPath(), QDir(runtime.percorso()).canonicalPath());
    const auto voci = [](const QDir& d) {
        return d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList prima = voci(privata);
    bool vista = false;
    a.messaggio = [&](int codice, int disco, const QString& file) {
        messaggi << testo_messaggio_zip(codice, disco, file);
        // Set once any message finds exactly one more entry in the runtime folder than before: the
        // working folder exists while disks are being asked for.
        vista = vista || voci(privata).size() == prima.size() + 1;
        // Disk 1 is granted and disk 2 refused, so the backup is cancelled midway, with work
        // already done that has to be cleared away. The closing message also passes through this
        // callback.
        return disco != 2;
    };
    // Code 11 is the cancelled backup, the same code that testo_messaggio_zip turns into the last
    // message.
    EXPECT_EQ(esegui_backup(o, a), 11);
    EXPECT_EQ(messaggi.last(), "Il backup è stato annullato");
    EXPECT_TRUE(vista);
    EXPECT_EQ(voci(privata), prima);
    EXPECT_TRUE(voci(QDir(cartella_dati + "Temp")).isEmpty());
}

// A spanned backup works in a private folder under the runtime folder: what
// fails there (the working copy too big for its disk, its split into
// volumes, a runtime folder refused) names that folder, with why, never the
// destination as if its disk were full.
TEST_F(Backup, IlMultivolumeNominaLaCartellaDiLavoro) {
    scrivi_tutto(cartella_dati + "00101XX.bin", casuali(200 * 1024));
    const RuntimeProprio runtime;
    ASSERT_TRUE(runtime.pronto());
    // The rest of the folder's name is left open, so the messages are checked by their beginning
    // and their end.
    const QString lavoro = QDir(runtime.percorso()).canonicalPath() + "/velmora-";
    QStringList messaggi;
    // Its disk too small for the working copy.
    con_disco_pieno(u, [&] { EXPECT_EQ(backup("Dischi", false, &messaggi, true, 64 * 1024), 4); });
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_TRUE(messaggi[0].startsWith("Non è possibile scrivere il file " + lavoro))
        << messaggi[0].toStdString();
    EXPECT_TRUE(messaggi[0].endsWith("/Dischi.zip: il file supera la dimensione massima consentita (copia di "
                                     "lavoro dell'archivio, prima della divisione in dischi)"))
        << messaggi[0].toStdString();
    // "zip" failing to split it, as on a disk that fills.
    QTemporaryDir programmi;
    scrivi_tutto(programmi.path() + "/zip",
                 "#!/bin/sh\necho 'zip I/O error: No space left on device' >&2\nexit 14\n");
    // Without the execute permission the script would be passed over and the real zip found
    // further along PATH.
    ASSERT_TRUE(
        QFile::setPermissions(programmi.path() + "/zip", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // Put in front of PATH, the folder hides zip alone: the other programs are still found after
    // it.
    qputenv("PATH", QFile::encodeName(programmi.path()) + ":" + path);
    messaggi.clear();
    // The same code 4 as for the full disk, but the text now carries the exit code 14 and the line
    // that the script wrote on its error channel.
    EXPECT_EQ(backup("Dischi", false, &messaggi, true, 64 * 1024), 4);
    // Put back before the checks, because a failing ASSERT would leave the test at once.
    qputenv("PATH", path);
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_TRUE(messaggi[0].startsWith("Non è possibile scrivere il file " + lavoro))
        << messaggi[0].toStdString();
    EXPECT_TRUE(
        messaggi[0].endsWith("/volumi/Dischi.zip: il programma zip non ha potuto dividere l'archivio in "
                             "dischi (codice 14: zip I/O error: No space left on device)"))
        << messaggi[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(archivio("Dischi") + ".zip"));
}

// A runtime folder refused (another account's, a link to one), and the
// toolkit's own one under the temporary folder refused too, and the
// program's own in the cache folder too: the message names each, with why.
TEST_F(Backup, UnaCartellaDiLavoroRifiutataSiNominaConIlMotivo) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account's folders are made by chown";
    scrivi_tutto(cartella_dati + "00101XX.bin", casuali(200 * 1024));
    QTemporaryDir t;
    // Three places where a working folder could go, in the order the message lists them. When
    // XDG_RUNTIME_DIR is no use, Qt falls back to runtime-<user> under the temporary folder, which
    // is runtime-root here because the test runs as root.
    const QString altro = t.path() + "/altro", tmp = t.path() + "/tmp", proprio = tmp + "/runtime-root",
                  cache = t.path() + "/cache/velmora-privata";
    for (const QString& c : {altro, tmp, proprio, cache})
        ASSERT_TRUE(QDir().mkpath(c));
    for (const QString& c : {altro, proprio, cache}) {
        // The mode is the one a private folder should have, so the owner, 54321, is the only
        // ground left for a refusal.
        ASSERT_EQ(::chmod(QFile::encodeName(c).constData(), 0700), 0);
        ASSERT_EQ(::chown(QFile::encodeName(c).constData(), 54321, 54321), 0);
    }
    ASSERT_TRUE(QFile::link(altro, t.path() + "/collegamento"));
    // The environment as it was, afterwards.
    struct Ambiente {
        // The members are initialised in this order, so the two below can already use nome. The
        // objects must be created before the first qputenv, or they would save the changed values.
        const char* nome;
        QByteArray prima = qgetenv(nome);
        bool impostato = qEnvironmentVariableIsSet(nome);
        ~Ambiente() {
            // An unset variable and an empty one are different things: the flag decides whether to
            // restore the value or remove the variable.
            if (impostato)
                qputenv(nome, prima);
            else
                qunsetenv(nome);
        }
    } xdg{"XDG_RUNTIME_DIR"}, tmpdir{"TMPDIR"}, xdg_cache{"XDG_CACHE_HOME"};
    qputenv("TMPDIR", QFile::encodeName(tmp));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(t.path() + "/cache"));
    struct Caso {
        QString runtime, perche;
    };
    // Only the first reason changes between the two cases: a folder of another user, then a link
    // to that folder. The other two refusals stay the same.
    for (const Caso& c :
         {Caso{altro, altro + " è di un altro utente (n. 54321)"},
          Caso{t.path() + "/collegamento", t.path() + "/collegamento è un collegamento a " + altro}}) {
        SCOPED_TRACE(c.runtime.toStdString());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.runtime));
        QStringList messaggi;
        EXPECT_EQ(backup("Dischi", false, &messaggi, true, 64 * 1024), 4);
        // The three reasons are joined by "; ", while the file named is the destination archive,
        // as no working folder was ever made.
        EXPECT_EQ(messaggi, QStringList{"Non è possibile scrivere il file " + archivio("Dischi") +
                                        ".zip: manca una cartella riservata a questo utente: " + c.perche +
                                        "; " + proprio + " è di un altro utente (n. 54321); " + cache +
                                        " è di un altro utente (n. 54321)"});
    }
}

TEST_F(Backup, TestiDelComponenteZip) {
    struct CasoZip {
        int codice, disco;
        const char* testo;
    };
    // Code 0 asks for a disk: -1 gives number 1, while 3 stays 3. Code 7 has no text and gives an
    // empty string, unlike 13, the unidentified error.
    const CasoZip casi[] = {
        {0, -1, "Inserire il disco numero 1"},
        {0, 3, "Inserire il disco numero 3"},
        {2, 0, "Non è possibile aprire il file"},
        {5, 0,
         "L'unità di destinazione selezionata non è removibile (non usare l'opzione multivolume) oppure "
         "l'unità "
         "non è valida"},
        {11, 0, "Il backup è stato annullato"},
        {13, 0, "Errore non identificato"},
        {7, 0, ""},
    };
    for (const auto& c : casi)
        EXPECT_EQ(testo_messaggio_zip(c.codice, c.disco), QString::fromUtf8(c.testo)) << c.codice;
    EXPECT_EQ(TITOLO_ZIP, "Velmora");
}

// ------------------------------------------------------------ the window

namespace {
class FinestraBackup : public Backup {
protected:
    // An empty list keeps image writers out of the windows. The CD tests set their own value
    // before they build the window or the writer that is to read it.
    FinestraBackup() { qputenv("VELMORA_MASTERIZZATORI", ""); }
    void imposta_cartella(BACK1& w, const QString& cartella) {
        ASSERT_TRUE(w.cartelle->imposta_percorso(cartella));
    }
};
} // namespace

TEST_F(FinestraBackup, AllAperturaIlCondominioCorrenteELUltimaGestione) {
    // Two condominiums and two years come from the fixture. The second year is the one selected,
    // although the working context is on the first.
    BACK1 w;
    EXPECT_EQ(w.windowTitle(), "Backup archivi");
    EXPECT_EQ(controllo<QComboBox>(w, "combo1")->currentText(), "Condominio Aurora");
    EXPECT_EQ(controllo<QComboBox>(w, "combo1")->count(), 2);
    ASSERT_EQ(controllo<QComboBox>(w, "combo2")->count(), 2);
    // Combo100 runs parallel to combo2: the entry at the same index holds the code of the year
    // whose description is shown.
    EXPECT_EQ(
        controllo<QComboBox>(w, "Combo100")->itemText(controllo<QComboBox>(w, "combo2")->currentIndex()),
        "02");
    EXPECT_EQ(controllo<QLineEdit>(w, "text1")->text(),
              nome_backup_predefinito("Condominio Aurora", controllo<QComboBox>(w, "combo2")->currentText()));
    EXPECT_EQ(w.cartelle->percorso(), QDir::homePath());
    EXPECT_FALSE(controllo<QComboBox>(w, "cboDevices")->isEnabled());
    // click() is used rather than setChecked() because it also emits clicked, as a user's click
    // does. Whole-folder mode replaces the name with a fixed one.
    controllo<QCheckBox>(w, "Check3")->click();
    EXPECT_EQ(controllo<QLineEdit>(w, "text1")->text(), "Backup archivi directory Velmora");
    controllo<QCheckBox>(w, "Check3")->click();
    // Coming back from whole-folder mode the name holds the year's full description, not the
    // shortened one shown when the window opened.
    EXPECT_EQ(controllo<QLineEdit>(w, "text1")->text(),
              "Backup Condominio Aurora " + controllo<QComboBox>(w, "combo2")->currentText());
    // Multivolume is ticked first, to show that choosing the CD both clears and disables it.
    // Leaving the CD enables it again.
    controllo<QCheckBox>(w, "Check1")->setChecked(true);
    controllo<QCheckBox>(w, "Check4")->click();
    EXPECT_TRUE(controllo<QComboBox>(w, "cboDevices")->isEnabled());
    EXPECT_FALSE(controllo<QComboBox>(w, "Drive1")->isEnabled());
    EXPECT_FALSE(controllo<QCheckBox>(w, "Check1")->isChecked());
    EXPECT_FALSE(controllo<QCheckBox>(w, "Check1")->isEnabled());
    controllo<QCheckBox>(w, "Check4")->click();
    EXPECT_TRUE(controllo<QCheckBox>(w, "Check1")->isEnabled());
    EXPECT_TRUE(controllo<QTreeView>(w, "Dir1")->isEnabled());
}

TEST_F(FinestraBackup, UnaUnitaRimovibileSpuntaMultivolume) {
    BACK1 w;
    // Each entry carries its folder and whether it is removable. The two are added at the end, so
    // Z: sits at count - 1 and A: at count - 2.
    controllo<QComboBox>(w, "Drive1")->addItem("A:", QVariantList{destinazione.path(), true});
    controllo<QComboBox>(w, "Drive1")->addItem("Z:", QVariantList{"/non/esiste", true});
    // The signal is emitted by hand because activated follows a user's choice only, not a change
    // made by the program. The unreadable drive goes first, while Check1 is still clear, so a
    // wrong tick would be seen.
    emit controllo<QComboBox>(w, "Drive1")->activated(controllo<QComboBox>(w, "Drive1")->count() - 1);
    EXPECT_FALSE(controllo<QCheckBox>(w, "Check1")->isChecked()) << "a drive that cannot be read is refused";
    EXPECT_NE(controllo<QComboBox>(w, "Drive1")->currentText(), "Z:");
    emit controllo<QComboBox>(w, "Drive1")->activated(controllo<QComboBox>(w, "Drive1")->count() - 2);
    EXPECT_TRUE(controllo<QCheckBox>(w, "Check1")->isChecked());
    EXPECT_EQ(w.cartelle->percorso(), QDir::cleanPath(destinazione.path()));
}

TEST_F(FinestraBackup, NomeVuotoOConCaratteriVietati) {
    BACK1 w;
    // An empty name only sounds the beep; a name with forbidden characters gets a message.
    controllo<QLineEdit>(w, "text1")->clear();
    controllo<QPushButton>(w, "command1")->click();
    EXPECT_EQ(u.beep_suonati, 1);
    EXPECT_TRUE(u.messaggi.empty());
    // The dot is what is refused here: the program adds .zip itself, so the user must not type it.
    controllo<QLineEdit>(w, "text1")->setText("Backup.zip");
    controllo<QPushButton>(w, "command1")->click();
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(
        u.messaggi[0].testo,
        "Nel nome del file di backup non è possibile utilizzare i seguenti caratteri:  . * ? < > / | \"");
    EXPECT_EQ(u.messaggi[0].titolo, "Errore");
    EXPECT_TRUE(QDir(destinazione.path()).isEmpty());
}

// In a folder open to all with the sticky bit, another account copies the
// office's year and condominium to names of its own. The whole folder's
// backup leaves them out and names them, with their owner, in its closing
// box; the archive holds the office's files only, so a restore of it into
// another folder brings none of them.
TEST_F(FinestraBackup, IlBackupTieneSoloIFileDellUfficio) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs root";
    struct stat dati {};
    // The folder's mode is kept so that it can be put back at the end.
    ASSERT_EQ(::stat(QFile::encodeName(cartella_dati).constData(), &dati), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(cartella_dati).constData(), 01777), 0);
    const QByteArray anno = leggi_tutto(cartella_dati + "00101.ISD"),
                     condominio = leggi_tutto(cartella_dati + "001.ISD");
    // The copies are written by a child process running as user 1, so that they really belong to
    // another account. Its result is 0 only if the ownership came out as intended.
    ASSERT_EQ(in_figlio_come(1, 1, {1},
                             [&] {
                                 scrivi_tutto(cartella_dati + "00109.ISD", anno);
                                 scrivi_tutto(cartella_dati + "009.ISD", condominio);
                                 return QFileInfo(cartella_dati + "009.ISD").ownerId() == 1 ? 0 : 1;
                             }),
              0);
    // The child closes every file of this process too, so the registry and the counters must be
    // opened again before the window uses them.
    riapri_contesto();
    BACK1 w;
    imposta_cartella(w, destinazione.path());
    controllo<QCheckBox>(w, "Check3")->click();
    controllo<QLineEdit>(w, "text1")->setText("Tutto");
    controllo<QPushButton>(w, "command1")->click();
    // (The window's list of years has named the other account's year already.)
    EXPECT_EQ(u.testi().value(u.testi().size() - 1).toStdString(),
              QString("Operazione effettuata" + QString(QChar(13)) +
                      "Non sono nel backup i file di utenti che non scrivono gli archivi della "
                      "cartella: 00109.ISD (dell'utente daemon), 009.ISD (dell'utente daemon).")
                  .toStdString());
    std::vector<VoceZip> voci;
    // The program's own zip reader is used here, and the entries are reduced to their file names
    // for the comparison.
    ASSERT_EQ(elenca_zip(destinazione.path() + "/Tutto.zip", voci), 0);
    QStringList nomi;
    for (const VoceZip& v : voci)
        nomi << QFileInfo(v.nome).fileName();
    EXPECT_TRUE(nomi.contains("00101.ISD")) << nomi.join(' ').toStdString();
    EXPECT_FALSE(nomi.contains("00109.ISD")) << nomi.join(' ').toStdString();
    EXPECT_FALSE(nomi.contains("009.ISD")) << nomi.join(' ').toStdString();
    QTemporaryDir altra;
    OpzioniRipristino o;
    o.archivio = destinazione.path() + "/Tutto.zip";
    o.cartella_dati = cartella_dati;
    o.destinazione = altra.path();
    // The data files are closed before the restore, which is handed the current data folder as
    // well as the new destination.
    chiudi_archivi_di_prova();
    EXPECT_EQ(ripristina(o, {}).esito, EsitoRipristino::Effettuato);
    EXPECT_TRUE(QFileInfo::exists(altra.path() + "/00101.ISD"));
    EXPECT_FALSE(QFileInfo::exists(altra.path() + "/00109.ISD"));
    EXPECT_FALSE(QFileInfo::exists(altra.path() + "/009.ISD"));
    // st_mode also holds the file type; the mask leaves only the permission bits that chmod takes.
    ASSERT_EQ(::chmod(QFile::encodeName(cartella_dati).constData(), dati.st_mode & 07777), 0);
    riapri_contesto();
}

// An archive whose name leads to a file the program keeps, or that would lie
// in a working folder of the program, is refused before anything is written,
// the backup date too.
TEST_F(FinestraBackup, LArchivioNonFinisceSuUnFileDelProgramma) {
    ASSERT_TRUE(QDir().mkpath(cartella_dati + "Temp/.backup-9"));
    // The scene's links already end in .zip. The window adds that ending itself, so the cases pass
    // the base name only.
    NomiRiservatiProva scena(".zip");
    std::vector<std::pair<QString, QString>> casi; // folder, name
    for (const QString& c : scena.collegati)
        casi.push_back({scena.fuori(), QFileInfo(c).completeBaseName()});
    casi.push_back({cartella_dati + "Temp/.backup-9", "Prova"});
    // The system would take the name only up to the NUL: "rr", "www".
    casi.push_back({cartella_dati, "rr" + QString(QChar(0))});
    casi.push_back({cartella_dati, "www" + QString(QChar(0)) + "x"});
    BACK1 w;
    for (const auto& [cartella, nome] : casi) {
        u.messaggi.clear();
        imposta_cartella(w, cartella);
        controllo<QLineEdit>(w, "text1")->setText(nome);
        controllo<QPushButton>(w, "command1")->click();
        // A refusal shows one message and nothing else, whereas an archive that was tried and not
        // written, as further down, shows two.
        ASSERT_EQ(u.testi().size(), 1) << nome.toStdString();
        // The name is compared in its readable form, because two of the cases hold a NUL.
        EXPECT_TRUE(u.testi()[0].contains(nome_leggibile(nome) + ".zip non può essere scritto: "))
            << u.testi()[0].toStdString();
    }
    // Through the crafted link: not refused, not written, the archive named.
    u.messaggi.clear();
    imposta_cartella(w, scena.fuori());
    controllo<QLineEdit>(w, "text1")->setText(QFileInfo(scena.tortuoso).completeBaseName());
    controllo<QPushButton>(w, "command1")->click();
    ASSERT_EQ(u.testi().size(), 2);
    EXPECT_TRUE(
        u.testi()[0].startsWith("Non è possibile scrivere il file " + scena.tortuoso + ": la cartella "))
        << u.testi()[0].toStdString();
    EXPECT_EQ(u.testi()[1], "Il backup non è stato effettuato");
    // One check at the end covers all the cases: none of the files that the links lead to may have
    // changed.
    EXPECT_TRUE(scena.intatti()) << scena.differenze().toStdString();
    EXPECT_NE(h_condo, 0);
}

// The date of a backup goes only into a file of the program's own: a link
// at its name (here to the year) is left as it is, the year stays whole, and
// the backup, made, says that its date was not kept, not "Operazione effettuata".
TEST_F(FinestraBackup, UnaDataDelBackupCheNonEUnFileNonVieneScritta) {
    const QString bk = percorso_bk_dat("001", "01");
    // QFile::link does not replace an existing file, so the fixture's date file has to go first.
    QFile::remove(bk);
    ASSERT_TRUE(QFile::link(cartella_dati + "00101.ISD", bk));
    const QByteArray anno = leggi_tutto(cartella_dati + "00101.ISD");
    BACK1 w;
    imposta_cartella(w, destinazione.path());
    controllo<QLineEdit>(w, "text1")->setText("Prova");
    controllo<QPushButton>(w, "command1")->click();
    // The owner named is root because the test itself makes the link, so this text holds for a run
    // as root.
    EXPECT_EQ(u.testi(), QStringList{"Il backup è stato effettuato, ma la sua data non è stata registrata. "
                                     "Non è possibile scrivere il file " +
                                     bk +
                                     ": al suo posto c'è un collegamento dell'utente root, che il "
                                     "programma non usa e lascia com'è. Può toglierlo l'amministratore "
                                     "del sistema. Anche l'utente che usa ora il programma può toglierlo."});
    // The link must still be a link: replacing it with a real file would spare the year as well,
    // but would remove what the program promises to leave.
    EXPECT_TRUE(QFileInfo(bk).isSymLink());
    EXPECT_EQ(leggi_tutto(cartella_dati + "00101.ISD"), anno);
    EXPECT_TRUE(QFileInfo::exists(destinazione.path() + "/Prova.zip"));
}

TEST_F(FinestraBackup, UnAltroCondominioScriveLaDataNelBkDatDellaGestioneCorrente) {
    // Removed so that the date found at the end can only come from this backup.
    QFile::remove(cartella_dati + "00101BK.DAT");
    BACK1 w;
    controllo<QComboBox>(w, "combo1")
        ->setCurrentIndex(controllo<QComboBox>(w, "combo1")->findText("Condominio Borea"));
    ASSERT_EQ(controllo<QComboBox>(w, "combo2")->count(), 1);
    imposta_cartella(w, destinazione.path());
    controllo<QLineEdit>(w, "text1")->setText("Borea");
    controllo<QPushButton>(w, "command1")->click();
    ASSERT_EQ(u.testi(), QStringList{"Operazione effettuata"});
    EXPECT_EQ(u.beep_suonati, 1);
    EXPECT_TRUE(voci_zipinfo(destinazione.path() + "/Borea.zip")
                    .contains(nome_voce_backup(cartella_dati + "00201.ISD")));
    // The date goes to the working context, 001 and year 01, and not to the condominium archived;
    // the check that follows confirms that 002 gets no date file.
    EXPECT_EQ(leggi_tutto(percorso_bk_dat("001", "01")), "14/03/2025\r\n");
    EXPECT_FALSE(QFileInfo::exists(percorso_bk_dat("002", "01")));
    // Registry, counters file and working record back in place.
    EXPECT_NE(h_condo, 0);
    EXPECT_NE(h_pr, 0);
    EXPECT_EQ(rec_condo.descrizione, "Condominio Aurora");
    EXPECT_EQ(controllo<QProgressBar>(w, "ProgressBar1")->value(), 0);
}

// The date is on disk before "Operazione effettuata" shows: a program ended
// while that box is open keeps it.
TEST_F(FinestraBackup, IlBkDatEScrittoPrimaDelMessaggio) {
    QFile::remove(cartella_dati + "00101BK.DAT");
    // Reads the date file at the moment each message arrives, then lets the scripted user answer
    // as usual. "nessuno" tells a file not there from an empty one.
    struct GuardaIlBkDat : UtenteScriptato {
        QStringList letti; // BK.DAT as each message found it
        int messaggio(const QString& testo, int stile, const QString& titolo) override {
            QFile f(percorso_bk_dat("001", "01"));
            letti << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("nessuno"));
            return UtenteScriptato::messaggio(testo, stile, titolo);
        }
    } guarda;
    // The watcher replaces the fixture's user only while the window lives: the window goes at the
    // end of the block, and the usual user is set again before guarda is destroyed.
    imposta_utente(&guarda);
    {
        BACK1 w;
        imposta_cartella(w, destinazione.path());
        controllo<QLineEdit>(w, "text1")->setText("Prova");
        controllo<QPushButton>(w, "command1")->click();
    }
    imposta_utente(&u);
    ASSERT_EQ(guarda.testi(), QStringList{"Operazione effettuata"});
    EXPECT_EQ(guarda.letti, QStringList{"14/03/2025\r\n"});
}

// Two condominiums under one name (registered before such names were
// refused): the window chooses the working condominium by its code, and the
// archive holds that condominium's year.
TEST_F(FinestraBackup, IlCondominioCorrenteESceltoPerCodice) {
    Condominio borea;
    ASSERT_TRUE(leggi_condominio("002", borea));
    borea.descrizione = "Condominio Aurora";
    // Written straight into the registry, because the normal registration would refuse the second
    // use of the name.
    ASSERT_EQ(VmxPut(h_condo, "002", borea, 2), 0);
    Gestione letta;
    ASSERT_EQ(applica_scelta("002", "01", letta), EsitoScelta::Fatta);
    BACK1 w;
    auto* condomini = controllo<QComboBox>(w, "combo1");
    // Both entries show the same text, so only the code kept beside it tells which one is
    // selected.
    EXPECT_EQ(condomini->currentData().toString(), "002");
    imposta_cartella(w, destinazione.path());
    controllo<QLineEdit>(w, "text1")->setText("Rossi");
    u.messaggi.clear();
    controllo<QPushButton>(w, "command1")->click();
    ASSERT_EQ(u.testi(), QStringList{"Operazione effettuata"});
    const QStringList voci = voci_zipinfo(destinazione.path() + "/Rossi.zip");
    // The two condominiums differ in the files archived: 00201.ISD must be there and 00101.ISD
    // must not.
    EXPECT_TRUE(voci.contains(nome_voce_backup(cartella_dati + "00201.ISD")));
    EXPECT_FALSE(voci.contains(nome_voce_backup(cartella_dati + "00101.ISD")));
}

TEST_F(FinestraBackup, UnBackupFallitoNonScriveIlBkDat) {
    QFile::remove(cartella_dati + "00101BK.DAT");
    BACK1 w;
    // The folder chosen, then gone before the archive is written.
    const QString via = destinazione.path() + "/via";
    ASSERT_TRUE(QDir().mkpath(via));
    imposta_cartella(w, via);
    // The folder goes after the window has accepted it, so the failure comes from the writing and
    // not from the choice.
    ASSERT_TRUE(QDir(via).removeRecursively());
    controllo<QLineEdit>(w, "text1")->setText("Prova");
    controllo<QPushButton>(w, "command1")->click();
    // The archive is named, with the reason.
    EXPECT_EQ(u.testi(), (QStringList{"Non è possibile scrivere il file " + via + "/Prova.zip: la cartella " +
                                          via + " non esiste",
                                      "Il backup non è stato effettuato"}));
    // The date file was removed at the start, so its absence shows that a failed backup leaves no
    // date.
    EXPECT_FALSE(QFileInfo::exists(percorso_bk_dat("001", "01")));
    EXPECT_NE(h_condo, 0);
    EXPECT_NE(h_pr, 0);
}

// The disk fills up while the archive is written: the older archive of that
// name stays whole, the archive is named with the reason, and no date is
// written; the date file itself, written on a full disk, keeps its older date.
TEST_F(FinestraBackup, DiscoPienoLArchivioDiPrimaRestaIntero) {
    BACK1 w;
    imposta_cartella(w, destinazione.path());
    controllo<QLineEdit>(w, "text1")->setText("Prova");
    const QString zip = archivio("Prova") + ".zip";
    // Any bytes will do: the test only checks that they are still the same afterwards.
    scrivi_tutto(zip, "l'archivio di prima");
    const QStringList testi = con_disco_pieno(u, [&] { controllo<QPushButton>(w, "command1")->click(); });
    // The extra parentheses keep the comma inside the braces from being taken as a separator of
    // the macro's arguments.
    EXPECT_EQ(testi, (QStringList{"Non è possibile scrivere il file " + zip +
                                      ": il file supera la dimensione massima consentita",
                                  "Il backup non è stato effettuato"}))
        << testi.join('|').toStdString();
    EXPECT_EQ(leggi_tutto(zip), "l'archivio di prima");
    EXPECT_EQ(leggi_tutto(percorso_bk_dat("001", "01")), "01/02/2025\r\n");
    // The listing includes hidden files, so a partly written archive under another name would show
    // up here.
    EXPECT_EQ(QDir(destinazione.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Prova.zip"});
    // con_disco_pieno gives back the texts shown, so the result of scrivi_data_backup is carried
    // out as a message: "scritto" or "no".
    const QStringList data = con_disco_pieno(
        u, [] { messaggio(scrivi_data_backup("001", "01", QDate(2025, 3, 14)) ? "scritto" : "no", 64, ""); },
        5);
    EXPECT_EQ(data, QStringList{"no"});
    EXPECT_EQ(leggi_tutto(percorso_bk_dat("001", "01")), "01/02/2025\r\n");
}

// ------------------------------------------------------------ the CD

TEST_F(FinestraBackup, SuCdUnImmagineLeggibileDaIsoinfo) {
    const QString iso = destinazione.path() + "/disco.iso";
    // Set just for the construction of the window and emptied right after it, so the writer is
    // listed in this window only.
    qputenv("VELMORA_MASTERIZZATORI", ("stdio:" + iso).toUtf8());
    BACK1 w;
    qputenv("VELMORA_MASTERIZZATORI", "");
    ASSERT_EQ(controllo<QComboBox>(w, "cboDevices")->count(), 1);
    EXPECT_EQ(w.masterizzatore_scelto, 0);
    EXPECT_EQ(controllo<QComboBox>(w, "cboDevices")->itemText(0),
              "stdio:" + iso + ": xorriso Immagine disco");
    EXPECT_EQ(controllo<QComboBox>(w, "cboWriteSpeed")->itemText(0), "Default")
        << "an image file has no speeds";
    controllo<QCheckBox>(w, "Check4")->click();
    controllo<QLineEdit>(w, "text1")->setText("Backup CD");
    controllo<QLineEdit>(w, "text90")->setText("VELMORA");
    // The spy is attached before the click, since the signal could be emitted while the click is
    // still being handled.
    QSignalSpy fatto(w.CDWriterXP1, &CDWriterXP::completato);
    controllo<QPushButton>(w, "command1")->click();
    // wait() only sees signals emitted from now on. If the writing had already ended during the
    // click it would return false, and the count of 1 covers that case.
    ASSERT_TRUE(fatto.wait(30000) || fatto.count() == 1) << u.testi().join(" | ").toStdString();
    EXPECT_EQ(u.testi(), QStringList{"Operazione di scrittura su CD completata"});
    EXPECT_TRUE(controllo<QPushButton>(w, "command1")->isEnabled());
    EXPECT_TRUE(controllo<QPushButton>(w, "Command2")->isEnabled());
    EXPECT_TRUE(controllo<QLabel>(w, "Label50")->text().isEmpty());
    // The staging archive stays in the data folder's Temp.
    EXPECT_TRUE(QFileInfo::exists(cartella_dati + "Temp/Backup CD.zip"));
    const Uscita l = esegui_programma("isoinfo", {"-l", "-J", "-i", iso});
    EXPECT_TRUE(l.testo.contains("Backup CD.zip")) << l.testo.toStdString();
    // The volume name typed in text90 must reach the disc's own header.
    const Uscita d = esegui_programma("isoinfo", {"-d", "-i", iso});
    EXPECT_TRUE(d.testo.contains("Volume id: VELMORA")) << d.testo.toStdString();
    // The disc's file is the archive.
    QTemporaryDir letto;
    // The archive is taken back out of the image and compared byte for byte with the staging copy,
    // so a truncated file would not pass.
    esegui_programma(
        "xorriso", {"-osirrox", "on", "-indev", iso, "-extract", "/Backup CD.zip", letto.path() + "/b.zip"});
    EXPECT_EQ(leggi_tutto(letto.path() + "/b.zip"), leggi_tutto(cartella_dati + "Temp/Backup CD.zip"));
    EXPECT_EQ(esegui_programma("unzip", {"-t", letto.path() + "/b.zip"}).stato, 0);
    // A backup on CD records its date in the same file as one on disk.
    EXPECT_EQ(leggi_tutto(percorso_bk_dat("001", "01")), "14/03/2025\r\n");
}

// xorriso's writers arrive after the window has opened (the session's
// listing forgotten, so this test asks the xorriso put first on PATH); a
// backup asked before they arrive waits for them.
TEST_F(FinestraBackup, IMasterizzatoriArrivanoDopoLApertura) {
    QTemporaryDir bin;
    QFile finto(bin.path() + "/xorriso");
    ASSERT_TRUE(finto.open(QIODevice::WriteOnly));
    // The script answers only a call that contains -devices, and after 0.3 seconds, so the window
    // is already built when the list arrives. The padded names also check that the blanks are
    // trimmed: "ACME    " must become "ACME".
    finto.write("#!/bin/sh\n"
                "case \"$*\" in *-devices*) sleep 0.3;"
                " echo \"0  -dev '/dev/sr9' rwrw-- :  'ACME    ' 'Scrivente       '\";; esac\n");
    finto.close();
    finto.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ":" + path);
    qputenv("VELMORA_MASTERIZZATORI", "stdio:/non/esiste/a.iso");
    // The listing is kept for the whole session. Unless it is forgotten here, the window could
    // show writers found by an earlier test and never ask the script.
    CDWriterXP::dimentica_dispositivi();
    // The order of the two rounds matters: the first obtains the listing, and the second must find
    // it ready.
    for (bool attende_la_scrittura : {true, false}) {
        SCOPED_TRACE(attende_la_scrittura);
        BACK1 w;
        auto* scelta = controllo<QComboBox>(w, "cboDevices");
        const QString immagine = "stdio:/non/esiste/a.iso: xorriso Immagine disco";
        if (attende_la_scrittura) {
            // Only the environment's writer so far; the backup waits for the rest.
            EXPECT_EQ(scelta->count(), 1);
            controllo<QCheckBox>(w, "Check4")->click();
            controllo<QLineEdit>(w, "text1")->setText("Backup CD");
            // The click returns after the late writer has been listed. The backup then stops for
            // want of a disc, because the chosen image lies in a folder that does not exist.
            controllo<QPushButton>(w, "command1")->click();
            EXPECT_EQ(u.testi(), QStringList{"Inserire un CD registrabile prima di proseguire"});
            // The late writer goes in front, which moves the image from index 0 to index 1. The
            // selection and masterizzatore_scelto have to move with it, or the disc would go to
            // the wrong device.
            EXPECT_EQ(scelta->itemText(0), "/dev/sr9: ACME Scrivente");
            EXPECT_EQ(scelta->currentText(), immagine) << "the writer chosen stays chosen";
            EXPECT_EQ(w.masterizzatore_scelto, scelta->currentIndex());
        } else {
            // Listed once a session: the next window has them at once.
            ASSERT_EQ(scelta->count(), 2);
            EXPECT_EQ(scelta->itemText(0), "/dev/sr9: ACME Scrivente");
            EXPECT_EQ(scelta->itemText(1), immagine);
            // In a new window nobody has chosen yet, so the first writer is taken.
            EXPECT_EQ(w.masterizzatore_scelto, 0);
        }
    }
    qputenv("VELMORA_MASTERIZZATORI", "");
    qputenv("PATH", path);
    // The fake writer is not left to the tests after this one.
    CDWriterXP::dimentica_dispositivi();
}

// The writing starts a new disc: a disc or image that holds data, appendable
// or closed, is no recordable disc.
TEST_F(FinestraBackup, SoloUnDiscoVuotoEPronto) {
    const QString scritta = destinazione.path() + "/scritta.iso", altro = destinazione.path() + "/altro.bin";
    scrivi_tutto(destinazione.path() + "/a.txt", "dati");
    // xorriso makes a real image holding one file, which gives the case of a disc already written.
    // The other file is no image at all, and is refused too.
    ASSERT_EQ(esegui_programma("xorriso", {"-outdev", "stdio:" + scritta, "-map",
                                           destinazione.path() + "/a.txt", "/a.txt", "-commit"})
                  .stato,
              0);
    scrivi_tutto(altro, "non un disco");
    struct CasoDisco {
        QString immagine;
        bool pronto;
    };
    const CasoDisco casi[] = {{destinazione.path() + "/nuova.iso", true},
                              {scritta, false},
                              {altro, false},
                              {"/non/esiste/disco.iso", false}};
    for (const auto& c : casi) {
        qputenv("VELMORA_MASTERIZZATORI", ("stdio:" + c.immagine).toUtf8());
        CDWriterXP cd;
        // The writer from the environment comes after those xorriso lists, so the last index is
        // the image even on a machine with real drives.
        ASSERT_TRUE(cd.seleziona(cd.numero_dispositivi() - 1));
        EXPECT_EQ(cd.disco_pronto(), c.pronto) << c.immagine.toStdString();
    }
    qputenv("VELMORA_MASTERIZZATORI", "");
    EXPECT_FALSE(QFileInfo::exists(destinazione.path() + "/nuova.iso")) << "asking writes nothing";

    // The window says so before anything is compressed or dated.
    const QByteArray prima = leggi_tutto(scritta);
    qputenv("VELMORA_MASTERIZZATORI", ("stdio:" + scritta).toUtf8());
    BACK1 w;
    qputenv("VELMORA_MASTERIZZATORI", "");
    controllo<QCheckBox>(w, "Check4")->click();
    controllo<QLineEdit>(w, "text1")->setText("Secondo CD");
    controllo<QPushButton>(w, "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"Inserire un CD registrabile prima di proseguire"});
    // No staging archive and the older date still in place: the disc is checked before any other
    // work starts.
    EXPECT_FALSE(QFileInfo::exists(cartella_dati + "Temp/Secondo CD.zip"));
    EXPECT_EQ(leggi_tutto(percorso_bk_dat("001", "01")), "01/02/2025\r\n");
    EXPECT_EQ(leggi_tutto(scritta), prima);
}

TEST_F(FinestraBackup, SenzaMasterizzatoreNienteCd) {
    BACK1 w;
    // Only the CD is chosen and nothing else is set: the lack of a writer stops the backup before
    // the staging archive is made.
    controllo<QCheckBox>(w, "Check4")->click();
    controllo<QPushButton>(w, "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"Non esiste, o non è stato selezionato, un masterizzatore supportato"});
    EXPECT_FALSE(
        QFileInfo::exists(cartella_dati + "Temp/" + controllo<QLineEdit>(w, "text1")->text() + ".zip"));
}

TEST_F(FinestraBackup, UnErroreDelMasterizzatoreMostraIlSuoTesto) {
    qputenv("VELMORA_MASTERIZZATORI", "stdio:/non/esiste/disco.iso");
    BACK1 w;
    qputenv("VELMORA_MASTERIZZATORI", "");
    controllo<QCheckBox>(w, "Check4")->click();
    controllo<QPushButton>(w, "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"Inserire un CD registrabile prima di proseguire"});
    // Writing onto it all the same: the failure comes back as a device error.
    QSignalSpy errore(w.CDWriterXP1, &CDWriterXP::errore);
    // The window's own check has just refused the disc, so the test fills in the archive's path
    // and starts the writing directly, to reach the error handling behind that check.
    w.archivio_cd = cartella_dati + "Temp/nulla";
    w.avvia_scrittura_cd();
    // The same double condition as for a completed writing: the error may arrive before wait()
    // begins.
    ASSERT_TRUE(errore.wait(30000) || errore.count() == 1);
    // Type 3 is a device error, and 1002 the drive not ready; the message shown is the text for
    // that pair.
    EXPECT_EQ(errore[0][0].toInt(), 3);
    EXPECT_EQ(errore[0][1].toInt(), 1002);
    EXPECT_EQ(u.messaggi.back().testo, "The drive is not ready (1002).");
    EXPECT_EQ(u.messaggi.back().titolo, "Operazione di scrittura non effettuata causa errore");
    // After an error the button must work again, or the user could not try once more.
    EXPECT_TRUE(controllo<QPushButton>(w, "command1")->isEnabled());
}

TEST(Masterizzatore, VelocitaDallaMassima) {
    struct CasoVelocita {
        int massima;
        QStringList attese;
    };
    // The speeds go down from the maximum by 4 and end with 2 and 1. From 48 they reach 4 and then
    // 2 and 1; from 10 they give 10, 6, 2 and 1, with the 2 not repeated. Zero or less leaves only
    // "Default".
    const CasoVelocita casi[] = {
        {48, {"48x", "44x", "40x", "36x", "32x", "28x", "24x", "20x", "16x", "12x", "8x", "4x", "2x", "1x"}},
        {10, {"10x", "6x", "2x", "1x"}},
        {3, {"3x", "2x", "1x"}},
        {0, {"Default"}},
        {-1, {"Default"}},
    };
    for (const auto& c : casi) {
        QStringList v;
        for (const auto& [testo, valore] : elenco_velocita(c.massima))
            v << testo;
        EXPECT_EQ(v, c.attese) << c.massima;
    }
    // Each entry pairs the text with its number, so the speed need not be read back out of "48x".
    EXPECT_EQ(elenco_velocita(48).front().second, 48);
}

TEST(Masterizzatore, TestiDegliErrori) {
    EXPECT_EQ(testo_errore_unita(1002), "The drive is not ready (1002).");
    EXPECT_EQ(testo_errore_unita(1053), "A seek command was interrupted by another command (1053).");
    // A code not in the list has no text, and only the number in brackets is left, with the space
    // before it.
    EXPECT_EQ(testo_errore_unita(999), " (999).");
    EXPECT_EQ(testo_errore_scrittura(3, 1002), "The drive is not ready (1002).");
    // The extended data is added on a second line, after CR and LF. Type 2 below has a fixed text
    // without a number, and type 9 falls to the unknown error.
    EXPECT_EQ(testo_errore_scrittura(3, 1051, "no media"),
              "An unknown device error has occurred (1051).\r\nExtended Error Data - no media");
    EXPECT_EQ(testo_errore_scrittura(2, 0), "A file error was encountered while writing the disc.");
    EXPECT_EQ(testo_errore_scrittura(9, 0), "Unknown writing error.");
}

TEST(Masterizzatore, LeLamenteleDiXorrisoDiventanoTipiECodici) {
    struct CasoXorriso {
        const char* uscita;
        int tipo, codice;
    };
    // Each line of output is recognised by its wording. Type 3 is the device and type 2 a file;
    // the last line matches nothing known and becomes 1051, the unknown device error.
    const CasoXorriso casi[] = {
        {"xorriso : FAILURE : Cannot acquire drive 'stdio:/x'", 3, 1002},
        {"xorriso : FAILURE : Cannot determine attributes of source file '/x' : No such file", 2, 0},
        {"libburn : SORRY : No media detected in drive", 3, 1033},
        {"xorriso : FAILURE : Image size exceeds free space on media", 3, 1021},
        {"xorriso : FAILURE : -indev differs from -outdev and -outdev media holds non-zero data", 3, 1032},
        {"xorriso : FAILURE : something else entirely", 3, 1051},
    };
    for (const auto& c : casi) {
        // The type starts at -1, which no case expects, so a classification that left it unset
        // would fail.
        int tipo = -1, codice = 0;
        QString esteso;
        CDWriterXP::classifica_errore(c.uscita, tipo, codice, esteso);
        EXPECT_EQ(tipo, c.tipo) << c.uscita;
        // The code is compared only for device errors, since a file error's text does not use it.
        if (c.tipo == 3) EXPECT_EQ(codice, c.codice) << c.uscita;
        EXPECT_FALSE(esteso.isEmpty());
    }
}
