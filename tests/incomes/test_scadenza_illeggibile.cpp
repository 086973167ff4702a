// A due whose record was cut short (damage inside it, which SQLite's checks do
// not see): its reference is said to be unreadable, in its file and under its
// key, never "not found"; no income lands on it; the list of the person's open
// dues shows the others.

#include "archivi.h"
#include "incassi.h"
#include "incassi_prova.h"

namespace {
class ScadenzaIlleggibile : public incassi_prova::IncassiProva {
protected:
    QString rapporto(const QString& chiave, const QString& esito) const {
        const QChar cr(13);
        return "Record illeggibile, chiave " + chiave + cr + "File: " + cartella_dati + codice_condominio +
               codice_gestione + ".ISD" + cr + "Archivio: scadenze" + cr + esito;
    }
};
} // namespace

TEST_F(ScadenzaIlleggibile, NonEUnaScadenzaMancanteENonRiceveIncassi) {
    const QString k = cond.k.rata_rossi_3;
    for (const DannoRecord danno : danni_record) {
        SCOPED_TRACE(nome_danno(danno));
        const QString sd = nome_file_gestione("sd");
        const QByteArray sano = copia_record_grezzo(sd, k);
        danneggia_record(sd, k, danno);
        const auto cartella = contenuto_cartella(cartella_dati);

        attesa_utente_archivi();
        u.messaggi.clear();
        EXPECT_EQ(incassi::cerca_riferimento(k.toLongLong()).esito, EsitoRiferimento::Illeggibile);
        EXPECT_EQ(u.testi(), QStringList{rapporto(k, "Non letto; il file resta com'è.")});

        attesa_utente_archivi();
        u.messaggi.clear();
        Incasso in;
        in.chiave = k;
        in.data = "20/08/2024";
        in.descrizione = "Incasso ROSSI MARIO";
        EXPECT_EQ(registra_incasso(in).esito, EsitoIncasso::Fallito);
        EXPECT_EQ(u.testi(), QStringList{rapporto(k, "Nulla è stato registrato.")});
        EXPECT_TRUE(contenuto_cartella(cartella_dati) == cartella) << "the folder changed";

        // The person's other open dues are listed, after one report.
        attesa_utente_archivi();
        u.messaggi.clear();
        QStringList aperte;
        for (const ScadenzaIncassabile& s : carica_scadenze_aperte(cond.rossi))
            aperte << s.chiave;
        EXPECT_FALSE(aperte.contains(k));
        EXPECT_TRUE(aperte.contains(cond.k.manuale));
        EXPECT_EQ(u.testi(), QStringList{rapporto(k, "Escluso dall'elenco; il file resta com'è.")});
        EXPECT_TRUE(contenuto_cartella(cartella_dati) == cartella) << "the folder changed";
        ripristina_record(sd, k, sano);
    }
}

// A unit that cannot be read is said once, as such, by the list of a person's
// open dues, however many of its rows name it: never as a missing unit.
TEST_F(ScadenzaIlleggibile, UnUnitaIlleggibileNonEUnUnitaMancante) {
    const QString edi = nome_file_gestione("edi");
    danneggia_record(edi, "01001", DannoRecord::TestaSovrascritta);
    attesa_utente_archivi();
    u.messaggi.clear();
    const auto aperte = carica_scadenze_aperte(cond.rossi);
    EXPECT_GE(aperte.size(), 2u);
    ASSERT_EQ(u.messaggi.size(), 1u) << u.testi().join('|').toStdString();
    EXPECT_TRUE(u.messaggi[0].testo.startsWith("Record illeggibile, chiave 01001"));

    attesa_utente_archivi();
    u.messaggi.clear();
    EXPECT_EQ(incassi::cerca_riferimento(cond.k.rata_rossi_3.toLongLong()).esito, EsitoRiferimento::Trovato);
    ASSERT_EQ(u.messaggi.size(), 1u) << u.testi().join('|').toStdString();
    EXPECT_TRUE(u.messaggi[0].testo.startsWith("Record illeggibile, chiave 01001"));
}
