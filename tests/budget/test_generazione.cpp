/*
 * Runs the budget's generation and its cancellation on three small units and checks what the files
 * hold afterwards: shares, instalments, counter and management record, with the messages given on
 * the way. A generation splits each line over the units by their table values and then between
 * owner and tenant; a final one also writes the instalments and locks the budget. The fixture
 * prepares the data, each test changes it, runs and reads it back. A write fault set with
 * VmxGuastoScrittura stays in force beyond the call, so it is reset with (0, 0) before the results
 * are read.
 */
#include <gtest/gtest.h>

#include "annullamento.h"
#include "contatori.h"
#include "contesto.h"
#include "generazione.h"
#include "preventivo_prova.h"
#include "righe_preventivo.h"

namespace test_generazione_cpp {
const QString errore_archivi_titolo = "Errore durante operazione sugli archivi";
const QString definitivo =
    "Il bilancio preventivo è stato generato in maniera definitiva e non può essere modificato";

// Three units valued 500, 300 and 200 in table 001; unit 2 has a tenant.
// "Pulizia" is all the owner's, "Ascensore" 70 % owner and 30 % tenant.
DatiPreventivoProva dati_generazione() {
    DatiPreventivoProva d;
    // The values and the lines are left out because the fixture's constructor writes them itself.
    d.tabelle.valori = false;
    d.tabelle.voci = {{"Pulizia", 1}, {"Acqua fredda", 2, VOCE_INDIVIDUALE}};
    d.righe.clear();
    return d;
}

class Generazione : public ::testing::Test {
protected:
    // Ascensore is registered before the lines that name it, and the messages are cleared last, so
    // a test finds only those of its own run.
    Generazione() : p(dati_generazione()) {
        p.valori("01", 1, {500, 300, 200});
        registra_voce_prova("Ascensore", 1, VOCE_ORDINARIA, "Ordinarie", 70);
        p.righe({{"Scale", "Pulizia", 1200}, {"Manutenzione", "Ascensore", 1000}});
        u.messaggi.clear();
    }
    Unita unita(int n) const { return p.leggi_unita(chiave_unita("01", n)); }
    // One pair per unit, the owner's share and then the tenant's, read from the stored records at
    // each call. The doubles are compared exactly, which works because the expected shares are
    // whole amounts.
    std::vector<std::pair<double, double>> quote() const {
        std::vector<std::pair<double, double>> v;
        for (int n = 1; n <= 3; ++n)
            v.emplace_back(unita(n).preventivo_proprietario, unita(n).preventivo_inquilino);
        return v;
    }
    Gestione gestione() const { return record_di<Gestione>(nome_file_gestione("ges"), "1"); }

    PreventivoProva p;
    // Refers to a member of p, so p must be declared first.
    UtenteDiProva& u = p.utente;
};

using Quote = std::vector<std::pair<double, double>>;
} // namespace test_generazione_cpp

using namespace test_generazione_cpp;

TEST_F(Generazione, ProvvisoriaRipetutaNonRaddoppia) {
    // Pulizia gives 1200 x 500/1000 = 600, then 360 and 240; Ascensore gives 500, 300 and 200.
    // Unit 2 has a tenant, so its 300 splits into 210 and 90: owner 360 + 210 = 570, tenant 90.
    // Units 1 and 3 have none, and their owners bear both lines in full: 1100 and 440.
    const Quote attese{{1100, 0}, {570, 90}, {440, 0}};
    EXPECT_EQ(genera_preventivo(true, false), EsitoGenerazione::Effettuata);
    EXPECT_EQ(quote(), attese);
    EXPECT_EQ(gestione().arrotondamento, 1);
    EXPECT_EQ(gestione().preventivo_definitivo, 0);
    // The second run writes the shares anew instead of adding to them, and stores its own rounding
    // choice over the first one's.
    EXPECT_EQ(genera_preventivo(false, false), EsitoGenerazione::Effettuata);
    EXPECT_EQ(quote(), attese);
    EXPECT_EQ(gestione().arrotondamento, 0);
    EXPECT_TRUE(p.scadenze().empty());
    EXPECT_EQ(u.testi(), (QStringList{"Operazione effettuata", "Operazione effettuata"}));
}

