// The backup archive (the zip library opens it by name, and replaces it
// through a temporary file of its own) written into a folder another user
// turns against the data folder meanwhile.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "backup.h"
#include "cartella_contesa.h"
#include "contesto.h"
#include "fixture_manutenzione.h"
#include "installazione_prova.h"
#include "nomi_riservati_prova.h"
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
        o.cartella_appoggio = cartella_dati + "Temp";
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
    QString non_e(int i, const QByteArray& dati) {
        const QString copia = copie.filePath("letto.zip");
        scrivi_tutto(copia, dati);
        const QByteArray letta = voce_unzip(copia, nome_voce_backup(nota()));
        return letta == QString("salvataggio %1").arg(i).toUtf8() ? QString() : "vi si legge " + letta;
    }
    QString nota() const { return copie.filePath("nota.txt"); }
    static QString riassunto(const EsitoContesa& e, const CartellaContesa& c) {
        return QString("%1 scritti, %2 rifiutati, %3 colpi; %4")
            .arg(e.riusciti)
            .arg(e.rifiutati)
            .arg(c.colpi())
            .arg(e.difetti.mid(0, 5).join(" | "));
    }
    InstallazioneProva inst;
    UtenteDiProva u;
    CartellaContesa c;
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
    const auto dati_prima = impronte_cartella(cartella_dati);
    c.scambia_con(cartella_dati);
    const EsitoContesa e = salva_sotto_attacco(
        c, "vmx.db.zip", 2000,
        [&](int i, QString& motivo) { return backup(c.cartella() + "vmx.db", i, motivo); },
        [&](int i, const QByteArray& dati) { return non_e(i, dati); });
    c.ferma();
    EXPECT_TRUE(e.difetti.isEmpty()) << riassunto(e, c).toStdString();
    EXPECT_GT(e.riusciti, 0) << riassunto(e, c).toStdString();
    EXPECT_GT(e.rifiutati, 0) << riassunto(e, c).toStdString();
    EXPECT_EQ(differenze_impronte(dati_prima, impronte_cartella(cartella_dati)), "");
    EXPECT_EQ(c.voci(), QStringList{"vmx.db.zip"});
}

// Each hidden entry made in the folder is replaced, the moment it appears, by
// a link to a year: the zip library writes only in the private folder.
TEST_F(BackupConteso, NascostoSostituitoDaUnCollegamentoAllAnno) {
    ASSERT_TRUE(inst.valida());
    const auto dati_prima = impronte_cartella(cartella_dati);
    c.sostituisci_nascosti(cartella_dati + "00101.ISD");
    const EsitoContesa e = salva_sotto_attacco(
        c, "Anno.zip", 200, [&](int i, QString& motivo) { return backup(c.cartella() + "Anno", i, motivo); },
        [&](int i, const QByteArray& dati) { return non_e(i, dati); });
    c.ferma();
    EXPECT_TRUE(e.difetti.isEmpty()) << riassunto(e, c).toStdString();
    EXPECT_GT(e.riusciti, 0) << riassunto(e, c).toStdString();
    EXPECT_GT(c.colpi(), 0);
    EXPECT_EQ(c.dentro(), 0);
    EXPECT_EQ(differenze_impronte(dati_prima, impronte_cartella(cartella_dati)), "");
}
