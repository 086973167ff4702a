#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "cartelle.h"
#include "contesto.h"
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
