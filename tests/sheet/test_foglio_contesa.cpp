// The spreadsheet's writer (a library that opens its file by name: it is
// given one in a folder only this account reaches) saving into a folder
// another user turns against the data folder, or against a folder of the
// user's, meanwhile.

#include <QAction>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "F1Book.h"
#include "Foglio.h"
#include "cartella_contesa.h"
#include "cartelle.h"
#include "contesto.h"
#include "foglio_parametri.h"
#include "foglio_xlsx.h"
#include "installazione_prova.h"
#include "utente.h"

namespace {

class FoglioConteso : public ::testing::Test {
protected:
    FoglioConteso() { imposta_parametri_foglio({}); }
    ~FoglioConteso() override {
        if (Foglio* f = foglio_aperto()) {
            f->modificato = 0;
            chiudi_foglio();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The i-th workbook as read back from its bytes: why it is not that one.
    QString non_e(int i, const QByteArray& dati) {
        QFile f(copie.filePath("letto.xlsx"));
        if (!f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size()) return "non si copia";
        f.close();
        F1Book letto;
        QString errore;
        if (!leggi_cartella(letto, f.fileName(), &errore)) return "non si rilegge: " + errore;
        const QString a1 = letto.index(0, 0).data().toString();
        return a1 == QString("salvataggio %1").arg(i) ? QString() : "in A1 c'è " + a1;
    }
    InstallazioneProva inst;
    UtenteDiProva u;
    QTemporaryDir copie;
};

} // namespace

// The folder swapped again and again with a link to the data folder while
// the workbook is saved under a year's name: each save lands in the user's
// folder whole, or is refused saying why; the data folder stays as it was.
TEST_F(FoglioConteso, CartellaScambiataConUnCollegamentoAiDati) {
    ASSERT_TRUE(inst.valida());
    F1Book libro;
    salva_sotto_attacco(
        Attacco::Scambio, "00101.ISD", 2000,
        [&](const QString& file, int i, QString& motivo) {
            libro.imposta_testo(1, 1, QString("salvataggio %1").arg(i));
            return scrivi_xlsx(libro, file, &motivo);
        },
        [&](int i, const QByteArray& dati) { return non_e(i, dati); });
}

// The sheet's "Salva" while each hidden entry made in the folder is replaced,
// the moment it appears, by a link to a year: the library writes only in a
// folder of the program's own, the workbook lands where it was named, and a
// save that does not is said with the file's name.
TEST_F(FoglioConteso, NascostoSostituitoDaUnCollegamentoAllAnno) {
    ASSERT_TRUE(inst.valida());
    F1Book& libro = foglio().libro();
    QAction* salva = foglio().findChild<QAction*>("p3");
    ASSERT_NE(salva, nullptr);
    salva_sotto_attacco(
        Attacco::Sostituzione, "spese.xlsx", 200,
        [&](const QString& file, int i, QString& motivo) {
            libro.imposta_testo(1, 1, QString("salvataggio %1").arg(i));
            u.messaggi.clear();
            u.file_scelti = {file};
            salva->trigger();
            if (u.messaggi.empty()) return true;
            // A message that does not name the file counts as none.
            const QString testo = u.messaggi.back().testo, n = nome_leggibile(file);
            if (testo.startsWith("Impossibile scrivere il file " + n + " (") ||
                testo.startsWith("Il file " + n + " non può essere scritto: "))
                motivo = testo;
            return false;
        },
        [&](int i, const QByteArray& dati) { return non_e(i, dati); });
}

// Another account swaps a folder of the user's, full of letters, in at every
// hidden name made in the folder: each workbook lands whole or is refused
// naming it, the letters stay byte for byte, the library makes no file of its
// own in the folder, and nothing is left beside the workbook.
TEST_F(FoglioConteso, CartellaDellUtenteAlNomeNascosto) {
    ASSERT_TRUE(inst.valida());
    F1Book libro;
    salva_sotto_attacco(
        Attacco::CartellaAlNascosto, "spese.xlsx", 300,
        [&](const QString& file, int i, QString& motivo) {
            libro.imposta_testo(1, 1, QString("salvataggio %1").arg(i));
            return scrivi_xlsx(libro, file, &motivo);
        },
        [&](int i, const QByteArray& dati) { return non_e(i, dati); });
}
