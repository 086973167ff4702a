/*
 * Checks the budget lines from entry to reuse: validating and composing a new line, saving the
 * list over the previous one, loading it back with its category and table, and recalling the list
 * of the year before. PreventivoProva prepares a condominium and collects the messages shown to
 * the user, while righe_salvate reads the stored records to see what a save really left. The
 * chosen condominium, its year and flag_euro are shared state, so a test that changes a year's
 * currency chooses the condominium again before relying on it.
 */
#include <gtest/gtest.h>

#include "contesto.h"
#include "gestioni.h"
#include "preventivo_prova.h"
#include "righe_preventivo.h"

namespace test_registrazione_cpp {
// Sets just these fields; category, table and the rest keep their defaults.
LineaPreventivo linea(const QString& descrizione, const QString& voce, double importo,
                      const QString& edificio = {}) {
    LineaPreventivo l;
    l.descrizione = descrizione;
    l.voce = voce;
    l.importo = Valuta::da_double(importo);
    l.edificio = edificio;
    return l;
}

// Pairs each stored record with its key, so that a test can check the numbering as well as the
// contents.
std::vector<std::pair<QString, RigaPreventivo>> righe_salvate() {
    std::vector<std::pair<QString, RigaPreventivo>> v;
    for (const QString& k : chiavi_record(nome_file_gestione("bp")))
        v.emplace_back(k, record_di<RigaPreventivo>(nome_file_gestione("bp"), k));
    return v;
}

DatiPreventivoProva cinque_righe() {
    DatiPreventivoProva d;
    // Drops any default rows, so that exactly five remain, with amounts from 100 to 500.
    d.righe.clear();
    for (int i = 1; i <= 5; ++i)
        d.righe.push_back({QString("Riga %1").arg(i), "Pulizia", 100.0 * i});
    return d;
}
} // namespace test_registrazione_cpp

using namespace test_registrazione_cpp;

TEST(RegistrazionePreventivo, TreRigheSopraCinque) {
    PreventivoProva p(cinque_righe());
    ASSERT_EQ(righe_salvate().size(), 5u);
    // No lines: nothing happens, the saved ones stay.
    EXPECT_EQ(registra_preventivo({}), EsitoRegistrazionePreventivo::Vuoto);
    EXPECT_EQ(righe_salvate().size(), 5u);

    EXPECT_EQ(registra_preventivo({linea("Scale", "Pulizia", 10.5), linea("Negativa", "Pulizia", -3),
                                   linea("Box", "Pulizia", 7, "01")}),
              EsitoRegistrazionePreventivo::Registrato);
    const auto r = righe_salvate();
    // The save replaces the list and does not merge into it: the last two of the five old rows
    // must be gone, and the keys start again from 00000.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].first, "00000");
    EXPECT_EQ(r[2].first, "00002");
    EXPECT_EQ(r[0].second.descrizione, "Scale");
    EXPECT_EQ(r[0].second.voce, "Pulizia");
    EXPECT_EQ(r[0].second.importo, 10.5);
    EXPECT_EQ(r[1].second.importo, -3);
    EXPECT_EQ(r[2].second.edificio, "01");
    EXPECT_TRUE(p.utente.messaggi.empty());
}

TEST(RegistrazionePreventivo, ScritturaFallitaLasciaLeRighePrecedenti) {
    PreventivoProva p(cinque_righe());
    const auto prima = righe_salvate();
    // A save is all or nothing, wherever it breaks. The fault is placed at several points up to
    // the eighth write; five old rows and three new ones make eight.
    for (int n : {1, 3, 5, 6, 8}) {
        // Emptied each round, or a message from an earlier round could satisfy the check at the
        // end.
        p.utente.messaggi.clear();
        vmx::VmxGuastoScrittura(n, vmx::VMX_DISCO_PIENO);
        EXPECT_EQ(registra_preventivo(
                      {linea("A", "Pulizia", 1), linea("B", "Pulizia", 2), linea("C", "Pulizia", 3)}),
                  EsitoRegistrazionePreventivo::Errore)
            << n;
        // Removes the fault before the rows are read back and before the next round.
        vmx::VmxGuastoScrittura(0, 0);
        EXPECT_EQ(righe_salvate(), prima) << n;
        EXPECT_TRUE(p.utente.testi().contains("DISCO PIENO")) << n;
    }
}

