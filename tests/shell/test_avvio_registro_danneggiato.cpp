// The start-up on a registry holding a record that no longer decodes: the
// choice lists the condominiums all the same, the program starts on the one
// chosen, and the user is told once which file and slot could not be read.

#include <QPushButton>

#include "MDIForm1.h"
#include "ambiente.h"
#include "archivi.h"
#include "record_prova.h"

TEST_F(AmbienteShell, UnoSlotIlleggibileDelRegistroNonFermaLAvvio) {
    const QString condo = dati + "condo";
    danneggia_record(condo, "448", DannoRecord::TestaSovrascritta);
    const QByteArray guasto = copia_record_grezzo(condo, "448");
    chiudi_archivi_di_prova();
    // The choice offers the condominium last used, and the user confirms it.
    scrivi_file(dati + "www", "Primo condominio\r\n");
    codice_condominio.clear();
    u.su_modale = [](QDialog& d) {
        if (auto* ok = d.findChild<QPushButton*>("command1")) ok->click();
        return d.result();
    };
    MDIForm1 f;
    f.termina = [] {};
    ASSERT_TRUE(f.avvia(nullptr, dati)) << u.testi().join('|').toStdString();
    EXPECT_EQ(codice_condominio, "001");
    const QChar cr(13);
    EXPECT_EQ(u.testi().count("Record illeggibile, chiave " + QString("448") + cr + "File: " + dati +
                              "condo.ISD" + cr + "Archivio: condominio" + cr +
                              "Escluso dall'elenco; il file resta com'è."),
              1)
        << u.testi().join('|').toStdString();
    EXPECT_EQ(copia_record_grezzo(condo, "448"), guasto);
}
