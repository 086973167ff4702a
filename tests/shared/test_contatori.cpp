#include <QTimer>
#include <numeric>
#include <set>

#include "azione.h"
#include "contatori.h"
#include "gestione_prova.h"

namespace {

class Contatori : public GestioneProva {
protected:
    static Scadenza scadenza(const QString& descrizione) {
        Scadenza s;
        s.data = "20240115";
        s.descrizione = descrizione;
        return s;
    }
    static Persona persona(const QString& nome) {
        Persona p;
        p.nominativo = nome;
        return p;
    }
};

TEST_F(Contatori, ValoriDiUnNuovoCondominio) {
    const std::pair<const char*, int> attesi[] = {{"conto", 50}, {"sd", 0},  {"mc", 0},
                                                  {"mca", 0},    {"mcc", 0}, {"mfo", 0},
                                                  {"sf", 0},     {"mra", 0}, {"bp", 0}};
    for (const auto& [nome, v] : attesi)
        EXPECT_EQ(valore(nome), v) << nome;
    EXPECT_EQ(chiavi(h_pr).size(), 9);
    EXPECT_EQ(prossimo_numero("conto", 1), "00051");
    EXPECT_EQ(prossimo_numero("sd", 1), "00000001");
    EXPECT_EQ(prossimo_numero("sd", 1), "00000002");
    EXPECT_EQ(valore("sd"), 2);
    EXPECT_TRUE(u.messaggi.empty());
}

TEST_F(Contatori, ChiaveCresceOltreLoSchema) {
    EXPECT_EQ(chiave_progressivo("conto", 51), "00051");
    EXPECT_EQ(chiave_progressivo("mc", 1120), "00001120");
    EXPECT_EQ(chiave_progressivo("conto", 123456), "123456");
    EXPECT_EQ(chiave_progressivo("sd", 123456789), "123456789");
}

TEST_F(Contatori, VariantiSenzaBloccoEConBloccoDelChiamante) {
    // The caller holds "mc" across its registration: another handle cannot take it meanwhile.
    vmx::Handle altro = 0;
    ASSERT_EQ(VmxOpen(nome_file_gestione("pr"), 0, 3, altro, password_archivi), 0);
    {
        AzioneAtomica azione;
        BloccoContatore blocco("mc", 1);
        ASSERT_TRUE(blocco.preso());
        EXPECT_EQ(VmxLock(altro, "mc"), vmx::VMX_RECORD_BLOCCATO);
        EXPECT_EQ(prossimo_numero("mc", 1, BloccoProgressivo::del_chiamante), "00000001");
        EXPECT_EQ(prossimo_numero("sd", 1), "00000001");
        // A number of "mc" taken with its own lock inside the registration
        // leaves the registration's lock in place.
        EXPECT_EQ(prossimo_numero("mc", 1), "00000002");
        EXPECT_EQ(VmxLock(altro, "mc"), vmx::VMX_RECORD_BLOCCATO);
        EXPECT_TRUE(azione.concludi());
    }
    EXPECT_EQ(VmxLock(altro, "mc"), 0) << "released with the registration";
    EXPECT_EQ(prossimo_numero("mc", 1, BloccoProgressivo::nessuno), "00000003");
    // The lock-less variant does not look at locks at all.
    EXPECT_EQ(prossimo_numero("mc", 1, BloccoProgressivo::nessuno), "00000004");
    VmxClose(altro);
    EXPECT_EQ(valore("mc"), 4);
}

TEST_F(Contatori, AttesaDelBloccoChiedeSeContinuare) {
    vmx::Handle altro = 0;
    ASSERT_EQ(VmxOpen(nome_file_gestione("pr"), 0, 3, altro, password_archivi), 0);
    ASSERT_EQ(VmxLock(altro, "sd"), 0);
    imposta_attesa_progressivi(60, 5);

    u.risposte = {6, 7}; // wait once more, then give up
    EXPECT_EQ(prossimo_numero("sd", 1), "");
    ASSERT_EQ(u.messaggi.size(), 2u);
    EXPECT_EQ(u.messaggi[0].stile, 36);
    EXPECT_TRUE(u.messaggi[0].testo.contains("\"sd\""));
    EXPECT_EQ(valore("sd"), 0);

    // Inside a registration, giving up abandons all of it.
    u.messaggi.clear();
    u.risposte = {7};
    {
        AzioneAtomica azione;
        ASSERT_EQ(VmxPut(h_mc, "00000001", Movimento{}, 1), 0);
        EXPECT_EQ(prossimo_numero("sd", 1), "");
        EXPECT_TRUE(vmx::VmxAzioneFallita());
    } // the caller stops at the empty key
    EXPECT_TRUE(chiavi(h_mc).isEmpty());
    EXPECT_EQ(u.messaggi.size(), 1u) << "only the question: the user chose to stop";

    // Released while waiting: the number is taken with no question.
    u.messaggi.clear();
    imposta_attesa_progressivi(10000, 5);
    QTimer::singleShot(50, [&] { VmxUnlock(altro, "sd"); });
    EXPECT_EQ(prossimo_numero("sd", 1), "00000001");
    EXPECT_TRUE(u.messaggi.empty());
    VmxClose(altro);
}

TEST_F(Contatori, FileDeiProgressiviNonApertoNonAttende) {
    VmxClose(h_pr);
    h_pr = 0;
    EXPECT_EQ(prossimo_numero("sd", 7), "");
    ASSERT_FALSE(u.messaggi.empty());
    const QString testo = u.messaggi.back().testo;
    EXPECT_TRUE(testo.contains("Archivio: progressivi")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("Posizione:  7")) << testo.toStdString();
}

// A counter that cannot be read or written must not hand out any number: the
// read buffer would hold another counter's value.
TEST_F(Contatori, GuastoDelContatoreNonDaNumeriENonScriveNulla) {
    struct Caso {
        const char* nome;
        std::function<void()> guasta;
    };
    const Caso casi[] = {
        {"contatore mancante", [] { VmxDelete(h_pr, "mc"); }},
        {"scrittura fallita", [] { vmx::VmxGuastoScrittura(1, vmx::VMX_ERRORE_DISCO); }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        imposta("mca", 40);
        imposta("mc", 7);
        u.messaggi.clear();
        {
            AzioneAtomica azione;
            ASSERT_EQ(VmxPut(h_sd, "00000001", scadenza("prima"), 1), 0); // write 1
            c.guasta();
            EXPECT_EQ(prossimo_numero("mc", 33), "");
            EXPECT_FALSE(azione.concludi());
        }
        vmx::VmxGuastoScrittura(0, 0);
        EXPECT_TRUE(chiavi(h_sd).isEmpty());
        EXPECT_EQ(valore("mca"), 40);
        EXPECT_FALSE(u.messaggi.empty());
        vmx::Handle altro = 0;
        ASSERT_EQ(VmxOpen(nome_file_gestione("pr"), 0, 3, altro, password_archivi), 0);
        EXPECT_EQ(VmxLock(altro, "mc"), 0) << "no lock left behind";
        VmxClose(altro);
    }
    EXPECT_EQ(valore("mc"), 7);
}

TEST_F(Contatori, ChiaveEsistenteSaltaDiMille) {
    imposta("sd", 119);
    ASSERT_EQ(VmxPut(h_sd, "00000120", scadenza("altrove"), 1), 0);
    const QString k = prossimo_numero("sd", 1);
    EXPECT_EQ(k, "00000120");
    EXPECT_EQ(inserisci_con_riprova(h_sd, 14, k, scadenza("nuova"), "sd", 2), "00001120");
    EXPECT_EQ(valore("sd"), 1120);
    QString ci, cp;
    Scadenza letta;
    ASSERT_EQ(VmxGet(h_sd, 0, 1, "00001120", ci, cp, letta), 0);
    EXPECT_EQ(letta.descrizione, "nuova");
    EXPECT_EQ(prossimo_numero("sd", 1), "00001121");
    EXPECT_TRUE(u.messaggi.empty());
}

TEST_F(Contatori, ChiaveEsistenteNonRiportaIndietroIlContatore) {
    imposta("mfo", 5000);
    ASSERT_EQ(VmxPut(h_mfo, "00000120", MovimentoFondo{}, 1), 0);
    EXPECT_EQ(inserisci_con_riprova(h_mfo, 20, "00000120", MovimentoFondo{}, "mfo", 2), "00005001");
    EXPECT_EQ(valore("mfo"), 5001);
}

TEST_F(Contatori, SecondaCollisioneSegnalataENienteScritto) {
    imposta("sd", 119);
    ASSERT_EQ(VmxPut(h_sd, "00000120", scadenza("a"), 1), 0);
    ASSERT_EQ(VmxPut(h_sd, "00001120", scadenza("b"), 1), 0);
    {
        AzioneAtomica azione;
        const QString k = prossimo_numero("sd", 1);
        EXPECT_EQ(inserisci_con_riprova(h_sd, 14, k, scadenza("nuova"), "sd", 2), "");
        EXPECT_TRUE(u.messaggi.empty()) << "nothing is shown while the action holds the data";
        EXPECT_FALSE(azione.concludi());
    }
    EXPECT_EQ(chiavi(h_sd), QStringList({"00000120", "00001120"}));
    EXPECT_EQ(valore("sd"), 119);
    ASSERT_FALSE(u.messaggi.empty());
    EXPECT_TRUE(u.testi().join("|").contains("Archivio: scadenze"));
}

TEST_F(Contatori, NominativoGiaRegistratoNonConsumaNumeri) {
    const QString rossi = "Rossi Mario";
    EXPECT_EQ(registra_con_conto(h_pp, persona(rossi), {5, 5, 5}, &rossi), "00051");
    bool gia = false;
    EXPECT_EQ(registra_con_conto(h_pp, persona(rossi), {5, 5, 5}, &rossi, &gia), "");
    EXPECT_TRUE(gia);
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo, "Nominativo già registrato");
    EXPECT_EQ(u.messaggi[0].stile, 48);
    EXPECT_EQ(valore("conto"), 51);
    // Inside the caller's action the message is the caller's, once its action has ended.
    {
        AzioneAtomica azione;
        EXPECT_EQ(registra_con_conto(h_pp, persona(rossi), {5, 5, 5}, &rossi, &gia), "");
        EXPECT_TRUE(gia);
        EXPECT_TRUE(azione.concludi()) << "nothing failed";
    }
    EXPECT_EQ(u.messaggi.size(), 1u);
    // A name that only begins like a registered one is a different name.
    const QString breve = "Rossi";
    EXPECT_EQ(registra_con_conto(h_pp, persona(breve), {5, 5, 5}, &breve, &gia), "00052");
    EXPECT_FALSE(gia);
}

TEST_F(Contatori, CodiceContoOccupatoPrendeIlSuccessivo) {
    // Codes 52 and 53 were taken elsewhere (a supplier copied in from another condominium).
    ASSERT_EQ(VmxPut(h_pp, "00051", persona("A"), 1), 0);
    ASSERT_EQ(VmxPut(h_pp, "00052", persona("B"), 1), 0);
    EXPECT_EQ(registra_con_conto(h_pp, persona("C"), {5, 5, 5}), "00053");
    EXPECT_EQ(valore("conto"), 53);
    EXPECT_TRUE(u.messaggi.empty());
}

TEST_F(Contatori, NuovaGestione) {
    imposta("conto", 180);
    imposta("mra", 37);
    imposta("sd", 912);
    imposta("mc", 15);
    const QString nuovo = nome_file_nuova_gestione("pr");
    ASSERT_EQ(crea_archivio<Progressivo>(nuovo), 0);
    ASSERT_EQ(VmxOpen(nuovo, 0, 3, h_pr_nuova_gestione, password_archivi), 0);
    ASSERT_TRUE(scrivi_progressivi_nuova_gestione(h_pr, h_pr_nuova_gestione));
    const std::pair<const char*, int> attesi[] = {{"conto", 280}, {"mra", 237}, {"sd", 0},
                                                  {"mc", 0},      {"mca", 0},   {"mcc", 0},
                                                  {"mfo", 0},     {"sf", 0},    {"bp", 0}};
    for (const auto& [nome, v] : attesi)
        EXPECT_EQ(valore(nome, h_pr_nuova_gestione), v) << nome;
    // The current year is untouched; the next year's numbers come from its own file.
    EXPECT_EQ(valore("conto"), 180);
    EXPECT_EQ(prossimo_numero("sd", 1, BloccoProgressivo::nessuno, h_pr_nuova_gestione), "00000001");
    EXPECT_EQ(prossimo_numero("conto", 1, BloccoProgressivo::proprio, h_pr_nuova_gestione), "00281");
}

TEST_F(Contatori, NuovaGestioneConContatoreIlleggibileNonScriveNulla) {
    VmxDelete(h_pr, "mra");
    const QString nuovo = nome_file_nuova_gestione("pr");
    ASSERT_EQ(crea_archivio<Progressivo>(nuovo), 0);
    ASSERT_EQ(VmxOpen(nuovo, 0, 3, h_pr_nuova_gestione, password_archivi), 0);
    EXPECT_FALSE(scrivi_progressivi_nuova_gestione(h_pr, h_pr_nuova_gestione));
    EXPECT_TRUE(chiavi(h_pr_nuova_gestione).isEmpty());
    EXPECT_TRUE(u.testi().join("|").contains("Posizione:  900"));
}

TEST_F(Contatori, VersioneNonToccaIContatori) {
    scrivi_versione(h_pr);
    QString ci, cp;
    Progressivo v;
    ASSERT_EQ(VmxGet(h_pr, 0, 1, "versione", ci, cp, v), 0);
    EXPECT_EQ(v, (Progressivo{0, "7.0.14"}));
    // The write buffer still holds the version's text: a counter keeps its own.
    prossimo_numero("sd", 1);
    Progressivo sd;
    ASSERT_EQ(VmxGet(h_pr, 0, 1, "sd", ci, cp, sd), 0);
    EXPECT_EQ(sd, (Progressivo{1, ""}));
}

// Chosen again, a year whose record already holds the version is left as
// it is: a write at every start would have every other workstation check
// the whole year again at its next start.
TEST_F(Contatori, VersioneGiaScrittaLasciaIlFileComE) {
    scrivi_versione(h_pr);
    const QString file =
        QString::fromStdString(posizione_archivio(nome_file_gestione("pr").toStdString()).database);
    const auto contenuto = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray prima = contenuto();
    ASSERT_FALSE(prima.isEmpty());
    scrivi_versione(h_pr);
    EXPECT_TRUE(contenuto() == prima);
}

// Each year numbers the condominium's register from its own counter: the
// numbers go past whatever another year already registered.
TEST_F(Contatori, RitenuteDiDueAnniNonCollidono) {
    imposta("mra", 2);
    for (const char* k : {"00000001", "00000002", "00000201", "00000202"})
        ASSERT_EQ(VmxPut(h_mra, k, Ritenuta{}, 1), 0);
    AzioneAtomica azione;
    const QString k = prossimo_numero_ritenuta(4);
    EXPECT_EQ(k, "00000203");
    EXPECT_EQ(VmxPut(h_mra, k, Ritenuta{}, 1), 0);
    EXPECT_TRUE(azione.concludi());
    EXPECT_EQ(valore("mra"), 203);
    imposta("mra", 500);
    EXPECT_EQ(prossimo_numero_ritenuta(4), "00000501") << "the counter's own number when it is higher";
}

// Two workstations taking "sd" at once: consecutive numbers, no add answers 2.
TEST_F(Contatori, DuePostazioniNumeriConsecutivi) {
    constexpr int N = 300;
    auto lavoro = [](int chi) {
        return [chi]() -> int {
            for (int i = 0; i < N; ++i) {
                AzioneAtomica azione;
                const QString k = prossimo_numero("sd", 1);
                if (k.isEmpty()) return 1;
                Scadenza s;
                s.descrizione = QString::number(chi);
                if (VmxPut(h_sd, k, s, 1) != 0) return 2;
                if (!azione.concludi()) return 3;
            }
            return 0;
        };
    };
    const pid_t a = avvia_figlio(lavoro(1));
    const pid_t b = avvia_figlio(lavoro(2));
    EXPECT_EQ(attendi_figlio(a), 0);
    EXPECT_EQ(attendi_figlio(b), 0);
    apri_tutto();
    const QStringList k = chiavi(h_sd);
    ASSERT_EQ(k.size(), 2 * N);
    for (int i = 0; i < 2 * N; ++i)
        EXPECT_EQ(k[i], chiave_progressivo("sd", i + 1));
    EXPECT_EQ(valore("sd"), 2 * N);
}

// A block of numbers gives the keys, and leaves the counter, exactly as a run
// of single numbers with the duplicate-key rule would: each case is run both
// ways on the same file and checked against figures worked by hand.
TEST_F(Contatori, BloccoDiNumeriComeUnaSerieDiNumeriSingoli) {
    struct CasoBlocco {
        const char* nome;
        std::int32_t contatore; // before
        std::vector<int> occupate; // keys already in the file
        int quanti;
        std::vector<int> chiavi; // landed under, in order (hand-worked); on a failure, those before it
        std::int32_t dopo;       // the counter afterwards
        bool riesce;
    };
    // 11, then the 1499 numbers from 1012 on.
    std::vector<int> lungo(1500);
    std::iota(lungo.begin() + 1, lungo.end(), 1012);
    lungo[0] = 11;
    const CasoBlocco casi[] = {
        {"senza collisioni", 0, {}, 5, {1, 2, 3, 4, 5}, 5, true},
        {"da un contatore avanzato", 119, {}, 3, {120, 121, 122}, 122, true},
        {"una chiave presa", 0, {3}, 5, {1, 2, 1003, 1004, 1005}, 1005, true},
        {"la prima chiave presa", 0, {1}, 3, {1001, 1002, 1003}, 1003, true},
        {"presa anche una chiave dopo il salto", 0, {3, 1004}, 5, {1, 2, 1003, 2004, 2005}, 2005, true},
        {"un blocco piu lungo del salto", 10, {12}, 1500, lungo, 2510, true},
        {"presa anche la chiave del salto", 0, {3, 1003}, 5, {1, 2}, 0, false},
        {"nessun numero", 7, {}, 0, {}, 7, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const QString& k : chiavi(h_sd))
            ASSERT_EQ(VmxDelete(h_sd, k), 0);
        imposta("sd", c.contatore);
        for (int k : c.occupate)
            ASSERT_EQ(VmxPut(h_sd, chiave_progressivo("sd", k), scadenza("altrove"), 1), 0);

        // Single numbers, then the action is dropped: the file is as before.
        QStringList singoli;
        std::int32_t contatore_singoli = -1;
        {
            AzioneAtomica azione;
            for (int i = 0; i < c.quanti; ++i) {
                const QString k = inserisci_con_riprova(h_sd, 14, prossimo_numero("sd", 1), scadenza("nuova"), "sd", 2);
                if (k.isEmpty()) break;
                singoli << k;
            }
            contatore_singoli = valore("sd");
        }
        u.messaggi.clear();
        ASSERT_EQ(valore("sd"), c.contatore);

        QStringList dal_blocco;
        bool concluso = false;
        {
            AzioneAtomica azione;
            BloccoNumeri blocco("sd", c.quanti, 3);
            EXPECT_TRUE(blocco.preso());
            EXPECT_EQ(blocco.rimasti(), c.quanti);
            for (int i = 0; i < c.quanti; ++i) {
                const QString k = blocco.inserisci(h_sd, 14, scadenza("nuova"));
                if (k.isEmpty()) break;
                dal_blocco << k;
            }
            EXPECT_EQ(blocco.inserisci(h_sd, 14, scadenza("in piu")), "") << "the block is used up";
            concluso = azione.concludi();
        }
        EXPECT_EQ(concluso, c.riesce);
        QStringList attese;
        for (int k : c.chiavi)
            attese << chiave_progressivo("sd", k);
        EXPECT_EQ(dal_blocco, attese);
        EXPECT_EQ(singoli, attese);
        if (c.riesce) {
            EXPECT_EQ(valore("sd"), c.dopo);
            EXPECT_EQ(contatore_singoli, c.dopo);
            EXPECT_TRUE(u.messaggi.empty());
            EXPECT_EQ(chiavi(h_sd).size(), qsizetype(c.occupate.size() + c.chiavi.size()));
        } else {
            // Reported, and nothing of the action landed.
            EXPECT_EQ(valore("sd"), c.contatore);
            EXPECT_EQ(chiavi(h_sd).size(), qsizetype(c.occupate.size()));
            EXPECT_EQ(u.messaggi.size(), 1u) << "one report, when the action has ended";
            EXPECT_TRUE(u.testi().join("|").contains("Archivio: scadenze"));
        }
    }
}

TEST_F(Contatori, BloccoDiNumeriBlocchiEAltroFile) {
    // Another workstation holds the counter: the block waits like a single
    // number, and giving up takes nothing.
    vmx::Handle altro = 0;
    ASSERT_EQ(VmxOpen(nome_file_gestione("pr"), 0, 3, altro, password_archivi), 0);
    ASSERT_EQ(VmxLock(altro, "sd"), 0);
    imposta_attesa_progressivi(20, 5);
    u.risposte = {7};
    {
        AzioneAtomica azione;
        BloccoNumeri blocco("sd", 100, 1);
        EXPECT_FALSE(blocco.preso());
        EXPECT_EQ(blocco.rimasti(), 0);
        EXPECT_EQ(blocco.prossima_chiave(), "");
        EXPECT_EQ(blocco.inserisci(h_sd, 14, scadenza("x")), "");
        EXPECT_FALSE(azione.concludi());
    }
    EXPECT_EQ(valore("sd"), 0);
    EXPECT_TRUE(chiavi(h_sd).isEmpty());
    // Without a lock, or under the caller's, the counter is not waited for.
    for (BloccoProgressivo b : {BloccoProgressivo::nessuno, BloccoProgressivo::del_chiamante}) {
        BloccoNumeri blocco("sd", 2, 1, b);
        EXPECT_TRUE(blocco.preso());
        EXPECT_EQ(blocco.prossima_chiave(), valore("sd") == 2 ? "00000001" : "00000003");
    }
    EXPECT_EQ(valore("sd"), 4);
    VmxClose(altro);

    // The next year's counters: the current year's stay as they are.
    const QString nuovo = nome_file_nuova_gestione("pr");
    ASSERT_EQ(crea_archivio<Progressivo>(nuovo), 0);
    ASSERT_EQ(VmxOpen(nuovo, 0, 3, h_pr_nuova_gestione, password_archivi), 0);
    ASSERT_TRUE(scrivi_progressivi_nuovo_condominio(h_pr_nuova_gestione));
    {
        AzioneAtomica azione;
        BloccoNumeri blocco("sd", 3, 1, BloccoProgressivo::nessuno, h_pr_nuova_gestione);
        EXPECT_EQ(blocco.prossima_chiave(), "00000001");
        EXPECT_EQ(blocco.inserisci(h_sd, 14, scadenza("a")), "00000002");
        EXPECT_EQ(blocco.rimasti(), 1);
        EXPECT_TRUE(azione.concludi());
    }
    EXPECT_EQ(valore("sd", h_pr_nuova_gestione), 3);
    EXPECT_EQ(valore("sd"), 4);
}

// Every numbering procedure works on the counters file it is given: here a
// year opened by name, as the supplier copy and the consolidation do.
TEST_F(Contatori, NumeriDaIContatoriDiUnAltroAnno) {
    ASSERT_EQ(crea_archivio<Progressivo>(nome_file(codice_condominio, "07", "pr")), 0);
    ASSERT_EQ(crea_archivio<Persona>(nome_file(codice_condominio, "07", "pp")), 0);
    vmx::Handle pr = 0, pp = 0;
    ASSERT_EQ(apri_archivio("pr", codice_condominio, "07", pr), 0);
    ASSERT_EQ(apri_archivio("pp", codice_condominio, "07", pp), 0);
    ASSERT_TRUE(scrivi_progressivi_nuovo_condominio(pr));
    imposta("conto", 180, pr);
    imposta("mra", 300, pr);

    const QString rossi = "Rossi Mario";
    EXPECT_EQ(registra_con_conto(pp, persona(rossi), {5, 5, 5}, &rossi, nullptr, pr), "00181");
    EXPECT_EQ(prossimo_numero("mc", 5, BloccoProgressivo::proprio, pr), "00000001");
    EXPECT_EQ(prossimo_numero_ritenuta(5, pr), "00000301");
    // A movement whose key was taken jumps on the other year's counter.
    ASSERT_EQ(VmxPut(h_mca, "00000001", MovimentoCassa{}, 1), 0);
    EXPECT_EQ(inserisci_con_riprova(h_mca, 18, "00000001", MovimentoCassa{}, "mca", 5, pr), "00001001");
    EXPECT_EQ(valore("mca", pr), 1001);
    // The current year's counters were not touched.
    const std::pair<const char*, int> attesi[] = {{"conto", 50}, {"mc", 0}, {"mra", 0}, {"mca", 0}};
    for (const auto& [nome, v] : attesi)
        EXPECT_EQ(valore(nome), v) << nome;
    EXPECT_TRUE(chiavi(h_pp).isEmpty());
    EXPECT_EQ(chiavi(pp), QStringList{"00181"});
    EXPECT_TRUE(u.messaggi.empty());
    VmxClose(pr);
    VmxClose(pp);
}

} // namespace
