// A record that no longer decodes (damage inside it, which SQLite's checks do
// not see) among the accounts and funds: every list goes on with the readable
// ones after one report naming the file and the key, and every change that
// would meet it is refused, the folder left byte for byte.

#include "aiuti_tesoreria.h"
#include "archivi.h"
#include "conti.h"
#include "conti_fondi.h"
#include "fondi.h"

namespace {
const QString ANNULLATA = QStringLiteral("Nulla è stato registrato.");
const QString ESCLUSO = QStringLiteral("Escluso dall'elenco; il file resta com'è.");

QStringList nomi_conti() {
    QStringList v;
    for (const VoceConto& c : elenco_conti())
        v << c.descrizione;
    return v;
}
} // namespace

class RecordIlleggibili : public TesoreriaTest {
protected:
    RecordIlleggibili()
        : TesoreriaTest([] {
              DatiTesoreriaProva d;
              d.conti = {{"Banca Alfa", 10}, {"Banca Beta", 20}, {"Banca Gamma", 30}};
              d.fondi = {{"Fondo A", 1}, {"Fondo B", 2}, {"Fondo C", 3}};
              return d;
          }()) {}
    QString beta() const { return tes.codici_conti.value(1); }
    // The report of a record of the year's file, as shown.
    QString rapporto(const QString& archivio, const QString& chiave, const QString& esito) const {
        const QChar cr(13);
        return "Record illeggibile, chiave " + chiave + cr + "File: " + cartella_dati + codice_condominio +
               codice_gestione + ".ISD" + cr + "Archivio: " + archivio + cr + esito;
    }
};

TEST_F(RecordIlleggibili, GliElenchiProseguonoDopoUnSoloAvviso) {
    for (const char* data : {"02/01/2024", "03/01/2024", "04/01/2024"})
        versa(beta(), 5, data);
    const QStringList movimenti = chiavi_record(nome_file_gestione("mcc"));
    ASSERT_EQ(movimenti.size(), 3);
    const auto movimenti_beta = [&] {
        QStringList v;
        scorri_movimenti_conto(beta(), [&](MovimentoLetto& m) {
            v << m.chiave;
            return true;
        });
        return v;
    };
    struct Elenco {
        const char* file;
        QString chiave;
        QString archivio;
        std::function<QStringList()> leggi;
        QStringList leggibili;
    } elenchi[] = {
        {"cc", beta(), "conti correnti", nomi_conti, {"Banca Alfa", "Banca Gamma"}},
        {"fon", "Fondo B", "fondi", elenco_fondi, {"Fondo A", "Fondo C"}},
        {"mcc", movimenti[1], "mov. conti correnti", movimenti_beta, {movimenti[0], movimenti[2]}},
    };
    for (const Elenco& e : elenchi)
        for (const DannoRecord danno : danni_record) {
            SCOPED_TRACE(std::string(e.file) + ", " + nome_danno(danno));
            const QString file = nome_file_gestione(e.file);
            const QByteArray sano = copia_record_grezzo(file, e.chiave);
            danneggia_record(file, e.chiave, danno);
            const auto cartella = contenuto_cartella(cartella_dati);
            attesa_utente_archivi();
            u.messaggi.clear();
            EXPECT_EQ(e.leggi(), e.leggibili);
            ASSERT_EQ(u.messaggi.size(), 1u) << u.testi().join('|').toStdString();
            EXPECT_EQ(u.messaggi[0].testo, rapporto(e.archivio, e.chiave, ESCLUSO));
            EXPECT_EQ(u.messaggi[0].stile, 48);
            // Read again before the program waits for the user: no second box.
            EXPECT_EQ(e.leggi(), e.leggibili);
            EXPECT_EQ(u.messaggi.size(), 1u);
            // The user's next list says it again.
            attesa_utente_archivi();
            EXPECT_EQ(e.leggi(), e.leggibili);
            EXPECT_EQ(u.messaggi.size(), 2u);
            EXPECT_TRUE(contenuto_cartella(cartella_dati) == cartella) << "the folder changed";
            ripristina_record(file, e.chiave, sano);
        }
}

// Every change that would read or write the damaged record lands nothing: the
// report says so once, at the end of the action it cancelled.
TEST_F(RecordIlleggibili, LeModificheCheLoIncontranoSonoRifiutate) {
    const DatiMovimento movimento{"02/01/2024", "Versamento", 5, 0};
    ContoCorrente dati_beta = conto_su_file(beta());
    dati_beta.saldo_precedente = 99;
    danneggia_record(nome_file_gestione("cc"), beta(), DannoRecord::Accorciato);
    danneggia_record(nome_file_gestione("fon"), "Fondo B", DannoRecord::TestaSovrascritta);
    struct Caso {
        const char* nome;
        std::function<EsitoTesoreria()> modifica;
        QString archivio, chiave;
    } casi[] = {
        {"account changed", [&] { return varia_conto(beta(), dati_beta); }, "conti correnti", beta()},
        {"account deleted", [&] { return annulla_conto(beta()); }, "conti correnti", beta()},
        {"deposit", [&] { return registra_movimento_cc(beta(), movimento); }, "conti correnti", beta()},
        {"fund changed", [&] { return varia_fondo("Fondo B", 7); }, "fondi", "Fondo B"},
        {"fund deleted", [&] { return elimina_fondo("Fondo B"); }, "fondi", "Fondo B"},
        {"fund movement", [&] { return registra_movimento_fo("Fondo B", movimento); }, "fondi", "Fondo B"},
    };
    const auto cartella = contenuto_cartella(cartella_dati);
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        attesa_utente_archivi();
        u.messaggi.clear();
        EXPECT_EQ(caso.modifica(), EsitoTesoreria::Fallito);
        EXPECT_EQ(u.testi(), QStringList{rapporto(caso.archivio, caso.chiave, ANNULLATA)});
        EXPECT_TRUE(contenuto_cartella(cartella_dati) == cartella) << "the folder changed";
    }
    // The readable records are still the user's to change.
    u.messaggi.clear();
    EXPECT_EQ(registra_movimento_cc(tes.codici_conti.value(0), movimento), EsitoTesoreria::Fatto);
    EXPECT_EQ(varia_fondo("Fondo C", 4), EsitoTesoreria::Fatto);
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
}
