/*
 * Posts and reverses cash, bank account and fund movements, then reads the archives back to check
 * that balances and movements agree. Postings go through registra_cassa or registra_fondo, with
 * numbers drawn from counters, and the keys they return become the links of a journal movement
 * that storna_cassa later follows to undo them. Several writes that must stand or fall together
 * are wrapped in an AzioneAtomica, which takes effect through concludi. Later tests provoke taken
 * keys, deleted records, closed archives and failing writes, and the last one runs two processes
 * against the same balances.
 */
#include <functional>

#include "azione.h"
#include "cassa.h"
#include "contatori.h"
#include "gestione_prova.h"

namespace {

// The readers below fetch a record by key straight from its archive, so a test sees what was
// stored and not what the posting function reported. The expected values rest on the starting
// balances: cash 0 with 40 as previous balance, account 00051 at 0 with 7, and "Fondo riserva" at
// 1000.
class Cassa_ : public GestioneProva {
protected:
    // A fatal assertion cannot be used in a function that returns a value, so a failed read is
    // recorded as a failure and a default record comes back; the checks that follow in the caller
    // may then fail as well.
    static MovimentoCassa movimento_cassa(const QString& k) {
        QString ci, cp;
        MovimentoCassa m;
        EXPECT_EQ(VmxGet(h_mca, 0, 1, k, ci, cp, m), 0) << k.toStdString();
        return m;
    }
    static MovimentoConto movimento_conto(const QString& k) {
        QString ci, cp;
        MovimentoConto m;
        EXPECT_EQ(VmxGet(h_mcc, 0, 1, k, ci, cp, m), 0) << k.toStdString();
        return m;
    }
    // The cash balance is a single record, kept under the key "1".
    static Cassa cassa() {
        QString ci, cp;
        Cassa c;
        EXPECT_EQ(VmxGet(h_cas, 0, 1, "1", ci, cp, c), 0);
        return c;
    }
    // An income through the bank account, registered as the income windows do.
    static Movimento incasso(double importo, const QString& conto = "00051") {
        // The action opens before the numbers are taken, so the counters and the movements that
        // use them belong to the same unit.
        AzioneAtomica azione;
        Movimento m;
        m.tipo = MOV_INCASSO;
        const QString mca = prossimo_numero("mca", 1);
        // With no account no bank number is drawn, so the "mcc" counter does not advance for a
        // cash-only income.
        const QString mcc = conto.isEmpty() ? QString() : prossimo_numero("mcc", 1);
        const auto chiavi = registra_cassa("15/03/2024", "Incasso Rossi Mario", importo, 0, conto, mca, mcc);
        EXPECT_TRUE(chiavi);
        if (chiavi) {
            // The links come from the returned keys, not from mca and mcc, because a posting that
            // finds its number taken lands under another key.
            m.movimento_cassa = chiavi->cassa;
            m.movimento_conto = chiavi->conto;
        }
        EXPECT_TRUE(azione.concludi());
        return m;
    }
};

TEST_F(Cassa_, IncassoConContoCorrente) {
    const Movimento m = incasso(100);
    const MovimentoCassa mca = movimento_cassa(m.movimento_cassa);
    EXPECT_EQ(mca.data, "20240315");
    EXPECT_EQ(mca.descrizione, "Incasso Rossi Mario");
    EXPECT_EQ(mca.dare, 100);
    EXPECT_EQ(mca.avere, 0);
    const MovimentoConto mcc = movimento_conto(m.movimento_conto);
    EXPECT_EQ(mcc.conto, "00051");
    EXPECT_EQ(mcc.data, "20240315");
    // The combined field is the account followed by the date as year, month and day: "00051" and
    // "20240315" give "0005120240315".
    EXPECT_EQ(mcc.conto_data, "0005120240315");
    EXPECT_EQ(mcc.dare, 100);
    EXPECT_EQ(mcc.avere, 0);
    EXPECT_EQ(cassa(), (Cassa{100, 40, 0})) << "the previous balance is kept";
    EXPECT_EQ(saldo_conto(), 100);
    QString ci, cp;
    ContoCorrente cc;
    ASSERT_EQ(VmxGet(h_cc, 0, 1, "00051", ci, cp, cc), 0);
    EXPECT_EQ(cc.descrizione, "Banca del Borgo");
    EXPECT_EQ(cc.saldo_precedente, 7);
    EXPECT_TRUE(u.messaggi.empty());
}

TEST_F(Cassa_, SpesaPagataConContoCorrenteAbbassaEntrambi) {
    // The amount is passed as avere, so it lowers both balances from 0 to -70.5. The second
    // payment, with an empty account, takes cash to -80.5 and adds no bank movement.
    ASSERT_TRUE(registra_cassa("01/02/2024", "Pulizie", 0, 70.5, "00051", "00000001", "00000001"));
    EXPECT_EQ(saldo_cassa(), -70.5);
    EXPECT_EQ(saldo_conto(), -70.5);
    // Paid in cash: the account is not touched.
    ASSERT_TRUE(registra_cassa("01/02/2024", "Pulizie", 0, 10, "", "00000002", ""));
    EXPECT_EQ(saldo_cassa(), -80.5);
    EXPECT_EQ(saldo_conto(), -70.5);
    EXPECT_EQ(chiavi(h_mcc).size(), 1);
}

// Two instalments of 30 and 70 make two cash movements but one bank movement of 100, so both
// balances must reach -100 although the number of movements differs.
TEST_F(Cassa_, PagamentoFornitoreDiDueScadenze) {
    {
        // The inner block ends the action before the archives are checked. A fatal assertion
        // inside it leaves the test without reaching concludi.
        AzioneAtomica azione;
        for (double importo : {30.0, 70.0})
            ASSERT_FALSE(
                registra_movimento_cassa("10/04/2024", "Fattura 12", 0, importo, prossimo_numero("mca", 1)).isEmpty());
        // Cash and bank numbers come from separate counters: two cash numbers are already used,
        // yet the first bank key is still 00000001.
        ASSERT_EQ(registra_movimento_conto("00051", "10/04/2024", "Fattura 12", 0, 100, prossimo_numero("mcc", 1)),
                  "00000001");
        ASSERT_TRUE(azione.concludi());
    }
    EXPECT_EQ(movimento_cassa("00000001").avere, 30);
    EXPECT_EQ(movimento_cassa("00000002").avere, 70);
    EXPECT_EQ(chiavi(h_mcc), QStringList{"00000001"});
    EXPECT_EQ(movimento_conto("00000001").avere, 100);
    EXPECT_EQ(saldo_cassa(), -100);
    EXPECT_EQ(saldo_conto(), -100);
}

TEST_F(Cassa_, PagamentoDaFondo) {
    const QString k = registra_fondo("Fondo riserva", "20/05/2024", "Rifacimento tetto", 250);
    EXPECT_EQ(k, "00000001");
    QString ci, cp;
    MovimentoFondo m;
    ASSERT_EQ(VmxGet(h_mfo, 0, 1, k, ci, cp, m), 0);
    EXPECT_EQ(m.fondo, "Fondo riserva");
    EXPECT_EQ(m.data, "20240520");
    EXPECT_EQ(m.fondo_data, "Fondo riserva20240520");
    EXPECT_EQ(m.dare, 0);
    EXPECT_EQ(m.avere, 250);
    // The fund goes from 1000 to 750, while cash stays at 0 and gets no movement: a payment from a
    // fund touches the fund alone.
    EXPECT_EQ(saldo_fondo(), 750);
    EXPECT_EQ(saldo_cassa(), 0);
    EXPECT_TRUE(chiavi(h_mca).isEmpty());
    // Undone: the fund gets its amount back.
    Movimento uso;
    // The reversal needs both the type and the fund link; no cash or bank link is set here.
    uso.tipo = MOV_UTILIZZO_FONDO;
    uso.movimento_fondo = k;
    ASSERT_TRUE(storna_cassa(uso));
    EXPECT_EQ(saldo_fondo(), 1000);
    EXPECT_TRUE(chiavi(h_mfo).isEmpty());
}

TEST_F(Cassa_, FondoInesistenteNonLasciaIlMovimento) {
    EXPECT_EQ(registra_fondo("Fondo sparito", "20/05/2024", "x", 10), "");
    EXPECT_TRUE(chiavi(h_mfo).isEmpty());
    // The counter is back at 0, so the refused posting uses up no number and leaves no gap in the
    // sequence.
    EXPECT_EQ(valore("mfo"), 0);
    EXPECT_TRUE(u.testi().join("|").contains("Archivio: fondi"));
}

TEST_F(Cassa_, StornoRipristinaISaldi) {
    const Movimento m = incasso(100);
    incasso(5);
    ASSERT_TRUE(storna_cassa(m));
    EXPECT_EQ(saldo_cassa(), 5);
    EXPECT_EQ(saldo_conto(), 5);
    // Reversing the first income leaves the second under its own key: movements are not
    // renumbered, and the balances drop from 105 to 5.
    EXPECT_EQ(chiavi(h_mca), QStringList{"00000002"});
    EXPECT_EQ(chiavi(h_mcc), QStringList{"00000002"});
    EXPECT_EQ(cassa().saldo_precedente, 40);
    EXPECT_TRUE(u.messaggi.empty());
}

// Which kinds reverse their bank movement: an individual-collective expense
// or a credit never posts one, so a link it might hold is not followed.
TEST_F(Cassa_, StornoSecondoIlTipo) {
    struct Caso {
        std::int16_t tipo;
        bool conto;
    };
    const Caso casi[] = {{MOV_SPESA_DA_RIPARTIRE, true},
                         {MOV_SPESA_INDIVIDUALE, true},
                         {MOV_SPESA_INDIVIDUALE_COLLETTIVA, false},
                         {MOV_INCASSO, true},
                         {MOV_INCASSO_ACCONTO, true},
                         {MOV_ACCREDITO_DA_RIPARTIRE, false},
                         {MOV_ACCREDITO_INDIVIDUALE, false},
                         {MOV_UTILIZZO_FONDO, true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tipo);
        // The income is posted with both links and only then given the type under test, so even
        // the kinds that never post to the bank carry a link that could wrongly be followed.
        Movimento m = incasso(10);
        m.tipo = c.tipo;
        // Read after the posting, so it already includes the 10: a kind that reverses the bank
        // movement must end 10 lower, the others unchanged.
        const double conto_prima = saldo_conto();
        ASSERT_TRUE(storna_cassa(m));
        EXPECT_EQ(saldo_cassa(), 0);
        EXPECT_EQ(saldo_conto(), c.conto ? conto_prima - 10 : conto_prima);
        // The bank movement left behind is removed by hand. Otherwise the three kinds that skip it
        // would leave 30 on the account and the final checks would fail.
        if (!c.conto) {
            ASSERT_TRUE(storna_movimento_conto(m.movimento_conto));
        }
    }
    EXPECT_EQ(saldo_conto(), 0);
    EXPECT_TRUE(chiavi(h_mcc).isEmpty());
}

// The cash movement was already cancelled in the cash-book window: the failed
// read is shown, the balance stays, and the journal cancellation still lands.
TEST_F(Cassa_, MovimentoGiaAnnullatoSegnalatoSenzaFermareLAnnullamento) {
    const Movimento m = incasso(100, "");
    ASSERT_EQ(VmxPut(h_mc, "00000001", m, 1), 0);
    // This first reversal deletes the cash movement and brings the balance to 0; a second one that
    // still subtracted the 100 would show as -100.
    ASSERT_TRUE(storna_movimento_cassa(m.movimento_cassa));
    EXPECT_EQ(saldo_cassa(), 0);
    {
        AzioneAtomica azione;
        EXPECT_TRUE(storna_cassa(m));
        // The report is held back until the action ends, which is why the texts are examined after
        // the block.
        EXPECT_TRUE(u.messaggi.empty()) << "nothing is shown while the action holds the data";
        ASSERT_EQ(VmxDelete(h_mc, "00000001"), 0);
        EXPECT_TRUE(azione.concludi());
    }
    EXPECT_EQ(saldo_cassa(), 0);
    EXPECT_TRUE(chiavi(h_mc).isEmpty());
    const QString testi = u.testi().join("|");
    EXPECT_TRUE(testi.contains("Operazione: lettura dati")) << testi.toStdString();
    EXPECT_TRUE(testi.contains("Archivio: mov. cassa")) << testi.toStdString();
    EXPECT_TRUE(testi.contains("Posizione:  8523")) << testi.toStdString();
}

// Keys taken meanwhile under the same numbers (a movement copied in, a number
// taken without the lock): the movements land 1000 further on, the counters
// follow, and the keys to link are the ones returned.
TEST_F(Cassa_, ChiaviGiaPreseSaltanoDiMille) {
    // Blank records are put directly, without moving the counters or the balances. The next number
    // drawn is therefore 00000001, already taken, and the posting moves to 1 + 1000 = 1001.
    ASSERT_EQ(VmxPut(h_mca, "00000001", MovimentoCassa{}, 1), 0);
    ASSERT_EQ(VmxPut(h_mcc, "00000001", MovimentoConto{}, 1), 0);
    // Declared outside the block so that the keys can be checked once the action is over. The name
    // hides the helper chiavi() for the rest of this test.
    std::optional<ChiaviCassa> chiavi;
    {
        AzioneAtomica azione;
        chiavi = registra_cassa("15/03/2024", "Incasso Rossi Mario", 100, 0, "00051", prossimo_numero("mca", 1),
                                prossimo_numero("mcc", 1));
        EXPECT_TRUE(azione.concludi());
    }
    ASSERT_TRUE(chiavi);
    EXPECT_EQ(chiavi->cassa, "00001001");
    EXPECT_EQ(chiavi->conto, "00001001");
    EXPECT_EQ(valore("mca"), 1001);
    EXPECT_EQ(valore("mcc"), 1001);
    EXPECT_EQ(movimento_cassa("00001001").dare, 100);
    EXPECT_EQ(movimento_conto("00001001").conto, "00051");
    EXPECT_EQ(saldo_cassa(), 100);
    EXPECT_EQ(saldo_conto(), 100);
    // The same rule applies to a key passed in directly: 00001001 is now in use, so the movement
    // goes to 00002001.
    EXPECT_EQ(registra_movimento_cassa("16/03/2024", "x", 1, 0, "00001001"), "00002001");
    EXPECT_EQ(saldo_cassa(), 101);
    EXPECT_TRUE(u.messaggi.empty());
}

// The fund movement's reversal: a movement or fund already gone is reported
// and the cancellation goes on; a read that fails otherwise is reported and
// stops it, leaving everything as it was.
TEST_F(Cassa_, StornoDelFondo) {
    // In riesce is the result expected from both storna_cassa and concludi: a reversal that stops
    // must also keep the action from being concluded.
    struct CasoFondo {
        const char* nome;
        std::function<void(const QString&)> prepara;
        bool riesce;
        const char* archivio; // of the report; nullptr: none
        double saldo;         // of "Fondo riserva" afterwards
        int movimenti;        // fund movements left
    };
    // The fund starts at 1000 and the payment takes it to 750. A normal reversal restores 1000;
    // with the movement gone its amount is unknown, so 750 stays. A balance of -1 means there is
    // no fund left to read.
    const CasoFondo casi[] = {
        {"in ordine", [](const QString&) {}, true, nullptr, 1000, 0},
        {"movimento gia annullato", [](const QString& k) { VmxDelete(h_mfo, k); }, true, "mov. fondi", 750, 0},
        {"fondo cancellato", [](const QString&) { VmxDelete(h_fon, "Fondo riserva"); }, true, "fondi", -1, 0},
        {"movimenti illeggibili", [](const QString&) { VmxClose(h_mfo); }, false, "mov. fondi", 750, 1},
        {"fondi illeggibili", [](const QString&) { VmxClose(h_fon); }, false, "fondi", 750, 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const QString& k : chiavi(h_mfo))
            ASSERT_EQ(VmxDelete(h_mfo, k), 0);
        // Resetting the counter makes the payment of each round land on 00000001 again, whatever
        // the round before left.
        imposta("mfo", 0);
        // The fund is missing after the "fondo cancellato" round and present in the others, so
        // this put has to succeed both as an insertion and as a replacement.
        ASSERT_EQ(VmxPut(h_fon, "Fondo riserva", Fondo{"Fondo riserva", 1000, 900, 0, ""}, 0), 0);
        const QString k = registra_fondo("Fondo riserva", "20/05/2024", "Rifacimento tetto", 250);
        ASSERT_EQ(k, "00000001");
        c.prepara(k);
        Movimento uso;
        uso.tipo = MOV_UTILIZZO_FONDO;
        uso.movimento_fondo = k;
        {
            AzioneAtomica azione;
            EXPECT_EQ(storna_cassa(uso), c.riesce);
            EXPECT_EQ(azione.concludi(), c.riesce);
        }
        // Two cases close an archive to make its reads fail; it must be open again before the
        // movements and the balance are read.
        if (!h_fon) apri_fon();
        if (!h_mfo) apri_mfo();
        EXPECT_EQ(chiavi(h_mfo).size(), c.movimenti);
        if (c.saldo >= 0) EXPECT_EQ(saldo_fondo(), c.saldo);
        const QString testi = u.testi().join("|");
        if (c.archivio) {
            EXPECT_TRUE(testi.contains(QString("Archivio: ") + c.archivio)) << testi.toStdString();
            EXPECT_TRUE(testi.contains("Operazione: lettura dati")) << testi.toStdString();
        } else {
            EXPECT_TRUE(testi.isEmpty()) << testi.toStdString();
        }
        u.messaggi.clear();
    }
}

// A partial supplier payment made from a fund keeps a cash number under which
// nothing was written: reported, nothing changes.
TEST_F(Cassa_, PagamentoParzialeDaFondo) {
    ScadenzaFornitore p;
    p.movimento_cassa = "00000009";
    // The reversal succeeds although the read finds nothing, and the first of the three positions
    // passed is the one that appears in the report.
    EXPECT_TRUE(storna_cassa(p, {8502, 8503, 8504}));
    EXPECT_EQ(saldo_cassa(), 0);
    EXPECT_EQ(u.messaggi.size(), 1u);
    EXPECT_TRUE(u.testi().join("|").contains("Posizione:  8502"));
}

// A failure part-way leaves nothing behind: no movement without its balance,
// no balance without its movement.
TEST_F(Cassa_, GuastoAMetaNonLasciaNulla) {
    struct Caso {
        const char* nome;
        int scrittura; // which write of the operation fails
    };
    // This income is the state to be preserved: after each failure both balances must still be
    // 100, with one movement in each archive.
    const Movimento m = incasso(100);
    for (const Caso c : {Caso{"movimento di cassa", 1}, Caso{"saldo di cassa", 2},
                         Caso{"movimento bancario", 3}, Caso{"saldo del conto", 4}}) {
        SCOPED_TRACE(c.nome);
        // The fault is armed just before the operation and disarmed right after. The writes go in
        // the order of the cases: cash movement, cash balance, bank movement, bank balance.
        vmx::VmxGuastoScrittura(c.scrittura, vmx::VMX_ERRORE_DISCO);
        // No action is opened here, so registra_cassa itself must undo the writes made before the
        // failing one. The number 7 is free, so a taken key plays no part.
        EXPECT_FALSE(registra_cassa("15/03/2024", "x", 1, 0, "00051", "00000007", "00000007"));
        vmx::VmxGuastoScrittura(0, 0);
        EXPECT_EQ(saldo_cassa(), 100);
        EXPECT_EQ(saldo_conto(), 100);
        EXPECT_EQ(chiavi(h_mca).size(), 1);
        EXPECT_EQ(chiavi(h_mcc).size(), 1);
    }
    // A reversal whose delete fails changes no balance.
    for (int scrittura : {1, 2, 3, 4}) {
        // The same income can be reused for the four rounds because a failed reversal must leave
        // it entirely in place.
        SCOPED_TRACE(scrittura);
        vmx::VmxGuastoScrittura(scrittura, vmx::VMX_ERRORE_DISCO);
        EXPECT_FALSE(storna_cassa(m));
        vmx::VmxGuastoScrittura(0, 0);
        EXPECT_EQ(saldo_cassa(), 100);
        EXPECT_EQ(saldo_conto(), 100);
        EXPECT_EQ(chiavi(h_mca).size(), 1);
        EXPECT_EQ(chiavi(h_mcc).size(), 1);
    }
    EXPECT_FALSE(u.messaggi.empty());
}

// Two workstations posting to the same balances at the same moment: neither
// update is lost, each balance follows its movements, and the numbers have
// neither duplicates nor gaps. VELMORA_STRESS=1 runs 5000 postings each.
TEST_F(Cassa_, DuePostazioniSullaStessaCassa) {
    const int N = qEnvironmentVariableIntValue("VELMORA_STRESS") > 0 ? 5000 : 400;
    // Builds the work of one child process. Its return value is the exit status the parent checks,
    // and the codes 1 to 5 tell which step failed.
    auto lavoro = [N](int chi) {
        return [N, chi]() -> int {
            for (int i = 0; i < N; ++i) {
                // Amounts run from 0.01 to 0.97 and repeat, so they differ from one posting to the
                // next and a lost update would show in the totals.
                const double importo = 0.01 * (i % 97 + 1);
                // Workstation 1 pays in and workstation 2 pays out, so the cash balance moves in
                // both directions. This test comes first: i = 6 satisfies both conditions and is a
                // cash posting.
                if (i % 3 == 0) {
                    // A posting on its own: its own action.
                    if (!registra_cassa("01/06/2024", "x", chi == 1 ? importo : 0, chi == 1 ? 0 : importo, "",
                                        prossimo_numero("mca", 1), ""))
                        return 1;
                    continue;
                }
                if (i % 5 == 1) {
                    if (registra_fondo("Fondo riserva", "01/06/2024", "x", importo).isEmpty()) return 5;
                    continue;
                }
                AzioneAtomica azione;
                const QString mca = prossimo_numero("mca", 1);
                const QString mcc = prossimo_numero("mcc", 1);
                if (mca.isEmpty() || mcc.isEmpty()) return 2;
                if (!registra_cassa("01/06/2024", "x", importo, 0, "00051", mca, mcc)) return 3;
                if (!azione.concludi()) return 4;
            }
            return 0;
        };
    };
    // Both children are started before either is waited for, so that their postings overlap.
    const pid_t a = avvia_figlio(lavoro(1));
    const pid_t b = avvia_figlio(lavoro(2));
    EXPECT_EQ(attendi_figlio(a), 0);
    EXPECT_EQ(attendi_figlio(b), 0);
    apri_tutto();

    // The key at position i must be number i + 1, and the count must equal the counter. Keys 1, 2,
    // 4 fail at the third position, and so would a jump of 1000 caused by a number drawn twice.
    auto senza_buchi = [](vmx::Handle h, const QString& contatore) {
        const QStringList k = chiavi(h);
        for (int i = 0; i < k.size(); ++i)
            if (k[i] != chiave_progressivo(contatore, i + 1)) return false;
        return k.size() == valore(contatore);
    };
    EXPECT_TRUE(senza_buchi(h_mca, "mca"));
    EXPECT_TRUE(senza_buchi(h_mcc, "mcc"));
    EXPECT_TRUE(senza_buchi(h_mfo, "mfo"));
    // Each iteration writes either one cash movement or one fund movement, so the two archives
    // together hold 2 * N, 800 by default.
    EXPECT_EQ(chiavi(h_mca).size() + chiavi(h_mfo).size(), 2 * N);

    // Totals are kept in whole cents, rounded movement by movement, because sums of values such as
    // 0.01 in floating point drift and could not be compared exactly.
    std::int64_t cassa = 0, conto = 0;
    auto cent = [](double v) { return std::llround(v * 100); };
    for (const QString& k : chiavi(h_mca)) {
        const MovimentoCassa m = movimento_cassa(k);
        cassa += cent(m.dare) - cent(m.avere);
    }
    for (const QString& k : chiavi(h_mcc)) {
        const MovimentoConto m = movimento_conto(k);
        conto += cent(m.dare) - cent(m.avere);
    }
    // The fund's opening 1000 in cents; payments are subtracted from it, while the cash and bank
    // totals start from 0.
    std::int64_t fondo = 100000;
    for (const QString& k : chiavi(h_mfo)) {
        QString ci, cp;
        MovimentoFondo m;
        EXPECT_EQ(VmxGet(h_mfo, 0, 1, k, ci, cp, m), 0);
        fondo -= cent(m.avere);
    }
    EXPECT_EQ(cent(saldo_cassa()), cassa);
    EXPECT_EQ(cent(saldo_conto()), conto);
    EXPECT_EQ(cent(saldo_fondo()), fondo);
}

} // namespace
