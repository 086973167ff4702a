// The writer of the files a user names, against another user of the folder
// who turns it, between one step and the next, towards the data folder.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cartella_contesa.h"
#include "cartelle.h"
#include "contesto.h"
#include "file_programma.h"
#include "file_utente.h"
#include "installazione_prova.h"
#include "nomi_riservati_prova.h"
#include "utente.h"
#include "vmx_file_lavoro.h"

namespace {

class ScritturaContesa : public ::testing::Test {
protected:
    static QByteArray contenuto(int i) { return "salvataggio " + QByteArray::number(i) + "\n"; }
    static void salva(Attacco attacco, int volte) {
        salva_sotto_attacco(
            attacco, "00101.ISD", volte,
            [](const QString& file, int i, QString& motivo) {
                return scrivi_file_utente(file, contenuto(i), &motivo);
            },
            [](int i, const QByteArray& dati) {
                return dati == contenuto(i) ? QString() : "vi si legge " + QString::fromLatin1(dati);
            });
    }
    InstallazioneProva inst;
    UtenteDiProva u;
};

QByteArray di_sistema(const QString& p) {
    return QFile::encodeName(p);
}

} // namespace

// The user's folder swapped, without pause, with a link to the data folder,
// whose year has the very name saved: each save lands in the user's folder
// or is refused saying why; the data folder stays byte for byte as it was.
TEST_F(ScritturaContesa, CartellaScambiataConUnCollegamentoAiDati) {
    ASSERT_TRUE(inst.valida());
    salva(Attacco::Scambio, 2000);
}

// Each hidden entry the writer makes in the user's folder is moved away the
// moment it appears and a link to the year put at its name: the writer
// works through the folder it made, never through what stands at the name,
// and another user cannot reach into that folder.
TEST_F(ScritturaContesa, NascostoSostituitoDaUnCollegamentoAllAnno) {
    ASSERT_TRUE(inst.valida());
    salva(Attacco::Sostituzione, 300);
}

// A hidden name the writer would take already stands there (a crashed run's
// file or folder with this process's number, a link to the data folder or to
// a year, a dangling link): the writer passes over it, never opens it, and writes.
TEST_F(ScritturaContesa, NomiNascostiGiaPresiSonoSaltati) {
    ASSERT_TRUE(inst.valida());
    QTemporaryDir dir;
    const QString x = dir.path() + "/";
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
    int n = 0;
    {
        ScritturaFile prima(x + "lettera.txt");
        ASSERT_TRUE(prima.pronta()) << prima.motivo().toStdString();
        const QStringList fatte =
            QDir(x).entryList({".velmora-" + pid + "-*"}, QDir::AllEntries | QDir::Hidden);
        ASSERT_EQ(fatte.size(), 1);
        n = fatte[0].section('-', 2).toInt();
    }
    const auto nome = [&](int k) { return di_sistema(x + ".velmora-" + pid + "-" + QString::number(n + k)); };
    QFile vecchio(QFile::decodeName(nome(1)));
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("rimasto");
    vecchio.close();
    ASSERT_EQ(::mkdir(nome(2).constData(), 0700), 0);
    QFile(QFile::decodeName(nome(2)) + "/nuovo").open(QIODevice::WriteOnly);
    ASSERT_EQ(::symlink(di_sistema(cartella_dati).constData(), nome(3).constData()), 0);
    ASSERT_EQ(::symlink(di_sistema(cartella_dati + "00101.ISD").constData(), nome(4).constData()), 0);
    ASSERT_EQ(::symlink("/nessuna/parte", nome(5).constData()), 0);
    const auto dati_prima = impronte_cartella(cartella_dati);
    const auto piantati = impronte_cartella(x);

    QString motivo;
    ASSERT_TRUE(scrivi_file_utente(x + "lettera.txt", "ciao", &motivo)) << motivo.toStdString();
    ASSERT_TRUE(scrivi_file_programma(x + "proprio.txt", "mio", &motivo)) << motivo.toStdString();
    QFile l(x + "lettera.txt");
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    EXPECT_EQ(l.readAll(), "ciao");
    auto dopo = impronte_cartella(x);
    dopo.erase("lettera.txt");
    dopo.erase("proprio.txt");
    EXPECT_EQ(differenze_impronte(piantati, dopo), "");
    EXPECT_EQ(differenze_impronte(dati_prima, impronte_cartella(cartella_dati)), "");
}

// The folder is reached step by step without following a link, and judged by
// what it is: the data folder under another path is still the data folder,
// a folder holding an installation's files is one, a link standing at the
// name now is a path that changed, a second name of a year is refused.
TEST_F(ScritturaContesa, CartellaGiudicataPerQuelloCheE) {
    ASSERT_TRUE(inst.valida());
    NomiRiservatiProva scena(".txt");
    const QString x = scena.fuori();
    ASSERT_TRUE(QFile::link(cartella_dati, x + "dati"));
    ASSERT_TRUE(QDir().mkpath(x + "vera"));
    QFile(x + "file").open(QIODevice::WriteOnly);
    const QString d = QDir::toNativeSeparators(cartella_dati.chopped(1));

    struct Caso {
        QString cartella;
        int errore;
    };
    const Caso percorsi[] = {{x + "vera", 0},
                             {x + "dati", ELOOP},
                             {x + "dati/Temp", ELOOP},
                             {x + "file", ENOTDIR},
                             {x + "manca", ENOENT}};
    for (const Caso& p : percorsi) {
        const vmx::Cartella cartella = vmx::Cartella::lungo_percorso(di_sistema(p.cartella).toStdString());
        EXPECT_EQ(cartella.aperta() ? 0 : cartella.errore(), p.errore) << p.cartella.toStdString();
    }

    const vmx::Cartella dati(di_sistema(cartella_dati).toStdString());
    const vmx::Cartella altra(di_sistema(scena.altra_installazione()).toStdString());
    const vmx::Cartella fuori(di_sistema(x).toStdString());
    ASSERT_TRUE(dati.aperta() && altra.aperta() && fuori.aperta());
    const QByteArray altrove = "/altrove";
    struct Giudizio {
        const vmx::Cartella& cartella;
        QByteArray nome;
        QString motivo;
    };
    const Giudizio casi[] = {
        {dati, "00101.ISD", "è un archivio del programma (cartella dei dati /altrove/)"},
        {dati, "www", "è il file dell'ultimo condominio usato (cartella dei dati /altrove/)"},
        {altra, "WWW", "è il file dell'ultimo condominio usato (cartella dei dati /altrove/)"},
        {fuori, "impostazioni.txt", "il percorso è cambiato mentre il file veniva scritto"},
        {fuori, "doppio.txt",
         "è lo stesso file di " + d +
             "/00101.ISD, che è un archivio del programma "
             "(cartella dei dati " +
             d + "/)"},
        {fuori, "fifo.txt", "non è un file ma un canale tra programmi (FIFO)"},
        {dati, "lettera.txt", ""},
        {fuori, "00101.ISD", ""},
    };
    for (const Giudizio& g : casi)
        EXPECT_EQ(giudica_in_cartella(g.cartella.fd(), g.nome, altrove), g.motivo) << g.nome.toStdString();
    EXPECT_TRUE(scena.intatti()) << scena.differenze().toStdString();
}
