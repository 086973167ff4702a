/*
 * Checks the registration of an expense by calling registra_spesa on a filled Spesa and reading
 * back what it left: the journal movement, the supplier's due and payment, the cash and bank
 * movements, the counters and the two balances. A registration first passes its field checks, then
 * writes its records as one unit, so the tests look both at the complete result and at the absence
 * of any trace after a refusal or a failure. The fixture starts with 500 in cash and 1000 in
 * account 00301, and the balances expected below are worked out from those.
 */
#include <gtest/gtest.h>

#include "archivi.h"
#include "contatori.h"
#include "date.h"
#include "record_prova.h"
#include "spese.h"
#include "spese_prova.h"

namespace test_spese_cpp {

// A valid expense by table of the fixture's management.
Spesa spesa_valida() {
    // Every test starts from this and changes just the fields it is about. The date is in the form
    // the user types; the records keep it as "20240315".
    Spesa s;
    s.data = "15/03/2024";
    s.voce = "Pulizia";
    s.descrizione = "Pulizia scale marzo";
    s.importo = Valuta::intero(120);
    return s;
}

class SpesaTabellare : public SpeseTest {};

// Every supplier × payment choice: the records written and the keys the
// movement keeps, the counters, the balances.
TEST_F(SpesaTabellare, FornitoreEPagamento) {
    struct CasoPagamento {
        const char* nome;
        QString fornitore;
        Pagamento pagamento;
    } casi[] = {
        {"senza fornitore, non pagata", "", Pagamento::NonPagato},
        {"senza fornitore, in contanti", "", Pagamento::Contanti},
        {"senza fornitore, con c/c", "", Pagamento::ContoCorrente},
        {"con fornitore, non pagata", "00201", Pagamento::NonPagato},
        {"con fornitore, in contanti", "00201", Pagamento::Contanti},
        {"con fornitore, con c/c", "00201", Pagamento::ContoCorrente},
    };
    // The six cases run one after the other on the same data, so nothing is reset between them.
    // Cash goes 500, 380, 260, 140, 20 over the four paid cases, and the account 1000, 880, 760
    // over the two bank ones.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // A bank payment is a paid one too: it sets both flags, and so leaves a cash movement as
        // well as a bank movement.
        const bool pagata = c.pagamento != Pagamento::NonPagato;
        const bool banca = c.pagamento == Pagamento::ContoCorrente;
        const bool fornitore = !c.fornitore.isEmpty();
        // Counters, balances and record counts are read before the registration, because the
        // checks below are on the differences.
        const auto sf = valore_contatore("sf"), mca = valore_contatore("mca"), mcc = valore_contatore("mcc"),
                   mc = valore_contatore("mc");
        const double cassa = spese.saldo_cassa(), conto = spese.saldo_conto("00301");
        const int rate = spese.chiavi("sf").size(), cassa_n = spese.chiavi("mca").size(),
                  conto_n = spese.chiavi("mcc").size();

        Spesa s = spesa_valida();
        s.fornitore = c.fornitore;
        s.pagamento = c.pagamento;
        // The spaces around the text are deliberate: the cash and bank movements below must hold
        // it trimmed.
        s.descrizione_pagamento = pagata ? "  Pagamento pulizie  " : "";
        s.conto = banca ? "00301" : "";
        const EsitoSpesa e = registra_spesa(s);
        ASSERT_TRUE(e.registrata);
        EXPECT_TRUE(u.messaggi.empty());
        ASSERT_EQ(e.movimenti.size(), 1);
        // The key is the counter's next value written as eight digits: with the counter at 0 the
        // first movement is "00000001".
        EXPECT_EQ(e.movimenti[0], chiave_progressivo("mc", mc + 1));
        EXPECT_EQ(valore_contatore("mc"), mc + 1);
        // Two supplier numbers whenever a supplier is named, also when nothing is paid.
        EXPECT_EQ(valore_contatore("sf"), sf + (fornitore ? 2 : 0));
        EXPECT_EQ(valore_contatore("mca"), mca + (pagata ? 1 : 0));
        EXPECT_EQ(valore_contatore("mcc"), mcc + (banca ? 1 : 0));

        // The record is compared whole, so a field left out here, such as the building, must still
        // have its default value in the stored movement.
        Movimento atteso;
        atteso.data = "20240315";
        atteso.voce = "Pulizia";
        atteso.voce_data = "Pulizia20240315";
        atteso.fornitore = c.fornitore;
        atteso.descrizione = "Pulizia scale marzo";
        atteso.tipo = MOV_SPESA_DA_RIPARTIRE;
        atteso.pagato = pagata ? 1 : 0;
        atteso.avere = 120;
        // The first of the two supplier numbers goes to the due and the second to the payment.
        // Without a payment the movement must not name the second, since no record has it.
        atteso.scadenza_fornitore = fornitore ? chiave_progressivo("sf", sf + 1) : "";
        atteso.pagamento_fornitore = fornitore && pagata ? chiave_progressivo("sf", sf + 2) : "";
        atteso.movimento_cassa = pagata ? chiave_progressivo("mca", mca + 1) : "";
        atteso.movimento_conto = banca ? chiave_progressivo("mcc", mcc + 1) : "";
        EXPECT_EQ(spese.movimento(e.movimenti[0]), atteso);

        // An unpaid expense with a supplier writes one record although the counter moved by two,
        // so the supplier keys may have gaps.
        EXPECT_EQ(spese.chiavi("sf").size(), rate + (fornitore ? (pagata ? 2 : 1) : 0));
        if (fornitore) {
            ScadenzaFornitore rata;
            rata.data = "20240315";
            rata.fornitore = "00201";
            rata.fornitore_data = "0020120240315";
            rata.descrizione = "Pulizia scale marzo";
            rata.avere = 120;
            rata.data_pagamento = pagata ? "20240315" : "";
            rata.pagata = pagata ? 1 : 0;
            rata.tipo = SF_RATA_DA_SPESA;
            EXPECT_EQ(spese.scadenza_fornitore(atteso.scadenza_fornitore), rata);
            if (pagata) {
                // The payment is a copy of the due with the amount moved from avere to dare. Its
                // text is built from the expense's description, not from the payment description
                // the user typed.
                ScadenzaFornitore pagamento = rata;
                pagamento.descrizione = "Pagamento Pulizia scale marzo";
                pagamento.dare = 120;
                pagamento.avere = 0;
                EXPECT_EQ(spese.scadenza_fornitore(atteso.pagamento_fornitore), pagamento);
            }
        }
        EXPECT_EQ(spese.chiavi("mca").size(), cassa_n + (pagata ? 1 : 0));
        // Cash falls by 120 for bank payments too, not just for those in cash.
        EXPECT_EQ(spese.saldo_cassa(), cassa - (pagata ? 120 : 0));
        if (pagata) {
            const auto m = spese.movimento_cassa(atteso.movimento_cassa);
            EXPECT_EQ(m.descrizione, "Pagamento pulizie");
            EXPECT_EQ(m.data, "20240315");
            EXPECT_EQ(m.dare, 0);
            EXPECT_EQ(m.avere, 120);
        }
        EXPECT_EQ(spese.chiavi("mcc").size(), conto_n + (banca ? 1 : 0));
        EXPECT_EQ(spese.saldo_conto("00301"), conto - (banca ? 120 : 0));
        if (banca) {
            const auto m = spese.movimento_conto(atteso.movimento_conto);
            EXPECT_EQ(m.conto, "00301");
            EXPECT_EQ(m.conto_data, "0030120240315");
            EXPECT_EQ(m.descrizione, "Pagamento pulizie");
            EXPECT_EQ(m.avere, 120);
        }
    }
}

