#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "BACK2.h"
#include "MESSAGG.h"
#include "SCANN2.h"
#include "albero_cartelle.h"
#include "appoggio_ripristino.h"
#include "archivi.h"
#include "archivi_ostili.h"
#include "archivio_zip.h"
#include "backup.h"
#include "cartella_contesa.h"
#include "cartelle.h"
#include "commit_interrotto.h"
#include "contesto.h"
#include "disco_pieno.h"
#include "fixture_manutenzione.h"
#include "gestioni.h"
#include "nomi_riservati_prova.h"
#include "postazione_prova.h"
#include "registro_condomini.h"
#include "ripristino.h"
#include "runtime_proprio.h"
#include "segno_ripristino.h"
#include "vmx_file_lavoro.h"

// Strings as gtest shows them in a failure, and in a failure's message.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

namespace {

QByteArray impronta(const QString& file) {
    return QCryptographicHash::hash(leggi_tutto(file), QCryptographicHash::Sha256);
}

// A database's bytes without the identity in its header (user version, application id).
QByteArray senza_identita(QByteArray dati) {
    EXPECT_GE(dati.size(), 100);
    if (dati.size() >= 100) {
        dati.replace(60, 4, QByteArray(4, '\0'));
        dati.replace(68, 4, QByteArray(4, '\0'));
    }
    return dati;
}

// A database's bytes with the mark of a restore not finished in its header.
QByteArray con_segno(QByteArray dati) {
    const IdentitaDatabase s = nuovo_segno_di_ripristino();
    dati.replace(60, 4, QByteArray(reinterpret_cast<const char*>(&s.user_version), 4));
    dati.replace(68, 4, QByteArray(reinterpret_cast<const char*>(&s.application_id), 4));
    return dati;
}
bool segnato(const QByteArray& dati) {
    return identita_nell_intestazione(reinterpret_cast<const unsigned char*>(dati.constData()),
                                      std::size_t(dati.size()))
        .di_ripristino();
}

// Whether the message box shows the whole of `testo`, as a start shows it: no line cut at its foot.
bool sta_nel_riquadro(const QString& testo) {
    return MESSAGG::mostra_intero(testo, 48, "Errore durante operazione sugli archivi");
}

// Whether each message is what a start says when it undoes a restore left
// half-way, or (`o_completato`) completes one.
bool solo_annullamenti(const QStringList& testi, bool o_completato = false) {
    return std::all_of(testi.begin(), testi.end(), [o_completato](const QString& t) {
        return t.startsWith(
                   "Ripristino interrotto annullato: i file della cartella sono di nuovo quelli di prima") ||
               (o_completato && t.startsWith("Ripristino interrotto portato a termine: i file della cartella "
                                             "vengono dal backup"));
    });
}

class Ripristino : public ManutenzioneTest {
protected:
    Ripristino() {
        EXPECT_TRUE(altrove.isValid());
        scrivi_tutto(cartella_dati + "00101BK.DAT", "01/02/2025\r\n");
    }
    // The year's archive, then the year's data changed afterwards.
    QString archivio_dell_anno(bool tutto = false) {
        OpzioniBackup o;
        o.archivio = altrove.path() + "/Anno";
        o.file = file_del_backup(cartella_dati, maschere_backup(cartella_dati, "001", "01", tutto));
        EXPECT_EQ(esegui_backup(o, {}), 0);
        return o.archivio + ".zip";
    }
    // A restore of `zip`, in a process killed after its `n`-th rename.
    void ripristino_ucciso_dopo(const QString& zip, int n) {
        ASSERT_EQ(in_figlio([&] {
                      apri_condo();
                      dopo_rinomina_ripristino = [n](int k, const QString&) {
                          if (k == n) ::kill(::getpid(), SIGKILL);
                      };
                      ripristina_qui(zip);
                      return 0;
                  }),
                  128 + SIGKILL)
            << "killed after rename " << n;
    }
    void cambia_dopo_il_backup() {
        cond.persona("VERDI LUCA");
        scrivi_tutto(cartella_dati + "00101BK.DAT", "14/03/2025\r\n");
    }
    RisultatoRipristino ripristina_qui(const QString& zip, bool registro = true, const QString& dest = {}) {
        VmxClose(h_condo);
        VmxClose(h_pr);
        OpzioniRipristino o;
        o.archivio = zip;
        o.cartella_dati = cartella_dati;
        o.registro = registro;
        o.destinazione = dest;
        AvanzamentoRipristino a;
        a.percentuale = [this](int p) { percentuali << p; };
        a.messaggio = [this](int codice, int sotto, int disco, int dischi) {
            richieste << testo_messaggio_unzip(codice, sotto, disco, dischi);
            return risposta_dischi;
        };
        RisultatoRipristino r = ripristina(o, a);
        riapri_contesto();
        return r;
    }
    // An archive made by Python with the entries given (name, bytes), and links.
    QString archivio_python(const QString& nome, const QStringList& voci, const QString& collegamento = {}) {
        const QString zip = altrove.path() + "/" + nome;
        QString script = "import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\n";
        for (const QString& v : voci)
            script += "z.writestr(" + QString("'%1'").arg(v) + ", b'dati')\n";
        if (!collegamento.isEmpty())
            script += "i=zipfile.ZipInfo('" + collegamento +
                      "')\ni.external_attr=(0o120777<<16)\n"
                      "z.writestr(i,'/etc/passwd')\n";
        script += "z.close()\n";
        EXPECT_TRUE(esegui_python(script, {zip}));
        return zip;
    }
    QString voce(const QString& nome) const { return nome_voce_backup(cartella_dati + nome); }
    // The files a year's archive restores, and their digests as it holds them.
    const QStringList nomi_anno = {"00101.ISD", "001.ISD", "00101BK.DAT", "condo.ISD", "gg.ISD", "param.ISD"};
    std::map<QString, QByteArray> impronte_nell_archivio(const QString& zip) const {
        std::map<QString, QByteArray> impronte;
        for (const QString& n : nomi_anno)
            impronte[n] = QCryptographicHash::hash(voce_unzip(zip, voce(n)), QCryptographicHash::Sha256);
        return impronte;
    }
    // The year's archive over disks of 64 KiB ("Dischi.zip", "Dischi.z01" …), a
    // file of 150 KiB that does not compress in it; empty when the backup fails.
    QString archivio_su_dischi() {
        scrivi_tutto(cartella_dati + "00101XX.bin", casuali(150 * 1024));
        OpzioniBackup o;
        o.archivio = altrove.path() + "/Dischi";
        o.file = file_del_backup(cartella_dati, maschere_backup(cartella_dati, "001", "01", false));
        o.multivolume = true;
        o.dimensione_volume = 64 * 1024;
        return esegui_backup(o, {}) == 0 ? o.archivio + ".zip" : QString();
    }
    // An archive of the entries given (name, bytes), made by Python.
    QString archivio_di(const QString& nome, const std::vector<std::pair<QString, QByteArray>>& voci) {
        const QString zip = altrove.path() + "/" + nome;
        QString script = "import zipfile,sys,base64\nz=zipfile.ZipFile(sys.argv[1],'w')\n";
        int i = 0;
        for (const auto& [n, dati] : voci) {
            const QString file = altrove.path() + "/voce" + QString::number(++i);
            scrivi_tutto(file, dati);
            script += "z.writestr(base64.b64decode('" + QString::fromLatin1(n.toUtf8().toBase64()) +
                      "').decode(), open('" + file + "','rb').read())\n";
        }
        script += "z.close()\n";
        EXPECT_TRUE(esegui_python(script, {zip}));
        return zip;
    }

    // An archive of one entry whose sizes, as the archive gives them, are
    // changed after it is made: `dichiarata` bytes once extracted.
    QString archivio_con_dimensione(const QString& nome, const QString& voce, const QByteArray& dati,
                                    quint32 dichiarata) {
        const QString zip = altrove.path() + "/" + nome;
        const QString file = altrove.path() + "/dati_" + nome;
        scrivi_tutto(file, dati);
        EXPECT_TRUE(esegui_python("import zipfile,sys,struct\n"
                                  "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
                                  "z.writestr(sys.argv[2],open(sys.argv[3],'rb').read())\nz.close()\n"
                                  "b=bytearray(open(sys.argv[1],'rb').read())\n"
                                  "n=int(sys.argv[4])\n"
                                  "struct.pack_into('<I',b,22,n)\n"
                                  "struct.pack_into('<I',b,b.find(b'PK\\x01\\x02')+24,n)\n"
                                  "open(sys.argv[1],'wb').write(b)\n",
                                  {zip, voce, file, QString::number(dichiarata)}));
        return zip;
    }

    QTemporaryDir altrove;
    QStringList richieste;
    QList<int> percentuali; // the extraction's progress, as reported
    bool risposta_dischi = true;
};

} // namespace

TEST_F(Ripristino, SulPostoTornanoIDatiEIlBkDatDelBackup) {
    const QString zip = archivio_dell_anno();
    cambia_dopo_il_backup();
    const QString nuova = cond.persona("NERI PAOLO");
    ASSERT_EQ(nominativo_persona("001", "01", nuova), "NERI PAOLO");
    const RisultatoRipristino r = ripristina_qui(zip);
    ASSERT_EQ(r.esito, EsitoRipristino::Effettuato) << r.dettaglio.toStdString();
    EXPECT_EQ(nominativo_persona("001", "01", nuova), "");
    EXPECT_EQ(nominativo_persona("001", "01", "00051"), "ROSSI MARIO");
    EXPECT_EQ(leggi_tutto(cartella_dati + "00101BK.DAT"), "01/02/2025\r\n");
    EXPECT_EQ(integrita_sqlite(cartella_dati + "00101.ISD"), "ok");
    EXPECT_FALSE(QFileInfo::exists(cartella_dati + ".ripristino"));
}

TEST_F(Ripristino, SenzaCheck1IlRegistroRestaQuelloAttuale) {
    const QString zip = archivio_dell_anno();
    const QString borea = cond.altro_condominio("Condominio Borea");
    ASSERT_FALSE(borea.isEmpty());
    struct CasoRegistro {
        bool registro;
        bool borea_registrato;
    };
    // Unticked first: the registry stays; ticked: the archive's, without Borea.
    for (const CasoRegistro c : {CasoRegistro{false, true}, CasoRegistro{true, false}}) {
        ASSERT_EQ(ripristina_qui(zip, c.registro).esito, EsitoRipristino::Effettuato);
        Condominio letto;
        ASSERT_TRUE(leggi_condominio(borea, letto));
        EXPECT_EQ(letto.descrizione == "Condominio Borea", c.borea_registrato) << c.registro;
    }
}

TEST_F(Ripristino, AltroveIFileArrivanoPianiELaCartellaDatiNonCambia) {
    const QString zip = archivio_dell_anno();
    cambia_dopo_il_backup();
    const QByteArray prima = impronta(cartella_dati + "00101.ISD");
    QTemporaryDir dest;
    const RisultatoRipristino r = ripristina_qui(zip, false, dest.path());
    ASSERT_EQ(r.esito, EsitoRipristino::Effettuato) << r.dettaglio.toStdString();
    QStringList trovati = QDir(dest.path()).entryList(QDir::Files);
    trovati.sort();
    // The restore's lock file beside them: a folder restored into takes it, as a data folder.
    EXPECT_EQ(trovati, QStringList({"001.ISD", "00101.ISD", "00101BK.DAT", "condo.ISD", "gg.ISD", "param.ISD",
                                    "vmx.lck"}));
    EXPECT_EQ(leggi_tutto(dest.path() + "/00101BK.DAT"), "01/02/2025\r\n");
    EXPECT_EQ(impronta(cartella_dati + "00101.ISD"), prima);
    EXPECT_EQ(leggi_tutto(cartella_dati + "00101BK.DAT"), "14/03/2025\r\n");
}

TEST_F(Ripristino, ArchiviOstiliORifiutatiSenzaToccareNulla) {
    const QByteArray prima = impronta(cartella_dati + "condo.ISD");
    struct CasoOstile {
        QStringList voci;
        QString collegamento;
        EsitoRipristino esito;
    };
    const CasoOstile casi[] = {
        {{voce("condo.ISD"), nome_voce_backup(cartella_dati) + "/../fuori.ISD"},
         {},
         EsitoRipristino::Rifiutato},
        {{voce("condo.ISD"), "/etc/velmora.ISD"}, {}, EsitoRipristino::Rifiutato},
        {{voce("condo.ISD")}, voce("gg.ISD"), EsitoRipristino::Rifiutato},
        // Made at another path: restored from there, and found no database.
        {{"altra/cartella/condo.ISD"}, {}, EsitoRipristino::Danneggiato},
    };
    int n = 0;
    for (const auto& c : casi) {
        const QString zip = archivio_python("ostile" + QString::number(++n) + ".zip", c.voci, c.collegamento);
        EXPECT_EQ(ripristina_qui(zip).esito, c.esito) << n;
        EXPECT_EQ(impronta(cartella_dati + "condo.ISD"), prima) << n;
        EXPECT_FALSE(QFileInfo::exists(cartella_dati + "gg.ISD") &&
                     QFileInfo(cartella_dati + "gg.ISD").isSymLink());
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(cartella_dati).dir().absolutePath() + "/fuori.ISD"));
}

TEST_F(Ripristino, UnDatabaseDannegiatoNellArchivioNonSostituisceNulla) {
    const QByteArray prima = impronta(cartella_dati + "00101.ISD");
    const QString zip = archivio_python("danneggiato.zip", {voce("00101.ISD"), voce("001.ISD")});
    const RisultatoRipristino r = ripristina_qui(zip);
    EXPECT_EQ(r.esito, EsitoRipristino::Danneggiato);
    EXPECT_EQ(r.file.size(), 2);
    EXPECT_EQ(impronta(cartella_dati + "00101.ISD"), prima);
}

// A year's database must come back whole: an entry that is empty, cut short,
// another scope's database or another program's is damaged; a database under a
// name the program never opens, or a name with control characters, refuses the
// archive. Either way nothing is swapped in, the condominium's file beside it
// neither.
TEST_F(Ripristino, SoloDatabaseInteriSottoNomiDelProgramma) {
    const QByteArray anno = leggi_tutto(cartella_dati + "00101.ISD");
    const QByteArray condominio = leggi_tutto(cartella_dati + "001.ISD");
    const QString estraneo = altrove.path() + "/estraneo.db";
    ASSERT_TRUE(crea_database_estraneo(estraneo));
    // The year with another program's schema object added to it.
    const auto con = [&](const char* sql) {
        const QString f = altrove.path() + "/con_oggetto.ISD";
        scrivi_tutto(f, anno);
        EXPECT_TRUE(
            esegui_python("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\nc.executescript(sys.argv[2])\n"
                          "c.commit()\nc.close()\n",
                          {f, sql}));
        return leggi_tutto(f);
    };
    struct Caso {
        const char* nome;
        QString voce;
        QByteArray dati;
        EsitoRipristino esito;
    };
    const Caso casi[] = {
        {"vuoto", voce("00101.ISD"), {}, EsitoRipristino::Danneggiato},
        {"un byte", voce("00101.ISD"), "S", EsitoRipristino::Danneggiato},
        {"tagliato", voce("00101.ISD"), anno.left(4096), EsitoRipristino::Danneggiato},
        {"del condominio", voce("00101.ISD"), condominio, EsitoRipristino::Danneggiato},
        {"di un altro programma", voce("00101.ISD"), leggi_tutto(estraneo), EsitoRipristino::Danneggiato},
        {"con un trigger", voce("00101.ISD"),
         con("CREATE TRIGGER t AFTER INSERT ON mcc BEGIN DELETE FROM mca; END"),
         EsitoRipristino::Danneggiato},
        {"con una vista", voce("00101.ISD"), con("CREATE VIEW v AS SELECT * FROM mca"),
         EsitoRipristino::Danneggiato},
        {"nome sconosciuto", voce("copia.ISD"), anno, EsitoRipristino::Rifiutato},
        {"minuscole", voce("00101.isd"), anno, EsitoRipristino::Rifiutato},
        {"carattere di controllo", voce("00101\x01.ISD"), anno, EsitoRipristino::Rifiutato},
        {"a capo", voce("00101BK\n.DAT"), "01/01/2025", EsitoRipristino::Rifiutato},
    };
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString zip = archivio_di("caso" + QString::number(++n) + ".zip",
                                        {{voce("001.ISD"), condominio}, {c.voce, c.dati}});
        const RisultatoRipristino r = ripristina_qui(zip);
        EXPECT_EQ(r.esito, c.esito);
        ASSERT_EQ(r.file.size(), 1) << r.file.join('|').toStdString();
        EXPECT_FALSE(r.file[0].contains(QChar(1)) || r.file[0].contains('\n')) << "shown as a message can";
        EXPECT_TRUE(leggi_tutto(cartella_dati + "00101.ISD") == anno);
        EXPECT_TRUE(leggi_tutto(cartella_dati + "001.ISD") == condominio);
        EXPECT_FALSE(QFileInfo::exists(cartella_dati + "copia.ISD"));
        EXPECT_FALSE(QFileInfo::exists(cartella_dati + "00101.isd"));
    }
    EXPECT_EQ(nominativo_persona("001", "01", "00051"), "ROSSI MARIO") << "the year still reads";
}

// An entry given twice, a text file that is not what its name says, "rr",
// a folder of the program: the archive is refused, or its files found
// damaged, and the data folder stays byte for byte as it was.
TEST_F(Ripristino, VociRipetuteTestiNonValidiEFileCheNonSiRipristinano) {
    const QByteArray anno = leggi_tutto(cartella_dati + "00101.ISD");
    const QByteArray condominio = leggi_tutto(cartella_dati + "001.ISD");
    struct Caso {
        const char* nome;
        std::vector<std::pair<QString, QByteArray>> voci;
        EsitoRipristino esito;
        QString motivo;
    };
    const Caso casi[] = {
        {"una copia buona, poi spazzatura",
         {{voce("00101.ISD"), anno}, {voce("00101.ISD"), QByteArray(4096, 'x')}},
         EsitoRipristino::Rifiutato,
         "00101.ISD: voce ripetuta"},
        {"due volte altrove",
         {{"altro/x", "1"}, {"altro/x", "2"}},
         EsitoRipristino::Rifiutato,
         "altro/x: voce ripetuta"},
        {"www in due grafie",
         {{voce("www"), "Condominio Aurora\r\n"}, {voce("WWW"), "Condominio Aurora\r\n"}},
         EsitoRipristino::Rifiutato,
         "WWW: voce ripetuta"},
        {"www di 5.000 zeri",
         {{voce("www"), QByteArray(5000, '\0')}},
         EsitoRipristino::Rifiutato,
         "www: 5.000 byte, più di quanto un file del programma possa contenere (4.096 byte)"},
        {"www di 10 zeri",
         {{voce("www"), QByteArray(10, '\0')}},
         EsitoRipristino::Danneggiato,
         "www: non contiene il nome di un condominio"},
        {"www di due righe",
         {{voce("www"), "Condominio Aurora\r\nAltro\r\n"}},
         EsitoRipristino::Danneggiato,
         "www: non contiene il nome di un condominio"},
        {"www troppo lungo",
         {{voce("www"), QByteArray(41, 'A')}},
         EsitoRipristino::Danneggiato,
         "www: non contiene il nome di un condominio"},
        {"www non UTF-8",
         {{voce("www"), "Citt\xe0\r\n"}},
         EsitoRipristino::Danneggiato,
         "www: non contiene il nome di un condominio"},
        {"BK.DAT senza data",
         {{voce("00101BK.DAT"), "domani\r\n"}},
         EsitoRipristino::Danneggiato,
         "00101BK.DAT: non contiene una data"},
        {"rr",
         {{voce("rr"), "/etc/\r\n"}},
         EsitoRipristino::Rifiutato,
         "rr: il file che indica la cartella dei dati, non si ripristina"},
        {"Temp",
         {{voce("TEMP"), "x"}},
         EsitoRipristino::Rifiutato,
         "TEMP: una cartella del programma, non si ripristina"},
        // Beside the program's own files, a second one the program never reads.
        {"WWW",
         {{voce("WWW"), "Condominio Borea\r\n"}},
         EsitoRipristino::Rifiutato,
         "WWW: scritto diversamente da www, il nome che il programma usa"},
        {"bk.dat minuscolo",
         {{voce("00101bk.dat"), "01/01/2025\r\n"}},
         EsitoRipristino::Rifiutato,
         "00101bk.dat: scritto diversamente da 00101BK.DAT, il nome che il programma usa"},
    };
    scrivi_tutto(cartella_dati + "www", "Condominio Aurora\r\n");
    const auto prima = impronte_cartella(cartella_dati);
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        auto voci = c.voci;
        voci.insert(voci.begin(), {voce("001.ISD"), condominio});
        const RisultatoRipristino r =
            ripristina_qui(archivio_di("voci" + QString::number(++n) + ".zip", voci));
        EXPECT_EQ(r.esito, c.esito);
        EXPECT_EQ(r.file, QStringList{c.motivo});
        EXPECT_EQ(differenze_impronte(prima, impronte_cartella(cartella_dati)), "");
    }
    // What the program writes is restored.
    const RisultatoRipristino r = ripristina_qui(archivio_di(
        "buono.zip", {{voce("www"), "Condominio Borea\r\n"}, {voce("00101BK.DAT"), "3/4/2025\r\n"}}));
    EXPECT_EQ(r.esito, EsitoRipristino::Effettuato) << r.file.join('|').toStdString();
    EXPECT_EQ(leggi_tutto(cartella_dati + "www"), "Condominio Borea\r\n");
}

// Entries that are no files (a FIFO, a device, a folder inside the data
// folder, a link) or whose name is none of the data folder's kinds (the
// year's name with a blank after it) refuse the archive, each named; the
// data folder stays byte for byte.
TEST_F(Ripristino, LeVociCheNonSonoFileDellaCartellaSiRifiutano) {
    const QByteArray condominio = leggi_tutto(cartella_dati + "001.ISD");
    scrivi_tutto(altrove.path() + "/condominio", condominio);
    struct Caso {
        const char* nome;
        QString voce;
        unsigned modo; // the Unix type and permissions the archive gives it
        QString motivo;
    };
    const Caso casi[] = {
        {"FIFO", voce("00101XX.dat"), 0010644, "00101XX.dat: una FIFO, non un file"},
        {"dispositivo", voce("00101YY.dat"), 0020644, "00101YY.dat: un dispositivo, non un file"},
        {"cartella", voce("00101ZZ") + "/", 0040755, "00101ZZ: una cartella, non un file"},
        {"collegamento", voce("00102.ISD"), 0120777, "00102.ISD: collegamento"},
        {"spazio in fondo", voce("00101.ISD "), 0100644,
         "00101.ISD : il nome ha spazi all'inizio o alla fine: non è un file della cartella dei dati"},
        {"altro nome", voce("lettera.txt"), 0100644,
         "lettera.txt: non è il nome di un file della cartella dei dati"},
    };
    const auto prima = impronte_cartella(cartella_dati);
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString zip = altrove.path() + "/tipo" + QString::number(++n) + ".zip";
        ASSERT_TRUE(esegui_python(
            "import zipfile,sys\n"
            "z=zipfile.ZipFile(sys.argv[1],'w')\n"
            "z.writestr(sys.argv[2],open(sys.argv[3],'rb').read())\n"
            "i=zipfile.ZipInfo(sys.argv[4])\n"
            "i.external_attr=int(sys.argv[5],8)<<16\n"
            "z.writestr(i,b'' if sys.argv[4].endswith('/') else b'dati')\nz.close()\n",
            {zip, voce("001.ISD"), altrove.path() + "/condominio", c.voce, QString::number(c.modo, 8)}));
        const RisultatoRipristino r = ripristina_qui(zip);
        EXPECT_EQ(r.esito, EsitoRipristino::Rifiutato);
        EXPECT_EQ(r.file, QStringList{c.motivo});
        EXPECT_EQ(differenze_impronte(prima, impronte_cartella(cartella_dati)), "");
    }
}

// Sizes are checked before anything is extracted: an entry larger than a file
// of the program can be (a few megabytes of archive declaring gigabytes), or
// than the disk has room for, refuses the archive; an entry that inflates
// past the size it declares is stopped where it passes it.
TEST_F(Ripristino, LeVociTroppoGrandiSiRifiutanoPrimaDiEstrarle) {
    const auto prima = impronte_cartella(cartella_dati);
    const RisultatoRipristino gigante =
        ripristina_qui(archivio_con_dimensione("gigante.zip", voce("00101.ISD"), "dati", 3221225472u));
    EXPECT_EQ(gigante.esito, EsitoRipristino::Rifiutato);
    EXPECT_EQ(gigante.file, QStringList{"00101.ISD: 3.221.225.472 byte, più di quanto un file del programma "
                                        "possa contenere (2.147.483.648 byte)"});
    EXPECT_TRUE(percentuali.isEmpty());

    const QString zip = archivio_dell_anno();
    spazio_libero_ripristino = [](const QString&) { return qint64(1000); };
    const RisultatoRipristino pieno = ripristina_qui(zip);
    spazio_libero_ripristino = nullptr;
    // The sum of the entries is what must fit, and what is said.
    qint64 somma = 0;
    for (const QString& f :
         file_del_backup(cartella_dati, maschere_backup(cartella_dati, "001", "01", false)))
        somma += QFileInfo(f).size();
    EXPECT_EQ(pieno.esito, EsitoRipristino::NonEffettuato);
    EXPECT_EQ(pieno.dettaglio, QDir::toNativeSeparators(cartella_dati) +
                                   ": i file da ripristinare occupano " +
                                   QLocale(QLocale::Italian).toString(somma) +
                                   " byte in tutto, più dello spazio libero sul disco (1.000 byte)");
    EXPECT_TRUE(percentuali.isEmpty());

    const RisultatoRipristino bugiardo = ripristina_qui(
        archivio_con_dimensione("bugiardo.zip", voce("00101.ISD"), QByteArray(1 << 20, '\0'), 100));
    EXPECT_EQ(bugiardo.esito, EsitoRipristino::NonEffettuato);
    EXPECT_TRUE(bugiardo.dettaglio.endsWith("la voce è più lunga di quanto l'archivio dichiara"))
        << bugiardo.dettaglio.toStdString();
    EXPECT_EQ(differenze_impronte(prima, impronte_cartella(cartella_dati)), "");
    EXPECT_EQ(ripristina_qui(zip).esito, EsitoRipristino::Effettuato);
}

