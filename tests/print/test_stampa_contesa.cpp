// A print into a PDF file (the toolkit's printer opens its file by name)
// made in a folder another user turns against the data folder meanwhile.

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "cartella_contesa.h"
#include "cartelle.h"
#include "contesto.h"
#include "installazione_prova.h"
#include "lettori_file.h"
#include "stampanti.h"
#include "utente.h"

namespace {

class StampaContesa : public ::testing::Test {
protected:
    // The i-th print through the print-to-file path every printer dialog
    // takes; false with the message shown when it is not said written.
    bool stampa(const QString& nome, int i, QString& motivo) {
        QPrinter stampante(QPrinter::HighResolution);
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(nome);
        u.messaggi.clear();
        const bool detto = stampa_su(stampante, [&] {
            QPainter p;
            if (!p.begin(&stampante)) return false;
            p.drawText(QPointF(300, 300), QString("salvataggio %1").arg(i));
            return p.end();
        });
        const QString testo = u.messaggi.empty() ? QString() : u.messaggi.back().testo;
        const QString n = nome_leggibile(nome);
        if (detto) return testo == "Il documento è stato scritto nel file " + n;
        // A message that does not name the file counts as none.
        if (testo.startsWith("Impossibile stampare il documento nel file " + n + ": ")) motivo = testo;
        return false;
    }
    // Why the bytes are not the i-th print, read by an independent reader.
    QString non_e(int i, const QByteArray& dati) {
        QFile f(copie.filePath("letto.pdf"));
        if (!f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size()) return "non si copia";
        f.close();
        const QString testo = testo_pdf(f.fileName()).simplified();
        return testo == QString("salvataggio %1").arg(i) ? QString() : "vi si legge " + testo;
    }
    InstallazioneProva inst;
    UtenteDiProva u;
    QTemporaryDir copie;
};

} // namespace

// The folder swapped again and again with a link to the data folder while a
// print goes into a file named as a year: each print lands in the user's
// folder whole, or is refused naming the file and why; the data folder stays.
TEST_F(StampaContesa, CartellaScambiataConUnCollegamentoAiDati) {
    ASSERT_TRUE(inst.valida());
    salva_sotto_attacco(
        Attacco::Scambio, "00101.ISD", 2000,
        [&](const QString& file, int i, QString& motivo) { return stampa(file, i, motivo); },
        [&](int i, const QByteArray& dati) { return non_e(i, dati); });
}

// Each hidden entry made in the folder is replaced, the moment it appears, by
// a link to a year: the printer writes only in the program's private folder.
TEST_F(StampaContesa, NascostoSostituitoDaUnCollegamentoAllAnno) {
    ASSERT_TRUE(inst.valida());
    salva_sotto_attacco(
        Attacco::Sostituzione, "stampa.pdf", 100,
        [&](const QString& file, int i, QString& motivo) { return stampa(file, i, motivo); },
        [&](int i, const QByteArray& dati) { return non_e(i, dati); });
}