TEST_F(SpesaTabellare, UnImportoNegativoAlzaCassaEConto) {
    Spesa s = spesa_valida();
    // The minus applies to the parsed amount. A negative amount passes the check on a missing
    // importo, and taking away -40,5 adds it: 500 becomes 540,5 and 1000 becomes 1040,5.
    s.importo = -*Valuta::da_testo("40,5");
    s.pagamento = Pagamento::ContoCorrente;
    s.descrizione_pagamento = "Rimborso";
    s.conto = "00301";
    ASSERT_TRUE(registra_spesa(s).registrata);
    EXPECT_EQ(spese.saldo_cassa(), 540.5);
    EXPECT_EQ(spese.saldo_conto("00301"), 1040.5);
}

// Each check refuses with its message before anything is written, and an
// earlier check wins over every later one.
TEST_F(SpesaTabellare, ControlliInOrdine) {
    // One check of the registration: the message and field expected, whether it beeps, and the
    // change that makes a valid expense fail it.
    struct Controllo {
        const char* messaggio;
        CampoSpesa campo;
        bool beep;
        std::function<void(Spesa&)> guasta;
    };
    // The order of this list is the order in which the checks must run; the loop below depends on
    // it.
    const std::vector<Controllo> controlli = {
        {"La data inserita non è valida", CampoSpesa::Data, true, [](Spesa& s) { s.data = "31/02/2024"; }},
        {"Non è stato inserito l'importo", CampoSpesa::Importo, true, [](Spesa& s) { s.importo = Valuta(); }},
        {"Non è stata inserita la voce di spesa", CampoSpesa::Voce, false, [](Spesa& s) { s.voce.clear(); }},
        {"Non è stato inserito il conto corrente", CampoSpesa::Conto, true,
         [](Spesa& s) {
             s.pagamento = Pagamento::ContoCorrente;
             s.conto.clear();
         }},
        {"Non è stata inserita la descrizione", CampoSpesa::Descrizione, true,
         [](Spesa& s) { s.descrizione = "   "; }},
        {"Non è stata inserita la descrizione del pagamento", CampoSpesa::DescrizionePagamento, true,
         [](Spesa& s) { s.descrizione_pagamento.clear(); }},
    };
    for (std::size_t i = 0; i < controlli.size(); ++i) {
        SCOPED_TRACE(controlli[i].messaggio);
        Spesa s = spesa_valida();
        s.pagamento = Pagamento::Contanti;
        s.descrizione_pagamento = "Pagamento";
        // Breaks check i and all those after it. At i = 0 all six are wrong and the date must be
        // reported; at i = 5 just the payment description is. A check run too late would let
        // another message come first.
        for (std::size_t j = i; j < controlli.size(); ++j)
            controlli[j].guasta(s);
        u.messaggi.clear();
        u.beep_suonati = 0;
        const EsitoSpesa e = registra_spesa(s);
        EXPECT_FALSE(e.registrata);
        EXPECT_EQ(e.campo, controlli[i].campo);
        ASSERT_EQ(u.messaggi.size(), 1u);
        EXPECT_EQ(u.messaggi[0].testo, controlli[i].messaggio);
        EXPECT_EQ(u.messaggi[0].stile, 48);
        EXPECT_EQ(u.messaggi[0].titolo, "Errore");
        EXPECT_EQ(u.beep_suonati, controlli[i].beep ? 1 : 0);
    }
    // Six refusals later the counter is still 0, so a refused expense does not use up a number.
    EXPECT_TRUE(spese.chiavi("mc").isEmpty());
    EXPECT_EQ(valore_contatore("mc"), 0);
}

