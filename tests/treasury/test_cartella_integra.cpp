// What another program, a copy or a failing disk leaves in the data folder,
// met by a workstation that starts on it and posts a receipt in cash and a
// deposit in the bank. Another year's journal beside the year is moved aside
// as it is, said once, and the year goes on; a WAL, another program's
// trigger, or an index out of step with its table make the year refused when
// it is chosen; a balance or a text no record may hold makes its record
// unreadable, said naming file and key, never written over. Every case ends
// with the folder byte for byte as it was, but for the journal moved aside
// and the postings that landed, and every balance equal to its movements.

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "aiuti_tesoreria.h"
#include "archivio_aperto.h"
#include "azione.h"
#include "cassa.h"
#include "commit_interrotto.h"
#include "contatori.h"
#include "gestioni.h"
#include "vmx_giornali.h"

namespace fs = std::filesystem;

namespace {

class CartellaIntegra : public TesoreriaTest {
protected:
    CartellaIntegra()
        : TesoreriaTest([] {
              DatiTesoreriaProva d;
              d.saldo_cassa_precedente = 40;
              d.conti = {{"Banca del Borgo", 7}};
              d.fondi = {{"Fondo riserva", 10}};
              return d;
          }()) {
        posta_cassa_prova("02/01/2024", "Quota Rossi", 100, 0, conto());
        posta_cassa_prova("03/01/2024", "Pulizie", 0, 30);
        muovi_fondo("Fondo riserva", 5, 0);
        altro = tes.altro_condominio("Condominio Borea", {}, 3);
    }
    QString conto() const { return tes.codici_conti.value(0); }
    QString anno() const { return cartella_dati + codice_condominio + codice_gestione + ".ISD"; }
    // A receipt in cash and, with the account, a deposit in the bank, as the
    // windows post them: whether it landed.
    static bool posta(double importo, const QString& conto = {}) {
        ArchivioAperto cas(h_cas, apri_cas, chiudi_cas), mca(h_mca, apri_mca, chiudi_mca);
        ArchivioAperto cc(h_cc, apri_cc, chiudi_cc), mcc(h_mcc, apri_mcc, chiudi_mcc);
        AzioneAtomica azione;
        const QString k_mca = prossimo_numero("mca", 1);
        const QString k_mcc = conto.isEmpty() ? QString() : prossimo_numero("mcc", 1);
        return registra_cassa("15/03/2024", "Incasso", importo, 0, conto, k_mca, k_mcc).has_value() &&
               azione.concludi();
    }
    QString altro;
};

enum class Esito {
    prosegue,           // the year is chosen and both postings land
    anno_rifiutato,     // the year is refused when chosen, named as damaged
    registrazione_nulla // the year is chosen; the posting that meets the record lands nothing
};

} // namespace