TEST(RegistrazionePreventivo, ControlliDellInserimento) {
    DatiPreventivoProva d;
    d.tabelle.condominio = supercondominio(std::vector<int>{2, 2});
    d.tabelle.voci = {{"Pulizia", 1}, {"Acqua fredda", 2, VOCE_INDIVIDUALE}};
    d.righe.clear();
    PreventivoProva p(d);
    // This line passes every check. Each case below spoils a copy of it, so the refusal can only
    // come from what the case changed.
    NuovaLinea buona;
    buona.descrizione = "Scale";
    buona.voce = "Pulizia";
    buona.importo = Valuta::intero(100);
    buona.edificio_richiesto = true;
    buona.edificio = "02";
    struct CasoLinea {
        const char* nome;
        std::function<void(NuovaLinea&)> cambia;
        int righe;
        QString testo;
        CampoLinea campo;
    } casi[] = {
        {"mille righe", [](NuovaLinea&) {}, 1000, "Non si possono registrare più di 1000 voci",
         CampoLinea::Nessuno},
        {"descrizione vuota", [](NuovaLinea& n) { n.descrizione = "  "; }, 0,
         "Non è stata inserita la descrizione", CampoLinea::Descrizione},
        {"voce vuota", [](NuovaLinea& n) { n.voce.clear(); }, 0, "Non è stata inserita la voce di spesa",
         CampoLinea::Voce},
        {"voce sconosciuta", [](NuovaLinea& n) { n.voce = "Pulizie"; }, 0,
         "Non è stata inserita la voce di spesa", CampoLinea::Voce},
        {"voce individuale", [](NuovaLinea& n) { n.voce = "Acqua fredda"; }, 0,
         "Non è stata inserita la voce di spesa", CampoLinea::Voce},
        {"importo zero", [](NuovaLinea& n) { n.importo = Valuta(); }, 0, "Non è stato inserito l'importo",
         CampoLinea::Importo},
        {"edificio mancante", [](NuovaLinea& n) { n.edificio.clear(); }, 0, "Non è stato inserito l'edificio",
         CampoLinea::Edificio},
        {"prima la descrizione", [](NuovaLinea& n) { n.descrizione.clear(), n.importo = Valuta(); }, 0,
         "Non è stata inserita la descrizione", CampoLinea::Descrizione},
    };
    // The last case breaks both description and amount and expects the description to be reported:
    // the checks stop at the first failure, in a fixed order.
    for (const auto& c : casi) {
        NuovaLinea n = buona;
        c.cambia(n);
        const auto r = verifica_linea(n, c.righe);
        ASSERT_TRUE(r.has_value()) << c.nome;
        EXPECT_EQ(r->testo, c.testo) << c.nome;
        EXPECT_EQ(r->campo, c.campo) << c.nome;
        // Only the full list is refused with a beep.
        EXPECT_EQ(r->beep, c.righe == 1000) << c.nome;
    }
    // With 999 lines present the thousandth is still accepted; with 1000 the next is refused.
    EXPECT_FALSE(verifica_linea(buona, 999).has_value());
    NuovaLinea negativa = buona;
    // Zero is refused as a missing amount, but a negative one is valid.
    negativa.importo = Valuta::intero(-5);
    EXPECT_FALSE(verifica_linea(negativa, 0).has_value());

    // The expected name has 28 characters: the two leading spaces count toward a cut at 30 and are
    // removed after it. Trimming before such a cut would leave "lunghis" at the end.
    negativa.nome_edificio = "  Edificio 2 con un nome lunghissimo oltre trenta  ";
    const LineaPreventivo l = componi_linea(negativa);
    EXPECT_EQ(l.categoria, "Ordinarie");
    EXPECT_EQ(l.tabella, "Generale");
    EXPECT_EQ(l.ripartizione, "Singolo edificio");
    EXPECT_EQ(l.nome_edificio, "Edificio 2 con un nome lungh");
    EXPECT_EQ(l.edificio, "02");
    // The negative line lowers the total: -5 + 10 = 5.
    EXPECT_EQ(totale_preventivo({l, linea("x", "Pulizia", 10)}), Valuta::intero(5));
}

