// A registry slot whose record no longer decodes (damage inside the record,
// which SQLite's checks do not see): the condominiums are listed all the same
// after one report naming condo.ISD and the slot, the slot is never taken for
// a new condominium, and a creation that would read it lands nothing.

#include "fixture_registro.h"

namespace {
QString rapporto(const QString& chiave, const QString& esito) {
    const QChar cr(13);
    return "Record illeggibile, chiave " + chiave + cr + "File: " + cartella_dati + "condo.ISD" + cr +
           "Archivio: condominio" + cr + esito;
}
} // namespace

TEST_F(RegistroTest, UnoSlotIlleggibileNonFermaLElencoENonSiRiusa) {
    const QString secondo = crea("Condominio Aurora");
    ASSERT_EQ(secondo, "002");
    const QString condo = nome_file_installazione("condo");
    for (const DannoRecord danno : danni_record) {
        SCOPED_TRACE(nome_danno(danno));
        const QByteArray sano_003 = copia_record_grezzo(condo, "003");
        const QByteArray sano_448 = copia_record_grezzo(condo, "448");
        danneggia_record(condo, "003", danno);
        danneggia_record(condo, "448", danno);
        const QByteArray guasto_003 = copia_record_grezzo(condo, "003");
        const auto cartella = contenuto_cartella(cartella_dati);

        attesa_utente_archivi();
        u.messaggi.clear();
        QStringList codici;
        for (const VoceCondominio& v : elenca_condomini())
            codici << v.codice;
        // In name order: "Condominio Aurora", "Primo condominio".
        EXPECT_EQ(codici, QStringList({"002", "001"}));
        // One box for the list, naming the first record it passed over.
        EXPECT_EQ(u.testi(), QStringList{rapporto("003", "Escluso dall'elenco; il file resta com'è.")});
        // The free slot after it is offered; the damaged one is left alone.
        EXPECT_EQ(trova_slot_libero(), "004");
        EXPECT_TRUE(contenuto_cartella(cartella_dati) == cartella) << "the folder changed";

        // A creation reads the whole registry for its name: it lands nothing.
        attesa_utente_archivi();
        u.messaggi.clear();
        EXPECT_EQ(crea_condominio(dati_condominio_prova("Condominio Borea", 4), dati_gestione_prova()),
                  EsitoCreazione::Fallito);
        EXPECT_EQ(u.testi().count(rapporto("003", "Nulla è stato registrato.")), 1);
        EXPECT_TRUE(contenuto_cartella(cartella_dati) == cartella) << "the folder changed";
        EXPECT_EQ(copia_record_grezzo(condo, "003"), guasto_003);

        ripristina_record(condo, "003", sano_003);
        ripristina_record(condo, "448", sano_448);
    }
    u.messaggi.clear();
    EXPECT_EQ(crea("Condominio Borea"), "003");
}