TEST_F(Generazione, DefinitivaScriveLeRate) {
    EXPECT_EQ(genera_preventivo(false, true), EsitoGenerazione::Effettuata);
    // A final generation asks twice before it writes: message 0 is the first question, 1 the
    // second and 2 the outcome.
    EXPECT_EQ(u.messaggi.size(), 3u);
    EXPECT_EQ(u.messaggi[1].testo, "Riconfermare l'operazione");
    EXPECT_EQ(u.messaggi[1].stile, 292);
    EXPECT_EQ(u.messaggi[2].testo, "Operazione effettuata");
    EXPECT_EQ(gestione().preventivo_definitivo, 1);

    // Owner instalments of units 1 to 3, the tenant's of unit 2 after its owner's.
    const auto sd = p.scadenze();
    // Four instalments for each of four payers: three owners and the tenant of unit 2.
    ASSERT_EQ(sd.size(), 16u);
    std::vector<std::tuple<QString, QString, int, double>> v;
    for (const auto& [k, s] : sd)
        v.emplace_back(k, s.unita, s.ruolo, s.dare);
    // Each instalment is a quarter of the share: 1100 / 4 = 275, 570 / 4 = 142.5, 90 / 4 = 22.5
    // and 440 / 4 = 110. The keys run on without gaps, so each payer starts four after the one
    // before.
    EXPECT_EQ(v[0], std::make_tuple(QString("00000001"), QString("01001"), 1, 275.0));
    EXPECT_EQ(v[4], std::make_tuple(QString("00000005"), QString("01002"), 1, 142.5));
    EXPECT_EQ(v[8], std::make_tuple(QString("00000009"), QString("01002"), 2, 22.5));
    EXPECT_EQ(v[12], std::make_tuple(QString("00000013"), QString("01003"), 1, 110.0));
    EXPECT_EQ(sd[8].second.persona, p.leggi_unita("01002").inquilino);
    EXPECT_EQ(sd[9].second.data, "20240430");
    EXPECT_EQ(sd[9].second.descrizione, "Rata bilancio preventivo 30/04/2024");
    for (const auto& [k, s] : sd) // each entry described by its own date
        EXPECT_EQ(s.descrizione, "Rata bilancio preventivo " + s.data.mid(6, 2) + "/" + s.data.mid(4, 2) + "/" +
                                     s.data.left(4))
            << k.toStdString();
    // The counter keeps the last number used, not the next free one.
    EXPECT_EQ(valore_contatore("sd"), 16);

    // Locked: neither a new generation nor a save of the lines.
    u.messaggi.clear();
    EXPECT_EQ(genera_preventivo(false, false), EsitoGenerazione::Rifiutata);
    LineaPreventivo nuova;
    nuova.voce = "Pulizia";
    nuova.descrizione = "x";
    nuova.importo = Valuta::intero(1);
    EXPECT_EQ(registra_preventivo({nuova}), EsitoRegistrazionePreventivo::Definitivo);
    EXPECT_EQ(u.testi(), (QStringList{definitivo, definitivo}));
    EXPECT_EQ(u.messaggi[0].stile, 48);
    EXPECT_EQ(u.messaggi[0].titolo, "Errore");
}