// Past the sizes each file may have and the free disk (above), a backup is
// bound by what its entries unpack to: another method's bomb is refused by
// its ratio before anything is extracted, an archive of a hundred thousand
// entries before its index is read; a file that packs as tightly as deflate
// can, 8 MB of zeros, still comes back.
TEST_F(Ripristino, UnArchivioCheSiEspandeOltreIlSensatoSiRifiutaPrimaDiEstrarlo) {
    const auto prima = impronte_cartella(cartella_dati);
    const QString bomba = altrove.path() + "/bomba.zip";
    ASSERT_TRUE(crea_zip_ostile(bomba, {{voce("00101.ISD"), QByteArray(1, '\0'), qint64(16) << 20, 12}}));
    const RisultatoRipristino r = ripristina_qui(bomba);
    EXPECT_EQ(r.esito, EsitoRipristino::NonEffettuato);
    EXPECT_TRUE(r.dettaglio.startsWith("la voce " + voce("00101.ISD") + " decompressa occuperebbe 16 MB, "))
        << r.dettaglio.toStdString();
    EXPECT_TRUE(r.dettaglio.endsWith("(più di 1.100 volte)")) << r.dettaglio.toStdString();
    EXPECT_TRUE(percentuali.isEmpty());

    const QString tante = altrove.path() + "/tante.zip";
    ASSERT_TRUE(crea_zip_ostile(tante, {{voce("00101BK.DAT"), "01/02/2025\r\n"}}, 100000));
    const RisultatoRipristino t = ripristina_qui(tante);
    EXPECT_EQ(t.esito, EsitoRipristino::NonEffettuato);
    EXPECT_EQ(t.dettaglio, tante + ": elenca 100.001 voci, più delle 100.000 ammesse");
    // Nor, as the last of its volumes, is its index read whole to join them.
    const QString volumi = altrove.path() + "/volumi";
    ASSERT_TRUE(QDir().mkpath(volumi));
    ASSERT_TRUE(QFile::copy(tante, volumi + "/disco-1"));
    const int cartella = ::open(QFile::encodeName(volumi).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QString errore;
    EXPECT_FALSE(unisci_volumi(cartella, {"disco-1"}, "unito.zip", errore));
    ::close(cartella);
    EXPECT_EQ(errore, "elenca 100.001 voci, più delle 100.000 ammesse");
    EXPECT_EQ(differenze_impronte(prima, impronte_cartella(cartella_dati)), "");

    scrivi_tutto(cartella_dati + "00101XX.bin", QByteArray(8 << 20, '\0'));
    const QString zip = archivio_dell_anno();
    QFile::remove(cartella_dati + "00101XX.bin");
    EXPECT_EQ(ripristina_qui(zip).esito, EsitoRipristino::Effettuato);
    EXPECT_EQ(leggi_tutto(cartella_dati + "00101XX.bin"), QByteArray(8 << 20, '\0'));
    EXPECT_EQ(percentuali.last(), 100);
}

// The window names each refused entry and why.
TEST_F(Ripristino, LaFinestraDiceQualiVociRifiutaEPerche) {
    const QString zip =
        archivio_di("rr.zip", {{voce("rr"), "/etc/\r\n"}, {voce("www"), QByteArray(5000, '\0')}});
    BACK2 w;
    controllo<QLineEdit>(w, "text1")->setText(zip);
    controllo<QPushButton>(w, "Command2")->click();
    EXPECT_EQ(u.testi(),
              (QStringList{"Il file di backup contiene voci che non si possono ripristinare: rr: il file "
                           "che indica la cartella dei dati, non si ripristina; www: 5.000 byte, più di "
                           "quanto un file del programma possa contenere (4.096 byte)",
                           "Il ripristino non è stato effettuato"}));
    EXPECT_FALSE(QFileInfo::exists(cartella_dati + "rr"));
}

TEST_F(Ripristino, LaFinestraNonDiceEffettuatoPerUnAnnoVuoto) {
    const QString zip = archivio_di("vuoto.zip", {{voce("00101.ISD"), {}}});
    const QByteArray anno = leggi_tutto(cartella_dati + "00101.ISD");
    BACK2 w;
    controllo<QLineEdit>(w, "text1")->setText(zip);
    controllo<QPushButton>(w, "Command2")->click();
    ASSERT_EQ(u.testi().size(), 2);
    EXPECT_TRUE(u.testi()[0].startsWith("Archivi danneggiati nel file di backup: 00101.ISD"))
        << u.testi()[0].toStdString();
    EXPECT_EQ(u.testi()[1], "Il ripristino non è stato effettuato");
    EXPECT_TRUE(leggi_tutto(cartella_dati + "00101.ISD") == anno);
    EXPECT_NE(h_pr, 0);
}

TEST_F(Ripristino, UnAnnoInUsoAltroveERifiutato) {
    const QString zip = archivio_dell_anno();
    cambia_dopo_il_backup();
    const QByteArray prima = impronta(cartella_dati + "00101.ISD");
    AltraPostazione altra([] {
        apri_condo();
        vmx::Handle h = 0;
        return VmxOpen(nome_file("001", "01", "pp"), 0, 3, h, password_archivi) == 0;
    });
    ASSERT_TRUE(altra.pronta());
    const RisultatoRipristino r = ripristina_qui(zip);
    EXPECT_EQ(r.esito, EsitoRipristino::InUso);
    EXPECT_TRUE(r.file.contains("00101.ISD")) << r.file.join(' ').toStdString();
    EXPECT_TRUE(r.file.contains("condo.ISD")) << "the other workstation holds the registry too";
    EXPECT_EQ(impronta(cartella_dati + "00101.ISD"), prima);
    altra.termina();
    EXPECT_EQ(ripristina_qui(zip).esito, EsitoRipristino::Effettuato);
}

TEST_F(Ripristino, InterrottoAMetaRestaTuttoVecchioOTuttoNuovo) {
    const QString zip = archivio_dell_anno();
    cambia_dopo_il_backup();
    const QStringList nomi = {"00101.ISD", "001.ISD", "00101BK.DAT", "condo.ISD", "gg.ISD", "param.ISD"};
    // The old set, and the new one as the archive holds it.
    std::map<QString, QByteArray> vecchi, nuovi;
    for (const QString& n : nomi) {
        vecchi[n] = impronta(cartella_dati + n);
        nuovi[n] = QCryptographicHash::hash(voce_unzip(zip, voce(n)), QCryptographicHash::Sha256);
    }
    // Each file is replaced by two renames (the old one out, the new one in); after
    // the twelfth the journal is completed.
    for (int fermata : {1, 2, 5, 8, 11, 12}) {
        ripristino_ucciso_dopo(zip, fermata);
        ASSERT_TRUE(QFileInfo::exists(cartella_dati + ".ripristino")) << fermata;
        completa_ripristino_interrotto(cartella_dati);
        EXPECT_FALSE(QFileInfo::exists(cartella_dati + ".ripristino"));
        int come_vecchi = 0, come_nuovi = 0;
        for (const QString& n : nomi) {
            const QByteArray h = impronta(cartella_dati + n);
            if (h == vecchi[n]) ++come_vecchi;
            if (h == nuovi[n]) ++come_nuovi;
            if (n.endsWith(".ISD")) EXPECT_EQ(integrita_sqlite(cartella_dati + n), "ok") << n.toStdString();
        }
        EXPECT_TRUE(come_vecchi == int(nomi.size()) || come_nuovi == int(nomi.size()))
            << "stopped after rename " << fermata << ": " << come_vecchi << " old, " << come_nuovi << " new";
        riapri_contesto();
    }
}

// A swap killed half-way whose old year was changed afterwards cannot be
// undone: its folder is set aside and the user is told which files come
// from the backup, which are of before, which are missing, where the old
// ones are, and that the restore must be made again.
TEST_F(Ripristino, UnRipristinoAMetaMessoDaParteDiceDaDoveVieneOgniFile) {
    const QString zip = archivio_dell_anno();
    cambia_dopo_il_backup();
    const QByteArray bk = leggi_tutto(cartella_dati + "00101BK.DAT");
    // The year swapped (three steps), its date file given a second name in "vecchi" (the fourth).
    ripristino_ucciso_dopo(zip, 4);
    const QString vecchio = cartella_dati + ".ripristino/vecchi/00101.ISD";
    scrivi_tutto(vecchio, leggi_tutto(vecchio) + "x");
    chiudi_archivi_di_prova();
    completa_ripristino_interrotto(cartella_dati);
    const QString scartato = QDir::toNativeSeparators(cartella_dati + ".ripristino-scartato");
    const QChar cr(13);
    EXPECT_EQ(u.testi(),
              (QStringList{"Cartella di lavoro del ripristino messa da parte: " + scartato + cr +
                               "Motivo: 00101.ISD in vecchi è un file diverso da quello registrato",
                           "Il ripristino è stato interrotto a metà e va rifatto. "
                           "Dal backup: 00101.ISD. Gli altri sono quelli di prima; i file "
                           "tolti sono in .ripristino-scartato/vecchi."}));
    EXPECT_TRUE(leggi_tutto(cartella_dati + ".ripristino-scartato/vecchi/00101BK.DAT") == bk);
    EXPECT_TRUE(leggi_tutto(cartella_dati + "00101BK.DAT") == bk);
    // The backup's year, still carrying the identity of a restore not finished.
    EXPECT_TRUE(senza_identita(leggi_tutto(cartella_dati + "00101.ISD")) ==
                senza_identita(voce_unzip(zip, voce("00101.ISD"))));
    EXPECT_EQ(database_di_ripristino_non_finito(cartella_dati), QStringList{"00101.ISD"});
    riapri_contesto();
}

namespace {
// Where a process is ended the moment a folder of the restore's is made under
// the name it has until it is proven (its own name, then ".nuova-…"): the
// folder that begins so, and the file told where it was ended.
std::string uccidi_alla_cartella_fatta;
std::string fermata_cartella_fatta;
void uccidi_se_cartella(int, const char* nome) {
    const std::string_view n(nome);
    if (uccidi_alla_cartella_fatta.empty() || !n.starts_with(uccidi_alla_cartella_fatta) ||
        n.find(".nuova-") == std::string_view::npos)
        return;
    scrivi_tutto(QString::fromStdString(fermata_cartella_fatta), QByteArray(nome));
    ::kill(::getpid(), SIGKILL);
}
} // namespace

// A restore killed at each step of making its staging folder (before it has
// its name, and after; and the moment each of its folders is made, before
// it has its name) and of clearing it once finished, and a start killed at
// each step of settling one (a swap left half-way, one complete whose
// folder was not yet cleared, one killed before its folder had its name):
// the next start finishes the work, saying what a start put back of a swap
// left half-way or completed of one done (once, whichever start did it:
// one killed before it could say so leaves it to the next) and nothing
// else, the files are the whole old set (killed before the swap) or the
// whole new one, nothing of the staging folder is left under any name, and
// the next restore is done. All of it again with an entry that is not the
// program's at the staging folder's name (another account's, made first):
// the restore works under its other name, and that entry stays as it is.
TEST_F(Ripristino, UnaPuliziaInterrottaSiFinisceAlProssimoAvvio) {
    const QString zip = archivio_dell_anno();
    const QStringList& nomi = nomi_anno;
    const auto nuovi = impronte_nell_archivio(zip);
    int cambi = 0;
    // The folder changed since the backup: the old set.
    const auto vecchi = [&] {
        cond.persona("CAMBIO " + QString::number(++cambi));
        scrivi_tutto(cartella_dati + "00101BK.DAT", "14/03/2025\r\n");
        std::map<QString, QByteArray> v;
        for (const QString& n : nomi)
            v[n] = impronta(cartella_dati + n);
        return v;
    };
    const auto ripristino = [&] {
        apri_condo();
        ripristina_qui(zip);
    };
    // Runs `lavoro` in a process ended at the `passo`-th step of making,
    // settling or clearing a staging folder (or at the first step named
    // `al_passo`, or after a rename, with `rinomina`, or as the folder
    // beginning with `cartella` is made): the name of the step where it was
    // ended, empty when it was not.
    const QString fermata = altrove.path() + "/fermata";
    const auto ucciso = [&](int passo, const std::function<void()>& lavoro, int rinomina = 0,
                            const QString& al_passo = {}, const std::string& cartella = {}) {
        chiudi_archivi_di_prova();
        QFile::remove(fermata);
        const int esito = in_figlio([&] {
            int contati = 0;
            passo_ripristino = [&](const QString& nome) {
                if (++contati != passo && nome != al_passo) return;
                scrivi_tutto(fermata, nome.toUtf8());
                ::kill(::getpid(), SIGKILL);
            };
            dopo_rinomina_ripristino = [&](int n, const QString& nome) {
                if (n != rinomina) return;
                scrivi_tutto(fermata, nome.toUtf8());
                ::kill(::getpid(), SIGKILL);
            };
            uccidi_alla_cartella_fatta = cartella;
            fermata_cartella_fatta = fermata.toStdString();
            vmx::pausa_dopo_la_cartella_creata = uccidi_se_cartella;
            lavoro();
            return 0;
        });
        EXPECT_TRUE(esito == 0 || esito == 128 + SIGKILL) << esito;
        return esito == 128 + SIGKILL ? QString::fromUtf8(leggi_tutto(fermata)) : QString();
    };
    for (const bool occupato : {false, true}) {
        SCOPED_TRACE(occupato ? "il nome della cartella di lavoro occupato" : "il nome libero");
        // Another account's file at the staging folder's name (this account's where there is no other).
        const QString estraneo = cartella_dati + ".ripristino";
        if (occupato) {
            scrivi_tutto(estraneo, "di un altro");
            if (::geteuid() == 0)
                ASSERT_EQ(::chown(QFile::encodeName(estraneo).constData(), 54321, 54321), 0);
        }
        const QStringList piantati = occupato ? QStringList{".ripristino"} : QStringList{};
        // The start after it: no word but what a start put back or completed
        // (`detti` of them: -1 at most one), nothing left of the staging folder, one whole set.
        const auto sistemato = [&](const std::map<QString, QByteArray>& atteso, const std::string& dove,
                                   int detti = -1) {
            SCOPED_TRACE(dove);
            u.messaggi.clear();
            chiudi_archivi_di_prova();
            EXPECT_TRUE(completa_ripristino_interrotto(cartella_dati));
            // The entry at the name is said at every start, as another's.
            QStringList testi = u.testi();
            if (occupato)
                EXPECT_EQ(testi.removeIf([](const QString& t) {
                    return t.startsWith("File di lavoro del ripristino lasciato com'è");
                }),
                          1);
            if (detti < 0)
                EXPECT_TRUE(testi.size() <= 1) << testi.join("|").toStdString();
            else
                EXPECT_EQ(testi.size(), detti) << testi.join("|").toStdString();
            EXPECT_TRUE(solo_annullamenti(testi, true)) << testi.join("|").toStdString();
            EXPECT_EQ(QDir(cartella_dati)
                          .entryList({".ripristino*"}, QDir::AllEntries | QDir::Hidden | QDir::System),
                      piantati);
            for (const QString& n : nomi) {
                EXPECT_TRUE(impronta(cartella_dati + n) == atteso.at(n)) << n.toStdString();
                if (n.endsWith(".ISD"))
                    EXPECT_EQ(integrita_sqlite(cartella_dati + n), "ok") << n.toStdString();
            }
            riapri_contesto();
        };
        // Before the swap: the folder given its identity, then its name, its
        // "nuovi" and "vecchi"; everything after comes once the swap is complete.
        const QStringList prima_dello_scambio = {"identita", ".ripristino", "nuovi", "vecchi"};
        QStringList passi;
        for (int k = 1;; ++k) {
            const auto prima = vecchi();
            const QString passo = ucciso(k, ripristino);
            sistemato(k <= prima_dello_scambio.size() ? prima : nuovi,
                      "ripristino fermato al passo " + std::to_string(k) + " (" + passo.toStdString() + ")");
            if (passo.isEmpty()) break;
            passi << passo;
        }
        EXPECT_EQ(passi.mid(0, 4), prima_dello_scambio);
        // Complete, killed before its databases had back the identity they have in the archive: the start
        // gives it.
        EXPECT_EQ(passi.value(4), "completato");
        EXPECT_GT(passi.size(), 12)
            << "the journal, the mark, each old file, the folders, the name, the identity";
        // Killed the moment each folder is made, before it has its name:
        // nothing swapped, the restore's own names; undone without a word.
        for (const char* cartella : {".ripristino", "nuovi", "vecchi"}) {
            const auto prima = vecchi();
            const QString fatta = ucciso(0, ripristino, 0, {}, cartella);
            EXPECT_TRUE(fatta.startsWith(cartella)) << fatta.toStdString();
            sistemato(prima, "ripristino fermato appena fatta " + fatta.toStdString(), 0);
        }
        struct Stato {
            const char* nome;
            int rinomina;
            const char* al_passo;
            bool completo;
            int minimo; // the steps of the start, at least
            int detti;  // what the starts say of it: the swap undone or completed, or nothing
        };
        for (const Stato& st :
             {Stato{"a metà", 5, "", false, 12, 1}, Stato{"completo", 0, "giornale", true, 8, 1},
              Stato{"senza nome", 0, ".ripristino", false, 2, 0}}) {
            int fermate = 0;
            for (int k = 1;; ++k) {
                const auto prima = vecchi();
                ASSERT_FALSE(ucciso(0, ripristino, st.rinomina, st.al_passo).isEmpty());
                const bool fermato =
                    !ucciso(k, [&] { completa_ripristino_interrotto(cartella_dati); }).isEmpty();
                // Killed, the start said nothing: the next says what it did (one not killed said it itself).
                sistemato(st.completo ? nuovi : prima,
                          std::string("avvio fermato al passo ") + std::to_string(k) + " su un ripristino " +
                              st.nome,
                          fermato ? st.detti : 0);
                if (!fermato) break;
                ++fermate;
            }
            EXPECT_GE(fermate, st.minimo) << st.nome;
        }
        EXPECT_EQ(ripristina_qui(zip).esito, EsitoRipristino::Effettuato);
        if (occupato) {
            EXPECT_EQ(leggi_tutto(estraneo), "di un altro");
            QFile::remove(estraneo);
        }
    }
    vmx::pausa_dopo_la_cartella_creata = nullptr;
}

// The data folder named as the other folder (as it is, through "…/Temp/..",
// "…/." or a link) is a restore in place: the registry stays unless asked
// for, so the condominiums made since the backup stay in the choice.
TEST_F(Ripristino, LaCartellaDatiComeDirectoryAlternativaERipristinoSulPosto) {
    const QString zip = archivio_dell_anno();
    const QString borea = cond.altro_condominio("Condominio Borea");
    ASSERT_FALSE(borea.isEmpty());
    ASSERT_TRUE(QDir().mkpath(cartella_dati + "Temp"));
    const QString collegamento = altrove.path() + "/collegamento";
    ASSERT_TRUE(QFile::link(QDir::cleanPath(cartella_dati), collegamento));
    for (const QString& dest :
         {cartella_dati, cartella_dati + "Temp/..", cartella_dati + ".", collegamento}) {
        SCOPED_TRACE(dest.toStdString());
        const QString nuova = cond.persona("NERI PAOLO");
        const RisultatoRipristino r = ripristina_qui(zip, false, dest);
        ASSERT_EQ(r.esito, EsitoRipristino::Effettuato) << r.dettaglio.toStdString();
        EXPECT_EQ(nominativo_persona("001", "01", nuova), "") << "the year is the archive's";
        Condominio letto;
        ASSERT_TRUE(leggi_condominio(borea, letto));
        EXPECT_EQ(letto.descrizione, "Condominio Borea");
    }
    // The window the same, with "Directory alternativa" and the registry unticked.
    BACK2 w;
    controllo<QLineEdit>(w, "text1")->setText(zip);
    controllo<QRadioButton>(w, "Option2")->click();
    controllo<QLineEdit>(w, "text2")->setText(cartella_dati + "Temp/..");
    controllo<QCheckBox>(w, "Check1")->setChecked(false);
    controllo<QPushButton>(w, "Command2")->click();
    EXPECT_EQ(u.testi(), QStringList{"Ripristino effettuato"});
    Condominio letto;
    ASSERT_TRUE(leggi_condominio(borea, letto));
    EXPECT_EQ(letto.descrizione, "Condominio Borea");
}

// A backup made at another path (another machine, another workstation's
// mount point, the folder renamed since): the restore finds in the archive the
// folder it was made from and brings its files here, or into the other
// folder named.
TEST_F(Ripristino, UnBackupFattoAUnAltroPercorsoSiRipristinaQui) {
    QTemporaryDir altra_macchina;
    const QString la = altra_macchina.path() + "/Velmora 7/dati/";
    ASSERT_TRUE(QDir().mkpath(la));
    for (const QString& n : QDir(cartella_dati).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(cartella_dati + n, la + n)) << n.toStdString();
    OpzioniBackup o;
    o.archivio = altrove.path() + "/Altrove";
    o.file = file_del_backup(la, maschere_backup(la, "001", "01", false));
    ASSERT_EQ(esegui_backup(o, {}), 0);
    const QString zip = o.archivio + ".zip";
    ASSERT_TRUE(voci_zipinfo(zip).contains(nome_voce_backup(la + "00101.ISD")));
    cambia_dopo_il_backup();
    const QString nuova = cond.persona("NERI PAOLO");

    RisultatoRipristino r = ripristina_qui(zip);
    ASSERT_EQ(r.esito, EsitoRipristino::Effettuato) << r.dettaglio.toStdString();
    EXPECT_EQ(r.cartella_archivio, QDir::cleanPath(la));
    EXPECT_EQ(nominativo_persona("001", "01", nuova), "");
    EXPECT_EQ(nominativo_persona("001", "01", "00051"), "ROSSI MARIO");
    EXPECT_EQ(leggi_tutto(cartella_dati + "00101BK.DAT"), "01/02/2025\r\n");
    EXPECT_EQ(integrita_sqlite(cartella_dati + "00101.ISD"), "ok");

    const auto prima = impronte_cartella(cartella_dati);
    QTemporaryDir dest;
    r = ripristina_qui(zip, false, dest.path());
    ASSERT_EQ(r.esito, EsitoRipristino::Effettuato) << r.dettaglio.toStdString();
    QStringList trovati = QDir(dest.path()).entryList(QDir::Files);
    trovati.sort();
    // The restore's lock file beside them: a folder restored into takes it, as a data folder.
    EXPECT_EQ(trovati, QStringList({"001.ISD", "00101.ISD", "00101BK.DAT", "condo.ISD", "gg.ISD", "param.ISD",
                                    "vmx.lck"}));
    EXPECT_EQ(differenze_impronte(prima, impronte_cartella(cartella_dati)), "");
}

// An archive of no installation says which folder its entries come from; one
// of two installations is refused. The data folder stays byte for byte.
TEST_F(Ripristino, UnArchivioSenzaInstallazioneDiceDaQualeCartellaViene) {
    const QByteArray anno = leggi_tutto(cartella_dati + "00101.ISD");
    struct Caso {
        const char* nome;
        std::vector<std::pair<QString, QByteArray>> voci;
        EsitoRipristino esito;
        QStringList file;
    };
    const Caso casi[] = {
        {"documenti",
         {{"home/rossi/documenti/lettera.txt", "x"}},
         EsitoRipristino::SenzaArchivi,
         {"/home/rossi/documenti"}},
        {"due installazioni",
         {{"a/dati/00101.ISD", anno}, {"b/dati/00101.ISD", anno}},
         EsitoRipristino::Rifiutato,
         {"archivi di più cartelle: /a/dati, /b/dati"}},
    };
    const auto prima = impronte_cartella(cartella_dati);
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const RisultatoRipristino r =
            ripristina_qui(archivio_di("senza" + QString::number(++n) + ".zip", c.voci));
        EXPECT_EQ(r.esito, c.esito);
        EXPECT_EQ(r.file, c.file);
        EXPECT_EQ(differenze_impronte(prima, impronte_cartella(cartella_dati)), "");
    }
    BACK2 w;
    controllo<QLineEdit>(w, "text1")->setText(altrove.path() + "/senza1.zip");
    controllo<QPushButton>(w, "Command2")->click();
    EXPECT_EQ(u.testi(),
              (QStringList{"Il file di backup non contiene archivi del programma: le sue voci vengono "
                           "dalla cartella /home/rossi/documenti",
                           "Il ripristino non è stato effettuato"}));
}

