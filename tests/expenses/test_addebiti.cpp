/*
 * Exercises the charging of expenses to single units: the split between owner and tenant, the
 * lookup of who holds a unit on a date, and the registration for one unit or for a list of them.
 * The tests follow one chain: the persons found for a date go into the registration, the result
 * gives the journal keys, and each journal movement leads to its ledger, supplier and cash
 * records. The fixture starts with the counters at 0 and 500 in cash, so expected keys and
 * balances are worked out from there. The later tests cover writes that fail, units that have gone
 * and two processes writing together.
 */
#include <gtest/gtest.h>

#include "addebiti.h"
#include "archivi.h"
#include "contatori.h"
#include "date.h"
#include "postazione_prova.h"
#include "record_prova.h"
#include "spese.h"
#include "spese_prova.h"

namespace test_addebiti_cpp {

// The parse result is dereferenced without a test, so each literal passed in has to be a readable
// amount, with a comma before the decimals.
Valuta v(const char* testo) {
    return *Valuta::da_testo(testo);
}

// The fixture's units: "01001" and "01003" of ROSSI MARIO (00051) alone,
// "01002" of ROSSI MARIO with BIANCHI ANNA (00052) as tenant.
const QString rossi = "00051", bianchi = "00052";

// Supplier, payment and account stay at their defaults; a test that needs a paid expense fills
// them in afterwards.
Spesa spesa_individuale(const char* voce, const char* importo = "100") {
    Spesa s;
    s.data = "15/03/2024";
    s.voce = voce;
    s.descrizione = "Sostituzione rubinetto";
    s.importo = v(importo);
    return s;
}

class Addebiti : public SpeseTest {};

// The owner's part is rounded down at the given number of decimals and the tenant gets the
// remainder, so the two parts add up to the amount. Down means towards minus infinity: half of
// 0,15 is 0,075 and gives 0,07 and 0,08, while half of -0,15 gives -0,08 to the owner and -0,07 to
// the tenant. With 0 decimals, 1001 splits into 500 and 501.
TEST(QuotaProprietario, EsempiEArrotondamentoPerDifetto) {
    struct CasoQuota {
        const char* nome;
        Valuta importo;
        double percentuale;
        bool inquilino;
        int decimali;
        Valuta proprietario, quota_inquilino;
    } casi[] = {
        {"0,15 al 50 %", v("0,15"), 50, true, 2, v("0,07"), v("0,08")},
        {"lire 1.001 al 50 %", v("1001"), 50, true, 0, v("500"), v("501")},
        {"100,00 al 33,33 %", v("100"), 33.33, true, 2, v("33,33"), v("66,67")},
        {"-0,15 al 50 %", v("-0,15"), 50, true, 2, v("-0,08"), v("-0,07")},
        {"1,13 al 100 %", v("1,13"), 100, true, 2, v("1,13"), v("0")},
        {"0,58 al 50 %", v("0,58"), 50, true, 2, v("0,29"), v("0,29")},
        {"0,03 al 33,33 %", v("0,03"), 33.33, true, 2, v("0"), v("0,03")},
        {"senza inquilino tutto al proprietario", v("0,15"), 50, false, 2, v("0,15"), v("0")},
        {"senza inquilino anche allo 0 %", v("10,0001"), 0, false, 2, v("10,0001"), v("0")},
    };
    // The cases without a tenant ignore the percentage and skip the rounding: 10,0001 at 0 % goes
    // whole to the owner, with its four decimals intact.
    for (const auto& c : casi) {
        const QuoteAddebito q = quota_proprietario(c.importo, c.percentuale, c.inquilino, c.decimali);
        EXPECT_EQ(q.proprietario, c.proprietario) << c.nome;
        EXPECT_EQ(q.inquilino, c.quota_inquilino) << c.nome;
    }
}

// A takeover dated 15/03 gives the incoming person from that day on, the
// outgoing one the day before; the same for owner and tenant.
TEST_F(Addebiti, PersoneAllaDataDelSubentro) {
    // The incoming persons need records of their own, because the lookup drops a tenant whose code
    // has no record and returns names along with codes.
    const QString verdi = spese.persona("VERDI LUCA"), neri = spese.persona("NERI ANNA");
    Unita u2 = spese.leggi_unita("01002");
    // A takeover is three fields together: the flag, the date as yyyymmdd and the incoming
    // person's code. The outgoing person stays in the unit's ordinary field, which is why earlier
    // dates can still be answered.
    u2.subentro_proprietario = 1;
    u2.data_subentro_proprietario = "20240315";
    u2.nuovo_proprietario = verdi;
    u2.subentro_inquilino = 1;
    u2.data_subentro_inquilino = "20240315";
    u2.nuovo_inquilino = neri;
    spese.scrivi_unita("01002", u2);
    // The last day of the outgoing persons. The takeover date itself, looked up next, already
    // belongs to the incoming ones.
    const PersoneUnita prima = persone_alla_data("01002", "20240314");
    EXPECT_EQ(prima.proprietario, rossi);
    EXPECT_EQ(prima.nome_proprietario, "ROSSI MARIO");
    EXPECT_EQ(prima.inquilino, bianchi);
    EXPECT_EQ(prima.nome_inquilino, "BIANCHI ANNA");
    const PersoneUnita dopo = persone_alla_data("01002", "20240315");
    EXPECT_EQ(dopo.proprietario, verdi);
    EXPECT_EQ(dopo.inquilino, neri);
    EXPECT_TRUE(u.messaggi.empty());

    // Both charged with roles 1 and 2, also as incoming persons.
    Spesa s = spesa_individuale("Riparazioni");
    // The registration charges the persons it is handed, so the caller has to look them up for the
    // expense's own date.
    const EsitoSpesa e = registra_spesa_individuale(s, "01002", dopo);
    ASSERT_TRUE(e.registrata);
    // The item splits in half and the unit has a tenant, so the movement carries two ledger links,
    // one for each role.
    const Movimento m = spese.movimento(e.movimenti[0]);
    EXPECT_EQ(spese.leggi_scadenza(m.scadenza).persona, verdi);
    EXPECT_EQ(spese.leggi_scadenza(m.scadenza).ruolo, RUOLO_PROPRIETARIO);
    EXPECT_EQ(spese.leggi_scadenza(m.scadenza_inquilino).persona, neri);
    EXPECT_EQ(spese.leggi_scadenza(m.scadenza_inquilino).ruolo, RUOLO_INQUILINO);
    // The same expense one day earlier, with the persons looked up again for that day, has to
    // charge the outgoing owner although the unit record already names the new one.
    s.data = "14/03/2024";
    const EsitoSpesa e2 = registra_spesa_individuale(s, "01002", persone_alla_data("01002", "20240314"));
    EXPECT_EQ(spese.leggi_scadenza(spese.movimento(e2.movimenti[0]).scadenza).persona, rossi);
}

TEST_F(Addebiti, UnInquilinoNonPiuRegistratoNonCe) {
    Unita u2 = spese.leggi_unita("01002");
    // No person record has this code. The lookup must then report the unit as having no tenant,
    // with one message and one beep, and still return the owner.
    u2.inquilino = "00999";
    spese.scrivi_unita("01002", u2);
    const PersoneUnita p = persone_alla_data("01002", "20240315");
    EXPECT_EQ(p.proprietario, rossi);
    EXPECT_FALSE(p.con_inquilino());
    EXPECT_EQ(p.nome_inquilino, "");
    EXPECT_EQ(u.testi(), QStringList{"Il nominativo non risulta più registrato"});
    EXPECT_EQ(u.beep_suonati, 1);
}

// The charges by the item's split: who is charged, the movement's person and
// side, the ledger counter always +2.
TEST_F(Addebiti, RipartizioneFraProprietarioEInquilino) {
    struct CasoAddebito {
        const char* nome;
        const char* voce;
        QString unita;
        const char* importo;
        const char* proprietario; // nullptr: no owner's charge
        const char* inquilino;    // nullptr: no tenant's charge
        // The movement names the tenant, with side 2, as soon as the tenant is charged anything,
        // even when the owner pays half. Otherwise it names the owner, with side 1.
        QString persona;
        std::int16_t lato;
    } casi[] = {
        {"senza inquilino, al 50 %", "Riparazioni", "01001", "100", "100", nullptr, rossi, 1},
        {"100 % al proprietario", "Acqua fredda", "01002", "100", "100", nullptr, rossi, 1},
        {"100 % all'inquilino", "Consumi inquilino", "01002", "100", nullptr, "100", bianchi, 2},
        {"al 50 % ciascuno", "Riparazioni", "01002", "0,15", "0,07", "0,08", bianchi, 2},
        {"negativo al 50 %", "Riparazioni", "01002", "-0,15", "-0,08", "-0,07", bianchi, 2},
        {"senza inquilino, 0 % al proprietario", "Consumi inquilino", "01003", "10", "10", nullptr, rossi, 1},
    };
    // The cases share one archive and their records pile up, so the expectations are relative to
    // the counter value read at the start of each round.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto sd = valore_contatore("sd");
        Spesa s = spesa_individuale(c.voce, c.importo);
        const EsitoSpesa e = registra_spesa_individuale(s, c.unita, persone_alla_data(c.unita, "20240315"));
        ASSERT_TRUE(e.registrata);
        // Two ledger numbers are taken even when a single charge is written. The unused one
        // remains a gap in the keys.
        EXPECT_EQ(valore_contatore("sd"), sd + 2);
        const Movimento m = spese.movimento(e.movimenti[0]);
        EXPECT_EQ(m.tipo, MOV_SPESA_INDIVIDUALE);
        EXPECT_EQ(m.unita, c.unita);
        EXPECT_EQ(m.persona, c.persona);
        EXPECT_EQ(m.lato, c.lato);
        // The journal keeps the whole signed amount; the split shows only in the ledger charges.
        EXPECT_EQ(m.avere, v(c.importo).in_double());
        EXPECT_EQ(m.edificio, "");
        // The first number is reserved for the owner and the second for the tenant. A charge to
        // the tenant alone therefore sits at the second key and leaves the first one empty.
        const QString k1 = chiave_progressivo("sd", sd + 1), k2 = chiave_progressivo("sd", sd + 2);
        EXPECT_EQ(m.scadenza, c.proprietario ? k1 : "");
        EXPECT_EQ(m.scadenza_inquilino, c.inquilino ? k2 : "");
        // Compares which of the two reserved keys exist in the ledger with the charges expected,
        // so a stray zero charge for the party who owes nothing would be caught.
        QStringList attese;
        if (c.proprietario) attese << k1;
        if (c.inquilino) attese << k2;
        QStringList scritte;
        for (const QString& k : spese.chiavi("sd"))
            if (k == k1 || k == k2) scritte << k;
        EXPECT_EQ(scritte, attese);
        if (c.proprietario) EXPECT_EQ(spese.leggi_scadenza(k1).dare, v(c.proprietario).in_double());
        if (c.inquilino) EXPECT_EQ(spese.leggi_scadenza(k2).dare, v(c.inquilino).in_double());
    }
}

