// The word processor's "Salva" and print to file, and the label window's
// layout save and print to file, given names that lead to files the program
// keeps: each is refused with a message naming the file, and nothing of the
// data folder, of another installation or of the settings changes.

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "ETIC.h"
#include "campo_importo.h"
#include "contesto.h"
#include "nomi_riservati_prova.h"
#include "prova_office.h"

namespace test_file_riservati {

using FileRiservati = OfficeTest;

void rifiutato(const UtenteOffice& u, const QString& nome) {
    ASSERT_EQ(u.messaggi.size(), 1u) << nome.toStdString();
    EXPECT_TRUE(u.messaggi[0].testo.startsWith("Il file " + QDir::toNativeSeparators(nome) +
                                               " non può essere scritto: "))
        << u.messaggi[0].testo.toStdString();
}

TEST_F(FileRiservati, IlProgrammaDiScritturaNonSalvaNeStampaSuUnFileDelProgramma) {
    ASSERT_EQ(cond.codice(), "001");
    NomiRiservatiProva scena(".kdz");
    VXWRITE w;
    scrivi(*w.VisualWriter1()->documento(), "Lettera");
    for (const QString& nome : scena.tutti()) {
        SCOPED_TRACE(nome.toStdString());
        // A name typed without an extension is saved with ".kdz": only those
        // with one reach a program file.
        if (!QFileInfo(nome).suffix().isEmpty()) {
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
        // The layout file always ends with ".eti": only the links keep their name.
        if (nome.endsWith(".eti")) {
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
    EXPECT_TRUE(scena.intatti()) << scena.differenze().toStdString();
    // After the refusals the printer prints where the user says.
    u.messaggi.clear();
    u.stampanti = {true};
    u.file_di_stampa = {scena.fuori() + "etichette.pdf"};
    w.findChild<QPushButton*>("command4")->click();
    EXPECT_EQ(u.pdf(), QStringList{scena.fuori() + "etichette.pdf"});
}

} // namespace test_file_riservati