// A pipe given as a volume of a spanned archive, or as the archive itself,
// would block the copy for ever: it is refused at once.
TEST_F(Ripristino, UnVolumeCheNonEUnFileSiRifiutaSenzaAttendere) {
    const QString zip = archivio_su_dischi();
    ASSERT_FALSE(zip.isEmpty());
    ASSERT_TRUE(QFile::remove(altrove.path() + "/Dischi.z02"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(altrove.path() + "/Dischi.z02").constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(altrove.path() + "/Tubo.zip").constData(), 0600), 0);
    const auto prima = impronte_cartella(cartella_dati);
    for (const QString& archivio : {zip, altrove.path() + "/Tubo.zip"}) {
        SCOPED_TRACE(archivio.toStdString());
        const int esito = in_figlio([&] {
            alarm(30); // blocked: ended by the alarm
            const RisultatoRipristino r = ripristina_qui(archivio);
            return r.esito == EsitoRipristino::NonEffettuato ? 0 : 1;
        });
        EXPECT_EQ(esito, 0);
        riapri_contesto();
        EXPECT_EQ(differenze_impronte(prima, impronte_cartella(cartella_dati)), "");
    }
}

namespace {

// A workstation already running when a restore is killed half-way: it waits
// (holding `tiene`, a file no year's backup touches, or nothing) until told,
// then registers a person of the year and ends, 0 when the person landed.
class PostazioneInAttesa {
public:
    PostazioneInAttesa(const QString& tiene, const QString& persona) {
        if (pipe(via_) != 0) return;
        pid_ = avvia_figlio([this, tiene, persona] {
            close(via_[1]);
            vmx::Handle h = 0;
            if (!tiene.isEmpty() && VmxOpen(tiene, 0, 3, h, password_archivi) != 0) return 2;
            char c = 0;
            if (read(via_[0], &c, 1) != 1) return 3;
            riapri_contesto();
            return registra_persona_prova(persona).isEmpty() ? 1 : 0;
        });
        close(via_[0]);
    }
    // Tells it to go on and waits for it.
    int registra() {
        const char c = 'x';
        if (write(via_[1], &c, 1) != 1) return -1;
        close(via_[1]);
        return attendi_figlio(pid_);
    }

private:
    int via_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// Whether a person of that name is in the year.
bool persona_presente(const QString& nome) {
    for (const QString& codice : chiavi_record(nome_file("001", "01", "pp")))
        if (nominativo_persona("001", "01", codice) == nome) return true;
    return false;
}

} // namespace

// A restore killed after some of its renames: a workstation already running
// (its connection open, or opening one) that then writes into the year
// settles the swap first, so the next start finds nothing to undo and the
// work stays. With an action over two databases killed in its commit beside
// them, the two agree: the restore rolls back the journals of what it
// replaces before moving them.
TEST_F(Ripristino, UnaPostazioneGiaAvviataNonScriveInUnRipristinoLasciatoAMeta) {
    const QString zip = archivio_dell_anno();
    cambia_dopo_il_backup();
    const QStringList nomi = {"00101.ISD", "001.ISD", "00101BK.DAT", "condo.ISD", "gg.ISD", "param.ISD"};
    std::map<QString, QByteArray> nuovi;
    for (const QString& n : nomi)
        nuovi[n] = QCryptographicHash::hash(voce_unzip(zip, voce(n)), QCryptographicHash::Sha256);
    // One action writing the same text into the year and the condominium.
    const auto azione_su_due = [](const QString& testo) {
        vmx::Handle pp = 0, tab = 0;
        if (VmxOpen(nome_file("001", "01", "pp"), 0, 3, pp, password_archivi) ||
            VmxOpen(nome_file("001", "", "tab"), 0, 3, tab, password_archivi))
            return 2;
        Persona p;
        p.nominativo = testo;
        Tabella t;
        t.descrizione = testo;
        vmx::Azione azione;
        VmxPut(pp, "77777", p, 0);
        VmxPut(tab, "777", t, 0);
        return azione.fine() == 0 ? 0 : 1;
    };
    const int passi = in_figlio([&] {
        uccidi_nel_commit(0);
        return azione_su_due("CONTATI") == 0 ? std::min(passi_contati(), 250) : 255;
    });
    ASSERT_GT(passi, 5);
    ASSERT_LT(passi, 250);
    riapri_contesto();

    struct Caso {
        int fermata;
        QString tiene; // what the workstation holds meanwhile
        int passo = 0; // the step where the two-database action was killed (0: none)
    };
    std::vector<Caso> casi;
    for (int fermata : {1, 2, 5, 8, 11, 12})
        casi.push_back({fermata, nome_file_installazione("modulo")});
    for (int passo = 1; passo <= passi; ++passo)
        casi.push_back({8, {}, passo});
    int con_master = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE("fermata " + std::to_string(c.fermata) + ", passo " + std::to_string(c.passo));
        if (c.passo) {
            ASSERT_EQ(in_figlio([&] {
                          uccidi_nel_commit(c.passo);
                          return azione_su_due("PASSO " + QString::number(c.passo));
                      }),
                      128 + SIGKILL);
            con_master += !QDir(cartella_dati).entryList({"vmx.db-mj*"}, QDir::Files).isEmpty();
        }
        std::map<QString, QByteArray> vecchi;
        for (const QString& n : nomi)
            vecchi[n] = impronta(cartella_dati + n);
        const QString persona = "POSTAZIONE " + QString::number(c.fermata) + " " + QString::number(c.passo);
        PostazioneInAttesa altra(c.tiene, persona);
        const int esito = in_figlio([&] {
            apri_condo();
            dopo_rinomina_ripristino = [&c](int n, const QString&) {
                if (n == c.fermata) ::kill(::getpid(), SIGKILL);
            };
            ripristina_qui(zip);
            return 0;
        });
        ASSERT_EQ(esito, 128 + SIGKILL);
        if (QFileInfo(cartella_dati + vmx::VMX_FILE_PARCHEGGIATI).isDir())
            EXPECT_EQ(
                resti_del_commit(QFile::encodeName(cartella_dati + vmx::VMX_FILE_PARCHEGGIATI).toStdString()),
                std::vector<std::string>{})
                << "rolled back, not moved away";
        ASSERT_EQ(altra.registra(), 0);
        // The next start.
        completa_ripristino_interrotto(cartella_dati);
        riapri_contesto();
        EXPECT_TRUE(persona_presente(persona));
        // The year was written by the other workstation; the condominium's
        // journal rolled back (its bytes change), which the next check sees.
        const QStringList confrontati =
            c.passo ? QStringList{"00101BK.DAT", "condo.ISD", "gg.ISD", "param.ISD"}
                    : QStringList{"001.ISD", "00101BK.DAT", "condo.ISD", "gg.ISD", "param.ISD"};
        int come_vecchi = 0, come_nuovi = 0;
        for (const QString& n : confrontati) {
            const QByteArray h = impronta(cartella_dati + n);
            come_vecchi += h == vecchi[n];
            come_nuovi += h == nuovi[n];
        }
        EXPECT_TRUE(come_vecchi == confrontati.size() || come_nuovi == confrontati.size())
            << come_vecchi << " old, " << come_nuovi << " new";
        for (const QString& n : {"00101.ISD", "001.ISD"})
            EXPECT_EQ(integrita_sqlite(cartella_dati + n), "ok") << n.toStdString();
        Tabella t;
        leggi_record(nome_file("001", "", "tab"), "777", t);
        EXPECT_EQ(nominativo_persona("001", "01", "77777"), t.descrizione)
            << "the year and the condominium disagree";
        chiudi_archivi_di_prova();
        EXPECT_EQ(resti_del_commit(QFile::encodeName(cartella_dati).toStdString()),
                  std::vector<std::string>{});
        riapri_contesto();
    }
    EXPECT_GT(con_master, 0) << "killed while a master journal tied the two databases";
}

TEST_F(Ripristino, LArchivioSuPiuDischiSiRiunisceChiedendoIDischiMancanti) {
    const QString zip = archivio_su_dischi();
    ASSERT_FALSE(zip.isEmpty());
    QFile::remove(cartella_dati + "00101XX.bin");
    // The second volume is on another disk: asked for, then refused.
    QTemporaryDir disco2;
    ASSERT_TRUE(QFile::rename(altrove.path() + "/Dischi.z02", disco2.path() + "/Dischi.z02"));
    risposta_dischi = false;
    EXPECT_EQ(ripristina_qui(zip).esito, EsitoRipristino::Annullato);
    ASSERT_GE(richieste.size(), 2);
    EXPECT_TRUE(richieste[0].startsWith("Inserire il disco 2 di ")) << richieste[0].toStdString();
    EXPECT_EQ(richieste[1], "L'operazione è stata annullata");
    EXPECT_FALSE(QFileInfo::exists(cartella_dati + "00101XX.bin"));
    // Back beside the others: joined and restored.
    ASSERT_TRUE(QFile::rename(disco2.path() + "/Dischi.z02", altrove.path() + "/Dischi.z02"));
    richieste.clear();
    ASSERT_EQ(ripristina_qui(zip).esito, EsitoRipristino::Effettuato);
    EXPECT_TRUE(richieste.isEmpty());
    EXPECT_EQ(leggi_tutto(cartella_dati + "00101XX.bin"), casuali(150 * 1024));
}

TEST_F(Ripristino, TestiDelComponenteUnzip) {
    EXPECT_EQ(testo_messaggio_unzip(13, 3, 2), "Inserire il disco 2. ");
    EXPECT_EQ(testo_messaggio_unzip(13, 4, 2, 5), "Inserire il disco 2 di 5. ");
    EXPECT_EQ(testo_messaggio_unzip(13, 7), "Inserire l'ultimo disco del set di dischi");
    EXPECT_EQ(testo_messaggio_unzip(11, 0), "Il ripristino è stato annullato");
    EXPECT_EQ(testo_messaggio_unzip(13, 99), "");
    EXPECT_EQ(TITOLO_UNZIP, "Velmora 7");
}

// ------------------------------------------------------------ the windows

TEST_F(Ripristino, LaFinestraRipristinaEChiude) {
    const QString zip = archivio_dell_anno();
    cambia_dopo_il_backup();
    BACK2 w;
    EXPECT_EQ(w.windowTitle(), "Ripristino archivi");
    EXPECT_TRUE(controllo<QRadioButton>(w, "Option1")->isChecked());
    EXPECT_TRUE(controllo<QCheckBox>(w, "Check1")->isChecked());
    EXPECT_FALSE(controllo<QLineEdit>(w, "text2")->isEnabled());
    u.file_scelti.push_back({});
    controllo<QPushButton>(w, "command1")->click();
    EXPECT_TRUE(controllo<QLineEdit>(w, "text1")->text().isEmpty());
    controllo<QPushButton>(w, "Command2")->click();
    EXPECT_EQ(u.beep_suonati, 1);
    EXPECT_TRUE(u.messaggi.empty());
    u.file_scelti.push_back(zip);
    controllo<QPushButton>(w, "command1")->click();
    EXPECT_EQ(controllo<QLineEdit>(w, "text1")->text(), zip);
    w.show();
    controllo<QPushButton>(w, "Command2")->click();
    EXPECT_EQ(u.testi(), QStringList{"Ripristino effettuato"});
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(leggi_tutto(cartella_dati + "00101BK.DAT"), "01/02/2025\r\n");
    EXPECT_NE(h_condo, 0);
    EXPECT_NE(h_pr, 0);
    EXPECT_EQ(rec_condo.descrizione, "Condominio Aurora");
    // The registry copy was made.
    EXPECT_EQ(integrita_sqlite(cartella_dati + "tmpcondo.ISD"), "ok");
}

// The registry's copy made before a restore is written only as a file of the
// program's own: a link at its name (here to the year, of the account that
// uses the program) is left as it is and written through never; the restore
// is made without the copy, and says so after its outcome, naming whose the
// link is and who can remove it.
TEST_F(Ripristino, UnaCopiaDelRegistroCheNonEUnFileNonFermaIlRipristino) {
    const QString zip = archivio_dell_anno();
    cambia_dopo_il_backup();
    const QString copia = cartella_dati + "tmpcondo.ISD";
    QFile::remove(copia);
    ASSERT_TRUE(QFile::link(cartella_dati + "00101.ISD", copia));
    BACK2 w;
    controllo<QLineEdit>(w, "text1")->setText(zip);
    w.show();
    controllo<QPushButton>(w, "Command2")->click();
    ASSERT_EQ(u.messaggi.size(), 2u) << u.testi().join("|").toStdString();
    EXPECT_EQ(u.testi()[0], "Ripristino effettuato");
    if (::geteuid() == 0)
        EXPECT_EQ(u.testi()[1], "Il ripristino è stato fatto senza la copia dell'elenco dei condomìni di "
                                "prima: tmpcondo.ISD è un collegamento dell'utente root, e il programma lo "
                                "lascia com'è. Può toglierlo l'amministratore del sistema. Anche l'utente "
                                "che usa ora il programma può toglierlo. Tolto, il prossimo ripristino farà "
                                "la copia.");
    EXPECT_EQ(u.messaggi[1].titolo, "Copia dell'elenco dei condomìni non fatta");
    EXPECT_TRUE(QFileInfo(copia).isSymLink());
    EXPECT_EQ(leggi_tutto(cartella_dati + "00101BK.DAT"), "01/02/2025\r\n");
    EXPECT_EQ(integrita_sqlite(cartella_dati + "00101.ISD"), "ok");
}

TEST_F(Ripristino, LaDirectoryAlternativaVaIndicata) {
    BACK2 w;
    controllo<QLineEdit>(w, "text1")->setText(altrove.path() + "/nessuno.zip");
    controllo<QRadioButton>(w, "Option2")->click();
    EXPECT_TRUE(controllo<QLineEdit>(w, "text2")->isEnabled());
    controllo<QPushButton>(w, "Command2")->click();
    EXPECT_EQ(u.testi(), QStringList{"Non è stato indicato il percorso alternativo"});
    controllo<QLineEdit>(w, "text2")->setText(altrove.path() + "/non-esiste");
    controllo<QPushButton>(w, "Command2")->click();
    EXPECT_EQ(u.messaggi.size(), 1u) << "a folder that does not exist only beeps";
    EXPECT_EQ(u.beep_suonati, 2);
    // SCANN2 gives its folder, or nothing after "Annulla".
    u.su_modale = [this](QDialog& d) {
        auto* s = dynamic_cast<SCANN2*>(&d);
        if (!s) return 0;
        s->cartelle->imposta_percorso(altrove.path());
        controllo<QPushButton>(*s, "command1")->click();
        return 1;
    };
    controllo<QPushButton>(w, "command4")->click();
    EXPECT_EQ(controllo<QLineEdit>(w, "text2")->text(), QDir::cleanPath(altrove.path()));
    u.su_modale = [](QDialog& d) {
        if (auto* s = dynamic_cast<SCANN2*>(&d)) controllo<QPushButton>(*s, "Command2")->click();
        return 0;
    };
    controllo<QPushButton>(w, "command4")->click();
    EXPECT_TRUE(controllo<QLineEdit>(w, "text2")->text().isEmpty());
    EXPECT_TRUE(cartella_scelta.isEmpty());
}

TEST_F(Ripristino, UnArchivioIllegibileNonRipristinaNulla) {
    scrivi_tutto(altrove.path() + "/rotto.zip", "PK questo non e' un archivio");
    BACK2 w;
    controllo<QLineEdit>(w, "text1")->setText(altrove.path() + "/rotto.zip");
    controllo<QPushButton>(w, "Command2")->click();
    EXPECT_EQ(u.testi(), (QStringList{"Errore durante il ripristino: " + altrove.path() +
                                          "/rotto.zip: non è un archivio zip",
                                      "Il ripristino non è stato effettuato"}));
    EXPECT_NE(h_condo, 0);
}

// ------------------------------------------------------------ working files others can plant

namespace {

// An account no one uses here, for the files "another account" owns.
constexpr uid_t ALTRO_UTENTE = 54321;

// Removes what a test planted at `nome` in `cartella`, never through a link.
void togli(const QString& cartella, const QString& nome) {
    const vmx::Cartella c = vmx::Cartella::seguendo(QFile::encodeName(cartella).toStdString());
    ASSERT_TRUE(c.aperta());
    EXPECT_EQ(vmx::rimuovi_albero(c.fd(), QFile::encodeName(nome).toStdString()), 0) << nome.toStdString();
}

// What a journal records of a file (size, digest, owner, mode, names,
// device and inode), as the program writes it; a record of nothing real
// when `file` is empty.
QByteArray impronta_giornale(const QString& file) {
    if (file.isEmpty()) return "4:" + QByteArray(64, '0') + ":0:644:1:1:1";
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0) << file.toStdString();
    return QByteArray::number(qint64(st.st_size)) + ":" + impronta(file).toHex() + ":" +
           QByteArray::number(st.st_uid) + ":" + QByteArray::number(st.st_mode & 07777, 8) + ":" +
           QByteArray::number(qulonglong(st.st_nlink)) + ":" + QByteArray::number(qulonglong(st.st_dev)) +
           ":" + QByteArray::number(qulonglong(st.st_ino));
}

// A line of a journal: the file moved out (S, R) and the one moved in (N, S), recorded.
QByteArray riga(char tipo, const QByteArray& nome, const QString& vecchio = {}, const QString& nuovo = {}) {
    QByteArray r = QByteArray(1, tipo) + "\t" + nome;
    if (tipo != 'N') r += "\t" + impronta_giornale(vecchio);
    if (tipo != 'R') r += "\t" + impronta_giornale(nuovo);
    return r + "\n";
}

// Whether the disk of `cartella` records when its files are made.
bool registra_nascite(const QString& cartella) {
    struct statx sx {};
    return ::statx(AT_FDCWD, QFile::encodeName(cartella).constData(), 0, STATX_BTIME, &sx) == 0 &&
           (sx.stx_mask & STATX_BTIME);
}

enum class Testata { Propria, AltraIdentita, Versione2, Versione3 };

// A staging folder as a restore makes it (its identity, "vecchi", "nuovi")
// whose journal holds the lines given, under the folder's own heading (its
// identity, tied to it and to `cartella`), another identity's, or the heading
// of the program's earlier journals.
void appoggio_con_giornale(const QString& cartella, const QByteArray& righe, Testata t = Testata::Propria) {
    const QByteArray id = "0123456789abcdef0123456789abcdef";
    ASSERT_TRUE(QDir().mkpath(cartella + ".ripristino/vecchi"));
    ASSERT_TRUE(QDir().mkpath(cartella + ".ripristino/nuovi"));
    scrivi_tutto(cartella + ".ripristino/identita", "VELMORA-APPOGGIO 1 " + id + "\n");
    struct stat a {
    }, c{};
    ASSERT_EQ(::stat(QFile::encodeName(cartella + ".ripristino").constData(), &a), 0);
    ASSERT_EQ(::stat(QFile::encodeName(cartella).constData(), &c), 0);
    const QByteArray legata =
        " " + QByteArray::number(qulonglong(a.st_ino)) + " " + QByteArray::number(qulonglong(c.st_ino));
    const QByteArray testata =
        t == Testata::Versione2 ? "VELMORA-RIPRISTINO 2 " + id
        : t == Testata::Versione3
            ? "VELMORA-RIPRISTINO 3 " + id + legata
            : "VELMORA-RIPRISTINO 4 " + (t == Testata::AltraIdentita ? QByteArray(32, 'f') : id) + legata;
    scrivi_tutto(cartella + ".ripristino/giornale", testata + "\n" + righe);
}

// Gives everything under `percorso` to another account.
void di_un_altro(const QString& percorso) {
    QDirIterator it(percorso, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList tutti{percorso};
    while (it.hasNext())
        tutti << it.next();
    for (const QString& f : tutti)
        ASSERT_EQ(::lchown(QFile::encodeName(f).constData(), ALTRO_UTENTE, ALTRO_UTENTE), 0)
            << f.toStdString();
}

// The fingerprints with the entries under `da` named under `a`.
std::map<QString, QByteArray> spostate(const std::map<QString, QByteArray>& m, const QString& da,
                                       const QString& a) {
    std::map<QString, QByteArray> r;
    for (const auto& [k, v] : m)
        r[k == da || k.startsWith(da + "/") ? a + k.mid(da.size()) : k] = v;
    return r;
}

} // namespace