// Every field of a charge, and the supplier and cash records of the
// registration by table for the whole amount.
TEST_F(Addebiti, CampiDellAddebitoEPagamento) {
    // 80 on an item split in half gives two charges of 40, while the supplier and the payment see
    // the full 80.
    Spesa s = spesa_individuale("Riparazioni", "80");
    s.fornitore = "00202";
    s.pagamento = Pagamento::ContoCorrente;
    s.descrizione_pagamento = "Pagamento EDILIZIA BETA";
    s.conto = "00301";
    const EsitoSpesa e = registra_spesa_individuale(s, "01002", persone_alla_data("01002", "20240315"));
    ASSERT_TRUE(e.registrata);
    const Movimento m = spese.movimento(e.movimenti[0]);
    Scadenza atteso;
    atteso.data = "20240315";
    atteso.persona = rossi;
    // The composite fields are the code followed directly by the date: 00051 and 20240315 give
    // 0005120240315.
    atteso.persona_data = rossi + "20240315";
    atteso.unita = "01002";
    atteso.unita_data = "0100220240315";
    atteso.descrizione = "Sostituzione rubinetto";
    atteso.tipo = TIPO_ADDEBITO_INDIVIDUALE;
    atteso.ruolo = RUOLO_PROPRIETARIO;
    atteso.dare = 40;
    atteso.data_riferimento = "20240315";
    atteso.movimento = e.movimenti[0];
    // The whole record is compared, so a field not set above is expected to keep its default
    // value.
    EXPECT_EQ(spese.leggi_scadenza(m.scadenza), atteso);
    // The tenant's charge differs in person, person with date, and role. The rest, the movement
    // link included, is the same as the owner's.
    atteso.persona = bianchi;
    atteso.persona_data = bianchi + "20240315";
    atteso.ruolo = RUOLO_INQUILINO;
    EXPECT_EQ(spese.leggi_scadenza(m.scadenza_inquilino), atteso);
    EXPECT_EQ(m.fornitore, "00202");
    // The due and its payment are two supplier records on opposite sides for the same 80, so they
    // cancel out.
    EXPECT_EQ(spese.scadenza_fornitore(m.scadenza_fornitore).avere, 80);
    EXPECT_EQ(spese.scadenza_fornitore(m.pagamento_fornitore).dare, 80);
    // A payment from the bank account also goes through cash: 500 - 80 = 420, besides lowering the
    // account itself.
    EXPECT_EQ(spese.saldo_cassa(), 420);
    EXPECT_EQ(spese.saldo_conto("00301"), 920);
    EXPECT_EQ(m.pagato, 1);
}

