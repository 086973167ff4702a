// The backup archive (the zip library writes it into a file the program
// holds, by no name) written into a folder another user turns against the
// data folder, or against a folder of the user's, meanwhile.

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <zip.h>

#include "backup.h"
#include "cartella_contesa.h"
#include "contesto.h"
#include "fixture_manutenzione.h"
#include "installazione_prova.h"
#include "utente.h"

namespace {

class BackupConteso : public ::testing::Test {
protected:
    // The i-th backup of a year and of a note saying which it is; false with
    // the message given when it is not said made.
    bool backup(const QString& archivio, int i, QString& motivo) {
        scrivi_tutto(nota(), QString("salvataggio %1").arg(i).toUtf8());
        OpzioniBackup o;
        o.archivio = archivio;
        o.file = {cartella_dati + "gg.ISD", nota()};
        QStringList messaggi;
        AvanzamentoBackup a;
        a.messaggio = [&](int codice, int disco, const QString& file) {
            messaggi << testo_messaggio_zip(codice, disco, file);
            return true;
        };
        if (esegui_backup(o, a) == 0) return messaggi.isEmpty();
        // A message that does not name the archive counts as none.
        const QString prefisso =
            "Non è possibile scrivere il file " + QDir::toNativeSeparators(archivio) + ".zip: ";
        if (messaggi.size() == 1 && messaggi[0].startsWith(prefisso)) motivo = messaggi[0];
        return false;
    }
    // Why the archive's bytes are not the i-th backup: its note, read from them.
    QString non_e(int i, const QByteArray& dati) const {
        zip_error_t errore;
        zip_error_init(&errore);
        zip_source_t* sorgente =
            zip_source_buffer_create(dati.constData(), zip_uint64_t(dati.size()), 0, &errore);
        zip_t* z = sorgente ? zip_open_from_source(sorgente, ZIP_RDONLY | ZIP_CHECKCONS, &errore) : nullptr;
        zip_error_fini(&errore);
        if (!z) {
            if (sorgente) zip_source_free(sorgente);
            return "non è un archivio intero";
        }
        QByteArray letta(64, '\0');
        zip_file_t* f = zip_fopen(z, nome_voce_backup(nota()).toUtf8().constData(), 0);
        const zip_int64_t n = f ? zip_fread(f, letta.data(), zip_uint64_t(letta.size())) : -1;
        if (f) zip_fclose(f);
        zip_discard(z);
        letta.truncate(int(std::max<zip_int64_t>(n, 0)));
        return letta == QString("salvataggio %1").arg(i).toUtf8() ? QString() : "vi si legge " + letta;
    }
    QString nota() const { return copie.filePath("nota.txt"); }
    InstallazioneProva inst;
    UtenteDiProva u;
    QTemporaryDir copie;
};

} // namespace

// The folder swapped again and again with a link to the data folder while
// the archive is written: each backup lands in the user's folder whole, or
// is refused naming the archive and why; the data folder stays as it was.
// The archive's name always ends with ".zip", so no year can be written
// over; the name is one the program keeps in a data folder, so that an
// archive written into the data folder through the link would be a fault
// (one with a name of the user's lands where the link leads, as any link does).
TEST_F(BackupConteso, CartellaScambiataConUnCollegamentoAiDati) {
    ASSERT_TRUE(inst.valida());
    salva_sotto_attacco(
        Attacco::Scambio, "vmx.db.zip", 2000,
        [&](const QString& file, int i, QString& motivo) { return backup(file.chopped(4), i, motivo); },
        [&](int i, const QByteArray& dati) { return non_e(i, dati); });
}

// Each hidden entry made in the folder is replaced, the moment it appears, by
// a link to a year: the archive is made where nobody else can reach it.
TEST_F(BackupConteso, NascostoSostituitoDaUnCollegamentoAllAnno) {
    ASSERT_TRUE(inst.valida());
    salva_sotto_attacco(
        Attacco::Sostituzione, "Anno.zip", 200,
        [&](const QString& file, int i, QString& motivo) { return backup(file.chopped(4), i, motivo); },
        [&](int i, const QByteArray& dati) { return non_e(i, dati); });
}

// Another account swaps a folder of the user's, full of letters, in at every
// hidden name made in the folder: each archive lands whole or is refused
// naming it, the letters stay byte for byte, the zip library makes no file
// of its own in the folder, and nothing is left beside the archive.
TEST_F(BackupConteso, CartellaDellUtenteAlNomeNascosto) {
    ASSERT_TRUE(inst.valida());
    salva_sotto_attacco(
        Attacco::CartellaAlNascosto, "Anno.zip", 200,
        [&](const QString& file, int i, QString& motivo) { return backup(file.chopped(4), i, motivo); },
        [&](int i, const QByteArray& dati) { return non_e(i, dati); });
}