TEST_F(CartellaIntegra, OgniCasoLasciaLaCartellaIntegra) {
    const fs::path cartella = cartella_dati.chopped(1).toStdString();
    const fs::path altro_anno = (cartella_dati + altro + "01.ISD").toStdString();
    const std::string giornale = giornale_caldo(altro_anno);
    ASSERT_FALSE(giornale.empty());
    const auto [wal, shm] = wal_di_altri(altro_anno);
    ASSERT_FALSE(wal.empty());
    chiudi_archivi_di_prova();
    const auto iniziale = file_della_cartella(cartella);
    const std::string nome_anno = (codice_condominio + codice_gestione + ".ISD").toStdString();
    const QChar cr(13);
    const QString danneggiato =
        "Errore: 23" + QString(cr) + "L'archivio " + anno() + " è danneggiato o non è un archivio del programma";
    const auto illeggibile = [&](const QString& chiave, const QString& archivio, const QString& esito) {
        return "Record illeggibile, chiave " + chiave + cr + "File: " + anno() + cr + "Archivio: " + archivio + cr +
               esito;
    };
    // A WAL this account made may hold the year's last writes: named with its owner, the year kept shut.
    const auto wal_non_usato = [&](const char* coda) {
        return "File non usato: " + anno() + coda + cr +
               "Non è un file che il programma abbia scritto (un file del modo WAL di SQLite dell'utente " +
               QString::fromStdString(vmx::nome_utente(::geteuid())) +
               ", che il programma non usa): non è stato letto né modificato. L'archivio " +
               QString::fromStdString(nome_anno) +
               " non si apre finché quel file resta lì: va chiuso con il programma che lo usa in modo WAL, "
               "che vi "
               "riporta le sue ultime modifiche e toglie il file.";
    };
    const auto sql = [&](const char* testo) {
        return [&, testo] {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(anno().toUtf8().constData(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, testo, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
            sqlite3_close(db);
        };
    };
    const auto file = [&](const std::string& nome, const std::string& byte) {
        return [&, nome, byte] {
            std::ofstream f(cartella / nome, std::ios::binary);
            f.write(byte.data(), std::streamsize(byte.size()));
        };
    };
    const auto record = [&](const char* base, const QString& chiave, DannoRecord danno) {
        return [&, base, chiave, danno] {
            danneggia_record(nome_file_gestione(base), chiave, danno);
            chiudi_archivi_di_prova();
        };
    };
    const struct Caso {
        const char* nome;
        std::function<void()> guasta;
        Esito esito;
        QStringList messaggi;
    } casi[] = {
        {"il giornale di un altro anno",
         file(nome_anno + "-journal", giornale),
         Esito::prosegue,
         {"Giornale estraneo messo da parte" + QString(cr) + "Archivio: " + anno() + cr +
          "Giornale: " + anno() + "-journal-estraneo" + cr +
          "Non era di questo archivio: non è stato applicato e l'archivio è rimasto com'era."}},
        {"il WAL di un altro anno",
         file(nome_anno + "-wal", wal),
         Esito::anno_rifiutato,
         {wal_non_usato("-wal"), danneggiato}},
        {"la memoria condivisa di un WAL",
         file(nome_anno + "-shm", shm),
         Esito::anno_rifiutato,
         {wal_non_usato("-shm"), danneggiato}},
        {"un trigger che svuota la cassa",
         sql("CREATE TRIGGER t AFTER INSERT ON mcc BEGIN DELETE FROM mca; END"),
         Esito::anno_rifiutato,
         {danneggiato}},
        {"un trigger che ferma la banca",
         sql("CREATE TRIGGER t BEFORE INSERT ON mcc BEGIN SELECT RAISE(ABORT, 'no'); END"),
         Esito::anno_rifiutato,
         {danneggiato}},
        {"una vista", sql("CREATE VIEW v AS SELECT * FROM mca"), Esito::anno_rifiutato, {danneggiato}},
        {"un byte nella chiave di un fondo",
         [&] { cambia_chiave_nella_tabella(anno().toStdString(), "fon", "Fondo riserva", 11, 'w'); },
         Esito::anno_rifiutato,
         {danneggiato}},
        {"il saldo di cassa non numerico",
         record("cas", "1", DannoRecord::ImportoNonNumerico),
         Esito::registrazione_nulla,
         {illeggibile("1", "cassa contante", "Nulla è stato registrato.")}},
        {"il saldo di cassa oltre la valuta",
         record("cas", "1", DannoRecord::ImportoOltreValuta),
         Esito::registrazione_nulla,
         {illeggibile("1", "cassa contante", "Nulla è stato registrato.")}},
        {"il nome del conto non UTF-8",
         record("cc", conto(), DannoRecord::TestoNonUtf8),
         Esito::registrazione_nulla,
         {illeggibile(conto(), "conti correnti", "Nulla è stato registrato.")}},
        {"un byte di controllo nel nome del conto",
         record("cc", conto(), DannoRecord::ByteDiControllo),
         Esito::registrazione_nulla,
         {illeggibile(conto(), "conti correnti", "Nulla è stato registrato.")}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        rimetti_cartella(cartella, iniziale);
        c.guasta();
        const auto prima = file_della_cartella(cartella);
        attesa_utente_archivi();
        u.messaggi.clear();
        // The start: the registry, then the year.
        apri_condo();
        ASSERT_EQ(stato_archivi, 0);
        Gestione letta;
        const EsitoScelta scelta = applica_scelta(codice_condominio, codice_gestione, letta);
        if (c.esito == Esito::anno_rifiutato) {
            EXPECT_EQ(scelta, EsitoScelta::GestioneNonAperta);
            EXPECT_EQ(u.testi(), c.messaggi);
        } else {
            ASSERT_EQ(scelta, EsitoScelta::Fatta);
            const bool in_banca = c.esito == Esito::registrazione_nulla;
            EXPECT_EQ(posta(5, in_banca ? conto() : QString()), c.esito == Esito::prosegue);
            if (c.esito == Esito::prosegue) EXPECT_TRUE(posta(7, conto()));
            EXPECT_EQ(u.testi(), c.messaggi);
        }
        chiudi_archivi_di_prova();
        if (c.esito == Esito::prosegue) {
            auto dopo = file_della_cartella(cartella);
            EXPECT_TRUE(dopo[nome_anno + "-journal-estraneo"] == giornale) << "il giornale, com'era";
            dopo.erase(nome_anno + "-journal-estraneo");
            dopo.erase(nome_anno);
            auto attesi = prima;
            attesi.erase(nome_anno + "-journal");
            attesi.erase(nome_anno);
            EXPECT_TRUE(dopo == attesi);
            apri_condo();
            ASSERT_EQ(applica_scelta(codice_condominio, codice_gestione, letta), EsitoScelta::Fatta);
            EXPECT_EQ(conta_in("mca"), 4);
            for (const auto& [saldo, scarto] : scarti_dei_saldi())
                EXPECT_EQ(scarto, Valuta()) << saldo.toStdString();
            chiudi_archivi_di_prova();
        } else {
            EXPECT_TRUE(file_della_cartella(cartella) == prima) << "la cartella è cambiata";
        }
    }
}

// A cash movement whose amount the currency cannot hold counts in no total:
// the cash book passes over it after saying so, naming its file and key.
TEST_F(CartellaIntegra, UnImportoOltreLaValutaNonContaComeZero) {
    const QString k = chiavi_record(nome_file_gestione("mca")).value(0);
    danneggia_record(nome_file_gestione("mca"), k, DannoRecord::ImportoOltreValuta);
    const auto prima = contenuto_cartella(cartella_dati);
    attesa_utente_archivi();
    u.messaggi.clear();
    QStringList letti;
    scorri_movimenti_cassa([&](MovimentoLetto& m) {
        letti << m.chiave;
        return true;
    });
    EXPECT_EQ(letti, chiavi_record(nome_file_gestione("mca")).mid(1));
    const QChar cr(13);
    EXPECT_EQ(u.testi(), QStringList{"Record illeggibile, chiave " + k + cr + "File: " + cartella_dati +
                                     codice_condominio + codice_gestione + ".ISD" + cr + "Archivio: mov. cassa" + cr +
                                     "Escluso dall'elenco; il file resta com'è."});
    EXPECT_TRUE(contenuto_cartella(cartella_dati) == prima);
}