TEST_F(Addebiti, ControlliDellaSpesaIndividuale) {
    // One valid set of persons is looked up before the loop and copied in each round, so a spoiled
    // copy does not reach the next one.
    const PersoneUnita persone = persone_alla_data("01002", "20240315");
    struct CasoControllo {
        const char* messaggio;
        CampoSpesa campo;
        bool beep;
        std::function<void(Spesa&, QString&, PersoneUnita&)> guasta;
    };
    // The order of the entries is the order in which the registration has to check. The first four
    // refusals beep, the last two do not.
    const std::vector<CasoControllo> controlli = {
        {"Non è stato inserito l'importo", CampoSpesa::Importo, true,
         [](Spesa& s, QString&, PersoneUnita&) { s.importo = Valuta(); }},
        {"Non è stato inserito il conto corrente", CampoSpesa::Conto, true,
         [](Spesa& s, QString&, PersoneUnita&) {
             // An account is demanded for a bank payment. In the later rounds the payment stays in
             // cash with no account set, and this check lets them pass.
             s.pagamento = Pagamento::ContoCorrente;
             s.conto.clear();
         }},
        {"Non è stata inserita la descrizione", CampoSpesa::Descrizione, true,
         [](Spesa& s, QString&, PersoneUnita&) { s.descrizione.clear(); }},
        {"Non è stata inserita la descrizione del pagamento", CampoSpesa::DescrizionePagamento, true,
         [](Spesa& s, QString&, PersoneUnita&) { s.descrizione_pagamento.clear(); }},
        {"Non è stata inserita l'unità immobiliare", CampoSpesa::Unita, false,
         [](Spesa&, QString& unita, PersoneUnita&) { unita.clear(); }},
        {"Non è stata inserita la voce di spesa", CampoSpesa::Voce, false,
         [](Spesa& s, QString&, PersoneUnita&) { s.voce.clear(); }},
    };
    for (std::size_t i = 0; i < controlli.size(); ++i) {
        SCOPED_TRACE(controlli[i].messaggio);
        Spesa s = spesa_individuale("Riparazioni");
        s.pagamento = Pagamento::Contanti;
        s.descrizione_pagamento = "Pagamento";
        QString unita = "01002";
        PersoneUnita p = persone;
        // Round i spoils entry i and the ones after it, leaving the earlier fields good. Round 0
        // has six faults and must report only the amount; round 5 has just the missing item. A
        // check moved out of order would show another message.
        for (std::size_t j = i; j < controlli.size(); ++j)
            controlli[j].guasta(s, unita, p);
        u.messaggi.clear();
        u.beep_suonati = 0;
        const EsitoSpesa e = registra_spesa_individuale(s, unita, p);
        EXPECT_EQ(e.campo, controlli[i].campo);
        EXPECT_EQ(u.testi(), QStringList{controlli[i].messaggio});
        EXPECT_EQ(u.beep_suonati, controlli[i].beep ? 1 : 0);
    }
    // An item that is gone, or an owner not read, refuses: no charge may go astray.
    u.messaggi.clear();
    Spesa s = spesa_individuale("Voce inesistente");
    EXPECT_EQ(registra_spesa_individuale(s, "01002", persone).campo, CampoSpesa::Voce);
    PersoneUnita senza_proprietario = persone;
    // Clearing the owner's code stands for persons that could not be read; the refusal points at
    // the unit field.
    senza_proprietario.proprietario.clear();
    s = spesa_individuale("Riparazioni");
    EXPECT_EQ(registra_spesa_individuale(s, "01002", senza_proprietario).campo, CampoSpesa::Unita);
    EXPECT_EQ(u.testi(), (QStringList{"Non è stata inserita la voce di spesa",
                                      "Il nominativo non risulta più registrato"}));
    // None of the refused attempts, from the loop or from the two cases above, may write a
    // movement or use up a ledger number.
    EXPECT_TRUE(spese.chiavi("mc").isEmpty());
    EXPECT_EQ(valore_contatore("sd"), 0);
}