// The cases share one fixture and run in order, so what a case changes is still there for the
// next. Whatever the reason, a run that does not go through leaves no instalments and no shares.
TEST_F(Generazione, RifiutiInOrdine) {
    struct CasoRifiuto {
        const char* nome;
        std::function<void()> prepara;
        std::deque<int> risposte;
        EsitoGenerazione esito;
        QStringList testi;
    } casi[] = {
        {"no al primo", [] {}, {7}, EsitoGenerazione::Annullata, {}},
        {"no al secondo", [] {}, {6, 7}, EsitoGenerazione::Annullata, {"Riconfermare l'operazione"}},
        // A plan the management window no longer lets through, as older files may hold it.
        {"piano vuoto",
         [] {
             Gestione g = record_di<Gestione>(nome_file_gestione("ges"), "1");
             g.numero_rate = 0;
             scrivi_record(nome_file_gestione("ges"), "1", g);
         },
         {},
         EsitoGenerazione::Rifiutata,
         {"Il piano delle rate della gestione non è valido: indicare nei dati della gestione da 1 a 12 rate, "
          "ciascuna con la sua data"}},
        {"senza righe",
         [] { elimina_record(nome_file_gestione("bp"), "00000"); },
         {},
         EsitoGenerazione::Rifiutata,
         {"Bilancio preventivo non registrato"}},
    };
    for (auto& c : casi) {
        c.prepara();
        u.messaggi.clear();
        u.risposte = c.risposte;
        EXPECT_EQ(genera_preventivo(false, true), c.esito) << c.nome;
        QStringList testi = u.testi();
        // The first question's text is dropped when it was asked, so the expected lists hold only
        // what comes after it.
        if (!testi.isEmpty() && testi[0].startsWith("E' stato scelto")) testi.removeFirst();
        EXPECT_EQ(testi, c.testi) << c.nome;
        EXPECT_TRUE(p.scadenze().empty()) << c.nome;
        EXPECT_EQ(quote(), (Quote{{0, 0}, {0, 0}, {0, 0}})) << c.nome;
    }
}

TEST_F(Generazione, RigaSenzaVoceOTabella) {
    // Items written as no window would leave them: one gone, one naming a table that does not exist.
    p.scrivi_voce("Giardino", 9);
    p.righe({{"Scale", "Pulizia", 1200}, {"Vecchia", "Rimossa", 500}, {"Prato", "Giardino", 300}});
    // Lines that cannot be allocated are reported in their order and left out, and the run still
    // completes. Only the 1200 of Pulizia is split: 600, 360 and 240.
    EXPECT_EQ(genera_preventivo(false, false), EsitoGenerazione::Effettuata);
    EXPECT_EQ(u.testi(), (QStringList{"La spesa Rimossa non risulta più registrata",
                                      "Giardino: La tabella corrispondente non risulta più registrata",
                                      "Operazione effettuata"}));
    // Neither line is allocated with another record's data.
    EXPECT_EQ(quote(), (Quote{{600, 0}, {360, 0}, {240, 0}}));
}

TEST_F(Generazione, ChiavePresaSpostaIlContatoreDiMille) {
    Scadenza s;
    s.tipo = TIPO_SCADENZA_MANUALE;
    s.descrizione = "Registrata altrove";
    p.scrivi_scadenza(s, "00000001");
    // The counter starts from zero, so the first number would be 1, which is taken. It moves on by
    // a thousand to 1001, and the sixteen instalments take 1001 to 1016.
    EXPECT_EQ(genera_preventivo(false, true), EsitoGenerazione::Effettuata);
    const auto sd = p.scadenze();
    // The sixteen instalments and the entry already there, which comes first because the list is
    // in key order.
    ASSERT_EQ(sd.size(), 17u);
    EXPECT_EQ(sd[0].second.descrizione, "Registrata altrove");
    EXPECT_EQ(sd[1].first, "00001001");
    EXPECT_EQ(sd[1].second.tipo, TIPO_RATA_PREVENTIVO);
    EXPECT_EQ(sd[16].first, "00001016");
    EXPECT_EQ(valore_contatore("sd"), 1016);
}

