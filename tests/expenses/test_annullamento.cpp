/*
 * Checks that cancelling a journal movement removes the records it links to and gives back what it
 * moved in cash, bank and fund, or else changes nothing. Movements come from the real
 * registrations or are assembled by the fixture's helpers, which post the cash, write the ledger
 * entries and then a journal record pointing at them. A test reads the links and balances first,
 * since they cannot be followed once the movement is gone, then cancels and compares. Refusals and
 * failures are compared through a snapshot of the stored records. The last test covers the text
 * line that shows a movement and carries its key.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <functional>

#include "annullamento_registrazioni.h"
#include "archivi.h"
#include "cassa.h"
#include "contatori.h"
#include "date.h"
#include "incassi.h"
#include "record_prova.h"
#include "spese.h"
#include "spese_prova.h"

namespace test_annullamento_registrazioni_cpp {

// The snapshot covers just these files. A file that a cancellation newly starts to write has to be
// added here, or its changes go unnoticed.
const QStringList file_annullamento = {"mc", "sd", "sf", "mca", "mcc", "cas", "cc", "mfo", "fon"};

// Every record of the files a cancellation touches, as stored.
QMap<QString, std::string> istantanea() {
    // Maps file and key to the raw stored bytes, so comparing two snapshots detects a record
    // added, removed or altered in any field.
    QMap<QString, std::string> tutto;
    for (const QString& f : file_annullamento)
        for (const QString& k : chiavi_record(nome_file_gestione(f))) {
            vmx::Record r;
            leggi_record(nome_file_gestione(f), k, r);
            tutto.insert(f + "/" + k, r.dati());
        }
    return tutto;
}

// Unpaid unless told otherwise. A payment also gets its description, and a bank payment its
// account, because the registration refuses an expense without them.
Spesa spesa(const char* voce, int importo, Pagamento pagamento = Pagamento::NonPagato) {
    Spesa s;
    s.data = "15/03/2024";
    s.voce = voce;
    s.descrizione = "Spesa di prova";
    s.importo = Valuta::intero(importo);
    s.pagamento = pagamento;
    if (pagamento != Pagamento::NonPagato) s.descrizione_pagamento = "Pagamento";
    if (pagamento == Pagamento::ContoCorrente) s.conto = "00301";
    return s;
}

class Annullamento : public SpeseTest {
public:
    // The cases' steps reach the fixture through the test.
    using SpeseTest::spese;
    // A receipt or payment posted as the registrations post it.
    ChiaviCassa posta(double dare, double avere, const QString& conto = {}) {
        // The four files are opened before the numbers are taken and closed in reverse order after
        // the posting.
        apri_mca();
        apri_cas();
        apri_mcc();
        apri_cc();
        const QString mca = prossimo_numero("mca", 1);
        // A bank number is taken only when an account is given; the cash number is needed in both
        // cases, since a bank posting also passes through cash.
        const QString mcc = conto.isEmpty() ? QString() : prossimo_numero("mcc", 1);
        const auto k = registra_cassa("10/04/2024", "Prova", dare, avere, conto, mca, mcc);
        chiudi_cc();
        chiudi_mcc();
        chiudi_cas();
        chiudi_mca();
        // A failed posting marks the test as failed but returns empty keys, so the caller can
        // carry on without reading an absent value.
        EXPECT_TRUE(k.has_value());
        return k.value_or(ChiaviCassa{});
    }
    // A journal movement as the incomes and credits registrations leave it.
    QString movimento(Movimento m) {
        // The key is made from the fixture's own number, not from the journal counter, and the
        // record is written directly. Fields already set by the case are kept; only an empty date
        // or description is filled in.
        const QString chiave = chiave_progressivo("mc", ++ultimo_);
        if (m.data.isEmpty()) m.data = "20240410";
        if (m.descrizione.isEmpty()) m.descrizione = "Movimento di prova";
        scrivi_record(nome_file_gestione("mc"), chiave, m);
        return chiave;
    }
    // An instalment of 300 of unit 01002's owner, settled.
    QString rata_saldata() {
        // 300 is the debit, 0 the credit and 1 the settled flag, as if the payment built by the
        // next helper had already closed it.
        return spese.scrivi_scadenza("01002", "00051", "20240301", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO,
                                     300, 0, 1);
    }
    QString pagamento_di(const QString& rata, double importo, double acconto = 0) {
        Scadenza p;
        p.data = "20240410";
        p.persona = "00051";
        p.unita = "01002";
        p.tipo = TIPO_PAGAMENTO;
        p.ruolo = RUOLO_PROPRIETARIO;
        p.saldata = 1;
        p.avere = importo;
        p.acconto = acconto;
        // This link from payment to instalment is what a cancellation follows to find the
        // instalment it has to reopen.
        p.riferimento = rata;
        return spese.scrivi_scadenza(p);
    }
    // A supplier payment made later in the supplier windows, naming the due.
    void pagamento_fornitore_successivo(const QString& rata) {
        ScadenzaFornitore p;
        p.data = "20240420";
        p.fornitore = "00201";
        p.fornitore_data = "0020120240420";
        p.dare = 120;
        p.tipo = SF_PAGAMENTO;
        // The due is stored as a number here, not as a key: 00000007 becomes 7. The cancellation
        // has to match the two forms to see that the due was paid.
        p.scadenza_pagata = rata.toDouble();
        scrivi_record(nome_file_gestione("sf"), "00009000", p);
    }
    bool c_e(const QString& file, const QString& chiave) const {
        // An empty key counts as absent, so a movement's unused links pass the same check as
        // deleted records.
        return !chiave.isEmpty() && esiste_record(nome_file_gestione(file), chiave);
    }
    // Hand-made movements start at 00090001, well away from the low keys that the registrations
    // take from the counter.
    int ultimo_ = 90000;
};

// The kind table on records and balances: what goes, what stays, how the cash,
// bank and fund balances move.
TEST_F(Annullamento, TabellaDeiTipi) {
    struct Atteso {
        // Signed changes made by the cancellation, not by the registration: cancelling a receipt
        // of 300 gives -300, cancelling a payment of 120 gives +120.
        double cassa = 0, conto = 0, fondo = 0; // change of each balance
    };
    struct CasoTipo {
        const char* nome;
        // Builds one complete registration and returns its journal key; an empty key means that it
        // failed, and the loop checks for that.
        std::function<QString(Annullamento&)> registra; // the movement's key
        Atteso atteso;
    };
    // The fund has to exist before the last case draws on it, and its balance is read in each
    // round.
    Fondo f;
    f.nome = "Fondo riserva";
    f.saldo = 2000;
    scrivi_record(nome_file_gestione("fon"), "Fondo riserva", f);

    const CasoTipo casi[] = {
        {"incasso in contanti",
         [](Annullamento& t) {
             const QString rata = t.rata_saldata();
             Movimento m;
             m.tipo = MOV_INCASSO;
             m.dare = 300;
             // The movement points at the payment entry, not at the instalment; the instalment is
             // reached through the payment's own reference.
             m.scadenza = t.pagamento_di(rata, 300);
             m.movimento_cassa = t.posta(300, 0).cassa;
             return t.movimento(m);
         },
         {-300, 0, 0}},
        {"incasso con c/c",
         [](Annullamento& t) {
             const QString rata = t.rata_saldata();
             Movimento m;
             m.tipo = MOV_INCASSO;
             m.dare = 300;
             m.scadenza = t.pagamento_di(rata, 300);
             // With an account the posting yields two keys, and the movement must keep both,
             // because cancelling has to take 300 back from the cash and from the bank.
             const auto k = t.posta(300, 0, "00301");
             m.movimento_cassa = k.cassa;
             m.movimento_conto = k.conto;
             return t.movimento(m);
         },
         {-300, -300, 0}},
        {"acconto",
         [](Annullamento& t) {
             const QString rata = t.rata_saldata();
             Movimento m;
             m.tipo = MOV_INCASSO_ACCONTO;
             m.dare = 100;
             // The payment is marked as an advance. The instalment stays as it is when an advance
             // is cancelled, so its settled flag is expected to remain 1.
             m.scadenza = t.pagamento_di(rata, 100, 1.0);
             const auto k = t.posta(100, 0, "00301");
             m.movimento_cassa = k.cassa;
             m.movimento_conto = k.conto;
             return t.movimento(m);
         },
         {-100, -100, 0}},
        {"spesa tabellare pagata con c/c",
         [](Annullamento&) {
             Spesa s = spesa("Pulizia", 120, Pagamento::ContoCorrente);
             s.fornitore = "00201";
             return registra_spesa(s).movimenti.value(0);
         },
         {120, 120, 0}},
        {"spesa tabellare non pagata, senza fornitore",
         [](Annullamento&) {
             // Nothing was paid and no supplier is named, so most links are empty and the balances
             // must not move.
             Spesa s = spesa("Pulizia", 120);
             return registra_spesa(s).movimenti.value(0);
         },
         {0, 0, 0}},
        {"spesa individuale di proprietario e inquilino",
         [](Annullamento&) {
             // Paid in cash, with a supplier and a tenant: this case fills both charge links, both
             // supplier links and the cash link in one movement.
             Spesa s = spesa("Riparazioni", 80, Pagamento::Contanti);
             s.fornitore = "00202";
             return registra_spesa_individuale(s, "01002", persone_alla_data("01002", "20240315"))
                 .movimenti.value(0);
         },
         {80, 0, 0}},
        {"accredito da ripartire in uscita",
         [](Annullamento& t) {
             Movimento m;
             m.tipo = MOV_ACCREDITO_DA_RIPARTIRE;
             // The journal amount is 70 on the same side in this case and in the next one; only
             // the cash movement tells them apart. The reversal must therefore take its direction
             // from the cash record: +70 here, -70 for the receipt.
             m.dare = 70;
             m.movimento_cassa = t.posta(0, 70).cassa;
             return t.movimento(m);
         },
         {70, 0, 0}},
        {"accredito da ripartire in entrata",
         [](Annullamento& t) {
             Movimento m;
             m.tipo = MOV_ACCREDITO_DA_RIPARTIRE;
             m.dare = 70;
             m.movimento_cassa = t.posta(70, 0).cassa;
             return t.movimento(m);
         },
         {-70, 0, 0}},
        {"accredito individuale",
         [](Annullamento& t) {
             Movimento m;
             m.tipo = MOV_ACCREDITO_INDIVIDUALE;
             m.dare = 60;
             // The credit of 60 is held as two ledger entries of 30, one per role. Both have to
             // disappear with the movement.
             m.scadenza = t.spese.scrivi_scadenza("01002", "00051", "20240410", TIPO_ACCREDITO,
                                                  RUOLO_PROPRIETARIO, 0, 30);
             m.scadenza_inquilino = t.spese.scrivi_scadenza("01002", "00052", "20240410", TIPO_ACCREDITO,
                                                            RUOLO_INQUILINO, 0, 30);
             m.movimento_cassa = t.posta(0, 60).cassa;
             return t.movimento(m);
         },
         {60, 0, 0}},
        {"utilizzo fondo",
         [](Annullamento& t) {
             Movimento m;
             m.tipo = MOV_UTILIZZO_FONDO;
             m.avere = 250;
             m.fornitore = "00201";
             // The due and its payment are written by hand as two supplier records of 250 on
             // opposite sides; the same object is reused with the sides swapped.
             ScadenzaFornitore rata;
             rata.fornitore = "00201";
             rata.avere = 250;
             rata.tipo = SF_RATA_DA_SPESA;
             scrivi_record(nome_file_gestione("sf"), "00008001", rata);
             rata.dare = 250;
             rata.avere = 0;
             scrivi_record(nome_file_gestione("sf"), "00008002", rata);
             m.scadenza_fornitore = "00008001";
             m.pagamento_fornitore = "00008002";
             const auto k = t.posta(0, 250, "00301");
             m.movimento_cassa = k.cassa;
             m.movimento_conto = k.conto;
             // The fund's movements and the fund itself are open around the call, because the
             // posting writes a movement and changes the balance.
             apri_mfo();
             apri_fon();
             m.movimento_fondo = registra_fondo("Fondo riserva", "10/04/2024", "Prova", 250);
             chiudi_fon();
             chiudi_mfo();
             return t.movimento(m);
         },
         {250, 250, 250}},
    };
    auto saldo_fondo = [] { return record_di<Fondo>(nome_file_gestione("fon"), "Fondo riserva").saldo; };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString chiave = c.registra(*this);
        ASSERT_FALSE(chiave.isEmpty());
        // The links are read before the cancellation, since afterwards the movement that holds
        // them no longer exists.
        const Movimento m = spese.movimento(chiave);
        Scadenza rata;
        // Only the two income kinds have an instalment behind the payment. For the other kinds the
        // key stays empty and the instalment checks are skipped.
        const QString chiave_rata = m.tipo == MOV_INCASSO || m.tipo == MOV_INCASSO_ACCONTO
                                        ? spese.leggi_scadenza(m.scadenza).riferimento
                                        : QString();
        if (!chiave_rata.isEmpty()) rata = spese.leggi_scadenza(chiave_rata);
        // Read after the registration, so the difference measured below is the effect of the
        // cancellation alone.
        const double cassa = spese.saldo_cassa(), conto = spese.saldo_conto("00301"), fondo = saldo_fondo();
        u.messaggi.clear();

        EXPECT_EQ(annulla_registrazione(chiave), EsitoAnnullamentoRegistrazione::Annullata);
        EXPECT_TRUE(u.messaggi.empty()) << u.testi().join("|").toStdString();
        EXPECT_FALSE(c_e("mc", chiave));
        // Goes through the seven links of the movement, whatever its kind, so a record left behind
        // is reported with its file and key.
        for (const auto& [file, link] : {std::pair{"sd", m.scadenza},
                                         {"sd", m.scadenza_inquilino},
                                         {"sf", m.scadenza_fornitore},
                                         {"sf", m.pagamento_fornitore},
                                         {"mca", m.movimento_cassa},
                                         {"mcc", m.movimento_conto},
                                         {"mfo", m.movimento_fondo}})
            EXPECT_FALSE(c_e(file, link)) << file << " " << link.toStdString();
        EXPECT_DOUBLE_EQ(spese.saldo_cassa(), cassa + c.atteso.cassa);
        EXPECT_DOUBLE_EQ(spese.saldo_conto("00301"), conto + c.atteso.conto);
        EXPECT_DOUBLE_EQ(saldo_fondo(), fondo + c.atteso.fondo);
        if (!chiave_rata.isEmpty()) {
            // An income reopens its instalment, every other field as it was; an advance leaves it.
            Scadenza dopo = spese.leggi_scadenza(chiave_rata);
            EXPECT_EQ(dopo.saldata, m.tipo == MOV_INCASSO ? 0 : 1);
            // The flag has been checked on its own; setting it back lets one comparison prove that
            // no other field of the instalment changed.
            dopo.saldata = rata.saldata;
            EXPECT_EQ(dopo, rata);
        }
    }
}

// One unit's movement of an individual-collective expense: its charges and
// cash movement go, the other units' stay.
TEST_F(Annullamento, UnaUnitaDellaSpesaCollettiva) {
    Spesa s = spesa("Riparazioni", 50);
    const EsitoSpesa e = registra_spesa_collettiva(s, {"01001", "01002", "01003"});
    ASSERT_EQ(e.movimenti.size(), 3);
    // Both movements are read while they exist: the one to be cancelled and a neighbour from the
    // same expense that must stay.
    const Movimento uno = spese.movimento(e.movimenti[1]);
    const Movimento altro = spese.movimento(e.movimenti[2]);
    const double cassa = spese.saldo_cassa();
    EXPECT_EQ(annulla_registrazione(e.movimenti[1]), EsitoAnnullamentoRegistrazione::Annullata);
    EXPECT_FALSE(c_e("mc", e.movimenti[1]));
    EXPECT_FALSE(c_e("sd", uno.scadenza));
    EXPECT_FALSE(c_e("sd", uno.scadenza_inquilino));
    EXPECT_FALSE(c_e("mca", uno.movimento_cassa));
    // Only this unit's 50 comes back, not the 150 of the whole expense.
    EXPECT_DOUBLE_EQ(spese.saldo_cassa(), cassa + 50);
    EXPECT_TRUE(c_e("mc", e.movimenti[0]));
    EXPECT_TRUE(c_e("sd", altro.scadenza));
    EXPECT_TRUE(c_e("mca", altro.movimento_cassa));
}

// A linked record already gone is told and passed over; the rest is done.
TEST_F(Annullamento, MovimentoDiCassaGiaAnnullato) {
    Spesa s = spesa("Pulizia", 120, Pagamento::Contanti);
    s.fornitore = "00201";
    const QString chiave = registra_spesa(s).movimenti.value(0);
    const Movimento m = spese.movimento(chiave);
    // Deletes the cash movement but not its effect: the balance still carries the 120 already paid
    // out.
    ASSERT_TRUE(elimina_record(nome_file_gestione("mca"), m.movimento_cassa));
    const double cassa = spese.saldo_cassa();
    // A missing link does not make the cancellation fail. The user gets one message naming the
    // archive, and the remaining links are still removed.
    EXPECT_EQ(annulla_registrazione(chiave), EsitoAnnullamentoRegistrazione::Annullata);
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].titolo, "Errore durante operazione sugli archivi");
    EXPECT_TRUE(u.messaggi[0].testo.contains("Operazione: lettura dati"));
    EXPECT_TRUE(u.messaggi[0].testo.contains("Archivio: mov. cassa"));
    // The balance stays as it was: with the cash movement gone, nothing is given back to cash.
    EXPECT_DOUBLE_EQ(spese.saldo_cassa(), cassa);
    EXPECT_FALSE(c_e("mc", chiave));
    EXPECT_FALSE(c_e("sf", m.scadenza_fornitore));
    EXPECT_FALSE(c_e("sf", m.pagamento_fornitore));
}

// Whatever stops it, nothing changes: a write failing half-way, a due a later
// supplier payment names, a movement already cancelled elsewhere.
TEST_F(Annullamento, NienteCambiaSeNonRiesce) {
    struct CasoFallito {
        // Each case is prepared on a freshly registered expense: the first arms a fault at the
        // fourth write, so the work is already under way, and the second adds a later payment of
        // the same due.
        const char* nome;
        std::function<void(Annullamento&, const Movimento&)> prepara;
        EsitoAnnullamentoRegistrazione esito;
        const char* messaggio; // in the last box shown
    } casi[] = {
        {"scrittura fallita a metà",
         [](Annullamento&, const Movimento&) { vmx::VmxGuastoScrittura(4, vmx::VMX_ERRORE_DISCO); },
         EsitoAnnullamentoRegistrazione::Fallita, "Errore: "},
        {"scadenza pagata in seguito",
         [](Annullamento& t, const Movimento& m) { t.pagamento_fornitore_successivo(m.scadenza_fornitore); },
         EsitoAnnullamentoRegistrazione::Rifiutata, "annullare prima quel pagamento"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Spesa s = spesa("Pulizia", 120, Pagamento::ContoCorrente);
        s.fornitore = "00201";
        const QString chiave = registra_spesa(s).movimenti.value(0);
        c.prepara(*this, spese.movimento(chiave));
        // Taken after the preparation, so the added supplier payment belongs to the state that has
        // to be preserved.
        const auto prima = istantanea();
        u.messaggi.clear();
        EXPECT_EQ(annulla_registrazione(chiave), c.esito);
        // Clears the fault armed by the first case, so that it cannot reach the next registration.
        vmx::VmxGuastoScrittura(0, 0);
        ASSERT_FALSE(u.messaggi.empty());
        // Only the last box is compared, because a failure may show others before it.
        EXPECT_TRUE(u.messaggi.back().testo.contains(QString::fromUtf8(c.messaggio)))
            << u.messaggi.back().testo.toStdString();
        EXPECT_EQ(istantanea(), prima);
    }
    const auto prima = istantanea();
    u.messaggi.clear();
    // A key that was never written stands for a movement cancelled elsewhere. The result tells the
    // caller so, without a message and without touching a record.
    EXPECT_EQ(annulla_registrazione("00012345"), EsitoAnnullamentoRegistrazione::NonTrovata);
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(istantanea(), prima);
}

// A fund movement gone: reported (archive "mov. fondi"), the fund's balance unchanged.
TEST_F(Annullamento, MovimentoDiFondoGiaAnnullato) {
    Fondo f;
    f.nome = "Fondo riserva";
    f.saldo = 2000;
    scrivi_record(nome_file_gestione("fon"), "Fondo riserva", f);
    Movimento m;
    m.tipo = MOV_UTILIZZO_FONDO;
    m.avere = 250;
    // No fund movement has this key. It is the only link set, so the single message expected can
    // come from nothing else.
    m.movimento_fondo = "00000077";
    const QString chiave = movimento(m);
    EXPECT_EQ(annulla_registrazione(chiave), EsitoAnnullamentoRegistrazione::Annullata);
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_TRUE(u.messaggi[0].testo.contains("Archivio: mov. fondi"));
    // The movement's own amount of 250 must not be used in place of the missing record: the fund
    // stays at 2000, not 2250.
    EXPECT_DOUBLE_EQ(record_di<Fondo>(nome_file_gestione("fon"), "Fondo riserva").saldo, 2000);
}

// An income whose payment entry is gone: told (archive "scadenze"), the cash
// movement still reversed. One whose instalment is gone: no archive error, the
// report that only the income was cancelled, the rest done.
TEST_F(Annullamento, IncassoConScadenzeMancanti) {
    // The two rounds break the chain at different points: first the payment that the movement
    // names, then the instalment that the payment names.
    for (const bool manca_pagamento : {true, false}) {
        SCOPED_TRACE(manca_pagamento ? "pagamento mancante" : "rata mancante");
        const QString rata = rata_saldata();
        Movimento m;
        m.tipo = MOV_INCASSO;
        m.dare = 300;
        m.scadenza = pagamento_di(rata, 300);
        m.movimento_cassa = posta(300, 0).cassa;
        const QString chiave = movimento(m);
        ASSERT_TRUE(elimina_record(nome_file_gestione("sd"), manca_pagamento ? m.scadenza : rata));
        const double cassa = spese.saldo_cassa();
        u.messaggi.clear();
        EXPECT_EQ(annulla_registrazione(chiave), EsitoAnnullamentoRegistrazione::Annullata);
        // The reports differ: a missing payment is an archive error, while a missing instalment
        // gets a notice that the income alone was cancelled.
        ASSERT_EQ(u.messaggi.size(), 1u);
        if (manca_pagamento) {
            EXPECT_TRUE(u.messaggi[0].testo.contains("Archivio: scadenze"));
        } else {
            EXPECT_EQ(u.messaggi[0].testo,
                      "La scadenza pagata da questo incasso non risulta più registrata: è "
                      "stato annullato il solo incasso");
            EXPECT_EQ(u.messaggi[0].stile, 64);
        }
        // In both rounds the 300 received leaves the cash again, because the cash link does not
        // depend on the ledger entries.
        EXPECT_DOUBLE_EQ(spese.saldo_cassa(), cassa - 300);
        // True in both rounds for different reasons: the test deleted the payment in the first,
        // the cancellation removes it in the second.
        EXPECT_FALSE(c_e("sd", m.scadenza));
        EXPECT_FALSE(c_e("mc", chiave));
    }
}

// An individual expense whose owner's or tenant's charge has been paid, in
// full or by an advance, is not cancelled: the payment would point at a charge
// no longer there. Once the income is cancelled, the expense is.
TEST_F(Annullamento, SpesaIndividualeConAddebitoIncassato) {
    struct Caso {
        const char* nome;
        bool inquilino; // the tenant's charge rather than the owner's
        bool acconto;
    } casi[] = {
        {"incasso del proprietario", false, false},
        {"acconto dell'inquilino", true, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The expense is unpaid, and its 80 splits into two charges of 40. What blocks the
        // cancellation is the income on a charge, not a payment to a supplier.
        Spesa s = spesa("Riparazioni", 80);
        const QString chiave =
            registra_spesa_individuale(s, "01002", persone_alla_data("01002", "20240315")).movimenti.value(0);
        const Movimento m = spese.movimento(chiave);
        const QString addebito = c.inquilino ? m.scadenza_inquilino : m.scadenza;
        ASSERT_FALSE(addebito.isEmpty());
        // The advance collects 10 of the tenant's 40, so a charge that is only partly paid has to
        // block as well.
        const RisultatoIncasso incasso =
            c.acconto ? registra_acconto(addebito, "10/04/2024", 10, "Acconto", QString())
                      : registra_incasso({addebito, "10/04/2024", "Incasso"});
        ASSERT_EQ(incasso.esito, EsitoIncasso::Registrato);
        const auto prima = istantanea();
        u.messaggi.clear();
        // A result of its own sets this refusal apart from the one for a due already paid to a
        // supplier.
        EXPECT_EQ(annulla_registrazione(chiave), EsitoAnnullamentoRegistrazione::AddebitoIncassato);
        ASSERT_EQ(u.messaggi.size(), 1u);
        EXPECT_EQ(u.messaggi[0].testo,
                  "Un addebito di questa registrazione risulta incassato: annullare prima "
                  "l'incasso");
        EXPECT_EQ(istantanea(), prima);

        u.messaggi.clear();
        // The order matters: with the income cancelled first, no payment refers to the charge any
        // more and the same expense can go, without messages.
        EXPECT_EQ(annulla_registrazione(incasso.movimento), EsitoAnnullamentoRegistrazione::Annullata);
        EXPECT_EQ(annulla_registrazione(chiave), EsitoAnnullamentoRegistrazione::Annullata);
        EXPECT_TRUE(u.messaggi.empty()) << u.testi().join("|").toStdString();
        EXPECT_FALSE(c_e("sd", m.scadenza));
        EXPECT_FALSE(c_e("sd", m.scadenza_inquilino));
    }
}

// The list line: columns, blank zero amounts, the key last.
TEST(RigaAnnullamento, Colonne) {
    // The currency flag is global and decides how amounts are written, so it is saved here and put
    // back before the checks.
    const auto euro = flag_euro;
    flag_euro = VALUTA_EURO;
    const QString l =
        riga_annullamento({"20240315", "Pulizia scale", 0, 1234.5, MOV_SPESA_DA_RIPARTIRE, "00000042"});
    flag_euro = VALUTA_LIRE;
    const QString lire = riga_annullamento({"20240315", "Incasso", 1000000, 0, MOV_INCASSO, "00000043"});
    flag_euro = euro;
    // The positions are fixed: the date with a space takes 11 characters, the description 41, and
    // the two amounts 12 each, so the kind begins at 76. A zero amount is 12 blanks, not 0,00.
    EXPECT_EQ(l.left(11), "15/03/2024 ");
    EXPECT_EQ(l.mid(11, 41), QString("Pulizia scale").leftJustified(41));
    EXPECT_EQ(l.mid(52, 12), QString(12, ' '));
    EXPECT_EQ(l.mid(64, 12), "    1.234,50");
    EXPECT_EQ(l.mid(76), " Spesa da ripartire" + QString(30, ' ') + "00000042");
    // In lire the amount has no decimals: 1000000 becomes 1.000.000, right-aligned in 12
    // characters, followed by the blank second amount.
    EXPECT_EQ(lire.mid(52, 24), "   1.000.000" + QString(12, ' '));
    // The key has to be recoverable from the line's text alone, so moving the last column means
    // changing both functions together.
    EXPECT_EQ(chiave_riga_annullamento(lire), "00000043");
}

} // namespace test_annullamento_registrazioni_cpp
