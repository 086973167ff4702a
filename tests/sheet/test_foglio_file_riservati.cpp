// The sheet's "Salva", its print to file and its exports, given names that
// lead to files the program keeps: each is refused with a message naming the
// file, and nothing of the data folder, of another installation or of the
// settings changes.

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "F1Book.h"
#include "Foglio.h"
#include "cartelle.h"
#include "contesto.h"
#include "disco_pieno.h"
#include "foglio_parametri.h"
#include "installazione_prova.h"
#include "nomi_riservati_prova.h"
#include "utente.h"

namespace {

class FoglioFileRiservati : public ::testing::Test {
protected:
    FoglioFileRiservati() { imposta_parametri_foglio({}); }
    ~FoglioFileRiservati() override {
        if (Foglio* f = foglio_aperto()) {
            f->modificato = 0;
            chiudi_foglio();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void premi(const char* chiave) { foglio().findChild<QAction*>(chiave)->trigger(); }
    void rifiutato(const QString& nome) {
        ASSERT_EQ(u.messaggi.size(), 1u) << nome.toStdString();
        EXPECT_TRUE(
            u.messaggi[0].testo.startsWith("Il file " + nome_leggibile(nome) + " non può essere scritto: "))
            << u.messaggi[0].testo.toStdString();
        u.messaggi.clear();
    }
    InstallazioneProva inst;
    UtenteDiProva u;
};

} // namespace

TEST_F(FoglioFileRiservati, SalvaStampaEdEsportazioniRifiutanoIFileDelProgramma) {
    ASSERT_TRUE(inst.valida());
    NomiRiservatiProva scena(".xlsx");
    F1Book& b = foglio().libro();
    b.setData(b.index(0, 0), "123");
    // "Salva" gives every name ".xlsx": only the names with it, and a
    // folder's name, keep theirs.
    for (const QString& nome : scena.tutti()) {
        if (!nome.endsWith(".xlsx") && !nome.endsWith('/')) continue;
        u.file_scelti = {nome};
        premi("p3");
        rifiutato(nome);
    }
    // Print to file takes the name as it is.
    for (const QString& nome : scena.tutti()) {
        u.stampanti = {true};
        u.file_di_stampa = {nome};
        premi("p4");
        rifiutato(nome);
    }
    // The exports' own files in Temp, turned into links by someone.
    foglio().findChild<QLineEdit*>("text1")->setText("Spese");
    for (const QString& nome : {QString("Spese"), QString("Foglio1")}) {
        const QString file = file_esportazione(nome);
        ASSERT_TRUE(QFile::link(cartella_dati + "www", file));
        nome == "Spese" ? premi("p19") : esporta_foglio();
        rifiutato(file);
        ASSERT_TRUE(QFile::remove(file));
    }
    // A sheet's name with a NUL: the export's file would end at "Temp/www".
    foglio().findChild<QLineEdit*>("text1")->setText("www" + QString(QChar(0)));
    premi("p19");
    rifiutato(file_esportazione("www" + QString(QChar(0))));
    // Through the crafted link: not refused, not written, the file named.
    u.file_scelti = {scena.tortuoso};
    premi("p3");
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_TRUE(
        u.messaggi[0].testo.startsWith("Impossibile scrivere il file " + scena.tortuoso + " (la cartella "))
        << u.messaggi[0].testo.toStdString();
    u.messaggi.clear();
    EXPECT_TRUE(scena.intatti()) << scena.differenze().toStdString();
    EXPECT_TRUE(u.aperti_esterni.isEmpty());
    // The user's own name is written.
    u.file_scelti = {scena.fuori() + "spese.xlsx"};
    premi("p3");
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_TRUE(QFile::exists(scena.fuori() + "spese.xlsx"));
}

// The disk fills up while the sheet is saved, exported or printed: each older
// file stays whole, and the failure names the file and says why.
TEST_F(FoglioFileRiservati, DiscoPienoIFileDiPrimaRestanoInteri) {
    ASSERT_TRUE(inst.valida());
    F1Book& b = foglio().libro();
    b.setData(b.index(0, 0), "123");
    foglio().findChild<QLineEdit*>("text1")->setText("Spese");
    const QByteArray vecchio = "il file di prima\n";
    const QString xlsx = cartella_dati + "spese.xlsx", esportato = file_esportazione("Spese"),
                  pdf = cartella_dati + "spese.pdf";
    for (const QString& f : {xlsx, esportato, pdf}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(vecchio);
    }
    const QString pieno = "il file supera la dimensione massima consentita";
    QStringList testi = con_disco_pieno(u, [&] {
        u.file_scelti = {xlsx};
        premi("p3");
    });
    EXPECT_EQ(testi, QStringList{"Impossibile scrivere il file " + xlsx + " (" + pieno + ")"});
    testi = con_disco_pieno(u, [&] { premi("p19"); });
    EXPECT_EQ(testi, QStringList{"Impossibile scrivere il file " + esportato + " (" + pieno + ")"});
    testi = con_disco_pieno(u, [&] {
        u.stampanti = {true};
        u.file_di_stampa = {pdf};
        premi("p4");
    });
    EXPECT_EQ(testi, QStringList{"Impossibile stampare il documento nel file " + pdf + ": " + pieno + "."});
    for (const QString& f : {xlsx, esportato, pdf}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), vecchio) << f.toStdString();
    }
    EXPECT_TRUE(u.aperti_esterni.isEmpty());
}