// A ledger key already taken moves the charge 1000 past it, and the movement names it.
TEST_F(Addebiti, ChiaveDiScadenzaGiaPresa) {
    // Puts a record at ledger key 00000001 without moving the counter, so the next registration is
    // offered a number that is already in use.
    spese.scrivi_scadenza("01001", rossi, "20240101", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 10);
    Spesa s = spesa_individuale("Riparazioni", "30");
    const EsitoSpesa e = registra_spesa_individuale(s, "01002", persone_alla_data("01002", "20240315"));
    ASSERT_TRUE(e.registrata);
    const Movimento m = spese.movimento(e.movimenti[0]);
    // Only the owner's key collides and moves, from 1 to 1001. The tenant's key 2 is free and
    // stays as it was reserved.
    EXPECT_EQ(m.scadenza, "00001001");
    EXPECT_EQ(m.scadenza_inquilino, "00000002");
    EXPECT_EQ(spese.leggi_scadenza("00001001").movimento, e.movimenti[0]);
    EXPECT_EQ(spese.leggi_scadenza("00001001").dare, 15);
    // The record that was there first must survive unchanged; overwriting it would lose an
    // instalment.
    EXPECT_EQ(spese.leggi_scadenza("00000001").descrizione, "RATA 20240101");
    // The counter ends at the moved key, not at 2, so later numbers continue beyond 1001.
    EXPECT_EQ(valore_contatore("sd"), 1001);
}