TEST_F(Generazione, ScritturaFallitaNonLasciaNulla) {
    // Stores a first set of shares without rounding, to compare with after each failed run.
    EXPECT_EQ(genera_preventivo(false, false), EsitoGenerazione::Effettuata);
    const Quote prima = quote();
    // Shares that a completed run would change.
    p.righe({{"Scale", "Pulizia", 2400}});
    // The n-th write of the run fails, for every n until the run has no n-th write and lands.
    int n = 1;
    for (;; ++n) {
        // Keeps the loop from running for ever if no run ever succeeds.
        ASSERT_LT(n, 60);
        u.messaggi.clear();
        vmx::VmxGuastoScrittura(n, vmx::VMX_ERRORE_DISCO);
        // Rounding and final are both on, unlike in the stored state, so a flag written by a
        // failed run would show in the checks below.
        const EsitoGenerazione esito = genera_preventivo(true, true);
        // The fault is lifted before anything is read or another run begins.
        vmx::VmxGuastoScrittura(0, 0);
        if (esito == EsitoGenerazione::Effettuata) break;
        EXPECT_EQ(esito, EsitoGenerazione::Errore) << n;
        EXPECT_TRUE(u.testi().filter("Operazione effettuata").isEmpty()) << n;
        bool errore = false;
        for (const auto& m : u.messaggi)
            errore = errore || m.titolo == errore_archivi_titolo;
        EXPECT_TRUE(errore) << n;
        // Every failed run must leave the files as they were, so the next n starts from the same
        // state.
        EXPECT_EQ(quote(), prima) << n;
        EXPECT_TRUE(p.scadenze().empty()) << n;
        EXPECT_EQ(valore_contatore("sd"), 0) << n;
        EXPECT_EQ(gestione().preventivo_definitivo, 0) << n;
        EXPECT_EQ(gestione().arrotondamento, 0) << n;
    }
    // The counter, twelve instalments, three units and the management record.
    EXPECT_EQ(n, 18);
    EXPECT_EQ(quote(), (Quote{{1200, 0}, {720, 0}, {480, 0}}));
}

TEST_F(Generazione, SubentriERateArrotondate) {
    imposta_piano_rate_prova({"01/01/2025", "01/04/2025", "01/07/2025"});
    Unita u1 = unita(1);
    u1.subentro_proprietario = 1;
    // The date falls between the first and the second instalment: the one of 1 January stays with
    // the old owner, role 1, and those of April and July go to the incoming one, role 3.
    u1.data_subentro_proprietario = "20250315";
    u1.nuovo_proprietario = p.persona("VERDI LUCA");
    p.scrivi_unita(chiave_unita("01", 1), u1);
    EXPECT_EQ(genera_preventivo(true, true), EsitoGenerazione::Effettuata);
    std::vector<std::tuple<QString, int, double>> unita1;
    for (const auto& [k, s] : p.scadenze())
        if (s.unita == "01001") unita1.emplace_back(s.data, s.ruolo, s.dare);
    // 1100 / 3 = 366.6667, rounded up to the euro.
    EXPECT_EQ(unita1, (std::vector<std::tuple<QString, int, double>>{
                          {"20250101", 1, 367}, {"20250401", 3, 367}, {"20250701", 3, 367}}));
}

