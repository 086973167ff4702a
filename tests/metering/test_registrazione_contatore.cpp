/*
 * Registers meter charges in a test archive and reads back what was written. Rows are loaded with
 * carica_righe_contatore, tied to a table by scegli_voce_contatore, given readings and amounts,
 * then handed with a SpesaContatore to registra_spesa_contatore. A success is followed through
 * movements, charges, supplier dues, balances and the readings stored on the units; a refusal must
 * leave the records it is checked against unchanged. Cases in one loop share a fixture, so
 * messages, readings and record counts carry over to the next case unless the loop resets them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "archivi.h"
#include "contatori.h"
#include "contatori_prova.h"
#include "record_prova.h"
#include "registrazione_contatore.h"
#include "righe_contatore.h"
#include "spese_prova.h"
#include "tariffa_acqua.h"
#include "tesoreria_prova.h"
#include "vmx.h"

namespace test_registrazione_contatore_cpp {

class RegistrazioneContatore : public ContatoriTest {
protected:
    // The rows as the meter window shows them after choosing "Acqua fredda"
    // (table 2), with readings typed and amounts at 1,50 a unit.
    std::vector<RigaContatore> righe_lette(const std::vector<double>& letture) {
        // The item has to be chosen before the amounts are computed, because the previous reading
        // is empty right after the load. Rows past the end of letture keep what the load gave
        // them, and surplus readings are ignored, so {5} prices the first unit alone.
        auto righe = carica_righe_contatore();
        scegli_voce_contatore(righe, 2);
        for (std::size_t i = 0; i < letture.size() && i < righe.size(); ++i) {
            righe[i].attuale = letture[i];
            righe[i].letta = true;
            righe[i].importo = importo_contatore(righe[i], Valuta::grezzo(15000));
        }
        return righe;
    }
    // Valid as it stands, with no supplier and no payment set, so a test changes just the fields
    // it is about.
    SpesaContatore spesa() const {
        SpesaContatore s;
        s.data = "15/03/2024";
        s.voce = "Acqua fredda";
        s.descrizione = "Acqua primo trimestre";
        return s;
    }
};

TEST_F(RegistrazioneContatore, RigheEPersoneAddebitate) {
    const auto righe = carica_righe_contatore();
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].unita, "01001");
    EXPECT_EQ(righe[0].locatario, "ROSSI MARIO");
    // The last character of persona is the side charged, 1 for the owner and 2 for the tenant; the
    // five before it are the person's code.
    EXPECT_EQ(righe[0].persona.right(1), "1");
    EXPECT_EQ(righe[1].locatario, "BIANCHI ANNA");
    EXPECT_EQ(righe[1].persona.right(1), "2");
    EXPECT_FALSE(righe[0].precedente.has_value());

    Unita u;
    u.proprietario = "00051";
    u.inquilino = "00052";
    u.subentro_inquilino = 1;
    u.nuovo_inquilino = "00077";
    // A tenant is charged before the owner, and the takeover flag makes the new person's code
    // count instead of the old one: 00077 followed by 2. Below, with no tenant and the owner's
    // flag set, the result is 00088 followed by 1.
    EXPECT_EQ(persona_addebitata(u), "000772");
    u.inquilino.clear();
    u.subentro_inquilino = 0;
    u.subentro_proprietario = 1;
    u.nuovo_proprietario = "00088";
    EXPECT_EQ(persona_addebitata(u), "000881");
}

TEST_F(RegistrazioneContatore, ImportiDelContatore) {
    auto righe = carica_righe_contatore();
    scegli_voce_contatore(righe, 2);
    RigaContatore r = righe[0];
    r.precedente = 10;
    struct CasoImporto {
        double attuale;
        std::int64_t atteso; // ten-thousandths at 1,2345 a unit
    } casi[] = {{0, 0}, {10, 0}, {12, 24690}, {7, -37035}};
    // Against the previous reading of 10, 12 gives 2 * 12345 = 24690 and 7 gives -3 * 12345 =
    // -37035, so the sign is kept here and refused only at registration. A reading of 0 yields 0
    // and not -123450.
    for (const auto& c : casi) {
        r.attuale = c.attuale;
        EXPECT_EQ(importo_contatore(r, Valuta::grezzo(12345)).decimillesimi(), c.atteso) << c.attuale;
    }
}

// n rows: n movements and charges naming each other, one due of the sum, the
// readings typed stored, the one not read kept; every payment choice.
TEST_F(RegistrazioneContatore, MovimentiAddebitiEPagamenti) {
    struct CasoPagamento {
        const char* nome;
        QString fornitore;
        Pagamento pagamento;
    } casi[] = {
        {"non pagato", "00201", Pagamento::NonPagato},
        {"contanti", "00201", Pagamento::Contanti},
        {"conto", "00201", Pagamento::ContoCorrente},
        {"senza fornitore, contanti", "", Pagamento::Contanti},
    };
    // Back at 0 whenever a pass begins, because the end of the loop resets both this and the
    // stored readings. The amounts are therefore 10 * 1,50 = 15 and 4 * 1,50 = 6 in every case, 21
    // in all.
    double precedente = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const bool pagato = c.pagamento != Pagamento::NonPagato;
        const bool banca = c.pagamento == Pagamento::ContoCorrente;
        // Counters, balances and record counts are taken afresh in each pass: earlier cases leave
        // their records in the same archive, so the checks below compare differences and not
        // absolute values.
        const auto sf = valore_contatore("sf"), mc = valore_contatore("mc"), sd = valore_contatore("sd");
        const double cassa = spese.saldo_cassa(), conto = spese.saldo_conto("00301");
        const int rate = spese.chiavi("sf").size(), cassa_n = spese.chiavi("mca").size(),
                  conto_n = spese.chiavi("mcc").size();

        auto righe = righe_lette({precedente + 10, precedente + 4});
        righe[2].letta = false; // the third unit not read
        SpesaContatore s = spesa();
        s.fornitore = c.fornitore;
        s.pagamento = c.pagamento;
        s.descrizione_pagamento = pagato ? " Pagamento acqua " : "";
        s.conto = banca ? "00301" : "";
        const EsitoSpesa e = registra_spesa_contatore(s, righe);
        ASSERT_TRUE(e.registrata);
        EXPECT_TRUE(u.messaggi.empty());
        ASSERT_EQ(e.movimenti.size(), 2);
        EXPECT_EQ(valore_contatore("mc"), mc + 2);
        EXPECT_EQ(valore_contatore("sd"), sd + 2);
        // The supplier counter moves by 2 even for an unpaid expense, which writes one record
        // only. The counter therefore does not tell how many dues exist; nuove below counts those.
        EXPECT_EQ(valore_contatore("sf"), sf + (c.fornitore.isEmpty() ? 0 : 2));
        for (int i = 0; i < 2; ++i) {
            const Movimento m = spese.movimento(e.movimenti[i]);
            EXPECT_EQ(m.tipo, MOV_SPESA_INDIVIDUALE);
            EXPECT_EQ(m.unita, righe[std::size_t(i)].unita);
            // The movement keeps code and side in two fields, so the trailing digit of persona is
            // cut off here and must come back as lato: 1 for the first unit, 2 for the second.
            EXPECT_EQ(m.persona, righe[std::size_t(i)].persona.left(5));
            EXPECT_EQ(m.lato, i == 1 ? 2 : 1);
            EXPECT_EQ(m.pagato, pagato ? 1 : 0);
            EXPECT_EQ(m.fornitore, c.fornitore);
            EXPECT_TRUE(m.movimento_cassa.isEmpty());
            const Scadenza a = spese.leggi_scadenza(m.scadenza);
            EXPECT_EQ(a.movimento, e.movimenti[i]);
            EXPECT_EQ(a.tipo, TIPO_ADDEBITO_INDIVIDUALE);
            EXPECT_EQ(a.ruolo, m.lato);
            // The same amount sits on opposite sides: avere in the movement, dare in the charge it
            // names.
            EXPECT_DOUBLE_EQ(a.dare, m.avere);
        }
        EXPECT_DOUBLE_EQ(spese.movimento(e.movimenti[0]).avere, 15);
        EXPECT_DOUBLE_EQ(spese.movimento(e.movimenti[1]).avere, 6);
        EXPECT_EQ(spese.leggi_unita("01001").valori_tabelle[2], precedente + 10);
        EXPECT_EQ(spese.leggi_unita("01002").valori_tabelle[2], precedente + 4);
        EXPECT_EQ(spese.leggi_unita("01003").valori_tabelle[2], 0);

        // One due for the sum, plus a second record for its settlement when paid. Without a
        // supplier neither exists, though the payment still leaves the cash.
        const int nuove = c.fornitore.isEmpty() ? 0 : (pagato ? 2 : 1);
        EXPECT_EQ(spese.chiavi("sf").size(), rate + nuove);
        if (!c.fornitore.isEmpty()) {
            const ScadenzaFornitore d = spese.scadenza_fornitore(chiave_progressivo("sf", sf + 1));
            EXPECT_DOUBLE_EQ(d.avere, 21);
            EXPECT_EQ(d.pagata, pagato ? 1 : 0);
            EXPECT_EQ(d.data_pagamento, pagato ? "20240315" : "");
            if (pagato) {
                // The settlement takes the next number and carries in dare the same 21 that the
                // due carries in avere.
                EXPECT_DOUBLE_EQ(spese.scadenza_fornitore(chiave_progressivo("sf", sf + 2)).dare, 21);
            }
        }
        // A payment through the account writes a cash movement as well as an account movement, so
        // for ContoCorrente both balances drop by 21, not the account's alone.
        EXPECT_EQ(spese.chiavi("mca").size(), cassa_n + (pagato ? 1 : 0));
        EXPECT_EQ(spese.chiavi("mcc").size(), conto_n + (banca ? 1 : 0));
        EXPECT_DOUBLE_EQ(spese.saldo_cassa(), cassa - (pagato ? 21 : 0));
        EXPECT_DOUBLE_EQ(spese.saldo_conto("00301"), conto - (banca ? 21 : 0));
        precedente += 10;
        // The second unit's next previous reading is its stored one: keep the sums simple.
        righe = righe_lette({});
        // A fresh load must bring back the reading just stored, 10, as the previous one: that is
        // how one registration sets the starting point of the next.
        EXPECT_EQ(*righe[0].precedente, precedente);
        precedente = 0;
        letture_iniziali({0, 0, 0});
    }
}

// Refusals in order: nothing written, not even the readings.
TEST_F(RegistrazioneContatore, Rifiuti) {
    struct CasoRifiuto {
        const char* nome;
        std::function<void(SpesaContatore&, std::vector<RigaContatore>&)> cambia;
        const char* messaggio;
        CampoSpesa campo;
    } casi[] = {
        {"importo negativo",
         [](SpesaContatore&, std::vector<RigaContatore>& r) { r[1].importo = Valuta::intero(-1); },
         "Non possono essere registrati importi negativi", CampoSpesa::Importo},
        {"conto mancante",
         [](SpesaContatore& s, std::vector<RigaContatore>&) {
             s.pagamento = Pagamento::ContoCorrente;
             // Filled in so that the missing account is the only fault; an empty payment
             // description is refused too, as a later case shows.
             s.descrizione_pagamento = "x";
         },
         "Non è stato inserito il conto corrente", CampoSpesa::Conto},
        {"descrizione", [](SpesaContatore& s, std::vector<RigaContatore>&) { s.descrizione.clear(); },
         "Non è stata inserita la descrizione", CampoSpesa::Descrizione},
        {"descrizione del pagamento",
         [](SpesaContatore& s, std::vector<RigaContatore>&) { s.pagamento = Pagamento::Contanti; },
         "Non è stata inserita la descrizione del pagamento", CampoSpesa::DescrizionePagamento},
        {"voce", [](SpesaContatore& s, std::vector<RigaContatore>&) { s.voce.clear(); },
         "Non è stata inserita la voce di spesa", CampoSpesa::Voce},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Messages pile up in u, and the check for exactly one below holds only if each case
        // starts with none.
        u.messaggi.clear();
        auto righe = righe_lette({5, 6, 7});
        SpesaContatore s = spesa();
        // Applied after the amounts are computed, so each case breaks an otherwise valid request
        // in one place.
        c.cambia(s, righe);
        const EsitoSpesa e = registra_spesa_contatore(s, righe);
        EXPECT_FALSE(e.registrata);
        EXPECT_EQ(e.campo, c.campo);
        ASSERT_EQ(u.messaggi.size(), 1u);
        EXPECT_EQ(u.messaggi[0].testo, QString::fromUtf8(c.messaggio));
        EXPECT_TRUE(spese.chiavi("mc").isEmpty());
        EXPECT_EQ(spese.leggi_unita("01001").valori_tabelle[2], 0);
    }
    // A zero total: nothing written, nothing shown, readings not stored.
    u.messaggi.clear();
    // Typed and previous readings are both 0, so every amount is 0. A caller must look at
    // registrata and cannot wait for a message to learn that nothing was written.
    auto righe = righe_lette({0, 0, 0});
    SpesaContatore s = spesa();
    EXPECT_FALSE(registra_spesa_contatore(s, righe).registrata);
    EXPECT_TRUE(u.messaggi.empty());
}

// A taken movement number moves 1000 on; a taken charge number fails whole.
TEST_F(RegistrazioneContatore, NumeriGiaPresi) {
    {
        Movimento altro;
        altro.descrizione = "di un'altra postazione";
        // Written directly, without moving the counter, so the registration runs into an occupied
        // number: 1 is taken and the movement lands on 1001. The charge has to name the number
        // finally used, not the first one tried.
        scrivi_record(nome_file_gestione("mc"), chiave_progressivo("mc", 1), altro);
        auto righe = righe_lette({5});
        SpesaContatore s = spesa();
        const EsitoSpesa e = registra_spesa_contatore(s, righe);
        ASSERT_TRUE(e.registrata);
        ASSERT_EQ(e.movimenti.size(), 1);
        EXPECT_EQ(e.movimenti[0], chiave_progressivo("mc", 1001));
        EXPECT_EQ(spese.leggi_scadenza(spese.movimento(e.movimenti[0]).scadenza).movimento,
                  chiave_progressivo("mc", 1001));
    }
    {
        // Builds on the block above, which stored a reading of 5: that is the 5 expected below,
        // and the 9 typed here must not replace it. The charge counter must also end at the value
        // read here, although a number was tried.
        const auto sd = valore_contatore("sd");
        Scadenza altra;
        altra.descrizione = "di un'altra postazione";
        scrivi_record(nome_file_gestione("sd"), chiave_progressivo("sd", sd + 1), altra);
        const int movimenti = spese.chiavi("mc").size();
        auto righe = righe_lette({9});
        SpesaContatore s = spesa();
        EXPECT_FALSE(registra_spesa_contatore(s, righe).registrata);
        EXPECT_EQ(spese.chiavi("mc").size(), movimenti);
        EXPECT_EQ(spese.leggi_unita("01001").valori_tabelle[2], 5);
        EXPECT_EQ(valore_contatore("sd"), sd);
        EXPECT_FALSE(u.messaggi.empty());
    }
}

// A write failing half-way leaves nothing: movements, charges, readings, cash.
TEST_F(RegistrazioneContatore, GuastoAMetaNonLasciaNulla) {
    const double cassa = spese.saldo_cassa();
    auto righe = righe_lette({5, 6, 7});
    SpesaContatore s = spesa();
    s.pagamento = Pagamento::Contanti;
    s.descrizione_pagamento = "Pagamento";
    // Set after the rows are loaded, so that the failure falls inside the registration and not in
    // the setup.
    vmx::VmxGuastoScrittura(5, vmx::VMX_ERRORE_DISCO);
    EXPECT_FALSE(registra_spesa_contatore(s, righe).registrata);
    // Set back by hand, since the setting is made on the library and not on an object that ends
    // with this test.
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_TRUE(spese.chiavi("mc").isEmpty());
    EXPECT_TRUE(spese.chiavi("sd").isEmpty());
    EXPECT_EQ(spese.leggi_unita("01001").valori_tabelle[2], 0);
    EXPECT_DOUBLE_EQ(spese.saldo_cassa(), cassa);
    EXPECT_FALSE(u.messaggi.empty());
}

// A unit gone since the load is charged and left alone; a typed 0 is stored.
TEST_F(RegistrazioneContatore, UnitaSparitaELetturaZero) {
    letture_iniziali({40, 50, 60});
    auto righe = righe_lette({45, 0});
    righe[1].importo = Valuta(); // a typed 0 charges nothing
    righe[2].attuale = 70;
    righe[2].letta = true;
    righe[2].importo = Valuta::intero(3);
    // Deleted after the load, so the rows still hold unit 01003. The 3 is charged to it all the
    // same, but storing its reading of 70 must not bring the unit back.
    ASSERT_TRUE(elimina_record(nome_file_gestione("edi"), "01003"));
    SpesaContatore s = spesa();
    const EsitoSpesa e = registra_spesa_contatore(s, righe);
    ASSERT_TRUE(e.registrata);
    EXPECT_EQ(e.movimenti.size(), 2);
    EXPECT_EQ(spese.movimento(e.movimenti[1]).unita, "01003");
    EXPECT_FALSE(spese.esiste_unita("01003"));
    EXPECT_EQ(spese.leggi_unita("01001").valori_tabelle[2], 45);
    // The letta flag, not the value or the amount, decides whether a reading is stored: the typed
    // 0 replaces the 50 although its row makes no movement.
    EXPECT_EQ(spese.leggi_unita("01002").valori_tabelle[2], 0);
}

// The water window: the bill total is charged, the tariff stored before the
// zero test, a negative consumption refused, "NO" at the question writes nothing.
TEST_F(RegistrazioneContatore, FinestraAcqua) {
    // Here importo carries the consumption and totale the money, so the last case charges 5 and
    // not 3. An answer of 7 is the NO and 6 lets the registration go on; cases that end before the
    // question never use theirs.
    struct CasoAcqua {
        const char* nome;
        double consumo, totale;
        int risposta;
        bool registrata, tariffa_salvata;
        const char* messaggio;
    } casi[] = {
        {"consumo negativo", -2, 5, 6, false, false, "Non possono essere registrati consumi negativi"},
        {"totale zero", 0, 0, 6, false, true, nullptr},
        {"risposta NO", 3, 5, 7, false, true, "Confermare l'operazione?"},
        {"registrata", 3, 5, 6, true, true, "Confermare l'operazione?"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        u.messaggi.clear();
        u.risposte = {c.risposta};
        auto righe = righe_lette({3});
        righe[0].importo = Valuta::da_double(c.consumo);
        righe[0].totale = Valuta::da_double(c.totale);
        bool salvata = false;
        // The callback takes the place of saving the tariff, and its flag shows how far the
        // registration got: it runs after the check on consumption and before the zero test and
        // the question. It is therefore called even when nothing is registered in the end.
        OpzioniRegistrazioneContatore o{true, [&salvata] { salvata = true; }};
        SpesaContatore s = spesa();
        const EsitoSpesa e = registra_spesa_contatore(s, righe, o);
        EXPECT_EQ(e.registrata, c.registrata);
        EXPECT_EQ(salvata, c.tariffa_salvata);
        if (c.messaggio) {
            ASSERT_EQ(u.messaggi.size(), 1u);
            EXPECT_EQ(u.messaggi[0].testo, QString::fromUtf8(c.messaggio));
        } else {
            EXPECT_TRUE(u.messaggi.empty());
        }
        // An absolute count, which works because the one case that registers comes last; any case
        // added after it would start with a movement already present.
        EXPECT_EQ(spese.chiavi("mc").size(), c.registrata ? 1 : 0);
        if (c.registrata) {
            EXPECT_DOUBLE_EQ(spese.movimento(e.movimenti[0]).avere, 5);
        }
    }
}

} // namespace test_registrazione_contatore_cpp

namespace test_registrazione_contatore_cpp {

// The registration refuses, without a window, what the grid and the lists
// never let through: amounts and readings that are no numbers, a total past
// what a record keeps, an item that is no meter item, codes of no supplier or
// account. Nothing is written, no reading stored, every balance as it was.
TEST_F(RegistrazioneContatore, IngressiRifiutati) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        const char* nome;
        std::function<void(SpesaContatore&, std::vector<RigaContatore>&)> cambia;
        CampoSpesa campo;
        QString messaggio;
    } casi[] = {
        {"amount out of range", [](SpesaContatore&, auto& r) { r[1].importo = Valuta::fuori_scala(); },
         CampoSpesa::Importo, "L'importo inserito non è valido"},
        {"amount of 15 digits",
         [](SpesaContatore&, auto& r) { r[1].importo = Valuta::intero(100000000000000); },
         CampoSpesa::Importo, "L'importo inserito non è valido"},
        {"a total past what a record keeps",
         [](SpesaContatore&, auto& r) {
             // Each row passes the check on a single amount; it is the sum, 300000000000 over
             // three rows, that goes past the limit.
             for (auto& riga : r)
                 riga.importo = Valuta::intero(100000000000);
         },
         CampoSpesa::Importo, "Il totale degli importi supera il limite ammesso"},
        {"reading NaN", [nan](SpesaContatore&, auto& r) { r[0].attuale = nan; }, CampoSpesa::Importo,
         "La lettura dell'unità immobiliare 01001 non è valida"},
        {"reading 1e300", [](SpesaContatore&, auto& r) { r[2].attuale = 1e300; }, CampoSpesa::Importo,
         "La lettura dell'unità immobiliare 01003 non è valida"},
        {"an item that is no meter item", [](SpesaContatore& s, auto&) { s.voce = "Pulizia"; },
         CampoSpesa::Voce, "Non è stata inserita la voce di spesa"},
        {"no such supplier", [](SpesaContatore& s, auto&) { s.fornitore = "99999"; }, CampoSpesa::Fornitore,
         "Il fornitore non risulta registrato"},
        {"no such account",
         [](SpesaContatore& s, auto&) {
             s.pagamento = Pagamento::ContoCorrente;
             s.conto = "99999";
             s.descrizione_pagamento = "Bonifico";
         },
         CampoSpesa::Conto, "Il conto corrente non risulta registrato"},
    };
    // Compared once after the loop with the same call: the balances need not start from any given
    // state, they only have to be unchanged by all the refusals together.
    const auto scarti = scarti_dei_saldi();
    for (const auto& c : casi) {
        u.messaggi.clear();
        auto righe = righe_lette({5, 6, 7});
        SpesaContatore s = spesa();
        // The amounts were worked out from 5, 6 and 7 before this runs, so a broken reading leaves
        // valid amounts beside it and only the check on the readings themselves can refuse it.
        c.cambia(s, righe);
        const EsitoSpesa e = registra_spesa_contatore(s, righe);
        EXPECT_FALSE(e.registrata) << c.nome;
        EXPECT_EQ(e.campo, c.campo) << c.nome;
        EXPECT_EQ(u.testi(), QStringList{c.messaggio}) << c.nome;
        EXPECT_TRUE(spese.chiavi("mc").isEmpty()) << c.nome;
        EXPECT_TRUE(spese.chiavi("sf").isEmpty()) << c.nome;
        EXPECT_EQ(spese.leggi_unita("01001").valori_tabelle[2], 0) << c.nome;
    }
    EXPECT_EQ(scarti_dei_saldi(), scarti);
}

// A tariff with a figure that is no number is not saved over the stored one.
TEST_F(RegistrazioneContatore, UnaTariffaNonNumericaNonSiSalva) {
    ParametriAcqua buona;
    // The VAT rate stays at its default, so the 0 read back below shows that the stored tariff
    // survived the attempt.
    buona.prezzo_fascia1 = 0.5;
    ASSERT_TRUE(salva_parametri_acqua(buona));
    // A negative rate and a finite but enormous one are refused along with NaN and infinity, so a
    // test for finite numbers alone would not be enough.
    for (double cattivo :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1.0, 1e300}) {
        u.messaggi.clear();
        ParametriAcqua p = buona;
        p.aliquota_iva = cattivo;
        EXPECT_FALSE(salva_parametri_acqua(p)) << cattivo;
        EXPECT_EQ(u.testi(),
                  QStringList{"Un valore della tariffa non è valido: la tariffa non è stata salvata"});
        ASSERT_TRUE(carica_parametri_acqua());
        EXPECT_EQ(carica_parametri_acqua()->aliquota_iva, 0) << cattivo;
    }
}

} // namespace test_registrazione_contatore_cpp