// ------------------------------------------------------------ individual-collective

TEST_F(Addebiti, CollettivaSuTreUnita) {
    // No payment is set on the expense, yet the collective registration marks each unit's movement
    // as paid and takes the money from cash.
    Spesa s = spesa_individuale("Riparazioni", "50");
    const EsitoSpesa e = registra_spesa_collettiva(s, {"01001", "01002", "01003"});
    ASSERT_TRUE(e.registrata);
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(e.movimenti, (QStringList{"00000001", "00000002", "00000003"}));
    // One cash movement per unit rather than one for the total: three of 50, together lowering the
    // balance by 150.
    EXPECT_EQ(spese.chiavi("mca").size(), 3);
    EXPECT_EQ(spese.saldo_cassa(), 500 - 150);
    // Three units reserve two numbers each, so the counter reaches 6 although four charges exist.
    // Keys 2 and 6 belong to the absent tenants of the first and third unit.
    EXPECT_EQ(valore_contatore("sd"), 6);
    EXPECT_EQ(valore_contatore("mca"), 3);
    // Units 1 and 3 without tenant: all to the owner; unit 2 split.
    EXPECT_EQ(spese.chiavi("sd"), (QStringList{"00000001", "00000003", "00000004", "00000005"}));
    const char* unita[] = {"01001", "01002", "01003"};
    for (int i = 0; i < 3; ++i) {
        const Movimento m = spese.movimento(e.movimenti[i]);
        EXPECT_EQ(m.tipo, MOV_SPESA_INDIVIDUALE_COLLETTIVA);
        EXPECT_EQ(m.unita, unita[i]);
        EXPECT_EQ(m.pagato, 1);
        EXPECT_EQ(m.avere, 50);
        EXPECT_EQ(m.movimento_cassa, chiave_progressivo("mca", i + 1));
        EXPECT_EQ(m.edificio, "");
        EXPECT_EQ(m.fornitore, "");
        const auto c = spese.movimento_cassa(m.movimento_cassa);
        EXPECT_EQ(c.descrizione, "Sostituzione rubinetto");
        EXPECT_EQ(c.avere, 50);
    }
    EXPECT_EQ(spese.movimento("00000002").persona, bianchi);
    EXPECT_EQ(spese.movimento("00000002").lato, 2);
    // The second unit's pair is keys 3 and 4, each with half of 50. Both belong to movement
    // 00000002.
    EXPECT_EQ(spese.leggi_scadenza("00000003").dare, 25);
    EXPECT_EQ(spese.leggi_scadenza("00000004").dare, 25);
    EXPECT_EQ(spese.leggi_scadenza("00000004").movimento, "00000002");
}

