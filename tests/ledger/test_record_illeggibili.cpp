// The passes over the ledger, the persons and the units that decode the
// library's records themselves, each meeting one record that no longer decodes
// (damage inside it, which SQLite's checks do not see): each goes on with the
// rest after one report naming the file and the key, and writes nothing.

#include <functional>

#include "archivi.h"
#include "archivio_aperto.h"
#include "nomi_persone.h"
#include "persone.h"
#include "ripartizione.h"
#include "scadenzario.h"
#include "scadenzario_prova.h"
#include "scadenze_non_pagate.h"
#include "testa_unita.h"
#include "unita.h"

namespace {
// Builds the list expected of a damaged run: the sound run's keys minus the damaged one, in the
// same order. The list is taken by value, so the caller's sound list stays whole.
QStringList senza(QStringList v, const QString& tolta) {
    v.removeAll(tolta);
    return v;
}
} // namespace

// Each pass runs twice on the same data, first sound and then with one record cut short. The
// second list is judged against the first, so no expected keys are spelled out here.
TEST(RecordIlleggibili, OgniPassataProsegueDopoUnSoloAvviso) {
    ScadenzarioProva cond;
    UtenteDiProva& u = cond.utente;
    // These stay open through the loop because several passes read straight through h_sd, h_pp and
    // h_edi.
    ArchivioAperto sd(h_sd, apri_sd, chiudi_sd), pp(h_pp, apri_pp, chiudi_pp), edi(h_edi, apri_edi, chiudi_edi),
        tab(h_tab, apri_tab, chiudi_tab), ted(h_ted, apri_ted, chiudi_ted);
    ASSERT_TRUE(sd.ok() && pp.ok() && edi.ok() && tab.ok() && ted.ok());
    // Only two fields are asked for, so the first two passes must notice the damage even though
    // they decode just part of each record.
    const std::uint64_t campi = records::campi_scelti<Scadenza>({"data", "persona"});
    struct Passata {
        const char* nome;
        const char* file;
        QString chiave; // of the record damaged
        // Called once before and once after the damage, so each lambda starts from an empty list
        // of its own.
        std::function<QStringList()> chiavi; // what the pass hands on
        const char* archivio;
    } passate[] = {
        {"ledger decoded in part", "sd", cond.k.rata_bianchi_1,
         [&] {
             QStringList v;
             const auto visita = [&](const Scadenza&, const QString& k) {
                 v << k;
                 return true;
             };
             scorri_scadenzario(h_sd, 0, visita, campi);
             return v;
         },
         "scadenze"},
        {"ledger read in place", "sd", cond.k.manuale,
         [&] {
             QStringList v;
             std::array<records::CampoGrezzo, 23> f{};
             scorri_record_scadenzario(h_sd, 0, [&](const vmx::Record& r, const std::string& k) {
                 // Returning false tells the scan that this record could not be decoded. The keys
                 // that follow it are still expected in the list.
                 if (!records::campi_grezzi<Scadenza>(r, campi, f)) return false;
                 v << QString::fromStdString(k);
                 return true;
             });
             return v;
         },
         "scadenze"},
        {"persons' names", "pp", cond.bianchi,
         [&] {
             QStringList v;
             scorri_nomi_persone(h_pp, [&](const std::string& k, const std::string_view* nome, const vmx::Record&) {
                 // A key that arrives without a name is left out, so it counts as skipped in the
                 // comparison.
                 if (nome) v << QString::fromStdString(k);
                 return true;
             });
             return v;
         },
         "nominativi"},
        {"units' leading fields", "edi", "01002",
         [&] {
             QStringList v;
             scorri_teste_unita(h_edi, [&](const QString& k, Unita&) { v << k; });
             return v;
         },
         "edificio"},
        {"units allocated", "edi", "01002",
         [&] {
             QStringList v;
             // A new object on each call, so units loaded by the sound run cannot hide the one
             // missing from the damaged run.
             Ripartizione r;
             r.carica(1);
             for (const auto& [k, unita] : r.unita())
                 v << k;
             return v;
         },
         "edificio"},
        {"units of the condominium, in part", "edi", "01002",
         [&] {
             QStringList v;
             scorri_unita_condominio([&](const Unita&, const QString& k, int) { v << k; },
                                     records::campi_scelti<Unita>({"descrizione"}));
             return v;
         },
         "edificio"},
        // These last: they open and close the files they read.
        {"persons' list", "pp", cond.bianchi,
         [&] {
             QStringList v;
             for (const VocePersona& p : elenco_persone())
                 v << p.codice;
             return v;
         },
         "nominativi"},
        {"unpaid dues", "sd", cond.k.rata_bianchi_2,
         [&] {
             QStringList v;
             for (const auto& r : scadenze_non_pagate("20240101", "20241231").righe)
                 v << r.data + " " + r.descrizione;
             return v;
         },
         "scadenze"},
    };
    for (const Passata& p : passate) {
        SCOPED_TRACE(p.nome);
        const QString file = nome_file_gestione(p.file);
        attesa_utente_archivi();
        u.messaggi.clear();
        // The sound run must raise no message, otherwise the count of one further down would say
        // nothing about the damage.
        const QStringList sane = p.chiavi();
        ASSERT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
        // Taken before the damage, since these bytes are what the end of the loop writes back.
        const QByteArray sano = copia_record_grezzo(file, p.chiave);
        danneggia_record(file, p.chiave, DannoRecord::Accorciato);
        // The snapshot follows the damage: taken earlier, it would differ because of the test's
        // own write and not because of the pass.
        const auto cartella = contenuto_cartella(cartella_dati);

        attesa_utente_archivi();
        const QStringList lette = p.chiavi();
        EXPECT_LT(lette.size(), sane.size());
        for (const QString& k : lette)
            EXPECT_TRUE(sane.contains(k)) << k.toStdString();
        // The unpaid dues show rows, not keys: one row fewer.
        if (std::string(p.nome) != "unpaid dues") {
            // Compares order as well as content, so a pass that stops at the bad record or
            // shuffles the rest fails here.
            EXPECT_EQ(lette, senza(sane, p.chiave));
        } else {
            EXPECT_EQ(lette.size(), sane.size() - 1);
        }
        ASSERT_EQ(u.messaggi.size(), 1u) << u.testi().join('|').toStdString();
        EXPECT_TRUE(u.messaggi[0].testo.startsWith("Record illeggibile")) << u.messaggi[0].testo.toStdString();
        EXPECT_TRUE(u.messaggi[0].testo.contains("Archivio: " + QString(p.archivio)));
        EXPECT_TRUE(u.messaggi[0].testo.startsWith("Record illeggibile, chiave " + p.chiave));
        EXPECT_TRUE(contenuto_cartella(cartella_dati) == cartella) << "the folder changed";
        // Must come last in the round: unit 01002 is damaged by three of the passes, and each
        // needs it sound again for its first run.
        ripristina_record(file, p.chiave, sano);
    }
}