TEST(Annullamento, CancellaSoloLeRateDelPreventivo) {
    PreventivoProva p;
    UtenteDiProva& u = p.utente;
    // Before any definitive generation: nothing to cancel.
    EXPECT_EQ(genera_preventivo(false, false), EsitoGenerazione::Effettuata);
    u.messaggi.clear();
    EXPECT_EQ(annulla_generazione(), EsitoAnnullamentoGenerazione::Rifiutato);
    EXPECT_EQ(u.testi(),
              QStringList{"Il bilancio preventivo non è stato generato in maniera definitiva e non "
                          "necessita di essere annullato"});

    // One instalment moved to an incoming owner, one paid with its payment entry.
    Unita u2 = p.leggi_unita("01002");
    u2.subentro_proprietario = 1;
    u2.data_subentro_proprietario = "20240701";
    u2.nuovo_proprietario = p.persona("VERDI LUCA");
    p.scrivi_unita("01002", u2);
    EXPECT_EQ(genera_preventivo(false, true), EsitoGenerazione::Effettuata);
    auto sd = p.scadenze();
    ASSERT_FALSE(sd.empty());
    Scadenza pagata = sd[0].second;
    // Paid instalments are deleted with the others, as the keys left at the end show.
    pagata.saldata = 1;
    p.scrivi_scadenza(pagata, sd[0].first);
    // Entries of other kinds, under keys of their own beyond the instalments'.
    auto altra = [&](const QString& chiave, const QString& unita, const QString& data, std::int16_t tipo,
                     double dare, double avere) {
        Scadenza e;
        e.unita = unita;
        e.persona = pagata.persona;
        e.data = data;
        e.tipo = tipo;
        e.ruolo = RUOLO_PROPRIETARIO;
        e.dare = dare;
        e.avere = avere;
        if (tipo == TIPO_PAGAMENTO) e.riferimento = sd[0].first;
        return p.scrivi_scadenza(e, chiave);
    };
    const QString pagamento = altra("00090001", "01001", "20250210", TIPO_PAGAMENTO, 0, pagata.dare);
    const QString manuale = altra("00090002", "01003", "20250301", TIPO_SCADENZA_MANUALE, 50, 0);
    const QString saldo = altra("00090003", "01003", "20250101", TIPO_SALDO_PREC_PROPRIETARIO, 20, 0);
    // Makes sure that the change of owner really moved an instalment; otherwise the deletion of
    // that kind would go untested.
    bool spostata = false;
    for (const auto& [k, s] : p.scadenze())
        spostata = spostata || s.ruolo == RUOLO_NUOVO_PROPRIETARIO;
    EXPECT_TRUE(spostata);

    // A delete that fails keeps every instalment and the flag.
    u.messaggi.clear();
    // The second write fails, after a first one has gone through, so the count below shows that
    // the first was undone too. The 3 are the payment, the manual entry and the balance.
    vmx::VmxGuastoScrittura(2, vmx::VMX_ERRORE_DISCO);
    EXPECT_EQ(annulla_generazione(), EsitoAnnullamentoGenerazione::Errore);
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_EQ(p.scadenze().size(), sd.size() + 3);
    EXPECT_EQ(record_di<Gestione>(nome_file_gestione("ges"), "1").preventivo_definitivo, 1);

    u.messaggi.clear();
    EXPECT_EQ(annulla_generazione(), EsitoAnnullamentoGenerazione::Effettuato);
    EXPECT_EQ(u.testi(), (QStringList{"Eliminare il bilancio preventivo?", "Riconfermare la cancellazione?",
                                      "Operazione effettuata"}));
    QStringList rimaste;
    for (const auto& [k, s] : p.scadenze())
        rimaste << k;
    // The payment stays even though the instalment it refers to is gone: the kind of entry
    // decides, not the link.
    EXPECT_EQ(rimaste, (QStringList{pagamento, manuale, saldo}));
    EXPECT_EQ(record_di<Gestione>(nome_file_gestione("ges"), "1").preventivo_definitivo, 0);
    // The shares stay; a new generation is allowed.
    EXPECT_NE(p.leggi_unita("01001").preventivo_proprietario, 0);
    // The flag is down again, so a final generation is accepted as it was the first time.
    EXPECT_EQ(genera_preventivo(false, true), EsitoGenerazione::Effettuata);

    // With no budget saved the answer is that, instalments or not.
    elimina_record(nome_file_gestione("bp"), "00000");
    u.messaggi.clear();
    EXPECT_EQ(annulla_generazione(), EsitoAnnullamentoGenerazione::Rifiutato);
    EXPECT_EQ(u.testi(), QStringList{"Bilancio preventivo non registrato"});
}