TEST_F(Addebiti, CollettivaSenzaUnitaOImportoNonFaNulla) {
    // A zero amount stops the registration without a message, unlike the single unit case, which
    // reports a missing amount. The date is normalised before that exit.
    Spesa s = spesa_individuale("Riparazioni", "0");
    s.data = "__/__/____";
    EXPECT_FALSE(registra_spesa_collettiva(s, {"01001"}).registrata);
    EXPECT_EQ(s.data, oggi()); // the mask still becomes today
    s = spesa_individuale("Riparazioni", "50");
    // An empty list of units is also a silent no, even with a valid amount.
    EXPECT_FALSE(registra_spesa_collettiva(s, {}).registrata);
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_TRUE(spese.chiavi("mc").isEmpty());
}

// A write failing at the second unit's tenant charge leaves no unit registered.
TEST_F(Addebiti, CollettivaFallitaAMetaNonLasciaNulla) {
    Spesa s = spesa_individuale("Riparazioni", "50");
    int scritture = 0;
    // Makes the first write fail, then the second, and so on until a run gets through. Each
    // failure has to restore the starting state, otherwise the next round would not begin from the
    // same point.
    for (int n = 1; n < 60; ++n) {
        SCOPED_TRACE(n);
        vmx::VmxGuastoScrittura(n, vmx::VMX_ERRORE_DISCO);
        const EsitoSpesa e = registra_spesa_collettiva(s, {"01001", "01002", "01003"});
        // Disarms the fault before the checks and before the final balance is read, so that it
        // cannot strike a later write.
        vmx::VmxGuastoScrittura(0, 0);
        if (e.registrata) {
            // The run succeeded with the fault armed at write n, so n was never reached and n - 1
            // writes took place.
            scritture = n - 1;
            break;
        }
        // Records, counters and the cash balance must all go back: a counter left ahead would show
        // that only part of the work was undone.
        for (const char* f : {"mc", "mca", "sd"})
            EXPECT_TRUE(spese.chiavi(f).isEmpty()) << f;
        for (const char* c : {"mc", "mca", "sd"})
            EXPECT_EQ(valore_contatore(c), 0) << c;
        EXPECT_EQ(spese.saldo_cassa(), 500);
    }
    // Three journal, three cash and four ledger records make ten writes, and the balance and the
    // counters come on top. A lower figure would mean that the loop had not covered them; 0 would
    // mean that no run succeeded.
    EXPECT_GE(scritture, 12);
    EXPECT_EQ(spese.saldo_cassa(), 350);
}

// A unit deleted since the list was filled: reported, nothing registered.
TEST_F(Addebiti, CollettivaConUnUnitaCheNonCePiu) {
    ASSERT_TRUE(elimina_record(nome_file_gestione("edi"), "01003"));
    Spesa s = spesa_individuale("Riparazioni", "50");
    // The first unit is valid and comes first in the list, but the missing second one must keep it
    // from being registered too.
    EXPECT_FALSE(registra_spesa_collettiva(s, {"01001", "01003"}).registrata);
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].titolo, "Errore durante operazione sugli archivi");
    EXPECT_TRUE(u.messaggi[0].testo.contains("8111"));
    EXPECT_TRUE(spese.chiavi("mc").isEmpty());
}

TEST_F(Addebiti, CollettivaConProprietarioNonPiuRegistratoRifiuta) {
    Unita u3 = spese.leggi_unita("01003");
    // The unit still exists but its owner's code has no person record. Without an owner there is
    // nobody to charge, so the whole list is refused, the two good units included.
    u3.proprietario = "00999";
    spese.scrivi_unita("01003", u3);
    Spesa s = spesa_individuale("Riparazioni", "50");
    const EsitoSpesa e = registra_spesa_collettiva(s, {"01001", "01002", "01003"});
    EXPECT_FALSE(e.registrata);
    EXPECT_EQ(e.campo, CampoSpesa::Unita);
    // Two messages come in order: the general one from the person lookup, then one naming the unit
    // by its description, so the user can tell which unit of the list is at fault.
    ASSERT_EQ(u.messaggi.size(), 2u);
    EXPECT_EQ(u.messaggi[0].testo, "Il nominativo non risulta più registrato");
    EXPECT_TRUE(u.messaggi[1].testo.startsWith("Il proprietario dell'unità immobiliare Appartamento 3"));
    EXPECT_TRUE(spese.chiavi("mc").isEmpty());
}