// What stands at the staging folder's name, or in it, in a folder others can
// write (a shared data folder, an alternative folder): links to another
// installation, to the data folder, to a device; a FIFO; a file; a user's
// folder; another account's staging folder, whole and with a journal that
// would delete the year or put another file in its place (in a folder with
// the sticky bit too); the program's folder with a journal that is a FIFO or
// a link, names "..", an absolute path, a file no restore brings, belongs
// to another staging folder or was copied from another installation's, is
// of the program's earlier format, or was edited to stay valid (a line added
// or taken out, "S" made "N"); its "vecchi" or "nuovi" or an old file a
// link; an old file that is a second name of another installation's year,
// or was replaced after the restore was killed. At a start, at a restore in
// place and at a restore into another folder: nothing outside the folder
// changes, the data files stay whole and as they were owned, nothing waits
// on the FIFO, and a message names what was left alone or set aside. What
// is not the program's folder, or is another account's, is left alone (a
// restore waits until it is gone); the program's folder with a journal it
// cannot trust, or files that are not the ones it recorded, is set aside.
// What is not the program's folder stops no restore: the restore's folder
// takes another name, and goes when it is done.
TEST_F(Ripristino, IFileDiLavoroDelRipristinoPiantatiDaAltriNonSiUsano) {
    alarm(240); // a start or a restore that waits on a FIFO ends the test here
    const QString zip = archivio_dell_anno();
    const bool root = ::geteuid() == 0;
    QTemporaryDir altra_dir, alt_dir, copiata_dir;
    const QString altra = altra_dir.path() + "/", alt = alt_dir.path() + "/",
                  copiata = copiata_dir.path() + "/";
    for (const QString& n : {"condo.ISD", "00101.ISD", "vmx.lck"})
        ASSERT_TRUE(QFile::copy(cartella_dati + n, altra + n));
    ASSERT_TRUE(QDir().mkpath(altra + "sotto"));
    scrivi_tutto(altra + "sotto/lettera.txt", "di un altro");
    // A journal of the staging folder's identity, kept outside it.
    scrivi_tutto(altra + "giornale", "VELMORA-RIPRISTINO 4 0123456789abcdef0123456789abcdef 1 1\n" +
                                         riga('N', "00101.ISD", {}, cartella_dati + "00101.ISD"));
    // Another installation's staging folder, whole: its journal would remove this year.
    appoggio_con_giornale(copiata, riga('N', "00101.ISD", {}, cartella_dati + "00101.ISD"));
    const QString anno = cartella_dati + "00101.ISD", bk = cartella_dati + "00101BK.DAT";
    const QByteArray dati = QDir::cleanPath(cartella_dati).toUtf8(), fuori = altra.toUtf8();
    struct Scena {
        const char* nome;
        std::function<void(const QString& f)> pianta;
        bool del_programma;       // set aside with its journal, rather than left alone
        bool solo_root = false;   // files of another account
        const char* motivo = "";  // what the message gives as the reason, in part
        bool con_nascite = false; // only on a disk that records when files are made
    };
    const auto collega = [](const QString& a, const QString& f) {
        ASSERT_TRUE(QFile::link(a, f + ".ripristino"));
    };
    // The year's old file, as a swap killed after its renames leaves it in "vecchi".
    const auto vecchio = [](const QString& f, const QString& nome, const QByteArray& dati) {
        EXPECT_TRUE(QDir().mkpath(f + ".ripristino/vecchi"));
        scrivi_tutto(f + ".ripristino/vecchi/" + nome, dati);
        return f + ".ripristino/vecchi/" + nome;
    };
    // The data folder's files a scene's journal names, in the other folder too.
    const auto con_file = [&](const QString& f, const QStringList& nomi) {
        for (const QString& n : nomi)
            if (!QFileInfo::exists(f + n)) ASSERT_TRUE(QFile::copy(cartella_dati + n, f + n));
    };
    const Scena scene[] = {
        {"collegamento a un'altra installazione", [&](const QString& f) { collega(altra, f); }, false},
        {"collegamento alla cartella dei dati", [&](const QString& f) { collega(QString(dati), f); }, false},
        {"collegamento a un dispositivo", [&](const QString& f) { collega("/dev/zero", f); }, false},
        {"FIFO",
         [](const QString& f) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(f + ".ripristino").constData(), 0600), 0);
         },
         false},
        {"file", [](const QString& f) { scrivi_tutto(f + ".ripristino", "x"); }, false},
        {"cartella dell'utente",
         [](const QString& f) {
             ASSERT_TRUE(QDir().mkpath(f + ".ripristino"));
             scrivi_tutto(f + ".ripristino/giornale", "VELMORA-RIPRISTINO 1\nN\tcondo.ISD\nN\t00101.ISD\n");
         },
         false},
        {"di un altro utente, N dell'anno",
         [&](const QString& f) {
             appoggio_con_giornale(f, riga('N', "00101.ISD", {}, anno));
             di_un_altro(f + ".ripristino");
         },
         false, true},
        {"di un altro utente, S dell'anno con un altro file in vecchi",
         [&](const QString& f) {
             appoggio_con_giornale(f, riga('S', "00101.ISD", vecchio(f, "00101.ISD", "HACKED!! 2026"), anno));
             di_un_altro(f + ".ripristino");
         },
         false, true},
        {"di un altro utente, in una cartella con lo sticky bit",
         [&](const QString& f) {
             ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 01777), 0);
             const QString v = vecchio(f, "00101.ISD", "HACKED!! 2026");
             ASSERT_EQ(::chmod(QFile::encodeName(v).constData(), 0666), 0);
             appoggio_con_giornale(f, riga('S', "00101.ISD", v, anno));
             di_un_altro(f + ".ripristino");
         },
         false, true},
        {"giornale FIFO",
         [&](const QString& f) {
             appoggio_con_giornale(f, riga('N', "00101.ISD", {}, anno));
             QFile::remove(f + ".ripristino/giornale");
             ASSERT_EQ(::mkfifo(QFile::encodeName(f + ".ripristino/giornale").constData(), 0600), 0);
         },
         true},
        {"giornale collegamento",
         [&](const QString& f) {
             appoggio_con_giornale(f, riga('N', "00101.ISD", {}, anno));
             QFile::remove(f + ".ripristino/giornale");
             ASSERT_TRUE(QFile::link(altra + "giornale", f + ".ripristino/giornale"));
         },
         true},
        {"giornale con ..",
         [&](const QString& f) {
             appoggio_con_giornale(
                 f, riga('N', QDir(f).relativeFilePath(altra + "condo.ISD").toUtf8()) +
                        riga('S', "../" + QFileInfo(QDir::cleanPath(f)).fileName().toUtf8() + "/00101.ISD"));
         },
         true},
        {"giornale con un nome assoluto",
         [&](const QString& f) { appoggio_con_giornale(f, riga('N', fuori + "condo.ISD")); }, true},
        {"giornale con un file che il ripristino non porta",
         [](const QString& f) { appoggio_con_giornale(f, riga('N', "00101.ISD") + riga('N', "vmx.lck")); },
         true},
        {"giornale con barra inversa",
         [](const QString& f) { appoggio_con_giornale(f, riga('N', "..\\00101.ISD")); }, true},
        {"giornale di un'altra cartella di lavoro",
         [&](const QString& f) {
             appoggio_con_giornale(f, riga('N', "00101.ISD", {}, anno) + riga('N', "condo.ISD", {}, anno),
                                   Testata::AltraIdentita);
         },
         true},
        {"giornale di una versione precedente",
         [](const QString& f) { appoggio_con_giornale(f, "N\t00101.ISD\n", Testata::Versione2); }, true},
        {"giornale della versione che non registrava il file stesso",
         [&](const QString& f) {
             appoggio_con_giornale(f, riga('N', "00101.ISD", {}, anno), Testata::Versione3);
         },
         true, false, "versione precedente"},
        {"copiata da un'altra installazione",
         [&](const QString& f) {
             ASSERT_EQ(esegui_programma("cp", {"-a", copiata + ".ripristino", f}).stato, 0);
         },
         true},
        {"giornale con una riga aggiunta",
         [&](const QString& f) {
             con_file(f, {"00101BK.DAT", "modulo.ISD"});
             appoggio_con_giornale(f,
                                   riga('S', "00101BK.DAT", vecchio(f, "00101BK.DAT", "01/01/2020\r\n"), bk) +
                                       riga('N', "modulo.ISD", {}, bk));
         },
         true},
        // Everything the journal records of a file there before the
        // restore began, its device and inode too: it was not made after
        // the staging folder, so it is not the file the restore brought.
        {"giornale con una riga aggiunta che copia tutto del file",
         [&](const QString& f) {
             con_file(f, {"modulo.ISD"});
             appoggio_con_giornale(f, riga('N', "modulo.ISD", {}, f + "modulo.ISD"));
         },
         true, false, "Motivo: modulo.ISD nella cartella è un file diverso da quello registrato", true},
        {"giornale con una riga tolta",
         [&](const QString& f) {
             appoggio_con_giornale(f,
                                   riga('S', "00101BK.DAT", vecchio(f, "00101BK.DAT", "01/01/2020\r\n"), bk));
             vecchio(f, "param.ISD", leggi_tutto(cartella_dati + "param.ISD"));
         },
         true},
        {"giornale con S diventato N",
         [&](const QString& f) {
             vecchio(f, "00101BK.DAT", "01/01/2020\r\n");
             appoggio_con_giornale(f, riga('N', "00101BK.DAT", {}, bk));
         },
         true},
        {"vecchi collegamento a un'altra installazione",
         [&](const QString& f) {
             appoggio_con_giornale(f,
                                   riga('S', "condo.ISD", altra + "condo.ISD", cartella_dati + "condo.ISD") +
                                       riga('S', "00101.ISD", altra + "00101.ISD", anno));
             ASSERT_TRUE(QDir(f + ".ripristino/vecchi").removeRecursively());
             ASSERT_TRUE(QFile::link(altra, f + ".ripristino/vecchi"));
         },
         true},
        {"nuovi collegamento alla cartella",
         [&](const QString& f) {
             appoggio_con_giornale(f, riga('N', "00101.ISD", {}, anno));
             ASSERT_TRUE(QDir(f + ".ripristino/nuovi").removeRecursively());
             ASSERT_TRUE(QFile::link(QDir::cleanPath(f), f + ".ripristino/nuovi"));
         },
         true},
        {"vecchio file collegamento a un'altra installazione",
         [&](const QString& f) {
             appoggio_con_giornale(f,
                                   riga('S', "condo.ISD", altra + "condo.ISD", cartella_dati + "condo.ISD"));
             ASSERT_TRUE(QFile::link(altra + "condo.ISD", f + ".ripristino/vecchi/condo.ISD"));
         },
         true},
        {"vecchio file secondo nome dell'anno di un'altra installazione",
         [&](const QString& f) {
             appoggio_con_giornale(f, riga('S', "00101.ISD", altra + "00101.ISD", anno));
             ASSERT_EQ(::link(QFile::encodeName(altra + "00101.ISD").constData(),
                              QFile::encodeName(f + ".ripristino/vecchi/00101.ISD").constData()),
                       0);
         },
         true},
        {"vecchio file sostituito dopo l'interruzione",
         [&](const QString& f) {
             appoggio_con_giornale(f, riga('S', "00101.ISD",
                                           vecchio(f, "00101.ISD", leggi_tutto(cartella_dati + "001.ISD")),
                                           anno));
             vecchio(f, "00101.ISD", "sostituito");
         },
         true},
    };
    const auto altra_prima = impronte_cartella(altra), copiata_prima = impronte_cartella(copiata);
    struct stat anno_prima {};
    ASSERT_EQ(::stat(QFile::encodeName(anno).constData(), &anno_prima), 0);
    const auto integri = [&] {
        for (const QString& n : {"condo.ISD", "001.ISD", "00101.ISD", "gg.ISD", "param.ISD", "modulo.ISD"})
            EXPECT_EQ(integrita_sqlite(cartella_dati + n), "ok") << n.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(anno).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, anno_prima.st_uid);
        EXPECT_EQ(st.st_mode, anno_prima.st_mode);
    };
    const auto fuori_intatti = [&] {
        EXPECT_EQ(differenze_impronte(altra_prima, impronte_cartella(altra)), "");
        EXPECT_EQ(differenze_impronte(copiata_prima, impronte_cartella(copiata)), "");
    };
    const auto ripulisci = [&](const QString& f, mode_t modo) {
        ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), modo), 0);
        for (const QString& n :
             QDir(f).entryList({".ripristino*"}, QDir::AllEntries | QDir::Hidden | QDir::System))
            togli(f, n);
    };
    struct stat sd {
    }, sa{};
    ASSERT_EQ(::stat(QFile::encodeName(cartella_dati).constData(), &sd), 0);
    ASSERT_EQ(::stat(QFile::encodeName(alt).constData(), &sa), 0);
    for (const Scena& s : scene) {
        SCOPED_TRACE(s.nome);
        if (s.solo_root && !root) continue; // another account's files are made by chown
        if (s.con_nascite && !registra_nascite(cartella_dati)) continue;
        const QString messo = s.del_programma ? ".ripristino-scartato" : ".ripristino";

        // A start.
        s.pianta(cartella_dati);
        auto prima = impronte_cartella(cartella_dati);
        u.messaggi.clear();
        chiudi_archivi_di_prova();
        EXPECT_TRUE(completa_ripristino_interrotto(cartella_dati));
        // What was set aside is said in two messages: the folder and why, then what became of the files.
        const int messaggi = s.del_programma ? 2 : 1;
        ASSERT_EQ(u.testi().size(), messaggi);
        EXPECT_TRUE(u.testi()[0].contains(QDir::toNativeSeparators(cartella_dati + messo)))
            << u.testi()[0].toStdString();
        EXPECT_TRUE(u.testi()[0].contains("Motivo: ")) << u.testi()[0].toStdString();
        EXPECT_TRUE(u.testi()[0].contains(s.motivo)) << u.testi()[0].toStdString();
        // Another's entry, named with whose it is and who can remove it; no error.
        if (!s.del_programma) {
            EXPECT_TRUE(u.testi()[0].contains(" (dell'utente ")) << u.testi()[0].toStdString();
            EXPECT_TRUE(u.testi()[0].contains("Può toglierl")) << u.testi()[0].toStdString();
            EXPECT_EQ(u.messaggi[0].titolo, "File non usato dal ripristino");
        }
        EXPECT_EQ(differenze_impronte(s.del_programma ? spostate(prima, ".ripristino", messo) : prima,
                                      impronte_cartella(cartella_dati)),
                  "");
        fuori_intatti();
        riapri_contesto();
        integri();
        ripulisci(cartella_dati, sd.st_mode & 07777);

        // What stands at the name, not the program's, is as it was; nothing else of the restore stays.
        const auto piantato = [](const QString& f) {
            auto i = impronte_cartella(f);
            std::erase_if(i, [](const auto& v) { return !v.first.startsWith(".ripristino"); });
            return i;
        };
        // A restore in place.
        s.pianta(cartella_dati);
        auto piantato_prima = piantato(cartella_dati);
        RisultatoRipristino r = ripristina_qui(zip);
        EXPECT_EQ(r.esito, EsitoRipristino::Effettuato) << r.dettaglio.toStdString();
        if (s.del_programma) {
            ASSERT_EQ(r.avvisi.size(), messaggi);
            EXPECT_TRUE(r.avvisi[0].contains(QDir::toNativeSeparators(cartella_dati + messo)));
        } else {
            // Named by the start of this process already: not again.
            EXPECT_EQ(r.avvisi, QStringList{}) << r.avvisi.join("|").toStdString();
            EXPECT_EQ(differenze_impronte(piantato_prima, piantato(cartella_dati)), "");
        }
        fuori_intatti();
        integri();
        ripulisci(cartella_dati, sd.st_mode & 07777);

        // A restore into another folder.
        s.pianta(alt);
        prima = impronte_cartella(cartella_dati);
        const auto alt_prima = impronte_cartella(alt);
        r = ripristina_qui(zip, true, alt);
        EXPECT_EQ(r.esito, EsitoRipristino::Effettuato) << r.dettaglio.toStdString();
        EXPECT_EQ(differenze_impronte(s.del_programma ? spostate(alt_prima, ".ripristino", messo) : alt_prima,
                                      impronte_cartella(alt))
                      .split(' ')
                      .filter(".ripristino")
                      .join(' '),
                  "");
        if (s.del_programma) {
            ASSERT_EQ(r.avvisi.size(), messaggi);
            EXPECT_TRUE(r.avvisi[0].contains(QDir::toNativeSeparators(alt + messo)));
        }
        EXPECT_EQ(differenze_impronte(prima, impronte_cartella(cartella_dati)), "");
        fuori_intatti();
        ripulisci(alt, sa.st_mode & 07777);
        for (const QString& n : QDir(alt).entryList(QDir::Files))
            QFile::remove(alt + n);
    }
    alarm(0);
}

// A restore killed after each step of one file's replacement (the old one
// given a second name in the staging folder, the new one put at its name
// in one step, the old one's other name dropped), the registry left as it
// is: the file's name is never empty, and a workstation already running,
// the registry open, that then opens that very file finds it at once, the
// swap settled first (undone: the old set back whole), without "file
// missing" and without calling the file damaged.
TEST_F(Ripristino, UnaPostazioneAvviataTrovaIlFileTraLeDueRinomineDelRipristino) {
    const QString zip = archivio_dell_anno();
    cambia_dopo_il_backup();
    const QStringList nomi = {"00101.ISD", "001.ISD", "00101BK.DAT", "gg.ISD", "param.ISD"};
    for (const auto& [file, passo] : std::vector<std::pair<QString, int>>{
             {"001.ISD", 1}, {"param.ISD", 1}, {"gg.ISD", 2}, {"00101.ISD", 1}, {"00101.ISD", 3}}) {
        SCOPED_TRACE(file.toStdString() + " " + std::to_string(passo));
        std::map<QString, QByteArray> vecchi;
        for (const QString& n : nomi)
            vecchi[n] = impronta(cartella_dati + n);
        // The workstation: running, the registry open, waiting to be told.
        int via[2];
        ASSERT_EQ(pipe(via), 0);
        const pid_t postazione = avvia_figlio([&] {
            close(via[1]);
            apri_condo();
            if (stato_archivi != 0) return 2;
            char c = 0;
            if (read(via[0], &c, 1) != 1) return 3;
            u.messaggi.clear();
            if (file == "001.ISD" || file == "00101.ISD") {
                // The condominium's choice opens every file of the condominium and of the year.
                Gestione g;
                const EsitoScelta e = applica_scelta("001", "01", g);
                return e == EsitoScelta::Fatta && solo_annullamenti(u.testi()) ? 0 : 10 + int(e);
            }
            vmx::Handle h = 0;
            return int(VmxOpen(nome_file_installazione(file.chopped(4)), 0, 3, h, password_archivi));
        });
        close(via[0]);
        const int esito = in_figlio([&] {
            apri_condo();
            int passi = 0;
            dopo_rinomina_ripristino = [&file, &passi, passo = passo](int, const QString& nome) {
                if (nome == file && ++passi == passo) ::kill(::getpid(), SIGKILL);
            };
            ripristina_qui(zip, false);
            return 0;
        });
        ASSERT_EQ(esito, 128 + SIGKILL);
        EXPECT_EQ(impronta(cartella_dati + file) == vecchi[file], passo == 1) << "the name is never empty";
        const char c = 'x';
        ASSERT_EQ(write(via[1], &c, 1), 1);
        close(via[1]);
        EXPECT_EQ(attendi_figlio(postazione), 0);
        EXPECT_FALSE(QFileInfo::exists(cartella_dati + ".ripristino"));
        for (const QString& n : nomi)
            EXPECT_TRUE(impronta(cartella_dati + n) == vecchi[n]) << n.toStdString();
        riapri_contesto();
    }
}

// Archives spanned by Info-ZIP over volumes of common sizes, multiples of
// 16 KiB among them (which Info-ZIP's own join breaks), stored or deflated,
// with the end of the central directory on a volume of its own or not: the
// program joins them itself (no "zip" needed) and restores them.
TEST_F(Ripristino, LArchivioSuVolumiDi64KiBSiRipristina) {
    scrivi_tutto(cartella_dati + "00101XX.bin", casuali(300 * 1024));
    const QString zip = archivio_dell_anno();
    const QByteArray anno = leggi_tutto(cartella_dati + "00101.ISD");
    struct Caso {
        const char* nome;
        QStringList zip; // how Info-ZIP rewrites the archive
        QString volume;
    };
    const Caso casi[] = {
        {"64 KiB", {}, "64k"},
        {"64 KiB senza compressione", {"-0"}, "64k"},
        {"80 KiB", {}, "80k"},
        {"65 KiB", {}, "65k"},
    };
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString dir = altrove.path() + "/volumi" + QString::number(++n);
        ASSERT_TRUE(QDir().mkpath(dir));
        QString sorgente = zip;
        if (!c.zip.isEmpty()) {
            // The entries stored again, without compression, under the same names.
            sorgente = dir + "/ricompresso.zip";
            const QString estratti = dir + "/estratti";
            ASSERT_EQ(esegui_programma("unzip", {"-q", zip, "-d", estratti}).stato, 0);
            ASSERT_EQ(esegui_programma("zip", QStringList{"-q", "-r"} + c.zip + QStringList{sorgente, "."},
                                       estratti)
                          .stato,
                      0);
        }
        const QString diviso = dir + "/Diviso.zip";
        ASSERT_EQ(esegui_programma("zip", {"-q", "-s", c.volume, sorgente, "--out", diviso}).stato, 0);
        ASSERT_TRUE(QFileInfo::exists(dir + "/Diviso.z02"));
        scrivi_tutto(cartella_dati + "00101XX.bin", "cambiato");
        scrivi_tutto(cartella_dati + "00101.ISD", {});
        // No "zip" to be found: the restore does without it.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", "/nessuna-cartella");
        const RisultatoRipristino r = ripristina_qui(diviso);
        qputenv("PATH", path);
        ASSERT_EQ(r.esito, EsitoRipristino::Effettuato) << r.dettaglio.toStdString();
        EXPECT_EQ(leggi_tutto(cartella_dati + "00101XX.bin"), casuali(300 * 1024));
        EXPECT_TRUE(leggi_tutto(cartella_dati + "00101.ISD") == anno);
        EXPECT_EQ(integrita_sqlite(cartella_dati + "00101.ISD"), "ok");
    }
}

// The window says why a restore was not done, naming the file: a CRC error,
// an entry longer than it says, a year in WAL mode, a disk that fills.
TEST_F(Ripristino, LaFinestraDiceIlFileEIlMotivo) {
    const QString zip = archivio_dell_anno();
    const QByteArray anno = leggi_tutto(cartella_dati + "00101.ISD");
    // The year as a stored entry, one byte of its data changed: its checksum fails.
    const QString crc = altrove.path() + "/crc.zip";
    scrivi_tutto(altrove.path() + "/anno.ISD", anno);
    ASSERT_TRUE(esegui_python("import zipfile,sys\n"
                              "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_STORED)\n"
                              "z.writestr(sys.argv[2],open(sys.argv[3],'rb').read())\nz.close()\n"
                              "b=bytearray(open(sys.argv[1],'rb').read())\n"
                              "b[30+len(sys.argv[2])+5000]^=1\n"
                              "open(sys.argv[1],'wb').write(b)\n",
                              {crc, voce("00101.ISD"), altrove.path() + "/anno.ISD"}));
    // The year set to WAL mode by another program.
    const QString wal = altrove.path() + "/wal.ISD";
    scrivi_tutto(wal, anno);
    ASSERT_TRUE(esegui_python("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                              "c.execute('PRAGMA journal_mode=WAL')\nc.close()\n",
                              {wal}));
    struct Caso {
        const char* nome;
        QString archivio;
        QString testo;
    };
    const Caso casi[] = {
        {"CRC", crc,
         "Errore durante il ripristino: 00101.ISD: errore di CRC: i dati non sono quelli salvati "
         "nell'archivio"},
        {"più lunga", archivio_con_dimensione("lunga.zip", voce("00101.ISD"), QByteArray(1 << 20, '\0'), 100),
         "Errore durante il ripristino: 00101.ISD: la voce è più lunga di quanto l'archivio dichiara"},
        {"WAL", archivio_di("wal.zip", {{voce("00101.ISD"), leggi_tutto(wal)}}),
         "Archivi danneggiati nel file di backup: 00101.ISD: è in modalità WAL, che il programma non usa"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        u.messaggi.clear();
        BACK2 w;
        controllo<QLineEdit>(w, "text1")->setText(c.archivio);
        controllo<QPushButton>(w, "Command2")->click();
        EXPECT_EQ(u.testi(), (QStringList{c.testo, "Il ripristino non è stato effettuato"}));
        EXPECT_TRUE(leggi_tutto(cartella_dati + "00101.ISD") == anno);
    }
    // A disk that fills while the entries are extracted: the registry copy
    // fits, the year's extra file does not.
    scrivi_tutto(cartella_dati + "00101XX.bin", casuali(4 << 20));
    const QString grande = archivio_dell_anno();
    const long limite = long(QFileInfo(cartella_dati + "condo.ISD").size() + 4096);
    ASSERT_LT(limite, 4 << 20);
    QFile::remove(cartella_dati + "00101XX.bin");
    BACK2 w;
    controllo<QLineEdit>(w, "text1")->setText(grande);
    const QStringList testi = con_disco_pieno(
        u, [&] { controllo<QPushButton>(w, "Command2")->click(); }, limite);
    ASSERT_EQ(testi.size(), 2) << testi.join('|').toStdString();
    EXPECT_TRUE(testi[0].startsWith("Errore durante il ripristino: ")) << testi[0].toStdString();
    EXPECT_TRUE(testi[0].endsWith(": il file supera la dimensione massima consentita"))
        << testi[0].toStdString();
    EXPECT_EQ(testi[1], "Il ripristino non è stato effettuato");
    EXPECT_TRUE(leggi_tutto(cartella_dati + "00101.ISD") == anno);
    EXPECT_FALSE(QFileInfo::exists(cartella_dati + "00101XX.bin"));
}

// ------------------------------------------------------------ folders the program makes and works in

namespace {

// What another account does the moment a folder of the program is made
// (through the seam after its making): exchanges it with `con`, a name of
// the same folder, when the name it is made under begins with `quale`.
struct Scambio {
    std::string quale, con;
    int esito = -1; // 0, or the errno of the exchange; -1 when not tried
    bool altro = false;
};
Scambio scambio;

void scambia_appena_creata(int cartella_fd, const char* nome) {
    if (scambio.esito != -1 || std::string_view(nome).rfind(scambio.quale, 0) != 0) return;
    scambio.altro = come_altro_utente([&] {
        scambio.esito = ::syscall(SYS_renameat2, cartella_fd, nome, cartella_fd, scambio.con.c_str(),
                                  RENAME_EXCHANGE) == 0
                            ? 0
                            : errno;
    });
}

// The entry of `cartella` that is the inode `ino`; empty when none is.
QString dove_sta(const QString& cartella, ino_t ino) {
    for (const QString& n :
         QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(cartella + n).constData(), &st) == 0 && st.st_ino == ino) return n;
    }
    return {};
}

} // namespace

