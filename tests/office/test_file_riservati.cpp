// The word processor's "Salva" and print to file, and the label window's
// layout save and print to file, given names that lead to files the program
// keeps: each is refused with a message naming the file, and nothing of the
// data folder, of another installation or of the settings changes.

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "ETIC.h"
#include "campo_importo.h"
#include "cartelle.h"
#include "contesto.h"
#include "nomi_riservati_prova.h"
#include "prova_office.h"

namespace test_file_riservati {

using FileRiservati = OfficeTest;

void rifiutato(const UtenteOffice& u, const QString& nome) {
    ASSERT_EQ(u.messaggi.size(), 1u) << nome.toStdString();
    EXPECT_TRUE(
        u.messaggi[0].testo.startsWith("Il file " + nome_leggibile(nome) + " non può essere scritto: "))
        << u.messaggi[0].testo.toStdString();
}

// Not refused (the name leads, the system's way, into the user's folder), but
// not written either: the folder it leads into does not exist, and the
// message names the file.
void non_scritto(const UtenteOffice& u, const QString& nome, const QString& inizio) {
    ASSERT_EQ(u.messaggi.size(), 1u) << nome.toStdString();
    EXPECT_TRUE(u.messaggi[0].testo.startsWith(inizio + nome_leggibile(nome)))
        << u.messaggi[0].testo.toStdString();
    EXPECT_TRUE(u.messaggi[0].testo.contains("non esiste")) << u.messaggi[0].testo.toStdString();
}

TEST_F(FileRiservati, IlProgrammaDiScritturaNonSalvaNeStampaSuUnFileDelProgramma) {
    ASSERT_EQ(cond.codice(), "001");
    NomiRiservatiProva scena(".kdz");
    VXWRITE w;
    scrivi(*w.VisualWriter1()->documento(), "Lettera");
    for (const QString& nome : scena.tutti()) {
        SCOPED_TRACE(nome.toStdString());
        // A name typed without an extension is saved with ".kdz": only those
        // with one, and a folder's name, reach what they name.
        if (!QFileInfo(nome).suffix().isEmpty() || nome.endsWith('/')) {
            u.messaggi.clear();
            u.file_scelti = {nome};
            w.findChild<QToolButton*>("CSCmdBtn3")->click();
            rifiutato(u, nome);
            EXPECT_NE(percorso_documento, nome);
        }
        u.messaggi.clear();
        u.stampanti = {true};
        u.file_di_stampa = {nome};
        w.findChild<QToolButton*>("CSCmdBtn4")->click();
        rifiutato(u, nome);
        EXPECT_TRUE(u.pdf().isEmpty());
    }
    u.messaggi.clear();
    u.file_scelti = {scena.tortuoso};
    w.findChild<QToolButton*>("CSCmdBtn3")->click();
    non_scritto(u, scena.tortuoso, "Impossibile scrivere il file ");
    u.messaggi.clear();
    u.stampanti = {true};
    u.file_di_stampa = {scena.tortuoso};
    w.findChild<QToolButton*>("CSCmdBtn4")->click();
    non_scritto(u, scena.tortuoso, "Impossibile stampare il documento nel file ");
    EXPECT_TRUE(u.pdf().isEmpty());
    EXPECT_TRUE(scena.intatti()) << scena.differenze().toStdString();
    // The user's own names are written.
    u.messaggi.clear();
    u.file_scelti = {scena.fuori() + "lettera.kdz"};
    w.findChild<QToolButton*>("CSCmdBtn3")->click();
    u.stampanti = {true};
    u.file_di_stampa = {scena.fuori() + "lettera.pdf"};
    w.findChild<QToolButton*>("CSCmdBtn4")->click();
    EXPECT_EQ(u.pdf(), QStringList{scena.fuori() + "lettera.pdf"});
    EXPECT_TRUE(QFile::exists(scena.fuori() + "lettera.kdz"));
}

TEST_F(FileRiservati, LeEtichetteNonSalvanoNeStampanoSuUnFileDelProgramma) {
    NomiRiservatiProva scena(".eti");
    ETIC w;
    for (const char* campo : {"text1", "text2", "text3", "text4"})
        w.findChild<campo_importo*>(campo)->imposta_valore(10);
    w.findChild<QLineEdit*>("testo1")->setText("ETICHETTA");
    w.findChild<campo_importo*>("text7")->imposta_valore(1);
    for (const QString& nome : scena.tutti()) {
        SCOPED_TRACE(nome.toStdString());
        u.messaggi.clear();
        // The layout file always ends with ".eti": only the names with it,
        // and a folder's name, keep their name.
        if (nome.endsWith(".eti") || nome.endsWith('/')) {
            u.file_scelti = {nome};
            w.findChild<QPushButton*>("Command2")->click();
            rifiutato(u, nome);
            u.messaggi.clear();
        }
        u.stampanti = {true};
        u.file_di_stampa = {nome};
        w.findChild<QPushButton*>("command4")->click();
        rifiutato(u, nome);
        EXPECT_TRUE(u.pdf().isEmpty());
    }
    u.messaggi.clear();
    u.file_scelti = {scena.tortuoso};
    w.findChild<QPushButton*>("Command2")->click();
    non_scritto(u, scena.tortuoso, "Impossibile salvare il file: ");
    u.messaggi.clear();
    u.stampanti = {true};
    u.file_di_stampa = {scena.tortuoso};
    w.findChild<QPushButton*>("command4")->click();
    non_scritto(u, scena.tortuoso, "Impossibile stampare il documento nel file ");
    EXPECT_TRUE(scena.intatti()) << scena.differenze().toStdString();
    // After the refusals the printer prints where the user says.
    u.messaggi.clear();
    u.stampanti = {true};
    u.file_di_stampa = {scena.fuori() + "etichette.pdf"};
    w.findChild<QPushButton*>("command4")->click();
    EXPECT_EQ(u.pdf(), QStringList{scena.fuori() + "etichette.pdf"});
}

} // namespace test_file_riservati