// Here a unit's key begins with its building: 02003 belongs to building 02. In the plain fixture
// the movement's building stays empty.
class AddebitiSupercondominio : public SpeseTest {
protected:
    AddebitiSupercondominio() : SpeseTest(spese_supercondominio({2, 3})) {}
};

// Each unit's building in its movement, whether the units are read by key (a
// few of many) or in one pass (many).
TEST_F(AddebitiSupercondominio, IlMovimentoPortaLEdificioDellUnita) {
    for (const QStringList& unita : {QStringList{"02003"}, QStringList{"01002", "02001", "02003"}}) {
        Spesa s = spesa_individuale("Riparazioni", "10");
        const EsitoSpesa e = registra_spesa_collettiva(s, unita);
        ASSERT_TRUE(e.registrata);
        ASSERT_EQ(e.movimenti.size(), unita.size());
        for (int i = 0; i < unita.size(); ++i) {
            const Movimento m = spese.movimento(e.movimenti[i]);
            EXPECT_EQ(m.unita, unita[i]);
            // The building is expected to match the first two characters of the unit's key, in the
            // order the units were passed.
            EXPECT_EQ(m.edificio, unita[i].left(2));
        }
    }
    Spesa s = spesa_individuale("Riparazioni", "10");
    s = spesa_individuale("Riparazioni", "10");
    // The registration for a single unit must fill in the building as the collective one does.
    const EsitoSpesa e2 = registra_spesa_individuale(s, "02002", persone_alla_data("02002", "20240315"));
    EXPECT_EQ(spese.movimento(e2.movimenti[0]).edificio, "02");
}

// Two workstations registering into one year at once: distinct keys, and the
// cash balance lowered by the sum of both.
TEST_F(Addebiti, DuePostazioniInsieme) {
    // Runs in a child process, where a failed assertion would not reach this test, so the outcome
    // travels as an exit code: 1 for the table expense, 2 for the collective one, 3 for the
    // selection of the condominium, 0 for success.
    auto registra = [] {
        for (int i = 0; i < 5; ++i) {
            Spesa s;
            s.data = "15/03/2024";
            s.voce = "Pulizia";
            s.descrizione = "Pulizia";
            s.importo = Valuta::intero(10);
            s.pagamento = Pagamento::Contanti;
            s.descrizione_pagamento = "Pagamento";
            if (!registra_spesa(s).registrata) return 1;
            Spesa c = spesa_individuale("Riparazioni", "1");
            if (!registra_spesa_collettiva(c, {"01001", "01002"}).registrata) return 2;
        }
        return 0;
    };
    const QString condominio = codice_condominio;
    auto figlio = [&] {
        return [&, condominio] {
            // Each child selects the condominium for itself before it registers anything.
            if (!scegli_condominio_prova(condominio)) return 3;
            return registra();
        };
    };
    // Both children are started before either is waited for, so that their registrations can
    // overlap.
    const pid_t a = avvia_figlio(figlio()), b = avvia_figlio(figlio());
    EXPECT_EQ(attendi_figlio(a), 0);
    EXPECT_EQ(attendi_figlio(b), 0);
    ASSERT_TRUE(scegli_condominio_prova(condominio));
    // Two processes, five rounds, and three movements a round: one for the table expense and one
    // for each of two units. A duplicate key would leave fewer than 30 records.
    EXPECT_EQ(spese.chiavi("mc").size(), 2 * 5 * 3);
    EXPECT_EQ(valore_contatore("mc"), 30);
    EXPECT_EQ(spese.chiavi("mca").size(), 30);
    // Only the collective expense takes ledger numbers: 2 processes x 5 rounds x 2 units x 2
    // numbers = 40.
    EXPECT_EQ(valore_contatore("sd"), 2 * 5 * 2 * 2);
    // Each round spends 10 + 2 x 1 = 12, so 500 - 120 = 380. A lost update of the balance would
    // leave it higher.
    EXPECT_EQ(spese.saldo_cassa(), 500 - 2 * 5 * (10 + 2));
}

} // namespace test_addebiti_cpp