// Each folder the program makes and then works in, exchanged by another
// account the moment it is made. The staging folder, made in a data folder
// every account can write (0777): exchanged with the user's "Verbali" full of
// minutes, with a link to it, with an empty folder of that account's, the
// restore says so and does nothing, in it or anywhere; the minutes stay
// whole wherever the exchange left them, the data files as they were, and a
// start then, and a restore after it, leave them so. Exchanged with an empty
// folder of the user's that is as the program makes its own (mode 0700), the
// folder works as one made new (nothing in it to lose), and the user's name
// holds such an empty folder after it. The folders made inside the staging
// folder, and the spanned backup's volumes in its private folder, are out of
// that account's reach: the exchange is refused and the work is done.
TEST_F(Ripristino, UnaCartellaScambiataAppenaCreataNonSiUsa) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account is taken only by root";
    const QString zip = archivio_dell_anno();
    const QString dischi = archivio_su_dischi();
    ASSERT_FALSE(dischi.isEmpty());
    QFile::remove(cartella_dati + "00101XX.bin");
    const QString verbali = cartella_dati + "Verbali/";
    ASSERT_TRUE(QDir().mkpath(verbali));
    scrivi_tutto(verbali + "assemblea 2025.txt", "Verbale dell'assemblea ordinaria\n");
    scrivi_tutto(verbali + "assemblea 2024.txt", "Verbale dell'assemblea straordinaria\n");
    const auto minute = impronte_cartella(verbali);
    struct stat sd {};
    ASSERT_EQ(::stat(QFile::encodeName(cartella_dati).constData(), &sd), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(cartella_dati).constData(), 0777), 0);
    vmx::pausa_dopo_la_cartella_creata = scambia_appena_creata;
    // The data files, without the folders the exchange moves about.
    const auto dati_di = [](std::map<QString, QByteArray> m) {
        std::erase_if(m, [](const auto& v) {
            return !v.first.contains('.') || v.first.startsWith('.') || v.first.contains('/');
        });
        return m;
    };
    enum class Cosa { MinuteDellUtente, Collegamento, DiUnAltro, VuotaDellUtente };
    struct Caso {
        const char* nome;
        const char* quale;
        Cosa con;
        bool dischi = false, backup = false;
    };
    const Caso casi[] = {
        {"appoggio con i verbali dell'utente", ".ripristino", Cosa::MinuteDellUtente},
        {"appoggio con un collegamento ai verbali", ".ripristino", Cosa::Collegamento},
        {"appoggio con una cartella vuota di un altro utente", ".ripristino", Cosa::DiUnAltro},
        {"appoggio con una cartella vuota dell'utente come il programma la fa", ".ripristino",
         Cosa::VuotaDellUtente},
        {"nuovi", "nuovi", Cosa::MinuteDellUtente},
        {"vecchi", "vecchi", Cosa::MinuteDellUtente},
        {"volumi del ripristino", "volumi", Cosa::MinuteDellUtente, true},
        {"volumi del backup su più dischi", "volumi", Cosa::MinuteDellUtente, false, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const bool appoggio = std::string_view(c.quale) == ".ripristino";
        // Inside the folders only this account can write, anything there is a partner.
        QString partner = appoggio ? "Verbali" : c.backup ? "Dischi.zip" : "identita";
        if (c.con == Cosa::Collegamento) {
            ASSERT_TRUE(QFile::link(verbali, cartella_dati + "verso"));
            partner = "verso";
        } else if (c.con == Cosa::DiUnAltro || c.con == Cosa::VuotaDellUtente) {
            partner = "vuota";
            ASSERT_EQ(::mkdir(QFile::encodeName(cartella_dati + partner).constData(), 0700), 0);
            if (c.con == Cosa::DiUnAltro)
                ASSERT_EQ(::chown(QFile::encodeName(cartella_dati + partner).constData(), 54321, 54321), 0);
        }
        struct stat prima {};
        if (appoggio) ASSERT_EQ(::lstat(QFile::encodeName(cartella_dati + partner).constData(), &prima), 0);
        struct stat vst {};
        ASSERT_EQ(::stat(QFile::encodeName(verbali).constData(), &vst), 0);
        const auto dati_prima = dati_di(impronte_cartella(cartella_dati));
        scambio = {c.quale, partner.toStdString()};
        u.messaggi.clear();
        if (c.backup) {
            const RuntimeProprio runtime;
            ASSERT_TRUE(runtime.pronto());
            EXPECT_FALSE(archivio_su_dischi().isEmpty());
            QFile::remove(cartella_dati + "00101XX.bin");
        } else {
            const RisultatoRipristino r = ripristina_qui(c.dischi ? dischi : zip);
            const bool rifiutato = appoggio && c.con != Cosa::VuotaDellUtente;
            EXPECT_EQ(r.esito, rifiutato ? EsitoRipristino::NonEffettuato : EsitoRipristino::Effettuato)
                << r.dettaglio.toStdString();
            if (rifiutato) {
                EXPECT_EQ(r.dettaglio, QDir::toNativeSeparators(cartella_dati) +
                                           ".ripristino: è stata sostituita da un'altra cartella mentre il "
                                           "ripristino la creava");
                EXPECT_EQ(differenze_impronte(dati_prima, dati_di(impronte_cartella(cartella_dati))), "");
            }
        }
        EXPECT_TRUE(scambio.altro);
        EXPECT_EQ(scambio.esito, appoggio ? 0 : EACCES);
        // The minutes, wherever they stand now, whole; and so after a start and a restore.
        const auto intatte = [&](const char* dopo) {
            const QString ora = dove_sta(cartella_dati, vst.st_ino);
            EXPECT_FALSE(ora.isEmpty()) << dopo;
            EXPECT_EQ(differenze_impronte(minute, impronte_cartella(cartella_dati + ora + "/")), "") << dopo;
        };
        intatte("il ripristino");
        chiudi_archivi_di_prova();
        EXPECT_TRUE(completa_ripristino_interrotto(cartella_dati));
        EXPECT_EQ(u.testi(), QStringList{});
        riapri_contesto();
        intatte("l'avvio");
        scambio.esito = 0; // no more exchanges
        EXPECT_EQ(ripristina_qui(zip).esito, EsitoRipristino::Effettuato);
        intatte("il ripristino dopo");
        if (c.con == Cosa::VuotaDellUtente) {
            struct stat ora {};
            ASSERT_EQ(::lstat(QFile::encodeName(cartella_dati + partner).constData(), &ora), 0);
            EXPECT_TRUE(S_ISDIR(ora.st_mode));
            EXPECT_EQ(ora.st_uid, prima.st_uid);
            EXPECT_EQ(ora.st_mode & 07777, 0700u);
            EXPECT_TRUE(QDir(cartella_dati + partner).isEmpty());
        }
        // Everything back as it was for the next case.
        const QString ora = dove_sta(cartella_dati, vst.st_ino);
        if (ora != "Verbali") {
            if (QFileInfo::exists(cartella_dati + "Verbali")) togli(cartella_dati, "Verbali");
            ASSERT_EQ(::rename(QFile::encodeName(cartella_dati + ora).constData(),
                               QFile::encodeName(cartella_dati + "Verbali").constData()),
                      0);
        }
        for (const QString& n : QDir(cartella_dati)
                                    .entryList({"verso", "vuota", ".ripristino*"},
                                               QDir::AllEntries | QDir::Hidden | QDir::System))
            togli(cartella_dati, n);
    }
    vmx::pausa_dopo_la_cartella_creata = nullptr;
    ASSERT_EQ(::chmod(QFile::encodeName(cartella_dati).constData(), sd.st_mode & 07777), 0);
}

namespace {
// The old set put back from a staging folder set aside, which then goes.
void rimetti_da_scartato(const QString& cartella) {
    const QString scartato = cartella + ".ripristino-scartato/";
    for (const QString& n : QDir(scartato + "vecchi").entryList(QDir::Files | QDir::Hidden))
        ASSERT_EQ(::rename(QFile::encodeName(scartato + "vecchi/" + n).constData(),
                           QFile::encodeName(cartella + n).constData()),
                  0);
    togli(cartella, ".ripristino-scartato");
}
} // namespace

// A restore killed half-way (the year swapped, its date file kept under a
// second name in the staging folder), whose journal is then edited: a line added at its head for a file the
// restore never brought, carrying everything the journal records of that
// file (its size, digest, owner, mode, names, device and inode: what
// another program of the account could copy); the date file's line taken
// out; a line added for a file never touched, recording another. The next
// start moves nothing from that journal: the folder is set aside, each file
// it names is untouched, and the message lists what is so, known from the
// files themselves (the year from the backup, the others of before), never
// a file the journal names but the restore never touched.
TEST_F(Ripristino, UnGiornaleModificatoNonMuoveNullaEIlMessaggioDiceComeStannoIFile) {
    const QString zip = archivio_dell_anno();
    ASSERT_TRUE(QFile::copy(cartella_dati + "00101.ISD", cartella_dati + "00201.ISD"));
    struct Caso {
        const char* nome;
        std::function<QByteArray(QByteArray)> modifica;
        QString motivo;
        bool con_nascite = false;
    };
    const auto aggiunta = [](const QByteArray& riga) {
        return [riga](QByteArray g) { return g.insert(g.indexOf('\n') + 1, riga); };
    };
    const Caso casi[] = {
        {"riga N aggiunta con tutto di modulo.ISD",
         aggiunta(riga('N', "modulo.ISD", {}, cartella_dati + "modulo.ISD")),
         "modulo.ISD nella cartella è un file diverso da quello registrato", true},
        {"riga N aggiunta con tutto di un altro anno",
         aggiunta(riga('N', "00201.ISD", {}, cartella_dati + "00201.ISD")),
         "00201.ISD nella cartella è un file diverso da quello registrato", true},
        {"riga del file della data tolta",
         [](QByteArray g) {
             QList<QByteArray> righe = g.split('\n');
             righe.erase(std::remove_if(righe.begin(), righe.end(),
                                        [](const QByteArray& r) { return r.startsWith("S\t00101BK.DAT\t"); }),
                         righe.end());
             return righe.join('\n');
         },
         "vecchi/00101BK.DAT non è tra i file che il giornale vi registra"},
        {"riga aggiunta in fondo per un file mai toccato",
         [&](QByteArray g) {
             return g + riga('S', "modulo.ISD", cartella_dati + "param.ISD", cartella_dati + "param.ISD");
         },
         "modulo.ISD nella cartella è un file diverso da quello registrato"},
    };
    const QChar cr(13);
    int cambi = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        if (c.con_nascite && !registra_nascite(cartella_dati)) continue;
        cond.persona("CAMBIO " + QString::number(++cambi));
        scrivi_tutto(cartella_dati + "00101BK.DAT", "14/03/2025\r\n");
        const auto prima = impronte_cartella(cartella_dati);
        ripristino_ucciso_dopo(zip, 4);
        const QString giornale = cartella_dati + ".ripristino/giornale";
        scrivi_tutto(giornale, c.modifica(leggi_tutto(giornale)));
        struct stat intatti[2]{};
        ASSERT_EQ(::stat(QFile::encodeName(cartella_dati + "modulo.ISD").constData(), &intatti[0]), 0);
        ASSERT_EQ(::stat(QFile::encodeName(cartella_dati + "00201.ISD").constData(), &intatti[1]), 0);
        u.messaggi.clear();
        chiudi_archivi_di_prova();
        EXPECT_TRUE(completa_ripristino_interrotto(cartella_dati));
        EXPECT_EQ(u.testi(),
                  (QStringList{"Cartella di lavoro del ripristino messa da parte: " +
                                   QDir::toNativeSeparators(cartella_dati + ".ripristino-scartato") + cr +
                                   "Motivo: " + c.motivo,
                               "Il ripristino è stato interrotto a metà e va rifatto. "
                               "Dal backup: 00101.ISD. Gli altri sono quelli di prima; i file "
                               "tolti sono in .ripristino-scartato/vecchi."}));
        // Each file the journal names stands as the restore killed left it.
        const auto dopo = impronte_cartella(cartella_dati);
        for (const QString& n :
             {"modulo.ISD", "00201.ISD", "gg.ISD", "param.ISD", "condo.ISD", "001.ISD", "00101BK.DAT"})
            EXPECT_TRUE(dopo.at(n) == prima.at(n)) << n.toStdString();
        struct stat ora {};
        ASSERT_EQ(::stat(QFile::encodeName(cartella_dati + "modulo.ISD").constData(), &ora), 0);
        EXPECT_EQ(ora.st_ino, intatti[0].st_ino);
        ASSERT_EQ(::stat(QFile::encodeName(cartella_dati + "00201.ISD").constData(), &ora), 0);
        EXPECT_EQ(ora.st_ino, intatti[1].st_ino);
        rimetti_da_scartato(cartella_dati);
        riapri_contesto();
    }
}

// What stands in the staging folder that the restore did not make there (a
// file of the user's among the extracted ones, a folder beside them, a
// folder among the replaced files) is never removed: the restore, done, sets
// its folder aside as it is and says so; and so does a start that finds it
// in the folder of a restore killed before its swap.
TEST_F(Ripristino, LaPuliziaToglieSoloCioCheIlRipristinoHaFatto) {
    const QString zip = archivio_dell_anno();
    struct Caso {
        const char* nome;
        std::function<void(const QString& appoggio)> pianta;
        QString dove, motivo;
    };
    const Caso casi[] = {
        {"lettera tra i file estratti",
         [](const QString& a) { scrivi_tutto(a + "nuovi/lettera.txt", "Gentile amministratore,\n"); },
         "nuovi/lettera.txt", "nuovi/lettera.txt non è un file che il ripristino vi lascia"},
        {"cartella accanto",
         [](const QString& a) {
             ASSERT_TRUE(QDir().mkpath(a + "Lettere"));
             scrivi_tutto(a + "Lettere/lettera.txt", "Gentile amministratore,\n");
         },
         "Lettere/lettera.txt", "Lettere non è un file che il ripristino vi lascia"},
        {"cartella tra i file sostituiti",
         [](const QString& a) {
             ASSERT_TRUE(QDir().mkpath(a + "vecchi/Verbali"));
             scrivi_tutto(a + "vecchi/Verbali/assemblea.txt", "Verbale\n");
         },
         "vecchi/Verbali/assemblea.txt", "vecchi/Verbali è una cartella, non un file"},
    };
    const QChar cr(13);
    const QString scartato = QDir::toNativeSeparators(cartella_dati + ".ripristino-scartato");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Planted once the swap has begun, when "vecchi" is there.
        dopo_rinomina_ripristino = [&c, this](int n, const QString&) {
            if (n == 1) c.pianta(cartella_dati + ".ripristino/");
        };
        const RisultatoRipristino r = ripristina_qui(zip);
        dopo_rinomina_ripristino = nullptr;
        EXPECT_EQ(r.esito, EsitoRipristino::Effettuato);
        EXPECT_EQ(r.avvisi,
                  (QStringList{"Cartella di lavoro del ripristino messa da parte: " + scartato + cr +
                                   "Motivo: " + c.motivo,
                               "Il ripristino era terminato: i file della cartella vengono dal backup." +
                                   QString(cr) + "I file di prima sono in .ripristino-scartato/vecchi."}));
        EXPECT_TRUE(QFileInfo::exists(cartella_dati + ".ripristino-scartato/" + c.dove));
        togli(cartella_dati, ".ripristino-scartato");

        // The same in a restore killed before its swap, found by a start.
        ASSERT_EQ(in_figlio([&] {
                      apri_condo();
                      passo_ripristino = [&](const QString& p) {
                          if (p != "vecchi") return;
                          ASSERT_TRUE(QDir().mkpath(cartella_dati + ".ripristino/vecchi"));
                          c.pianta(cartella_dati + ".ripristino/");
                          ::kill(::getpid(), SIGKILL);
                      };
                      ripristina_qui(zip);
                      return 0;
                  }),
                  128 + SIGKILL);
        u.messaggi.clear();
        chiudi_archivi_di_prova();
        EXPECT_TRUE(completa_ripristino_interrotto(cartella_dati));
        ASSERT_EQ(u.testi().size(), 2);
        EXPECT_EQ(u.testi()[0], "Cartella di lavoro del ripristino messa da parte: " + scartato + cr +
                                    "Motivo: " + c.motivo);
        EXPECT_TRUE(QFileInfo::exists(cartella_dati + ".ripristino-scartato/" + c.dove));
        togli(cartella_dati, ".ripristino-scartato");
        riapri_contesto();
    }
}

// The staging folder exchanged by another account with the user's "Verbali"
// once the files are in it: what was extracted is examined and swapped in
// through the folder held open, never by its name. The backup is not said to
// be damaged for what another did to the folder's name; the minutes stay
// whole wherever the exchange left them, and the data files are the backup's
// or as they were, never a mix.
TEST_F(Ripristino, UnaCartellaScambiataDopoLEstrazioneNonFaDireDanneggiatoIlBackup) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account is taken only by root";
    const QString zip = archivio_dell_anno();
    const QByteArray del_backup = impronta(cartella_dati + "00101.ISD");
    const QString verbali = cartella_dati + "Verbali/";
    ASSERT_TRUE(QDir().mkpath(verbali));
    scrivi_tutto(verbali + "assemblea 2025.txt", "Verbale dell'assemblea ordinaria\n");
    const auto minute = impronte_cartella(verbali);
    ASSERT_EQ(::chmod(QFile::encodeName(cartella_dati).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(verbali).constData(), 0777), 0);
    int esito = -1;
    dopo_estrazione_ripristino = [&] {
        come_altro_utente([&] {
            const int d = ::open(QFile::encodeName(cartella_dati).constData(), O_PATH | O_DIRECTORY);
            esito =
                ::syscall(SYS_renameat2, d, ".ripristino", d, "Verbali", RENAME_EXCHANGE) == 0 ? 0 : errno;
            ::close(d);
        });
    };
    const RisultatoRipristino r = ripristina_qui(zip);
    dopo_estrazione_ripristino = nullptr;
    ASSERT_EQ(esito, 0) << "the exchange did not take place";
    EXPECT_NE(r.esito, EsitoRipristino::Danneggiato) << r.file.join(" | ").toStdString();
    EXPECT_TRUE(r.esito == EsitoRipristino::Effettuato || !r.avvisi.isEmpty() || !r.dettaglio.isEmpty());
    EXPECT_EQ(impronta(cartella_dati + "00101.ISD"), del_backup);
    // The minutes, wherever the exchange left them.
    const QString dove = QFileInfo::exists(cartella_dati + ".ripristino/assemblea 2025.txt")
                             ? cartella_dati + ".ripristino/"
                             : verbali;
    EXPECT_EQ(impronte_cartella(dove), minute);
}

namespace {
// The mode (permission bits and the set-group-id and sticky bits) and group of a file.
struct Modo {
    mode_t modo = 0;
    gid_t gruppo = 0;
};
Modo modo_di(const QString& file) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0) << file.toStdString();
    return {mode_t(st.st_mode & 07777), st.st_gid};
}
void cambia_modo(const QString& file, mode_t modo, gid_t gruppo, uid_t proprietario = uid_t(-1)) {
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), proprietario, gruppo), 0) << file.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), modo), 0) << file.toStdString();
}
// What a child process wrote for the test (its messages, its outcome), then gone.
QString letto_e_tolto(const QString& file) {
    const QString t = QString::fromUtf8(leggi_tutto(file));
    QFile::remove(file);
    return t;
}
} // namespace

