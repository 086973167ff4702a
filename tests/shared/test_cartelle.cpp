#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "cartelle.h"
#include "contesto.h"
#include "file_utente.h"
#include "installazione_prova.h"
#include "nomi_riservati_prova.h"
#include "utente.h"

namespace {

class Guardia : public ::testing::Test {
protected:
    InstallazioneProva inst;
    UtenteDiProva u;
};

} // namespace

// Every name of the scene leads to a file the program keeps and is refused,
// however it gets there; the refusal says what the file is and, through a
// link, which file the name ends at. Nothing is written on the way.
TEST_F(Guardia, OgniStradaVersoUnFileDelProgrammaERifiutata) {
    ASSERT_TRUE(inst.valida());
    NomiRiservatiProva scena(".pdf");
    for (const QString& nome : scena.tutti())
        EXPECT_FALSE(motivo_file_riservato(nome).isEmpty()) << nome.toStdString();

    const QString d = QDir::toNativeSeparators(cartella_dati);
    const std::pair<QString, QString> spiegati[] = {
        {cartella_dati + "00101.ISD", "è un archivio del programma (cartella dei dati " + d + ")"},
        {cartella_dati + "www", "è il file dell'ultimo condominio usato (cartella dei dati " + d + ")"},
        {cartella_dati + "vmx.ver", "è un file della libreria degli archivi (cartella dei dati " + d + ")"},
        {cartella_dati + "TEMP", "è una cartella del programma (cartella dei dati " + d + ")"},
        {scena.fuori() + "catena.pdf",
         "porta al file " + d + "00199.ISD, che è un archivio del programma (cartella dei dati " + d + ")"},
        {scena.fuori() + "giornale.pdf",
         "porta al file " + d +
             "00101.ISD-journal, che è il giornale di un archivio del programma "
             "(cartella dei dati " +
             d + ")"},
        {scena.fuori() + "relativo.pdf",
         "porta al file " + d +
             "vmx.db, che è un file della libreria degli archivi (cartella dei "
             "dati " +
             d + ")"},
        {scena.impostazioni() + "/rr", "è il file delle impostazioni che indica la cartella dei dati (" +
                                           QDir::toNativeSeparators(scena.impostazioni() + "/") + ")"},
        {scena.altra_installazione() + "00201.ISD",
         "è un archivio del programma (cartella dei dati " +
             QDir::toNativeSeparators(scena.altra_installazione()) + ")"},
    };
    for (const auto& [nome, motivo] : spiegati)
        EXPECT_EQ(motivo_file_riservato(nome), motivo) << nome.toStdString();

    // The window's check beeps and names the file as the user gave it.
    EXPECT_FALSE(file_scrivibile(scena.fuori() + "uno.pdf"));
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo, "Il file " + QDir::toNativeSeparators(scena.fuori() + "uno.pdf") +
                                       " non può essere scritto: porta al file " + d +
                                       "condo.ISD, che è un archivio del programma (cartella dei dati " + d +
                                       "). Scegliere un altro nome.");
    EXPECT_EQ(u.messaggi[0].stile, 48);
    EXPECT_EQ(u.beep_suonati, 1);
    EXPECT_TRUE(scena.intatti()) << scena.differenze().toStdString();
}

// The hidden folders of a data folder (a restore's staging, a backup's
// volumes) and the program itself are refused too; a folder is a data folder
// by the library's files alone. The user's own names, beside the program's
// or under names the program uses elsewhere, are written.
TEST_F(Guardia, CartelleDiLavoroEProgrammaSiNomiDellUtenteNo) {
    ASSERT_TRUE(inst.valida());
    NomiRiservatiProva scena(".txt");
    const QString d = cartella_dati, x = scena.fuori();
    ASSERT_TRUE(QDir().mkpath(d + ".ripristino/nuovi"));
    ASSERT_TRUE(QDir().mkpath(d + "Temp/.backup-7"));
    ASSERT_TRUE(QDir().mkpath(x + "solo_libreria"));
    QFile(x + "solo_libreria/vmx.lck").open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(x + "lettera.kdz", x + "alla_lettera.txt"));
    const std::pair<QString, bool> casi[] = {
        {d + ".ripristino/nuovi/00101.ISD", true},
        {d + ".ripristino/nuovi/qualunque", true},
        {d + "Temp/.backup-7/Anno.zip", true},
        {d + ".nascosto", true},
        {x + "solo_libreria/www", true},
        {QCoreApplication::applicationFilePath(), true},
        {d + "mav.txt", false},
        {d + "wwwx", false},
        {d + "Temp/www", false},
        {d + "Temp/00101.ISD.pdf", false},
        {d + "Verbali/riunione.ver", false},
        {x + "00101.ISD", false}, // a folder with no file of the program
        {x + "rr", false},
        {x + "alla_lettera.txt", false},
        {x + "su/stampa.pdf", false}, // the data folder's Temp, through a link
        {QString(), false},
    };
    for (const auto& [nome, riservato] : casi)
        EXPECT_EQ(file_dei_dati(nome), riservato) << nome.toStdString();
    EXPECT_TRUE(u.messaggi.empty());
}

