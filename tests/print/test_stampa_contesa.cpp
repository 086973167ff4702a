// A print into a PDF file (the toolkit's printer opens its file by name: it
// is given the name of a file the program holds, /proc/self/fd/N) made in a
// folder another user turns against the data folder, or against a folder of
// the user's, meanwhile.

#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

#include "cartella_contesa.h"
#include "cartelle.h"
#include "contesto.h"
#include "installazione_prova.h"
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
        stampante.setDocName(titolo_stampa(i));
        u.messaggi.clear();
        const bool detto = stampa_su(stampante, [&] {
            QPainter p;
            if (!p.begin(&stampante)) return false;
            p.drawText(QPointF(300, 300), titolo_stampa(i));
            return p.end();
        });
        const QString testo = u.messaggi.empty() ? QString() : u.messaggi.back().testo;
        const QString n = nome_leggibile(nome);
        if (detto) return testo == "Il documento è stato scritto nel file " + n;
        // A message that does not name the file counts as none.
        if (testo.startsWith("Impossibile stampare il documento nel file " + n + ": ")) motivo = testo;
        return false;
    }
    // Why the bytes are not the i-th print, whole: the document's title, which
    // the PDF keeps as UTF-16 text in its information (no reader started for
    // each of thousands of prints), and the end a PDF must have.
    static QString non_e(int i, const QByteArray& dati) {
        QByteArray titolo("\xfe\xff");
        for (const QChar c : titolo_stampa(i))
            titolo.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        if (!dati.startsWith("%PDF-") || !dati.trimmed().endsWith("%%EOF")) return "non è un PDF intero";
        return dati.contains(titolo + ")") ? QString() : "non è la stampa " + QString::number(i);
    }
    static QString titolo_stampa(int i) { return QString("salvataggio %1").arg(i); }
    InstallazioneProva inst;
    UtenteDiProva u;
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
// a link to a year: the printer writes only into the file the program holds.
TEST_F(StampaContesa, NascostoSostituitoDaUnCollegamentoAllAnno) {
    ASSERT_TRUE(inst.valida());
    salva_sotto_attacco(
        Attacco::Sostituzione, "stampa.pdf", 100,
        [&](const QString& file, int i, QString& motivo) { return stampa(file, i, motivo); },
        [&](int i, const QByteArray& dati) { return non_e(i, dati); });
}

// Another account swaps a folder of the user's, full of letters, in at every
// hidden name made in the folder: each PDF lands whole or is refused naming
// it, the letters stay byte for byte, and nothing is left beside the PDF.
TEST_F(StampaContesa, CartellaDellUtenteAlNomeNascosto) {
    ASSERT_TRUE(inst.valida());
    salva_sotto_attacco(
        Attacco::CartellaAlNascosto, "stampa.pdf", 300,
        [&](const QString& file, int i, QString& motivo) { return stampa(file, i, motivo); },
        [&](int i, const QByteArray& dati) { return non_e(i, dati); });
}