TEST(RegistrazionePreventivo, CaricamentoConVociETabelleMancanti) {
    DatiPreventivoProva d;
    d.righe.clear();
    PreventivoProva p(d);
    // Refers to table 9, which does not exist here, while "Rimossa" below is a row whose voce was
    // never registered. The two gaps are reported differently.
    p.scrivi_voce("Giardino", 9);
    p.righe({{"Scale", "Pulizia", 10}, {"Vecchia", "Rimossa", 20}, {"Prato", "Giardino", 30}});
    p.utente.messaggi.clear();
    const auto linee = carica_preventivo();
    ASSERT_EQ(linee.size(), 3u);
    // The whole list is compared: the row without its voce gives one message and no second one
    // about its table.
    EXPECT_EQ(p.utente.testi(), (QStringList{"La spesa Rimossa non risulta più registrata",
                                             "Una tabella non risulta più registrata"}));
    EXPECT_EQ(linee[0].categoria, "Ordinarie");
    EXPECT_EQ(linee[0].tabella, "Generale");
    EXPECT_TRUE(linee[1].categoria.isEmpty());
    EXPECT_TRUE(linee[1].tabella.isEmpty());
    // A row whose voce is gone keeps its amount and still counts in the total, 10 + 20 + 30 = 60.
    EXPECT_EQ(linee[1].importo, Valuta::intero(20));
    EXPECT_EQ(linee[2].categoria, "Ordinarie");
    EXPECT_TRUE(linee[2].tabella.isEmpty());
    EXPECT_EQ(testo_importo_preventivo(totale_preventivo(linee)), "60,00");
}

TEST(RegistrazionePreventivo, RichiamoDallaGestionePrecedente) {
    DatiPreventivoProva d;
    d.righe.clear();
    PreventivoProva p(d);
    // The first year has no year before it.
    EXPECT_FALSE(richiama_preventivo().has_value());
    // The question comes first, and the absence of an earlier year is reported only after the
    // answer.
    EXPECT_EQ(p.utente.testi(), (QStringList{"Caricare il bilancio preventivo della precedente gestione?",
                                             "Il bilancio preventivo della precedente gestione non esiste"}));
    EXPECT_EQ(p.utente.messaggi[1].stile, 64);
    EXPECT_TRUE(p.utente.messaggi[1].titolo.isEmpty());

    // A year in lire, then the next one in euro.
    Gestione g = record_di<Gestione>(nome_file_gestione("ges"), "1");
    g.euro = VALUTA_LIRE;
    scrivi_record(nome_file_gestione("ges"), "1", g);
    // Choosing the condominium again brings flag_euro into line with the record just written.
    ASSERT_TRUE(scegli_condominio_prova(p.codice()));
    EXPECT_EQ(flag_euro, VALUTA_LIRE);
    // Written while the first year is still the current one; after the next year is opened and
    // chosen, these rows are the previous year's.
    p.righe({{"Facciata", "Pulizia", 1000000}, {"Rimborso", "Pulizia", -1000}});
    ASSERT_TRUE(apri_gestione_successiva("Gestione 2025", "20250101", "20251231"));
    g = record_di<Gestione>(nome_file(p.codice(), "02", "ges"), "1");
    g.euro = VALUTA_EURO;
    scrivi_record(nome_file(p.codice(), "02", "ges"), "1", g);
    ASSERT_TRUE(scegli_condominio_prova(p.codice(), "02"));
    EXPECT_EQ(flag_euro, VALUTA_EURO);

    p.utente.messaggi.clear();
    // With this answer the first call returns nothing; the second, with no other answer prepared,
    // loads the list.
    p.utente.risposte = {7};
    EXPECT_FALSE(richiama_preventivo().has_value());
    const auto linee = richiama_preventivo();
    ASSERT_TRUE(linee.has_value());
    ASSERT_EQ(linee->size(), 2u);
    // The fixed rate of 1936.27 lire per euro, rounded to the cent: 1000000 / 1936.27 = 516.457
    // gives 516.46, and -1000 gives -0.52.
    EXPECT_EQ((*linee)[0].importo, Valuta::da_double(516.46));
    EXPECT_EQ((*linee)[1].importo, Valuta::da_double(-0.52));
    EXPECT_EQ((*linee)[0].categoria, "Ordinarie");
    // Only the window's list changed: this year has no budget yet.
    EXPECT_TRUE(righe_salvate().empty());

    // From a year in euro the amounts come as they are.
    g = record_di<Gestione>(nome_file(p.codice(), "01", "ges"), "1");
    g.euro = VALUTA_EURO;
    scrivi_record(nome_file(p.codice(), "01", "ges"), "1", g);
    // The previous year's currency is taken from its record at the call, so the change counts
    // without choosing the condominium again.
    EXPECT_EQ((*richiama_preventivo())[0].importo, Valuta::intero(1000000));
}