// Judged by the file that stands at the name, not by the name: a second name
// of a year, a FIFO, a device, a folder; a name with a NUL or ending with "/"
// before anything else; a link into a folder whose name is not UTF-8 followed
// by its bytes. The crafted link goes where the system goes (the user's
// folder), not where its text, cleaned, would go.
TEST_F(Guardia, IlFileGiudicatoPerQuelloCheE) {
    ASSERT_TRUE(inst.valida());
    NomiRiservatiProva scena(".pdf");
    const QString d = QDir::toNativeSeparators(cartella_dati), x = scena.fuori();
    const QString anno = "un archivio del programma (cartella dei dati " + d + ")";
    const std::pair<QString, QString> casi[] = {
        {x + "doppio.pdf", "è lo stesso file di " + d + "00101.ISD, che è " + anno},
        {x + "doppio_altra.pdf",
         "è un file con più nomi (collegamenti fisici), che potrebbe essere un file del programma"},
        {x + "fifo.pdf", "non è un file ma un canale tra programmi (FIFO)"},
        {x + "dispositivo.pdf", "porta al file " + scena.dispositivo() + ", che non è un file ma un dispositivo"},
        {x + "cartella.pdf", "è una cartella"},
        {cartella_dati + "00101.ISD" + QChar(0) + "lettera.pdf",
         "il nome contiene un carattere di controllo"},
        {x + "riga\nnuova.pdf", "il nome contiene un carattere di controllo"},
        {x + "nuova/", "è il nome di una cartella"},
        {x + "cartella.pdf/", "è il nome di una cartella"},
    };
    for (const auto& [nome, motivo] : casi)
        EXPECT_EQ(motivo_file_riservato(nome), motivo) << nome.toStdString();
    // The Latin-1 folder is found by its bytes and known by its registry.
    const FileNominato latino = giudica_file(x + "latino.pdf");
    EXPECT_TRUE(latino.finale.endsWith("/caff\xe8/00301.ISD")) << latino.finale.toStdString();
    EXPECT_TRUE(latino.motivo.endsWith(", che è un archivio del programma (cartella dei dati " +
                                       QFile::decodeName(latino.finale.chopped(9)) + ")"))
        << latino.motivo.toStdString();
    // The crafted link: nothing to refuse where the system goes.
    const FileNominato tortuoso = giudica_file(scena.tortuoso);
    EXPECT_TRUE(tortuoso.motivo.isEmpty()) << tortuoso.motivo.toStdString();
    EXPECT_TRUE(tortuoso.finale.startsWith(QFile::encodeName(x + "deep/"))) << tortuoso.finale.toStdString();
    EXPECT_TRUE(tortuoso.finale.endsWith(QFile::encodeName(cartella_dati + "00101.ISD")));
    // What is the user's own is written: a name beside them.
    EXPECT_TRUE(motivo_file_riservato(x + "lettera.pdf").isEmpty());
    EXPECT_TRUE(scena.intatti()) << scena.differenze().toStdString();
}

// The writer puts the new content where the name leads, whole: through a
// link the link stays and its target is replaced, a replaced file keeps its
// permissions, and nothing is left beside it; a folder that does not exist,
// or a name refused, leaves nothing either and says why.
TEST_F(Guardia, LoScrittoreSostituisceIlFileDoveIlNomePorta) {
    ASSERT_TRUE(inst.valida());
    QTemporaryDir dir;
    const QString x = dir.path() + "/";
    QFile vero(x + "vero.txt");
    ASSERT_TRUE(vero.open(QIODevice::WriteOnly));
    vero.write("prima");
    vero.close();
    ASSERT_TRUE(vero.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::link("vero.txt", x + "collegamento.txt"));
    QString motivo;
    ASSERT_TRUE(scrivi_file_utente(x + "collegamento.txt", "dopo", &motivo)) << motivo.toStdString();
    EXPECT_TRUE(QFileInfo(x + "collegamento.txt").isSymLink());
    ASSERT_TRUE(vero.open(QIODevice::ReadOnly));
    EXPECT_EQ(vero.readAll(), "dopo");
    EXPECT_EQ(vero.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOwner),
              QFile::WriteOwner);
    EXPECT_EQ(QDir(x).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);

    EXPECT_FALSE(scrivi_file_utente(x + "manca/nuovo.txt", "x", &motivo));
    EXPECT_EQ(motivo, "la cartella " + x + "manca non esiste");
    EXPECT_FALSE(scrivi_file_utente(cartella_dati + "www", "x", &motivo));
    EXPECT_TRUE(motivo.startsWith("è il file dell'ultimo condominio usato")) << motivo.toStdString();
    EXPECT_FALSE(scrivi_file_utente(x + QString(300, 'n') + ".txt", "x", &motivo));
    EXPECT_EQ(motivo, "il nome è troppo lungo");
    EXPECT_EQ(QDir(x).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
    EXPECT_TRUE(u.messaggi.empty());
}
