// The word processor's and the label window's saves and prints when the disk
// fills up part-way: the older file of that name stays whole, and the
// failure is said, naming the file and why.

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "ETIC.h"
#include "campo_importo.h"
#include "cartelle.h"
#include "disco_pieno.h"
#include "prova_office.h"

namespace test_disco_pieno_office {

// The older file's exact bytes. Comparing against them afterwards catches a save that emptied the
// file, cut it short or rewrote only its beginning.
const QByteArray VECCHIO = "il file di prima\n";

class DiscoPieno : public OfficeTest {
protected:
    // An older file of the name, to be written again.
    QString vecchio(const QString& nome) {
        const QString f = dir.filePath(nome);
        QFile file(f);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(VECCHIO);
        // Returning destroys the QFile, which flushes and closes it, so the old bytes are in the
        // file before the save under test starts.
        return f;
    }
    static QByteArray contenuto(const QString& f) {
        QFile file(f);
        // The marker differs from VECCHIO, so a file that was removed or cannot be opened fails
        // the comparison with a readable reason.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(illeggibile)");
    }
    QTemporaryDir dir;
};

// The reason both messages must end with: in parentheses after a failed save, after a colon when
// the failure came from printing to a file.
const QString PIENO = "il file supera la dimensione massima consentita";

// The four extensions go through the save button one at a time, then the PDF goes through the
// print button, each over an older file of its own.
TEST_F(DiscoPieno, IlProgrammaDiScritturaLasciaInteroIlFileDiPrima) {
    VXWRITE w;
    scrivi(*w.VisualWriter1()->documento(), QString(400, 'x'));
    for (const char* nome : {"lettera.kdz", "lettera.rtf", "lettera.htm", "lettera.txt"}) {
        SCOPED_TRACE(nome);
        const QString f = vecchio(nome);
        const QStringList testi = con_disco_pieno(u, [&] {
            u.file_scelti = {f};
            w.findChild<QToolButton*>("CSCmdBtn3")->click();
        });
        // The whole list is compared, so a second message about the same failure breaks the test
        // just as a missing one does.
        EXPECT_EQ(testi, QStringList{"Impossibile salvare il file: " + f + " (" + PIENO + ")"});
        EXPECT_EQ(contenuto(f), VECCHIO);
    }
    const QString pdf = vecchio("lettera.pdf");
    const QStringList testi = con_disco_pieno(u, [&] {
        u.stampanti = {true};
        u.file_di_stampa = {pdf};
        w.findChild<QToolButton*>("CSCmdBtn4")->click();
    });
    EXPECT_EQ(testi, QStringList{"Impossibile stampare il documento nel file " + pdf + ": " + PIENO + "."});
    EXPECT_EQ(contenuto(pdf), VECCHIO);
    // Nothing else was left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 5);
}

TEST_F(DiscoPieno, LeEtichetteLascianoInteroIlFileDiPrima) {
    ETIC w;
    for (const char* campo : {"text1", "text2", "text3", "text4"})
        w.findChild<campo_importo*>(campo)->imposta_valore(10);
    w.findChild<QLineEdit*>("testo1")->setText("ETICHETTA");
    w.findChild<campo_importo*>("text7")->imposta_valore(1);
    const QString eti = vecchio("etichette.eti"), pdf = vecchio("etichette.pdf");
    // The list is filled again by the print below, so each comparison sees the messages of one
    // action alone.
    QStringList testi = con_disco_pieno(u, [&] {
        u.file_scelti = {eti};
        w.findChild<QPushButton*>("Command2")->click();
    });
    EXPECT_EQ(testi, QStringList{"Impossibile salvare il file: " + eti + " (" + PIENO + ")"});
    EXPECT_EQ(contenuto(eti), VECCHIO);
    testi = con_disco_pieno(u, [&] {
        u.stampanti = {true};
        u.file_di_stampa = {pdf};
        w.findChild<QPushButton*>("command4")->click();
    });
    EXPECT_EQ(testi, QStringList{"Impossibile stampare il documento nel file " + pdf + ": " + PIENO + "."});
    EXPECT_EQ(contenuto(pdf), VECCHIO);
    // Hidden files count too: with the .eti and the .pdf the folder holds 2, and a temporary file
    // left by either failure would make it 3.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

} // namespace test_disco_pieno_office