// A data folder as offices set it up (0755 of one account, 0777 open to
// all, 1777 with the sticky bit, 2775 a group's, everything made there
// inheriting its group), and another folder restored into of the same mode:
// the restore is done, by this account and by a colleague of the group
// whose files these are, and one killed half-way is undone whole by the
// next start; nothing of the staging folder is left, and a restored file
// keeps the permissions (and, in a group's folder, the group) of the one it
// replaced, so that the group goes on writing it. In a folder with the
// sticky bit a colleague cannot move another's files: the restore says
// whose they are and what to do, and changes nothing.
TEST_F(Ripristino, InOgniCartellaCondivisaIlRipristinoSiFaESiSistema) {
    const QString zip = archivio_dell_anno();
    const QStringList& nomi = nomi_anno;
    auto nuovi = impronte_nell_archivio(zip);
    const bool root = ::geteuid() == 0;
    // A colleague reaches the folders and the archive; what it says comes back through a file.
    const Modo dati_prima = modo_di(cartella_dati), altrove_prima = modo_di(altrove.path());
    cambia_modo(altrove.path(), 0777, altrove_prima.gruppo);
    const QString detto = altrove.path() + "/detto";
    struct Riga {
        mode_t modo;
        bool collega;
        bool fatto = true;
    };
    for (const Riga& riga : {Riga{0755, false}, Riga{0777, false}, Riga{01777, false}, Riga{02775, false},
                             Riga{0777, true}, Riga{02775, true}, Riga{01777, true, false}}) {
        SCOPED_TRACE(QString::number(riga.modo, 8).toStdString() + (riga.collega ? " collega" : ""));
        if (riga.collega && !root) continue;
        const gid_t gruppo = riga.modo & S_ISGID || riga.collega ? GRUPPO_UFFICIO : dati_prima.gruppo;
        // The folder's files as the office keeps them: this account's, of the folder's group, which
        // writes them too.
        int cambi = 0;
        const auto cambia = [&] {
            cond.persona("CAMBIO " + QString::number(++cambi));
            scrivi_tutto(cartella_dati + "00101BK.DAT", "14/03/2025\r\n");
            chiudi_archivi_di_prova();
        };
        cambia();
        cambia_modo(cartella_dati, riga.modo, gruppo);
        for (const QString& f : QDir(cartella_dati).entryList(QDir::Files | QDir::Hidden))
            cambia_modo(cartella_dati + f, riga.collega ? 0664 : 0644, gruppo, ::geteuid());
        std::map<QString, QByteArray> vecchi;
        std::map<QString, Modo> modi;
        for (const QString& n : nomi) {
            vecchi[n] = impronta(cartella_dati + n);
            modi[n] = modo_di(cartella_dati + n);
        }
        // Runs `lavoro` in a process of this account or of the colleague: its exit code.
        const auto come = [&](const std::function<int()>& lavoro) {
            return in_figlio([&] { return riga.collega && !diventa_collega() ? 99 : lavoro(); });
        };
        const auto ripristino = [&](const QString& dest) {
            return come([&] {
                apri_condo();
                const RisultatoRipristino r = ripristina_qui(zip, true, dest);
                scrivi_tutto(detto, (r.dettaglio + r.avvisi.join("|")).toUtf8());
                return int(r.esito);
            });
        };
        const auto nulla_lasciato = [](const QString& cartella) {
            return QDir(cartella).entryList({".ripristino*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
        };

        // In place.
        const int esito = ripristino({});
        const QString dettaglio = letto_e_tolto(detto);
        if (!riga.fatto) {
            EXPECT_EQ(esito, int(EsitoRipristino::NonEffettuato));
            // The registry's copy, another's, stops nothing: the year it would replace does.
            EXPECT_TRUE(
                dettaglio.startsWith("00101.ISD: è dell'utente root in una cartella con lo sticky bit, dove "
                                     "solo quell'utente può spostarlo: il ripristino lo lascia com'è e non "
                                     "lo sostituisce. Può toglierlo solo l'amministratore del sistema."))
                << dettaglio.toStdString();
            for (const QString& n : nomi)
                EXPECT_TRUE(impronta(cartella_dati + n) == vecchi[n]) << n.toStdString();
            EXPECT_EQ(nulla_lasciato(cartella_dati), QStringList{});
            continue;
        }
        ASSERT_EQ(esito, int(EsitoRipristino::Effettuato)) << dettaglio.toStdString();
        EXPECT_EQ(dettaglio, "");
        EXPECT_EQ(nulla_lasciato(cartella_dati), QStringList{});
        for (const QString& n : nomi) {
            EXPECT_TRUE(impronta(cartella_dati + n) == nuovi[n]) << n.toStdString();
            const Modo m = modo_di(cartella_dati + n);
            EXPECT_EQ(m.modo, modi[n].modo) << n.toStdString();
            EXPECT_EQ(m.gruppo, modi[n].gruppo) << n.toStdString();
        }
        EXPECT_EQ(database_di_ripristino_non_finito(cartella_dati), QStringList{});

        // Killed half-way, then a start.
        riapri_contesto();
        cambia();
        for (const QString& n : nomi)
            vecchi[n] = impronta(cartella_dati + n);
        EXPECT_EQ(come([&] {
                      ripristino_ucciso_dopo(zip, 3);
                      return 0;
                  }),
                  0);
        ASSERT_TRUE(QFileInfo::exists(cartella_dati + ".ripristino"));
        EXPECT_EQ(come([&] {
                      const bool fatto = completa_ripristino_interrotto(cartella_dati);
                      scrivi_tutto(detto, u.testi().join("|").toUtf8());
                      return fatto ? 0 : 1;
                  }),
                  0);
        EXPECT_TRUE(letto_e_tolto(detto).startsWith("Ripristino interrotto annullato"));
        EXPECT_EQ(nulla_lasciato(cartella_dati), QStringList{});
        for (const QString& n : nomi)
            EXPECT_TRUE(impronta(cartella_dati + n) == vecchi[n]) << n.toStdString();

        // Into another folder of the same mode.
        QTemporaryDir alt;
        cambia_modo(alt.path(), riga.modo, gruppo);
        const int esito_altrove = ripristino(alt.path());
        EXPECT_EQ(esito_altrove, int(EsitoRipristino::Effettuato)) << letto_e_tolto(detto).toStdString();
        QFile::remove(detto);
        EXPECT_EQ(nulla_lasciato(alt.path()), QStringList{});
        for (const QString& n : nomi)
            EXPECT_TRUE(impronta(alt.path() + "/" + n) == nuovi[n]) << n.toStdString();
        riapri_contesto();
    }
    chiudi_archivi_di_prova();
    cambia_modo(cartella_dati, dati_prima.modo, dati_prima.gruppo);
    cambia_modo(altrove.path(), altrove_prima.modo, altrove_prima.gruppo);
    riapri_contesto();
}

// A restore killed after its seventh rename (the year, its date file and
// the condominium's file swapped, the agenda moved out), in a folder open
// to all; then
// another account renames the staging folder away, or exchanges it with the
// user's "Verbali". Each start says that the restore was not finished and
// must be made again, which files come from the backup and where the
// staging folder with the old files now is (listed among the staging
// folders left), and opens nothing as whole without saying so; a restore of
// the backup made again finishes it, and the next start says nothing.
TEST_F(Ripristino, UnAvvioSaDiUnRipristinoNonFinitoAncheSenzaLaSuaCartella) {
    const QString zip = archivio_dell_anno();
    const Modo dati_prima = modo_di(cartella_dati);
    const QChar cr(13);
    for (const bool scambiata : {false, true}) {
        SCOPED_TRACE(scambiata ? "scambiata con Verbali" : "spostata");
        cond.persona(scambiata ? "CAMBIO 2" : "CAMBIO 1");
        chiudi_archivi_di_prova();
        cambia_modo(cartella_dati, 0777, dati_prima.gruppo);
        ripristino_ucciso_dopo(zip, 10);
        ASSERT_TRUE(QFileInfo::exists(cartella_dati + ".ripristino/vecchi/gg.ISD"))
            << "kept, not yet replaced";
        QDir().mkpath(cartella_dati + "Verbali");
        scrivi_tutto(cartella_dati + "Verbali/verbale.txt", "assemblea");
        int esito = -1;
        const bool altro = come_altro_utente([&] {
            const int d = ::open(QFile::encodeName(cartella_dati).constData(), O_RDONLY | O_DIRECTORY);
            esito = scambiata ? ::syscall(SYS_renameat2, d, ".ripristino", d, "Verbali", RENAME_EXCHANGE)
                              : ::renameat(d, ".ripristino", d, "spostata");
            ::close(d);
        });
        ASSERT_EQ(esito, 0);
        EXPECT_EQ(altro, ::geteuid() == 0);
        const QString dove = QDir::toNativeSeparators(cartella_dati + (scambiata ? "Verbali" : "spostata"));
        // One box: the restore to be made again, where its staging folder is, and that its "vecchi"
        // holds the only copies of what the folder holds of the backup.
        const QStringList non_finito = {
            "Ripristino degli archivi non terminato: va rifatto. La cartella di lavoro del ripristino non è "
            "al "
            "suo posto: ora è " +
            dove +
            ". Nella sua vecchi sono le sole copie dei file di prima: 001.ISD, 00101.ISD. Nella "
            "cartella dei dati 001.ISD, 00101.ISD sono del backup. Non va tolta: si "
            "rimettano quei file al loro posto, o si rifaccia il ripristino."};
        for (int avvio = 0; avvio < 2; ++avvio) {
            u.messaggi.clear();
            EXPECT_TRUE(completa_ripristino_interrotto(cartella_dati));
            ASSERT_EQ(u.testi().size(), scambiata ? 2 : 1) << u.testi().join("|").toStdString();
            for (const QString& t : u.testi())
                EXPECT_TRUE(sta_nel_riquadro(t)) << t;
            if (scambiata)
                EXPECT_TRUE(u.testi()[0].contains("è una cartella che il programma non ha creato"))
                    << u.testi()[0].toStdString();
            EXPECT_EQ(u.testi().mid(scambiata ? 1 : 0), non_finito);
            EXPECT_TRUE(
                QFileInfo::exists(cartella_dati + (scambiata ? "Verbali" : "spostata") + "/vecchi/gg.ISD"));
        }
        // Nothing of the user's goes into the staging folder at the name "Verbali": it is said, and not used.
        if (scambiata) {
            u.messaggi.clear();
            EXPECT_EQ(sottocartella_dati("Verbali"), QString());
            ASSERT_EQ(u.testi().size(), 1);
            EXPECT_TRUE(u.testi()[0].startsWith("Cartella non usata" + QString(cr) + "Cartella: " + dove +
                                                cr +
                                                "È la cartella di lavoro di un ripristino non terminato"))
                << u.testi()[0].toStdString();
        }
        // The names put back by hand, the restore made again: finished, nothing more said.
        if (scambiata) {
            ASSERT_EQ(::rename(QFile::encodeName(cartella_dati + ".ripristino").constData(),
                               QFile::encodeName(cartella_dati + "Verbali.utente").constData()),
                      0);
            togli(cartella_dati, "Verbali");
            ASSERT_EQ(::rename(QFile::encodeName(cartella_dati + "Verbali.utente").constData(),
                               QFile::encodeName(cartella_dati + "Verbali").constData()),
                      0);
        } else {
            togli(cartella_dati, "spostata");
        }
        apri_condo();
        const RisultatoRipristino r = ripristina_qui(zip);
        EXPECT_EQ(r.esito, EsitoRipristino::Effettuato) << r.dettaglio.toStdString();
        EXPECT_EQ(database_di_ripristino_non_finito(cartella_dati), QStringList{});
        u.messaggi.clear();
        chiudi_archivi_di_prova();
        EXPECT_TRUE(completa_ripristino_interrotto(cartella_dati));
        EXPECT_EQ(u.testi(), QStringList{});
        EXPECT_EQ(leggi_tutto(cartella_dati + "Verbali/verbale.txt"), "assemblea");
        riapri_contesto();
    }
    cambia_modo(cartella_dati, dati_prima.modo, dati_prima.gruppo);
}

// A restore killed once its swap is complete (every database still carries
// the mark of a restore not finished), its staging folder moved out of the
// data folder by hand: the start says it must be made again. It is made
// again, and that redo is killed at each of its steps and settled by the
// next start (or not killed at all); a redo made once more then leaves
// nothing behind: no database, nor the registry's copy it made first,
// carries a mark, and the next start says nothing and asks for no restore.
TEST_F(Ripristino, UnRipristinoRifattoNonLasciaNullaDietro) {
    const QString zip = archivio_dell_anno();
    QTemporaryDir fuori;
    const auto rifatto = [&] {
        apri_condo();
        return ripristina_qui(zip);
    };
    for (int k = 0;; ++k) {
        SCOPED_TRACE("rifatto e fermato al passo " + std::to_string(k));
        cond.persona("CAMBIO " + QString::number(k));
        chiudi_archivi_di_prova();
        ASSERT_EQ(in_figlio([&] {
                      passo_ripristino = [](const QString& p) {
                          if (p == "completato") ::kill(::getpid(), SIGKILL);
                      };
                      rifatto();
                      return 0;
                  }),
                  128 + SIGKILL);
        ASSERT_TRUE(QDir().rename(cartella_dati + ".ripristino", fuori.path() + "/spostata"));
        u.messaggi.clear();
        bool da_rifare = false;
        EXPECT_TRUE(completa_ripristino_interrotto(cartella_dati, &da_rifare));
        EXPECT_TRUE(da_rifare);
        ASSERT_EQ(u.testi().size(), 1);
        EXPECT_TRUE(u.testi()[0].startsWith("Ripristino degli archivi non terminato: va rifatto.") &&
                    u.testi()[0].contains("condo.ISD"))
            << u.testi()[0].toStdString();
        // The redo, killed at its k-th step; the start after it.
        bool fermato = false;
        if (k > 0) {
            const int esito = in_figlio([&] {
                int contati = 0;
                passo_ripristino = [&](const QString&) {
                    if (++contati == k) ::kill(::getpid(), SIGKILL);
                };
                rifatto();
                return 0;
            });
            fermato = esito == 128 + SIGKILL;
            EXPECT_TRUE(fermato || esito == 0) << esito;
            EXPECT_TRUE(completa_ripristino_interrotto(cartella_dati));
        }
        const RisultatoRipristino r = rifatto();
        EXPECT_EQ(r.esito, EsitoRipristino::Effettuato) << r.dettaglio.toStdString();
        chiudi_archivi_di_prova();
        EXPECT_EQ(database_di_ripristino_non_finito(cartella_dati), QStringList{});
        EXPECT_FALSE(segnato(leggi_tutto(cartella_dati + "tmpcondo.ISD")));
        u.messaggi.clear();
        da_rifare = true;
        EXPECT_TRUE(completa_ripristino_interrotto(cartella_dati, &da_rifare));
        EXPECT_FALSE(da_rifare);
        EXPECT_EQ(u.testi(), QStringList{});
        EXPECT_EQ(QDir(cartella_dati).entryList({".ripristino*"}, QDir::AllEntries | QDir::Hidden),
                  QStringList{});
        riapri_contesto();
        QDir(fuori.path() + "/spostata").removeRecursively();
        if (k > 0 && !fermato) break;
    }
}

// Two restores into one folder at once (two workstations; into another
// folder, a group's, the first by a colleague of the group): the second is
// refused at once, saying that a restore runs at another workstation, as a
// start says, and touches nothing of the first, which is done whole.
TEST_F(Ripristino, UnSoloRipristinoAllaVoltaInOgniCartella) {
    const QString zip = archivio_dell_anno();
    const bool root = ::geteuid() == 0;
    const Modo altrove_prima = modo_di(altrove.path());
    cambia_modo(altrove.path(), 0755, altrove_prima.gruppo);
    QTemporaryDir alt;
    cambia_modo(alt.path(), 02775, GRUPPO_UFFICIO);
    for (const bool in_altra : {false, true}) {
        SCOPED_TRACE(in_altra ? "in un'altra cartella, da un collega" : "nella cartella dei dati");
        const QString dest = in_altra ? alt.path() : QString();
        int via[2], ritorno[2];
        ASSERT_EQ(::pipe(via), 0);
        ASSERT_EQ(::pipe(ritorno), 0);
        chiudi_archivi_di_prova();
        const pid_t prima = avvia_figlio([&] {
            if (in_altra && root && !diventa_collega()) return 99;
            dopo_estrazione_ripristino = [&] {
                char c = 'e';
                if (::write(ritorno[1], &c, 1) != 1 || ::read(via[0], &c, 1) != 1) ::_exit(98);
            };
            apri_condo();
            return int(ripristina_qui(zip, true, dest).esito);
        });
        char c = 0;
        ASSERT_EQ(::read(ritorno[0], &c, 1), 1);
        riapri_contesto();
        u.messaggi.clear();
        if (in_altra) {
            BACK2 w;
            controllo<QLineEdit>(w, "text1")->setText(zip);
            controllo<QRadioButton>(w, "Option2")->click();
            controllo<QLineEdit>(w, "text2")->setText(alt.path());
            controllo<QPushButton>(w, "Command2")->click();
            EXPECT_EQ(u.testi(), (QStringList{"Un ripristino degli archivi è in corso su un'altra postazione "
                                              "nella cartella " +
                                                  QDir::toNativeSeparators(alt.path()) +
                                                  ": si potrà ripristinare quando sarà terminato.",
                                              "Il ripristino non è stato effettuato"}));
        } else {
            const RisultatoRipristino r = ripristina_qui(zip);
            EXPECT_EQ(r.esito, EsitoRipristino::AltroRipristino);
            EXPECT_EQ(r.dettaglio, QDir::toNativeSeparators(cartella_dati.chopped(1)));
        }
        c = 'g';
        ASSERT_EQ(::write(via[1], &c, 1), 1);
        for (int fd : {via[0], via[1], ritorno[0], ritorno[1]})
            ::close(fd);
        EXPECT_EQ(attendi_figlio(prima), int(EsitoRipristino::Effettuato));
        const QString cartella = in_altra ? alt.path() + "/" : cartella_dati;
        for (const QString& n : {"00101.ISD", "001.ISD", "00101BK.DAT"})
            EXPECT_TRUE(leggi_tutto(cartella + n) == voce_unzip(zip, voce(n))) << n.toStdString();
        EXPECT_EQ(QDir(cartella).entryList({".ripristino*"}, QDir::AllEntries | QDir::Hidden | QDir::System),
                  QStringList{});
        if (in_altra && root) EXPECT_EQ(QFileInfo(cartella + "00101.ISD").ownerId(), COLLEGA);
        riapri_contesto();
    }
    cambia_modo(altrove.path(), altrove_prima.modo, altrove_prima.gruppo);
}

// Another account, in a folder open to all, puts a file of its own at a
// data name while a restore runs: before the restore records the files,
// between two renames, or in place of a file just restored. Its file is
// named ("è di un altro utente") and left at its name, never moved into
// the user's folders nor removed; the restore is not done and the folder
// goes back to the old set, but for that file. Where the files no longer
// match what the restore recorded, its staging folder is set aside at once
// and the restore says where; the next start lists the folders set aside,
// and the databases the restore brought and never finished.
TEST_F(Ripristino, IlFileMessoDaUnAltroUtenteDuranteIlRipristinoGliResta) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs root";
    const QString zip = archivio_dell_anno();
    cambia_dopo_il_backup();
    const Modo dati_prima = modo_di(cartella_dati);
    chiudi_archivi_di_prova();
    cambia_modo(cartella_dati, 0777, dati_prima.gruppo);
    const auto prima = file_della_cartella(QFile::encodeName(cartella_dati).toStdString());
    riapri_contesto();
    // The other account's file, made by it and renamed over `nome`.
    const auto metti_il_suo = [&](const QString& nome) {
        come_altro_utente([&] {
            const int d = ::open(QFile::encodeName(cartella_dati).constData(), O_RDONLY | O_DIRECTORY);
            const int f = ::openat(d, "suo", O_WRONLY | O_CREAT | O_EXCL, 0644);
            EXPECT_EQ(::write(f, "suo", 3), 3);
            ::close(f);
            EXPECT_EQ(::renameat(d, "suo", d, QFile::encodeName(nome).constData()), 0);
            ::close(d);
        });
    };

    struct Caso {
        const char* nome;
        QString file;
        int rinomina; // 0: once the entries are extracted
        QString dettaglio;
        bool messa_da_parte = false;
    };
    const Caso casi[] = {
        // Named by name; in a folder open to all, the user may remove it, and is told so.
        {"prima del giornale", "00101.ISD", 0,
         "00101.ISD: è dell'utente nobody, che non può scrivere gli archivi della cartella: il ripristino lo "
         "lascia com'è e non lo sostituisce. Può toglierlo chiunque usi la cartella, anche l'utente che usa "
         "ora il programma. Tolto il file, si rifaccia il ripristino."},
        // Undone whole by itself: nothing else changed, and who can remove the file is said.
        {"tra due rinomine", "001.ISD", 2,
         "001.ISD: è cambiato mentre il ripristino lo sostituiva: al suo posto è stato messo un file "
         "dell'utente nobody, che il ripristino lascia com'è. Il ripristino si è annullato da sé: gli altri "
         "file della cartella sono quelli di prima. Può toglierlo chiunque usi la cartella, anche l'utente "
         "che usa ora il programma. Tolto il file, si rifaccia il ripristino."},
        {"al posto di un file appena ripristinato", "00101.ISD", 2,
         "00101.ISD: appena ripristinato, al suo posto è stato messo un file dell'utente nobody, che il "
         "ripristino lascia com'è; la sostituzione non si è potuta annullare. Può toglierlo chiunque usi la "
         "cartella, anche l'utente che usa ora il programma.",
         true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        dopo_estrazione_ripristino = [&] {
            if (c.rinomina == 0) metti_il_suo(c.file);
        };
        dopo_rinomina_ripristino = [&](int n, const QString&) {
            if (n == c.rinomina) metti_il_suo(c.file);
        };
        const RisultatoRipristino r = ripristina_qui(zip);
        dopo_estrazione_ripristino = nullptr;
        dopo_rinomina_ripristino = nullptr;
        EXPECT_EQ(r.esito, EsitoRipristino::NonEffettuato);
        EXPECT_EQ(r.dettaglio, c.dettaglio);
        EXPECT_EQ(r.annullato, c.rinomina > 0 && !c.messa_da_parte);
        chiudi_archivi_di_prova();
        // The other account's file, as it made it, at its name.
        EXPECT_EQ(leggi_tutto(cartella_dati + c.file), "suo");
        EXPECT_EQ(QFileInfo(cartella_dati + c.file).ownerId(), 65534u);
        const QString scartata = QDir::toNativeSeparators(cartella_dati + ".ripristino-scartato");
        if (c.messa_da_parte) {
            ASSERT_EQ(r.avvisi.size(), 2) << r.avvisi.join("|").toStdString();
            EXPECT_TRUE(
                r.avvisi[0].startsWith("Cartella di lavoro del ripristino messa da parte: " + scartata))
                << r.avvisi[0].toStdString();
            EXPECT_TRUE(r.avvisi[1].contains("Né di prima né del backup: 00101.ISD."))
                << r.avvisi[1].toStdString();
            // The user's own year, where the message says.
            EXPECT_TRUE(leggi_tutto(cartella_dati + ".ripristino-scartato/vecchi/00101.ISD") ==
                        QByteArray::fromStdString(prima.at("00101.ISD")));
            u.messaggi.clear();
            EXPECT_TRUE(completa_ripristino_interrotto(cartella_dati));
            // One box; the user's only copy of the year is in the folder set aside: never called removable.
            EXPECT_EQ(u.testi(),
                      QStringList{
                          "Ripristino degli archivi non terminato: va rifatto. La cartella di lavoro del "
                          "ripristino non è al suo posto: ora è " +
                          scartata +
                          ". Nella sua vecchi sono le sole copie dei file di prima: 001.ISD, 00101.ISD, "
                          "condo.ISD, gg.ISD, param.ISD. Nella cartella dei dati 001.ISD, condo.ISD, gg.ISD, "
                          "param.ISD sono del backup; 00101.ISD è dell'utente nobody. Non va tolta: si "
                          "rimettano quei file al loro posto, o si rifaccia il ripristino."});
            for (const QString& t : u.testi())
                EXPECT_TRUE(sta_nel_riquadro(t)) << t.toStdString();
            EXPECT_FALSE(sta_nel_riquadro("1\r2\r3\r4\r5\r6\r7")) << "the box shows five lines";
            togli(cartella_dati, ".ripristino-scartato");
        } else {
            EXPECT_EQ(r.avvisi, QStringList{});
            const auto dopo = file_della_cartella(QFile::encodeName(cartella_dati).toStdString());
            for (const auto& [nome, byte] : prima)
                if (nome != c.file.toStdString() && nome != "tmpcondo.ISD")
                    EXPECT_TRUE(dopo.count(nome) && dopo.at(nome) == byte) << nome;
        }
        EXPECT_EQ(
            QDir(cartella_dati).entryList({".ripristino*"}, QDir::AllEntries | QDir::Hidden | QDir::System),
            QStringList{});
        QFile::remove(cartella_dati + c.file);
        rimetti_cartella(QFile::encodeName(cartella_dati).toStdString(), prima);
        riapri_contesto();
    }
    chiudi_archivi_di_prova();
    cambia_modo(cartella_dati, dati_prima.modo, dati_prima.gruppo);
    riapri_contesto();
}

// A restore that extracts its archive and then changes nothing (a database
// of the archive damaged; the swap undone whole because another account
// put its file at a name meanwhile) leaves its bar at 0, not full. The
// undone one says, in its own box, that nothing else changed and who can
// remove the file.
TEST_F(Ripristino, UnRipristinoCheNonCambiaNullaNonLasciaLaBarraPiena) {
    const QString zip = archivio_dell_anno();
    const QString danneggiato = archivio_python("danneggiato.zip", {voce("00101.ISD")});
    const bool root = ::geteuid() == 0;
    const Modo dati_prima = modo_di(cartella_dati);
    chiudi_archivi_di_prova();
    cambia_modo(cartella_dati, 0777, dati_prima.gruppo);
    riapri_contesto();
    for (const bool altrui : {false, true}) {
        SCOPED_TRACE(altrui ? "annullato da sé" : "archivio danneggiato");
        if (altrui && !root) continue;
        // Another account's file renamed over the year's name, once the swap has begun.
        dopo_rinomina_ripristino = [&](int n, const QString&) {
            if (!altrui || n != 2) return;
            come_altro_utente([&] {
                const QByteArray suo = QFile::encodeName(cartella_dati + "suo");
                const int f = ::open(suo.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                ::close(f);
                EXPECT_EQ(::rename(suo.constData(), QFile::encodeName(cartella_dati + "001.ISD").constData()),
                          0);
            });
        };
        u.messaggi.clear();
        BACK2 w;
        auto* barra = controllo<QProgressBar>(w, "ProgressBar1");
        int massimo = 0;
        QObject::connect(barra, &QProgressBar::valueChanged,
                         [&massimo](int v) { massimo = std::max(massimo, v); });
        controllo<QLineEdit>(w, "text1")->setText(altrui ? zip : danneggiato);
        controllo<QPushButton>(w, "Command2")->click();
        dopo_rinomina_ripristino = nullptr;
        EXPECT_EQ(massimo, 100) << "extracted whole";
        EXPECT_EQ(barra->value(), 0);
        ASSERT_EQ(u.messaggi.size(), 2u) << u.testi().join("|").toStdString();
        EXPECT_EQ(u.testi()[1], "Il ripristino non è stato effettuato");
        if (altrui) {
            EXPECT_EQ(u.messaggi[0].titolo, "Ripristino annullato");
            EXPECT_EQ(u.testi()[0], "001.ISD: è cambiato mentre il ripristino lo sostituiva: al suo posto è "
                                    "stato messo un file dell'utente nobody, che il ripristino lascia com'è. "
                                    "Il ripristino si è annullato da sé: gli altri file della cartella sono "
                                    "quelli di prima. Può toglierlo chiunque usi la cartella, anche l'utente "
                                    "che usa ora il programma. Tolto il file, si rifaccia il ripristino.");
            chiudi_archivi_di_prova();
            QFile::remove(cartella_dati + "001.ISD");
            riapri_contesto();
        }
    }
    chiudi_archivi_di_prova();
    cambia_modo(cartella_dati, dati_prima.modo, dati_prima.gruppo);
    riapri_contesto();
}

// In a folder open to all with the sticky bit, where another account can
// make any name that is free: a restore paused after each step of its swap,
// and a start paused before each step of undoing one killed after each
// step. At every pause each data name the swap names holds a file, and
// another account's file put there (made at the name, or renamed over it)
// never lands: the restore is done, and each undo gives the whole old set.
TEST_F(Ripristino, NessunNomeDeiDatiRestaVuotoPerUnAltroUtente) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs root";
    const QString zip = archivio_dell_anno();
    const auto nuovi = impronte_nell_archivio(zip);
    const Modo dati_prima = modo_di(cartella_dati);
    chiudi_archivi_di_prova();
    cambia_modo(cartella_dati, 01777, dati_prima.gruppo);
    riapri_contesto();
    int pause = 0, vuoti = 0, messi = 0;
    // Each data name looked at, and the other account's file tried at it both ways.
    const auto pausa = [&] {
        ++pause;
        for (const QString& n : nomi_anno)
            if (vmx::tipo_voce(QFile::encodeName(cartella_dati + n).toStdString()) == vmx::TipoVoce::Assente)
                ++vuoti;
        come_altro_utente([&] {
            const int d = ::open(QFile::encodeName(cartella_dati).constData(), O_RDONLY | O_DIRECTORY);
            for (const QString& n : nomi_anno) {
                const QByteArray nome = QFile::encodeName(n);
                const int f = ::openat(d, nome.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                if (f >= 0) {
                    ++messi;
                    ::close(f);
                }
                const int suo = ::openat(d, "suo", O_WRONLY | O_CREAT | O_EXCL, 0644);
                if (suo >= 0) ::close(suo);
                if (::renameat(d, "suo", d, nome.constData()) == 0) ++messi;
                ::unlinkat(d, "suo", 0);
            }
            ::close(d);
        });
    };
    dopo_rinomina_ripristino = [&](int, const QString&) { pausa(); };
    const RisultatoRipristino r = ripristina_qui(zip);
    dopo_rinomina_ripristino = nullptr;
    EXPECT_EQ(r.esito, EsitoRipristino::Effettuato) << r.dettaglio;
    const int passi = pause;
    EXPECT_EQ(passi, 3 * int(nomi_anno.size()));
    EXPECT_EQ(vuoti, 0);
    EXPECT_EQ(messi, 0);
    for (const QString& n : nomi_anno)
        EXPECT_TRUE(impronta(cartella_dati + n) == nuovi.at(n)) << n;

    for (int k = 1; k <= passi; ++k) {
        SCOPED_TRACE("ucciso dopo il passo " + std::to_string(k));
        cond.persona("CAMBIO " + QString::number(k));
        scrivi_tutto(cartella_dati + "00101BK.DAT", "14/03/2025\r\n");
        std::map<QString, QByteArray> vecchi;
        for (const QString& n : nomi_anno)
            vecchi[n] = impronta(cartella_dati + n);
        ripristino_ucciso_dopo(zip, k);
        pause = vuoti = messi = 0;
        pausa();
        passo_ripristino = [&](const QString&) { pausa(); };
        chiudi_archivi_di_prova();
        EXPECT_TRUE(completa_ripristino_interrotto(cartella_dati));
        passo_ripristino = nullptr;
        EXPECT_GT(pause, 1);
        EXPECT_EQ(vuoti, 0);
        EXPECT_EQ(messi, 0);
        EXPECT_FALSE(QFileInfo::exists(cartella_dati + ".ripristino"));
        for (const QString& n : nomi_anno)
            EXPECT_TRUE(impronta(cartella_dati + n) == vecchi[n]) << n;
        // Undone, the restore changed nothing: no copy of the registry is left either.
        EXPECT_FALSE(QFileInfo::exists(cartella_dati + "tmpcondo.ISD"));
        riapri_contesto();
    }
    chiudi_archivi_di_prova();
    cambia_modo(cartella_dati, dati_prima.modo, dati_prima.gruppo);
    riapri_contesto();
}

// A spanned archive restored onto a disk with little room: each volume's
// size, with the volumes already copied and the join that follows them,
// is compared with the free space before a byte of it is copied. A first
// volume of 2 GiB that takes 4 KiB on its own disk (a sparse file), and a
// disk one byte short of the copies and their join, refuse the restore at
// once naming the volume, its size and the free space; with room enough it
// is done.
TEST_F(Ripristino, UnArchivioSuPiuDischiGuardaLoSpazioPrimaDiCopiare) {
    const QString zip = archivio_su_dischi();
    ASSERT_FALSE(zip.isEmpty());
    QFile::remove(cartella_dati + "00101XX.bin");
    const QStringList volumi = QDir(altrove.path()).entryList({"Dischi.z*"}, QDir::Files, QDir::Name);
    ASSERT_GE(volumi.size(), 3);
    qint64 totale = 0;
    for (const QString& v : volumi)
        totale += QFileInfo(altrove.path() + "/" + v).size();
    // The disk of the staging folder: `capacita` bytes, less the volumes the restore has copied there.
    qint64 capacita = 0;
    bool copiato_oltre = false;
    spazio_libero_ripristino = [&](const QString&) {
        qint64 usato = 0;
        QDirIterator it(cartella_dati + ".ripristino/volumi", QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            it.next();
            usato += it.fileInfo().size();
            copiato_oltre = copiato_oltre || it.fileInfo().size() > (qint64(1) << 30);
        }
        return capacita - usato;
    };
    const auto byte = [](qint64 n) { return QLocale(QLocale::Italian).toString(n) + " byte"; };
    const QString disco = QDir::toNativeSeparators(cartella_dati + ".ripristino/volumi");
    const QString ultimo = volumi[volumi.size() - 2]; // asked for last (Dischi.zip comes first)
    const qint64 ultimo_byte = QFileInfo(altrove.path() + "/" + ultimo).size();
    const qint64 gia = totale - ultimo_byte;
    struct Caso {
        const char* nome;
        qint64 capacita;
        QString errore; // empty: done
    };
    const Caso casi[] = {
        {"un byte di meno", 2 * totale - 1,
         "Errore durante il ripristino: " + altrove.path() + "/" + ultimo + ": il volume occupa " +
             byte(ultimo_byte) + "; per copiarlo e unirlo ai volumi già copiati (" + byte(gia) +
             ") ne servono " + byte(2 * totale - gia) + ", più dello spazio libero sul disco di " + disco +
             " (" + byte(2 * totale - 1 - gia) + ")"},
        {"abbastanza", 4 * totale + (8 << 20), {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        capacita = c.capacita;
        u.messaggi.clear();
        richieste.clear();
        BACK2 w;
        controllo<QLineEdit>(w, "text1")->setText(zip);
        controllo<QPushButton>(w, "Command2")->click();
        const QStringList attesi = c.errore.isEmpty()
                                       ? QStringList{"Ripristino effettuato"}
                                       : QStringList{c.errore, "Il ripristino non è stato effettuato"};
        EXPECT_EQ(u.testi().join("|").toStdString(), attesi.join("|").toStdString());
        EXPECT_EQ(richieste, QStringList{});
        EXPECT_EQ(QFileInfo::exists(cartella_dati + "00101XX.bin"), c.errore.isEmpty());
    }
    // The first volume, 2 GiB on a disk of 256 MiB: refused before it is copied.
    const QString primo = altrove.path() + "/" + volumi[0];
    ASSERT_EQ(::truncate(QFile::encodeName(primo).constData(), qint64(2) << 30), 0);
    capacita = qint64(256) << 20;
    const qint64 gia_copiato = QFileInfo(zip).size();
    u.messaggi.clear();
    const RisultatoRipristino r = ripristina_qui(zip);
    EXPECT_EQ(r.esito, EsitoRipristino::NonEffettuato);
    EXPECT_EQ(r.dettaglio.toStdString(),
              QString(primo + ": il volume occupa " + byte(qint64(2) << 30) +
                      "; per copiarlo e unirlo ai volumi già copiati (" + byte(gia_copiato) +
                      ") ne servono " + byte((qint64(4) << 30) + gia_copiato) +
                      ", più dello spazio libero sul disco di " + disco + " (" +
                      byte(capacita - gia_copiato) + ")")
                  .toStdString());
    EXPECT_FALSE(copiato_oltre);
    EXPECT_EQ(richieste, QStringList{});
    spazio_libero_ripristino = nullptr;
}

// What a journal can still be made to say: the account running the program
// re-makes a file after the staging folder of a restore killed half-way
// and adds its line, with everything the journal records of it, in the
// journal's order. The next start takes that file for one the restore
// brought and takes it out with the others; it names every file it takes
// out and puts back, so the user knows. A swap complete but for its last
// step is finished, its files named.
TEST_F(Ripristino, UnAvvioNominaOgniFileCheToglieORimette) {
    const QString zip = archivio_dell_anno();
    if (!registra_nascite(cartella_dati)) GTEST_SKIP() << "the disk records no creation times";
    cambia_dopo_il_backup();
    const auto prima = impronte_cartella(cartella_dati);
    // The year replaced, the date file's new one at its name, its old one not yet dropped from "nuovi".
    ripristino_ucciso_dopo(zip, 5);
    ASSERT_TRUE(QFile::copy(cartella_dati + "param.ISD", cartella_dati + "00201.ISD"));
    const QString giornale = cartella_dati + ".ripristino/giornale";
    QByteArray g = leggi_tutto(giornale);
    scrivi_tutto(giornale,
                 g.insert(g.indexOf('\n') + 1, riga('N', "00201.ISD", {}, cartella_dati + "00201.ISD")));
    u.messaggi.clear();
    chiudi_archivi_di_prova();
    EXPECT_TRUE(completa_ripristino_interrotto(cartella_dati));
    const QChar cr(13);
    EXPECT_EQ(u.testi(),
              QStringList{"Ripristino interrotto annullato: i file della cartella sono di nuovo quelli "
                          "di prima. Cartella: " +
                          QDir::toNativeSeparators(cartella_dati.chopped(1)) +
                          ". Tolti i file del backup: 00201.ISD, 00101.ISD, 00101BK.DAT. Rimessi i file di "
                          "prima: 00101.ISD, 00101BK.DAT."});
    EXPECT_TRUE(sta_nel_riquadro(u.testi().value(0)));
    EXPECT_FALSE(QFileInfo::exists(cartella_dati + "00201.ISD"));
    EXPECT_EQ(differenze_impronte(prima, impronte_cartella(cartella_dati)), "");

    // A swap complete, killed before its last step: the start finishes it and says what the folder holds.
    ASSERT_EQ(in_figlio([&] {
                  apri_condo();
                  passo_ripristino = [](const QString& passo) {
                      if (passo == "completato") ::kill(::getpid(), SIGKILL);
                  };
                  ripristina_qui(zip);
                  return 0;
              }),
              128 + SIGKILL);
    u.messaggi.clear();
    EXPECT_TRUE(completa_ripristino_interrotto(cartella_dati));
    const QString tutti = "00101.ISD, 00101BK.DAT, 001.ISD, gg.ISD, param.ISD, condo.ISD.";
    EXPECT_EQ(u.testi(),
              QStringList{"Ripristino interrotto portato a termine: i file della cartella vengono dal "
                          "backup. Cartella: " +
                          QDir::toNativeSeparators(cartella_dati.chopped(1)) + ". Dal backup: " + tutti +
                          " Tolti i file di prima: " + tutti});
    EXPECT_TRUE(sta_nel_riquadro(u.testi().value(0)));
    for (const auto& [n, h] : impronte_nell_archivio(zip))
        EXPECT_TRUE(impronta(cartella_dati + n) == h) << n.toStdString();
    riapri_contesto();
}

// ------------------------------------------------------------ the office that shares the folder

namespace {

// Accounts of the system's account database: two colleagues whose own group
// is nogroup (the office of a group's folder), and one of another group.
struct Account {
    uid_t uid;
    gid_t gid;
    const char* nome;
};
constexpr Account ANNA{65534, 65534, "nobody"}, BRUNO{42, 65534, "_apt"}, ESTRANEO{1, 1, "daemon"};

// `lavoro` in a process of the account, under the mask given: its exit code (99: it could not become it).
int come_account(const Account& a, mode_t maschera, const std::function<int()>& lavoro) {
    return in_figlio_come(a.uid, a.gid, {a.gid}, [&] {
        ::umask(maschera);
        return lavoro();
    });
}

// The data folder and its files as an office keeps them: the folder of
// `proprietario` with `modo`, the files the office's (Anna's, of group
// nogroup) with `file`.
void cartella_dell_ufficio(const QString& cartella, mode_t modo, uid_t proprietario, mode_t file) {
    cambia_modo(cartella, modo, ANNA.gid, proprietario);
    for (const QString& f : QDir(cartella).entryList(QDir::Files | QDir::Hidden))
        cambia_modo(cartella + f, file, ANNA.gid, ANNA.uid);
}

// The data folder and its files given back to this account, with the mode the fixture gave them.
void cartella_di_nuovo_propria(const QString& cartella, const Modo& prima) {
    chiudi_archivi_di_prova();
    cambia_modo(cartella, prima.modo, prima.gruppo, ::geteuid());
    for (const QString& f : QDir(cartella).entryList(QDir::Files | QDir::Hidden))
        cambia_modo(cartella + f, 0644, prima.gruppo, ::geteuid());
}

} // namespace

// A restore killed half-way, in a data folder as offices share it (0755 and
// 0777 under the usual mask 022, where the office is the registry's owner
// alone; 1777 of the administrator and 2775 of the group, mask 002, where
// it is the group), and the next start of the registry's owner, of a
// colleague of the group and of an account of another group. The
// workstation of the office that can settle it undoes it whole, whoever of
// the office left it; one that cannot (a reader, a stranger, a colleague
// in a folder with the sticky bit, where only the restore's account moves
// its files) changes nothing, says whose restore it is and why it waits,
// and opens no file the swap names; the owner's next start then undoes it.
TEST_F(Ripristino, UnRipristinoInterrottoLoSistemaLUfficioOLoAttendeDicendoDiChiE) {
    if (::geteuid() != 0) GTEST_SKIP() << "other accounts need root";
    const QString zip = archivio_dell_anno();
    const Modo dati_prima = modo_di(cartella_dati), altrove_prima = modo_di(altrove.path());
    cambia_modo(altrove.path(), 0777, altrove_prima.gruppo);
    const QString detto = altrove.path() + "/detto";
    enum Esito { Annullato, Attesa };
    struct Avvio {
        Account chi;
        Esito esito;
        const char* perche = ""; // why it waits
    };
    struct Riga {
        mode_t modo;
        uid_t proprietario; // of the folder
        mode_t file, maschera;
        Account ripristina;
        std::vector<Avvio> avvii;
    };
    const char* lettore = "questo utente non può scrivere gli archivi della cartella";
    const Riga righe[] = {
        {0755,
         ANNA.uid,
         0644,
         022,
         ANNA,
         {{BRUNO, Attesa, lettore}, {ESTRANEO, Attesa, lettore}, {ANNA, Annullato}}},
        {0777,
         ANNA.uid,
         0644,
         022,
         ANNA,
         {{ESTRANEO, Attesa, lettore}, {BRUNO, Attesa, lettore}, {ANNA, Annullato}}},
        {01777,
         0,
         0664,
         002,
         ANNA,
         {{ESTRANEO, Attesa, lettore},
          {BRUNO, Attesa, "nella cartella, con lo sticky bit, solo nobody può spostare i suoi file"},
          {ANNA, Annullato}}},
        {02775, ANNA.uid, 0664, 002, ANNA, {{ESTRANEO, Attesa, lettore}, {BRUNO, Annullato}}},
        {02775, ANNA.uid, 0664, 002, BRUNO, {{ANNA, Annullato}}},
    };
    int cambi = 0;
    for (const Riga& riga : righe) {
        SCOPED_TRACE(QString::number(riga.modo, 8).toStdString() + ", ripristino di " + riga.ripristina.nome);
        cond.persona("CAMBIO " + QString::number(++cambi));
        chiudi_archivi_di_prova();
        cartella_dell_ufficio(cartella_dati, riga.modo, riga.proprietario, riga.file);
        std::map<QString, QByteArray> prima;
        for (const QString& n : nomi_anno)
            prima[n] = impronta(cartella_dati + n);
        ASSERT_EQ(come_account(riga.ripristina, riga.maschera,
                               [&] {
                                   ripristino_ucciso_dopo(zip, 3);
                                   return 0;
                               }),
                  0);
        ASSERT_TRUE(QFileInfo::exists(cartella_dati + ".ripristino"));
        for (const Avvio& avvio : riga.avvii) {
            SCOPED_TRACE(std::string("avvio di ") + avvio.chi.nome);
            const auto cartella_prima = impronte_cartella(cartella_dati);
            // A start: what stands settled, then the registry and the year opened.
            const int aperti = come_account(avvio.chi, riga.maschera, [&] {
                const bool fatto = completa_ripristino_interrotto(cartella_dati);
                vmx::Handle h = 0;
                const int st = fatto ? VmxOpen(nome_file("001", "01", "pp"), 0, 3, h, password_archivi) : -1;
                if (h) VmxClose(h);
                scrivi_tutto(detto, u.testi().join("|").toUtf8());
                return st;
            });
            const QString testi = letto_e_tolto(detto);
            for (const QString& t : testi.split('|'))
                EXPECT_TRUE(sta_nel_riquadro(t)) << t.toStdString();
            if (avvio.esito == Annullato) {
                EXPECT_EQ(aperti, 0) << testi.toStdString();
                EXPECT_TRUE(solo_annullamenti(testi.split('|'))) << testi.toStdString();
                for (const QString& n : nomi_anno)
                    EXPECT_TRUE(impronta(cartella_dati + n) == prima[n]) << n.toStdString();
                EXPECT_EQ(QDir(cartella_dati).entryList({".ripristino*"}, QDir::AllEntries | QDir::Hidden),
                          QStringList{});
                break;
            }
            // Waited for: said whose and why, nothing touched, no file of the swap opened.
            EXPECT_NE(aperti, 0);
            EXPECT_TRUE(testi.contains("Ripristino interrotto dell'utente " + QString(riga.ripristina.nome) +
                                       ": " + QDir::toNativeSeparators(cartella_dati + ".ripristino") +
                                       ". Non lo si può sistemare da qui: " + avvio.perche +
                                       ". Lo sistemerà il prossimo avvio del programma dell'utente " +
                                       riga.ripristina.nome +
                                       ", o dell'amministratore. Fino ad allora non si "
                                       "aprono"))
                << testi.toStdString();
            EXPECT_FALSE(testi.contains("va rifatto")) << testi.toStdString();
            EXPECT_EQ(differenze_impronte(cartella_prima, impronte_cartella(cartella_dati)), "");
        }
        riapri_contesto();
    }
    chiudi_archivi_di_prova();
    cartella_di_nuovo_propria(cartella_dati, dati_prima);
    cambia_modo(altrove.path(), altrove_prima.modo, altrove_prima.gruppo);
    riapri_contesto();
}

// An office's group folder (2775, mask 002): Anna's restore is killed at
// each rename of its swap, and once complete before its last step; then
// Bruno, a colleague, starts and registers a person in the year (every
// other time without the start's settling first, as a workstation already
// running that opens the year); then Anna starts. Bruno's workstation
// settles the swap before it opens a file of it: undone, the set is whole
// the old one, and his person lands in the old year; complete, whole the
// new one, his person in the backup's year. Anna's start finds nothing
// left, no file carries the mark of a restore not finished, and nothing of
// the staging folder stays.
TEST_F(Ripristino, UnCollegaCheSiAvviaDopoUnRipristinoUccisoLoSistemaPrimaDiScrivere) {
    if (::geteuid() != 0) GTEST_SKIP() << "other accounts need root";
    const QString zip = archivio_dell_anno();
    const auto dal_backup = impronte_nell_archivio(zip);
    const Modo dati_prima = modo_di(cartella_dati), altrove_prima = modo_di(altrove.path());
    cambia_modo(altrove.path(), 0777, altrove_prima.gruppo);
    const QString detto = altrove.path() + "/detto";
    // How many renames a whole swap makes.
    int rinomine = 0;
    dopo_rinomina_ripristino = [&rinomine](int n, const QString&) { rinomine = n; };
    ASSERT_EQ(ripristina_qui(zip).esito, EsitoRipristino::Effettuato);
    dopo_rinomina_ripristino = nullptr;
    ASSERT_GE(rinomine, 2 * int(nomi_anno.size()));
    chiudi_archivi_di_prova();
    cartella_dell_ufficio(cartella_dati, 02775, ANNA.uid, 0664);
    const auto anna = [&](const std::function<int()>& lavoro) { return come_account(ANNA, 002, lavoro); };
    for (int k = 1; k <= rinomine + 1; ++k) {
        const bool completo = k > rinomine; // killed once the swap is complete, before its last step
        SCOPED_TRACE(completo ? std::string("completo") : "ucciso dopo la rinomina " + std::to_string(k));
        // Anna's own work since the backup.
        ASSERT_EQ(anna([&] {
                      riapri_contesto();
                      scrivi_tutto(detto, cond.persona("CAMBIO " + QString::number(k)).toUtf8());
                      return 0;
                  }),
                  0);
        const QString cambio = letto_e_tolto(detto);
        ASSERT_FALSE(cambio.isEmpty());
        std::map<QString, QByteArray> prima;
        for (const QString& n : nomi_anno)
            prima[n] = impronta(cartella_dati + n);
        ASSERT_EQ(anna([&] {
                      if (!completo) {
                          ripristino_ucciso_dopo(zip, k);
                          return 0;
                      }
                      return in_figlio([&] {
                          apri_condo();
                          passo_ripristino = [](const QString& passo) {
                              if (passo == "completato") ::kill(::getpid(), SIGKILL);
                          };
                          ripristina_qui(zip);
                          return 0;
                      });
                  }),
                  completo ? 128 + SIGKILL : 0);
        ASSERT_TRUE(QFileInfo::exists(cartella_dati + ".ripristino"));
        // Made for the office, as its databases are: the group's, closed to everyone else.
        for (const QString& f : {".ripristino", ".ripristino/vecchi", ".ripristino/nuovi"}) {
            EXPECT_EQ(modo_di(cartella_dati + f).modo, mode_t(02770)) << f.toStdString();
            EXPECT_EQ(modo_di(cartella_dati + f).gruppo, ANNA.gid) << f.toStdString();
        }
        for (const QString& f : {".ripristino/identita", ".ripristino/giornale"})
            EXPECT_EQ(modo_di(cartella_dati + f).modo, mode_t(0660)) << f.toStdString();
        // Bruno starts, or his workstation already running opens the year.
        const bool avvio = k % 2 == 0;
        ASSERT_EQ(come_account(BRUNO, 002,
                               [&] {
                                   if (avvio && !completa_ripristino_interrotto(cartella_dati)) return 2;
                                   riapri_contesto();
                                   if (stato_archivi != 0) return 3;
                                   scrivi_tutto(detto, cond.persona("BRUNO " + QString::number(k)).toUtf8());
                                   return 0;
                               }),
                  0);
        const QString bruno = letto_e_tolto(detto);
        ASSERT_FALSE(bruno.isEmpty());
        // Anna's next start: nothing left to settle or to say.
        ASSERT_EQ(anna([&] {
                      const bool fatto = completa_ripristino_interrotto(cartella_dati);
                      scrivi_tutto(detto, u.testi().join("|").toUtf8());
                      return fatto ? 0 : 1;
                  }),
                  0);
        EXPECT_EQ(letto_e_tolto(detto), "");
        EXPECT_EQ(QDir(cartella_dati).entryList({".ripristino*"}, QDir::AllEntries | QDir::Hidden),
                  QStringList{});
        EXPECT_EQ(database_di_ripristino_non_finito(cartella_dati), QStringList{});
        // The whole old set, or the whole new one, with Bruno's person in its year.
        for (const QString& n : nomi_anno)
            if (n != "00101.ISD")
                EXPECT_TRUE(impronta(cartella_dati + n) == (completo ? dal_backup.at(n) : prima[n]))
                    << n.toStdString();
        EXPECT_EQ(nominativo_persona("001", "01", bruno), "BRUNO " + QString::number(k));
        EXPECT_EQ(nominativo_persona("001", "01", cambio),
                  completo ? QString() : "CAMBIO " + QString::number(k));
        EXPECT_EQ(integrita_sqlite(cartella_dati + "00101.ISD"), "ok");
    }
    cartella_di_nuovo_propria(cartella_dati, dati_prima);
    cambia_modo(altrove.path(), altrove_prima.modo, altrove_prima.gruppo);
    riapri_contesto();
}

// The mark of a restore not finished counts only on a database the office
// made. In a folder open to all with the sticky bit, a copy of the year
// that another account marks (at a year's name, at a condominium's) is
// never said to be a restore to make again, while the same file made by
// the office is. An archive never brings the mark: a backup of a marked
// year stores it with an identity of its own, and an archive made
// elsewhere that carries one restores a year that no start takes for a
// restore not finished, twice over.
TEST_F(Ripristino, UnSegnoContaSoloSuiFileDellUfficioENessunArchivioLoPorta) {
    if (::geteuid() != 0) GTEST_SKIP() << "other accounts need root";
    const Modo dati_prima = modo_di(cartella_dati);
    chiudi_archivi_di_prova();
    cambia_modo(cartella_dati, 01777, dati_prima.gruppo);
    const QByteArray anno = leggi_tutto(cartella_dati + "00101.ISD");
    const QByteArray segnato_anno = con_segno(anno);
    for (const QString& nome : {QStringLiteral("00102.ISD"), QStringLiteral("998.ISD")}) {
        SCOPED_TRACE(nome.toStdString());
        struct Caso {
            const Account* chi; // nullptr: this account, the registry's owner
            bool contato;
        };
        for (const Caso& c : {Caso{&ESTRANEO, false}, Caso{&BRUNO, false}, Caso{nullptr, true}}) {
            SCOPED_TRACE(c.chi ? c.chi->nome : "ufficio");
            const auto metti = [&] {
                scrivi_tutto(cartella_dati + nome, segnato_anno);
                return 0;
            };
            ASSERT_EQ(c.chi ? come_account(*c.chi, 022, metti) : metti(), 0);
            u.messaggi.clear();
            EXPECT_TRUE(completa_ripristino_interrotto(cartella_dati));
            EXPECT_EQ(database_di_ripristino_non_finito(cartella_dati),
                      c.contato ? QStringList{nome} : QStringList{});
            EXPECT_EQ(u.testi().join("|").contains("Dal backup: " + nome + "."), c.contato)
                << u.testi().join("|").toStdString();
            QFile::remove(cartella_dati + nome);
        }
    }
    cambia_modo(cartella_dati, dati_prima.modo, dati_prima.gruppo);

    // A backup of a marked year, and an archive made elsewhere whose year is marked.
    scrivi_tutto(cartella_dati + "00101.ISD", segnato_anno);
    riapri_contesto();
    const QString zip = archivio_dell_anno();
    EXPECT_FALSE(segnato(voce_unzip(zip, voce("00101.ISD"))));
    EXPECT_EQ(senza_identita(voce_unzip(zip, voce("00101.ISD"))), senza_identita(anno));
    const QString segnato_altrove = archivio_di("segnato.zip", {{voce("00101.ISD"), segnato_anno}});
    for (const QString& archivio : {zip, segnato_altrove, segnato_altrove}) {
        const RisultatoRipristino r = ripristina_qui(archivio);
        EXPECT_EQ(r.esito, EsitoRipristino::Effettuato) << r.dettaglio.toStdString();
        const QByteArray restaurato = leggi_tutto(cartella_dati + "00101.ISD");
        EXPECT_FALSE(segnato(restaurato));
        EXPECT_EQ(senza_identita(restaurato), senza_identita(anno));
        EXPECT_EQ(database_di_ripristino_non_finito(cartella_dati), QStringList{});
        u.messaggi.clear();
        chiudi_archivi_di_prova();
        EXPECT_TRUE(completa_ripristino_interrotto(cartella_dati));
        EXPECT_EQ(u.testi(), QStringList{});
        riapri_contesto();
    }
}

// A group's folder (2775, mask 002): Anna's restore is killed once the
// backup's year has taken the year's name (the old one in "vecchi"); then
// Bruno renames the staging folder away. Every start, Anna's and Bruno's,
// names that folder as the one that holds the only copy of the year, which
// the data folder holds from the backup, and never calls it removable; the
// year put back from it, the next start calls it removable.
TEST_F(Ripristino, UnaCartellaDiLavoroConLeSoleCopieSiNominaAdOgniAvvio) {
    if (::geteuid() != 0) GTEST_SKIP() << "other accounts need root";
    const QString zip = archivio_dell_anno();
    cambia_dopo_il_backup();
    const Modo dati_prima = modo_di(cartella_dati), altrove_prima = modo_di(altrove.path());
    cambia_modo(altrove.path(), 0777, altrove_prima.gruppo);
    const QString detto = altrove.path() + "/detto";
    chiudi_archivi_di_prova();
    cartella_dell_ufficio(cartella_dati, 02775, ANNA.uid, 0664);
    const QByteArray anno = leggi_tutto(cartella_dati + "00101.ISD");
    ASSERT_EQ(come_account(ANNA, 002,
                           [&] {
                               ripristino_ucciso_dopo(zip, 3);
                               return 0;
                           }),
              0);
    ASSERT_FALSE(leggi_tutto(cartella_dati + "00101.ISD") == anno);
    ASSERT_EQ(come_account(BRUNO, 002,
                           [&] {
                               return ::rename(QFile::encodeName(cartella_dati + ".ripristino").constData(),
                                               QFile::encodeName(cartella_dati + "spostata").constData());
                           }),
              0);
    const QChar cr(13);
    const QString sole =
        "Ripristino degli archivi non terminato: va rifatto. La cartella di lavoro del ripristino non è al "
        "suo "
        "posto: ora è " +
        QDir::toNativeSeparators(cartella_dati + "spostata") + ". " +
        "Nella sua vecchi sono le sole copie dei file di prima: 00101.ISD. Nella cartella dei "
        "dati 00101.ISD è del backup. Non va tolta: si rimettano quei file al loro posto, o si "
        "rifaccia il ripristino.";
    const auto avvio = [&](const Account& chi) {
        EXPECT_EQ(come_account(chi, 002,
                               [&] {
                                   const bool fatto = completa_ripristino_interrotto(cartella_dati);
                                   scrivi_tutto(detto, u.testi().join("|").toUtf8());
                                   return fatto ? 0 : 1;
                               }),
                  0);
        return letto_e_tolto(detto);
    };
    for (const Account& chi : {ANNA, BRUNO, ANNA}) {
        SCOPED_TRACE(chi.nome);
        const QString testi = avvio(chi);
        EXPECT_TRUE(testi.split('|').contains(sole)) << testi.toStdString();
        EXPECT_FALSE(testi.contains("si possono togliere")) << testi.toStdString();
    }
    EXPECT_TRUE(leggi_tutto(cartella_dati + "spostata/vecchi/00101.ISD") == anno);
    ASSERT_TRUE(QFile::remove(cartella_dati + "00101.ISD"));
    ASSERT_TRUE(QFile::copy(cartella_dati + "spostata/vecchi/00101.ISD", cartella_dati + "00101.ISD"));
    cambia_modo(cartella_dati + "00101.ISD", 0664, ANNA.gid, ANNA.uid);
    const QString testi = avvio(ANNA);
    EXPECT_TRUE(testi.contains("si possono togliere quando non servono più")) << testi.toStdString();
    EXPECT_FALSE(testi.contains("sole copie")) << testi.toStdString();
    togli(cartella_dati, "spostata");
    cartella_di_nuovo_propria(cartella_dati, dati_prima);
    cambia_modo(altrove.path(), altrove_prima.modo, altrove_prima.gruppo);
    riapri_contesto();
}

// While a restore of the office stands in the folder, the office is the
// one its lock file was made for, not one a registry another account put at
// "condo.ISD" would make it. A folder open to all with the sticky bit, the
// office's files Anna's, of the group: Anna's restore killed as an earlier
// version left it, the registry moved into the staging folder and its name
// empty; or, in a folder open to all without it, once the backup's registry
// took the name. Another account puts its own registry there (one only it
// writes, and one everyone may). Anna's next start and the one after: her
// folder is not said to be read only, none of her databases is called
// another's, the staging folder that holds the office's only registry is
// set aside and then named at every start as one not to remove, naming the
// other account's file, and nobody is told to wait for her own start.
TEST_F(Ripristino, UnRegistroMessoDaUnAltroDuranteIlRipristinoNonDiceChiEDellUfficio) {
    if (::geteuid() != 0) GTEST_SKIP() << "other accounts need root";
    const QString zip = archivio_dell_anno();
    const Modo dati_prima = modo_di(cartella_dati), altrove_prima = modo_di(altrove.path());
    cambia_modo(altrove.path(), 0777, altrove_prima.gruppo);
    const QString detto = altrove.path() + "/detto";
    // The registry's line comes last in the swap: its three steps.
    int passi = 0;
    dopo_rinomina_ripristino = [&passi](int n, const QString&) { passi = n; };
    ASSERT_EQ(ripristina_qui(zip).esito, EsitoRipristino::Effettuato);
    dopo_rinomina_ripristino = nullptr;
    struct Caso {
        mode_t cartella;
        bool come_prima; // the earlier version's state: the registry's name left empty
        mode_t suo;      // the other account's registry
    };
    int cambi = 0;
    for (const Caso& c : {Caso{01777, true, 0644}, Caso{01777, true, 0666}, Caso{0777, false, 0644}}) {
        SCOPED_TRACE(QString::number(c.cartella, 8).toStdString() + " " +
                     QString::number(c.suo, 8).toStdString());
        cond.persona("CAMBIO " + QString::number(++cambi));
        chiudi_archivi_di_prova();
        cartella_dell_ufficio(cartella_dati, c.cartella, c.cartella == 01777 ? 0 : ANNA.uid, 0664);
        const QByteArray registro = leggi_tutto(cartella_dati + "condo.ISD");
        ASSERT_EQ(come_account(ANNA, 002,
                               [&] {
                                   ripristino_ucciso_dopo(zip, c.come_prima ? passi - 2 : passi - 1);
                                   return 0;
                               }),
                  0);
        if (c.come_prima) togli(cartella_dati, "condo.ISD");
        ASSERT_EQ(come_account(ESTRANEO, 022,
                               [&] {
                                   const int d = ::open(QFile::encodeName(cartella_dati).constData(),
                                                        O_RDONLY | O_DIRECTORY);
                                   const int f = ::openat(d, "suo", O_WRONLY | O_CREAT | O_EXCL, c.suo);
                                   const bool ok = f >= 0 && ::fchmod(f, c.suo) == 0 &&
                                                   ::write(f, registro.constData(),
                                                           size_t(registro.size())) == registro.size() &&
                                                   ::renameat(d, "suo", d, "condo.ISD") == 0;
                                   ::close(d);
                                   return ok ? 0 : 1;
                               }),
                  0);
        QStringList avvii;
        for (int avvio = 0; avvio < 2; ++avvio) {
            const int aperto = come_account(ANNA, 002, [&] {
                completa_ripristino_interrotto(cartella_dati);
                vmx::Handle h = 0;
                const int st = VmxOpen(nome_file_installazione("param"), 0, 3, h, password_archivi);
                if (h) VmxClose(h);
                riapri_contesto();
                scrivi_tutto(detto, u.testi().join("|").toUtf8());
                return st;
            });
            avvii << letto_e_tolto(detto);
            EXPECT_EQ(aperto, 0) << avvii.last();
        }
        const QString scartata = QDir::toNativeSeparators(cartella_dati + ".ripristino-scartato");
        for (const QString& testi : avvii) {
            EXPECT_FALSE(testi.contains("sola lettura")) << testi;
            for (const QString& n : {"00101.ISD", "001.ISD", "gg.ISD", "param.ISD"})
                EXPECT_FALSE(testi.contains("File non usato: " + QDir::toNativeSeparators(cartella_dati + n)))
                    << testi;
            EXPECT_FALSE(testi.contains("Lo sistemerà il prossimo avvio del programma dell'utente nobody"))
                << testi;
            // The other account's registry is named once, with who can remove it, and nothing more of it.
            EXPECT_EQ(testi.count("File non usato: " + QDir::toNativeSeparators(cartella_dati + "condo.ISD")),
                      1)
                << testi;
            EXPECT_FALSE(testi.contains("Errore:")) << testi;
        }
        EXPECT_TRUE(avvii[0].contains("Cartella di lavoro del ripristino messa da parte: " + scartata))
            << avvii[0];
        EXPECT_TRUE(avvii[1].contains("La cartella di lavoro del ripristino non è al suo posto: ora è " +
                                      scartata + ". Nella sua vecchi sono le sole copie dei file di prima: "))
            << avvii[1];
        EXPECT_TRUE(avvii[1].contains("condo.ISD è dell'utente daemon")) << avvii[1];
        EXPECT_TRUE(avvii[1].contains("Non va tolta")) << avvii[1];
        EXPECT_TRUE(leggi_tutto(cartella_dati + ".ripristino-scartato/vecchi/condo.ISD") == registro);
        togli(cartella_dati, "condo.ISD");
        rimetti_da_scartato(cartella_dati);
        cartella_di_nuovo_propria(cartella_dati, dati_prima);
        riapri_contesto();
    }
    cambia_modo(altrove.path(), altrove_prima.modo, altrove_prima.gruppo);
}

// A restore refused (a damaged archive, another account's link given as
// the archive) leaves no copy of the registry behind, and says of the link
// whose it is and where it leads; a restore made keeps the copy, as before.
TEST_F(Ripristino, UnRipristinoRifiutatoNonLasciaLaCopiaDelRegistro) {
    const QString zip = archivio_dell_anno();
    const QString danneggiato = archivio_python("danneggiato.zip", {voce("00101.ISD")});
    const Modo altrove_prima = modo_di(altrove.path());
    QString collegamento;
    if (::geteuid() == 0) {
        cambia_modo(altrove.path(), 01777, altrove_prima.gruppo);
        collegamento = altrove.path() + "/Backup di un altro.zip";
        ASSERT_EQ(come_account(ESTRANEO, 022,
                               [&] {
                                   return ::symlink(QFile::encodeName(zip).constData(),
                                                    QFile::encodeName(collegamento).constData());
                               }),
                  0);
        riapri_contesto();
    }
    struct Caso {
        QString archivio;
        bool fatto;
        QString detto; // what the window says of it, besides the outcome
    };
    std::vector<Caso> casi = {{danneggiato, false, "Archivi danneggiati nel file di backup: 00101.ISD"},
                              {zip, true, {}}};
    if (!collegamento.isEmpty())
        casi.push_back({collegamento, false,
                        "Errore durante il ripristino: " + collegamento + ": passa per il collegamento " +
                            collegamento + " dell'utente daemon, che porta a " + zip});
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.archivio.toStdString());
        QFile::remove(cartella_dati + "tmpcondo.ISD");
        u.messaggi.clear();
        BACK2 w;
        controllo<QLineEdit>(w, "text1")->setText(c.archivio);
        controllo<QPushButton>(w, "Command2")->click();
        const QString testi = u.testi().join("|");
        EXPECT_TRUE(
            testi.endsWith(c.fatto ? "Ripristino effettuato" : "Il ripristino non è stato effettuato"))
            << testi.toStdString();
        if (!c.detto.isEmpty()) EXPECT_TRUE(testi.startsWith(c.detto)) << testi.toStdString();
        EXPECT_EQ(QFileInfo::exists(cartella_dati + "tmpcondo.ISD"), c.fatto);
    }
    cambia_modo(altrove.path(), altrove_prima.modo, altrove_prima.gruppo);
}

// In a folder open to all, another account renames the staging folder away
// while the restore swaps the files in: the swap ends through the folders it
// holds open, and the restore then says where the staging folder is now and
// that the files of before are in its "vecchi", there, not at the name it had.
TEST_F(Ripristino, UnaCartellaDiLavoroSpostataDuranteIlRipristinoSiNominaDoveSta) {
    if (::geteuid() != 0) GTEST_SKIP() << "other accounts need root";
    const QString zip = archivio_dell_anno();
    cambia_dopo_il_backup();
    const Modo dati_prima = modo_di(cartella_dati);
    chiudi_archivi_di_prova();
    cambia_modo(cartella_dati, 0777, dati_prima.gruppo);
    riapri_contesto();
    dopo_rinomina_ripristino = [&](int n, const QString&) {
        if (n != 2) return;
        come_altro_utente([&] {
            EXPECT_EQ(::rename(QFile::encodeName(cartella_dati + ".ripristino").constData(),
                               QFile::encodeName(cartella_dati + "spostata").constData()),
                      0);
        });
    };
    const RisultatoRipristino r = ripristina_qui(zip);
    dopo_rinomina_ripristino = nullptr;
    EXPECT_EQ(r.esito, EsitoRipristino::Effettuato) << r.dettaglio.toStdString();
    const QString dove = QDir::toNativeSeparators(cartella_dati + "spostata");
    ASSERT_EQ(r.avvisi.size(), 2) << r.avvisi.join("|").toStdString();
    EXPECT_TRUE(r.avvisi[0].startsWith(
        "Cartella di lavoro del ripristino spostata da un altro utente: ora è " + dove + QChar(13)))
        << r.avvisi[0].toStdString();
    EXPECT_EQ(r.avvisi[1], "Il ripristino era terminato: i file della cartella vengono dal backup." +
                               QString(QChar(13)) + "I file di prima sono in " + dove + "/vecchi.");
    EXPECT_TRUE(QFileInfo::exists(cartella_dati + "spostata/vecchi/00101.ISD"));
    EXPECT_FALSE(QFileInfo::exists(cartella_dati + ".ripristino"));
    chiudi_archivi_di_prova();
    togli(cartella_dati, "spostata");
    cambia_modo(cartella_dati, dati_prima.modo, dati_prima.gruppo);
    riapri_contesto();
}

// In the office's folder open to all with the sticky bit (Anna's files,
// under the usual mask), a stranger makes first what a restore would make
// there: a folder, a file, a FIFO or a link at the staging folder's name, a
// file at the registry copy's. Anna's restore is done all the same (its
// staging folder under its other name, the copy not made and said so, with
// whose the file is and who can remove it), leaves nothing of its own
// behind and the stranger's entry as it was; her next start names that
// entry, its owner and who can remove it, and says nothing else; a restore
// that changes nothing leaves no copy of the registry either.
TEST_F(Ripristino, UnaVoceDiUnAltroFattaPrimaNonFermaIlRipristino) {
    if (::geteuid() != 0) GTEST_SKIP() << "other accounts need root";
    const QString zip = archivio_dell_anno();
    const QString danneggiato = archivio_python("danneggiato.zip", {voce("00101.ISD")});
    const auto dal_backup = impronte_nell_archivio(zip);
    const Modo dati_prima = modo_di(cartella_dati), altrove_prima = modo_di(altrove.path());
    cambia_modo(altrove.path(), 0777, altrove_prima.gruppo);
    const QString detto = altrove.path() + "/detto";
    const QByteArray dati = QFile::encodeName(cartella_dati);
    struct Caso {
        const char* nome;
        const char* voce;
        std::function<int(const QByteArray&)> fai; // as the stranger, at that path
    };
    const Caso casi[] = {
        {"cartella", ".ripristino", [](const QByteArray& p) { return ::mkdir(p.constData(), 0755); }},
        {"file", ".ripristino",
         [](const QByteArray& p) {
             const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
             return fd < 0 ? -1 : ::close(fd);
         }},
        {"FIFO", ".ripristino", [](const QByteArray& p) { return ::mkfifo(p.constData(), 0644); }},
        {"collegamento", ".ripristino",
         [&](const QByteArray& p) { return ::symlink(dati.constData(), p.constData()); }},
        {"copia del registro", "tmpcondo.ISD",
         [](const QByteArray& p) {
             const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
             return fd < 0 || ::write(fd, "suo", 3) != 3 ? -1 : ::close(fd);
         }},
    };
    const QString chi =
        "Può toglierlo solo l'utente daemon (di cui è il file) o l'amministratore del sistema.";
    int cambi = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cond.persona("CAMBIO " + QString::number(++cambi));
        chiudi_archivi_di_prova();
        QFile::remove(cartella_dati + "tmpcondo.ISD");
        cartella_dell_ufficio(cartella_dati, 01777, 0, 0644);
        const QString voce = cartella_dati + c.voce;
        ASSERT_EQ(come_account(ESTRANEO, 022, [&] { return c.fai(QFile::encodeName(voce)); }), 0);
        struct stat prima {};
        ASSERT_EQ(::lstat(QFile::encodeName(voce).constData(), &prima), 0);
        const auto voci_prima = QDir(cartella_dati).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

        ASSERT_EQ(come_account(ANNA, 022,
                               [&] {
                                   apri_condo();
                                   const RisultatoRipristino r = ripristina_qui(zip);
                                   scrivi_tutto(detto, (r.senza_copia + "|" + r.avvisi.join("|")).toUtf8());
                                   return int(r.esito);
                               }),
                  int(EsitoRipristino::Effettuato))
            << letto_e_tolto(detto).toStdString();
        const QStringList detti = letto_e_tolto(detto).split('|');
        for (const QString& n : nomi_anno)
            EXPECT_TRUE(impronta(cartella_dati + n) == dal_backup.at(n)) << n.toStdString();
        struct stat dopo {};
        ASSERT_EQ(::lstat(QFile::encodeName(voce).constData(), &dopo), 0);
        EXPECT_TRUE(vmx::stessa_voce(prima, dopo));
        EXPECT_EQ(dopo.st_uid, ESTRANEO.uid);
        EXPECT_EQ(dopo.st_mtime, prima.st_mtime);
        // Nothing of the restore's own is left; the registry's copy made where nothing stood.
        QStringList attese = voci_prima;
        if (QString(c.voce) != "tmpcondo.ISD") attese << "tmpcondo.ISD";
        attese.removeDuplicates();
        attese.sort();
        EXPECT_EQ(QDir(cartella_dati).entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name),
                  attese);
        if (QString(c.voce) == "tmpcondo.ISD") {
            EXPECT_EQ(leggi_tutto(voce), "suo");
            EXPECT_EQ(detti.value(0),
                      "Il ripristino è stato fatto senza la copia dell'elenco dei condomìni di "
                      "prima: tmpcondo.ISD è dell'utente daemon, che non può scrivere gli "
                      "archivi della cartella, e il programma lo lascia com'è. " +
                          chi + " Tolto, il prossimo ripristino farà la copia.");
        } else {
            EXPECT_EQ(detti.value(0), "");
        }

        // Anna's next start: the stranger's entry at the staging folder's name,
        // named; a restore after it in that process does not name it again.
        ASSERT_EQ(come_account(ANNA, 022,
                               [&] {
                                   const bool fatto = completa_ripristino_interrotto(cartella_dati);
                                   QStringList t;
                                   for (const auto& m : u.messaggi)
                                       t << m.titolo + ": " + m.testo;
                                   apri_condo();
                                   const RisultatoRipristino r = ripristina_qui(zip);
                                   scrivi_tutto(detto, (t.join("|") + "#" + r.avvisi.join("|")).toUtf8());
                                   return fatto && r.esito == EsitoRipristino::Effettuato ? 0 : 1;
                               }),
                  0);
        const QStringList avvio_e_ripristino = letto_e_tolto(detto).split('#');
        const QString avvio = avvio_e_ripristino.value(0);
        EXPECT_EQ(avvio_e_ripristino.value(1), "");
        if (QString(c.voce) == "tmpcondo.ISD") {
            EXPECT_EQ(avvio, "");
        } else {
            EXPECT_TRUE(avvio.startsWith(
                "File non usato dal ripristino: File di lavoro del ripristino lasciato "
                "com'è" +
                QString(QChar(13)) + "File: " + QDir::toNativeSeparators(voce) + " (dell'utente daemon)"))
                << avvio.toStdString();
            const bool cartella = QString(c.nome) == "cartella";
            EXPECT_TRUE(avvio.endsWith(
                cartella
                    ? QString("Il programma non la usa e non la tocca; i ripristini usano un altro nome. Può "
                              "toglierla solo l'utente daemon (che l'ha fatta) o l'amministratore del "
                              "sistema.")
                    : "Il programma non lo usa e non lo tocca; i ripristini usano un altro nome. " + chi))
                << avvio.toStdString();
            EXPECT_FALSE(avvio.contains('|')) << avvio.toStdString();
            // A restore that changes nothing leaves no copy of the registry, that entry there or not.
            QFile::remove(cartella_dati + "tmpcondo.ISD");
            EXPECT_EQ(come_account(ANNA, 022,
                                   [&] {
                                       apri_condo();
                                       return int(ripristina_qui(danneggiato).esito);
                                   }),
                      int(EsitoRipristino::Danneggiato));
            EXPECT_FALSE(QFileInfo::exists(cartella_dati + "tmpcondo.ISD"));
        }
        chiudi_archivi_di_prova();
        togli(cartella_dati, c.voce);
        riapri_contesto();
    }
    chiudi_archivi_di_prova();
    cartella_di_nuovo_propria(cartella_dati, dati_prima);
    cambia_modo(altrove.path(), altrove_prima.modo, altrove_prima.gruppo);
    riapri_contesto();
}

// A colleague of the office (mask 002) restores the whole archive into a
// new folder of the group (2775), as "Directory alternativa": each file the
// restore makes there takes the bits a file the program makes there takes,
// the group's write bit too, so the other colleague starts on that folder
// and registers a person. Two restores into one new folder at once: the
// second is told that a restore runs at another workstation, whichever
// colleague comes second; once the first is done, the other's is done too.
TEST_F(Ripristino, UnRipristinoInUnaNuovaCartellaDelGruppoLoUsaIlCollega) {
    if (::geteuid() != 0) GTEST_SKIP() << "other accounts need root";
    const QString zip = archivio_dell_anno(true);
    const Modo altrove_prima = modo_di(altrove.path());
    cambia_modo(altrove.path(), 0777, altrove_prima.gruppo);
    const QString detto = altrove.path() + "/detto";
    // A new folder of the group, made by the administrator.
    const auto nuova = [&](const QString& nome) {
        const QString c = altrove.path() + "/" + nome + "/";
        EXPECT_TRUE(QDir().mkpath(c));
        cambia_modo(c, 02775, ANNA.gid, 0);
        return c;
    };
    const auto ripristino = [&](const Account& chi, const QString& dest) {
        return come_account(chi, 002, [&] {
            apri_condo();
            const RisultatoRipristino r = ripristina_qui(zip, true, dest);
            scrivi_tutto(detto, r.dettaglio.toUtf8());
            return int(r.esito);
        });
    };
    const QString gruppo = nuova("Gruppo");
    ASSERT_EQ(ripristino(ANNA, gruppo), int(EsitoRipristino::Effettuato))
        << letto_e_tolto(detto).toStdString();
    QStringList file = QDir(gruppo).entryList({"*.ISD", "*.DAT", "www"}, QDir::Files);
    EXPECT_TRUE(file.contains("00101.ISD") && file.contains("condo.ISD")) << file.join(' ').toStdString();
    for (const QString& f : file) {
        EXPECT_EQ(modo_di(gruppo + f).modo, mode_t(0664)) << f.toStdString();
        EXPECT_EQ(modo_di(gruppo + f).gruppo, ANNA.gid) << f.toStdString();
    }
    // Bruno starts on it and registers a person.
    ASSERT_EQ(come_account(BRUNO, 002,
                           [&] {
                               cartella_dati = gruppo;
                               if (!completa_ripristino_interrotto(cartella_dati)) return 2;
                               riapri_contesto();
                               if (stato_archivi != 0) return 3;
                               const QString codice = cond.persona("BRUNO");
                               scrivi_tutto(detto, (codice + "|" + u.testi().join("|")).toUtf8());
                               return nominativo_persona("001", "01", codice) == "BRUNO" ? 0 : 4;
                           }),
              0)
        << letto_e_tolto(detto).toStdString();
    EXPECT_EQ(letto_e_tolto(detto).section('|', 1), "");

    // Two at once, each colleague second in turn.
    for (const bool anna_prima : {true, false}) {
        SCOPED_TRACE(anna_prima ? "Anna prima" : "Bruno prima");
        const Account& primo = anna_prima ? ANNA : BRUNO;
        const Account& secondo = anna_prima ? BRUNO : ANNA;
        const QString dest = nuova(anna_prima ? "Insieme1" : "Insieme2");
        int via[2], ritorno[2];
        ASSERT_EQ(::pipe(via), 0);
        ASSERT_EQ(::pipe(ritorno), 0);
        chiudi_archivi_di_prova();
        const pid_t figlio = avvia_figlio([&] {
            if (!diventa_account(primo.uid, primo.gid, {primo.gid})) return 99;
            ::umask(002);
            dopo_estrazione_ripristino = [&] {
                char c = 'e';
                if (::write(ritorno[1], &c, 1) != 1 || ::read(via[0], &c, 1) != 1) ::_exit(98);
            };
            apri_condo();
            return int(ripristina_qui(zip, true, dest).esito);
        });
        char c = 0;
        ASSERT_EQ(::read(ritorno[0], &c, 1), 1);
        EXPECT_EQ(ripristino(secondo, dest), int(EsitoRipristino::AltroRipristino))
            << letto_e_tolto(detto).toStdString();
        EXPECT_EQ(letto_e_tolto(detto), QDir::toNativeSeparators(dest.chopped(1)));
        c = 'g';
        ASSERT_EQ(::write(via[1], &c, 1), 1);
        for (int fd : {via[0], via[1], ritorno[0], ritorno[1]})
            ::close(fd);
        EXPECT_EQ(attendi_figlio(figlio), int(EsitoRipristino::Effettuato));
        EXPECT_EQ(ripristino(secondo, dest), int(EsitoRipristino::Effettuato))
            << letto_e_tolto(detto).toStdString();
        EXPECT_EQ(QDir(dest).entryList({".ripristino*"}, QDir::AllEntries | QDir::Hidden), QStringList{});
        riapri_contesto();
    }
    cambia_modo(altrove.path(), altrove_prima.modo, altrove_prima.gruppo);
}

// In a folder open to all with the sticky bit, a stranger makes first the
// names a staging folder is set aside under (".ripristino-scartato", "-2"
// … "-9"): a staging folder that must be set aside (a file of before
// changed after its restore was killed) goes under a name nobody foresees,
// is named there, and stops no later restore; the stranger's folders stay.
TEST_F(Ripristino, UnaCartellaDaMettereDaParteNonTrovaINomiPresiDaUnAltro) {
    if (::geteuid() != 0) GTEST_SKIP() << "other accounts need root";
    const QString zip = archivio_dell_anno();
    cambia_dopo_il_backup();
    const Modo dati_prima = modo_di(cartella_dati);
    chiudi_archivi_di_prova();
    cambia_modo(cartella_dati, 01777, dati_prima.gruppo);
    QStringList presi{".ripristino-scartato"};
    for (int n = 2; n <= 9; ++n)
        presi << ".ripristino-scartato-" + QString::number(n);
    ASSERT_EQ(come_account(ESTRANEO, 022,
                           [&] {
                               for (const QString& p : presi)
                                   if (::mkdir(QFile::encodeName(cartella_dati + p).constData(), 0755) != 0)
                                       return 1;
                               return 0;
                           }),
              0);
    riapri_contesto();
    ripristino_ucciso_dopo(zip, 4);
    const QString vecchio = cartella_dati + ".ripristino/vecchi/00101.ISD";
    scrivi_tutto(vecchio, leggi_tutto(vecchio) + "x");
    chiudi_archivi_di_prova();
    EXPECT_TRUE(completa_ripristino_interrotto(cartella_dati));
    QStringList messe = QDir(cartella_dati).entryList({".ripristino-scartato-*"}, QDir::Dirs | QDir::Hidden);
    for (const QString& p : presi)
        messe.removeAll(p);
    ASSERT_EQ(messe.size(), 1) << messe.join(' ').toStdString();
    EXPECT_TRUE(QRegularExpression("^\\.ripristino-scartato-[0-9a-f]{16}$").match(messe[0]).hasMatch());
    ASSERT_FALSE(u.testi().isEmpty());
    EXPECT_TRUE(u.testi()[0].startsWith("Cartella di lavoro del ripristino messa da parte: " +
                                        QDir::toNativeSeparators(cartella_dati + messe[0])))
        << u.testi()[0].toStdString();
    for (const QString& p : presi)
        EXPECT_EQ(QFileInfo(cartella_dati + p).ownerId(), ESTRANEO.uid);
    riapri_contesto();
    EXPECT_EQ(ripristina_qui(zip).esito, EsitoRipristino::Effettuato);
    chiudi_archivi_di_prova();
    for (const QString& p : presi + messe)
        togli(cartella_dati, p);
    cambia_modo(cartella_dati, dati_prima.modo, dati_prima.gruppo);
    riapri_contesto();
}