TEST_F(SpesaTabellare, DataFuoriGestioneEMascheraOggi) {
    // Fixes today's date, which the empty masks further down are expected to turn into.
    OrologioDiProva orologio(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    Spesa s = spesa_valida();
    // A real date, one day before the year in use: it is refused on the same field as an
    // impossible date but with a different message.
    s.data = "31/12/2023";
    EXPECT_EQ(registra_spesa(s).campo, CampoSpesa::Data);
    EXPECT_EQ(u.testi(),
              QStringList{"La data inserita non è compresa nel periodo di gestione del condominio"});
    for (const QString maschera : {QStringLiteral("__/__/____"), maschera_anno()}) {
        // Set again on each round because registra_spesa writes the date it used back into the
        // expense, as the check two lines below shows.
        s.data = maschera;
        ASSERT_TRUE(registra_spesa(s).registrata) << maschera.toStdString();
        EXPECT_EQ(s.data, "10/06/2024");
    }
    EXPECT_EQ(spese.movimento("00000001").data, "20240610");
}

// A journal key already taken moves the movement 1000 past it; a supplier
// key taken does the same, and the movement names the key finally used.
TEST_F(SpesaTabellare, ChiaviGiaPreseRiprovateOltreMille) {
    Movimento altro;
    altro.descrizione = "di un'altra registrazione";
    scrivi_record(nome_file_gestione("mc"), "00000001", altro);
    ScadenzaFornitore altra;
    altra.descrizione = "di un'altra registrazione";
    scrivi_record(nome_file_gestione("sf"), "00000001", altra);
    // The first cash key is taken as well, so three of the keys this registration wants are
    // already in use.
    scrivi_record(nome_file_gestione("mca"), "00000001", MovimentoCassa{});
    Spesa s = spesa_valida();
    s.fornitore = "00201";
    s.pagamento = Pagamento::Contanti;
    s.descrizione_pagamento = "Pagamento";
    const EsitoSpesa e = registra_spesa(s);
    ASSERT_TRUE(e.registrata);
    EXPECT_EQ(e.movimenti, QStringList{"00001001"});
    // The counter follows the key finally used, 1 + 1000, so the next movement continues from
    // there and does not run into the taken key again.
    EXPECT_EQ(valore_contatore("mc"), 1001);
    const Movimento m = spese.movimento("00001001");
    EXPECT_EQ(m.scadenza_fornitore, "00001001");
    EXPECT_EQ(spese.scadenza_fornitore("00001001").avere, 120);
    // The two supplier numbers were 1 and 2. Just the first was taken, so the due moved to 1001
    // while the payment kept 2: the pair need not be consecutive.
    EXPECT_EQ(m.pagamento_fornitore, "00000002");
    EXPECT_EQ(spese.scadenza_fornitore("00000002").dare, 120);
    EXPECT_EQ(m.movimento_cassa, "00001001");
    EXPECT_EQ(spese.movimento_cassa("00001001").avere, 120);
    // The record that held the key first must not have been overwritten.
    EXPECT_EQ(spese.movimento("00000001").descrizione, "di un'altra registrazione");
    EXPECT_TRUE(u.messaggi.empty());
}

// Nothing of a registration remains when any of its writes fails (the cash
// rewrite among them), counters included, and the user sees the data-file
// error box; the fields stay for another try.
TEST_F(SpesaTabellare, UnaScritturaFallitaNonLasciaNulla) {
    Spesa s = spesa_valida();
    s.fornitore = "00201";
    s.pagamento = Pagamento::ContoCorrente;
    s.descrizione_pagamento = "Pagamento";
    s.conto = "00301";
    int scritture = 0;
    // Makes write n fail, with n growing until a registration succeeds: then it needed fewer than
    // n writes, and each one before has been tried as the failing one. If none succeeded,
    // scritture would stay 0 and the check after the loop would fail.
    for (int n = 1; n < 40; ++n) {
        SCOPED_TRACE(n);
        u.messaggi.clear();
        vmx::VmxGuastoScrittura(n, vmx::VMX_ERRORE_DISCO);
        const EsitoSpesa e = registra_spesa(s);
        // Disarmed at once: on the last round the fault has not been used yet and would otherwise
        // hit a later write.
        vmx::VmxGuastoScrittura(0, 0);
        if (e.registrata) {
            scritture = n - 1;
            break;
        }
        // No field is named, because the fault is not in anything the user entered.
        EXPECT_EQ(e.campo, CampoSpesa::Nessuno);
        EXPECT_TRUE(u.testi().contains("ERRORE DISCO"));
        for (const char* c : {"mc", "sf", "mca", "mcc"})
            EXPECT_EQ(valore_contatore(c), 0) << c;
        for (const char* f : {"mc", "sf", "mca", "mcc"})
            EXPECT_TRUE(spese.chiavi(f).isEmpty()) << f;
        // Checked on every round, so a balance changed before the failing write must have been put
        // back.
        EXPECT_EQ(spese.saldo_cassa(), 500);
        EXPECT_EQ(spese.saldo_conto("00301"), 1000);
    }
    // Counters, movement, due, payment, cash movement and balance, bank movement and balance.
    EXPECT_GE(scritture, 10);
    // 500 - 120: after all the failed attempts exactly one registration counts.
    EXPECT_EQ(spese.saldo_cassa(), 380);
}

// Another workstation registering holds the journal counter: the registration
// waits for it, asks after the wait bound, and giving up writes nothing.
TEST_F(SpesaTabellare, AttendeIlContatoreDelGiornale) {
    // A second handle on the file that holds the counters plays the other workstation. Its lock is
    // on the record "mc" alone.
    vmx::Handle altra = 0;
    ASSERT_EQ(VmxOpen(nome_file_gestione("pr"), 0, 3, altra, password_archivi), 0);
    ASSERT_EQ(VmxLock(altra, "mc"), 0);
    imposta_attesa_progressivi(60, 5);
    // The answer is queued before the call, since the question comes up while registra_spesa is
    // still running.
    u.risposte = {7};
    Spesa s = spesa_valida();
    s.fornitore = "00201";
    const EsitoSpesa e = registra_spesa(s);
    EXPECT_FALSE(e.registrata);
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_TRUE(u.messaggi[0].testo.contains("\"mc\""));
    EXPECT_TRUE(spese.chiavi("mc").isEmpty());
    // Giving up on the journal counter must not use up supplier numbers either, although this
    // expense names a supplier.
    EXPECT_EQ(valore_contatore("sf"), 0);
    // Released: the registration goes through without a question.
    VmxUnlock(altra, "mc");
    VmxClose(altra);
    // Removes the question of the first attempt, so that the last check speaks for the second one
    // alone.
    u.messaggi.clear();
    EXPECT_TRUE(registra_spesa(s).registrata);
    EXPECT_TRUE(u.messaggi.empty());
}

TEST_F(SpesaTabellare, UnContoCheNonSiLeggeNonLasciaNulla) {
    Spesa s = spesa_valida();
    s.pagamento = Pagamento::ContoCorrente;
    s.descrizione_pagamento = "Pagamento";
    // An account is given, so the check for a missing one passes; the failure comes when the
    // account itself is read. By then it must still be possible to leave journal, counter and cash
    // as they were.
    s.conto = "00999";
    EXPECT_FALSE(registra_spesa(s).registrata);
    EXPECT_FALSE(u.messaggi.empty());
    EXPECT_TRUE(spese.chiavi("mc").isEmpty());
    EXPECT_EQ(valore_contatore("mc"), 0);
    EXPECT_EQ(spese.saldo_cassa(), 500);
}

// Same registration, different management data: the building rules depend on the kind of
// condominium, so this fixture replaces the data and nothing else.
class SpesaSupercondominio : public SpeseTest {
protected:
    SpesaSupercondominio() : SpeseTest(spese_supercondominio({2, 2})) {}
};

// In a supercondominium an item of building scope asks for the building and
// stores it; one of supercondominium scope stores none; a simple condominium never stores one.
TEST_F(SpesaSupercondominio, RegoleDellEdificio) {
    Spesa s = spesa_valida();
    // The expense itself carries whether a building is needed; registra_spesa acts on this flag
    // together with the kind of condominium.
    s.edificio_richiesto = true;
    EXPECT_EQ(registra_spesa(s).campo, CampoSpesa::Edificio);
    EXPECT_EQ(u.testi(), QStringList{"Non è stato inserito l'edificio"});
    s.edificio = "02";
    ASSERT_TRUE(registra_spesa(s).registrata);
    // The key is the first one, so the refused attempt above took no number.
    EXPECT_EQ(spese.movimento("00000001").edificio, "02");
    // With the flag off, the same expense is accepted with an empty building.
    s.edificio_richiesto = false;
    s.edificio.clear();
    ASSERT_TRUE(registra_spesa(s).registrata);
    EXPECT_EQ(spese.movimento("00000002").edificio, "");
}

TEST_F(SpesaTabellare, UnCondominioSempliceNonHaEdificio) {
    Spesa s = spesa_valida();
    s.edificio = "01";
    // The flag is set and a building is given, yet neither counts in a simple condominium: the
    // expense is accepted and the stored building is empty.
    s.edificio_richiesto = true;
    ASSERT_TRUE(registra_spesa(s).registrata);
    EXPECT_EQ(spese.movimento("00000001").edificio, "");
}

} // namespace test_spese_cpp
