// Registration, change and deletion of persons.

#include <QDir>
#include <unistd.h>

#include "azione.h"
#include "condominio_prova.h"
#include "contatori.h"
#include "disco_pieno.h"
#include "persone.h"
#include "postazione_prova.h"

namespace {
// The two telephone numbers and the fax all differ, so a value stored in the wrong field shows up
// in the comparisons.
Persona dati(const QString& nome) {
    Persona p;
    p.nominativo = nome;
    p.indirizzo = "Via Verdi 2";
    p.citta = "Como";
    p.provincia = "CO";
    p.cap = "22100";
    p.codice_fiscale = "RSSMRA80A01F205X";
    p.telefono = "031 1";
    p.telefono2 = "031 2";
    p.fax = "031 3";
    p.note = "nota";
    return p;
}
} // namespace

class Persone : public CondominioTest {
protected:
    Persone() : CondominioTest(condominio_semplice(10, false)) {}
};

TEST_F(Persone, RegistrationTakesTheNextNumberOfConto) {
    // The counter holds the last number given out, so 41 makes the next code 42, padded to five
    // digits.
    imposta_contatore("conto", 41);
    QString codice;
    ASSERT_EQ(registra_persona(dati("  ROSSI MARIO "), &codice), EsitoPersona::Fatto);
    EXPECT_EQ(codice, "00042");
    EXPECT_EQ(valore_contatore("conto"), 42);
    Persona p;
    ASSERT_TRUE(cond.leggi_persona("00042", p));
    EXPECT_EQ(p.nominativo, "ROSSI MARIO");
    EXPECT_EQ(p.indirizzo, "Via Verdi 2");
    EXPECT_EQ(p.note, "nota");
    EXPECT_EQ(p.fax, "031 3");
    EXPECT_EQ(p.telefono2, "031 2");
    EXPECT_TRUE(u.messaggi.empty());
}

TEST_F(Persone, RegistrationSkipsACodeAlreadyTaken) {
    imposta_contatore("conto", 41);
    // Taken without the counter (a supplier copied in from another condominium).
    scrivi_record(nome_file_gestione("pp"), "00042", dati_persona_prova("BIANCHI LUCA"));
    QString codice;
    ASSERT_EQ(registra_persona(dati("ROSSI MARIO"), &codice), EsitoPersona::Fatto);
    // The counter proposes 42, finds it taken and moves on to 43. It must be stored as 43, or the
    // next registration would start from a number already used.
    EXPECT_EQ(codice, "00043");
    EXPECT_EQ(valore_contatore("conto"), 43);
    Persona p;
    ASSERT_TRUE(cond.leggi_persona("00042", p));
    EXPECT_EQ(p.nominativo, "BIANCHI LUCA");
}

TEST_F(Persone, DuplicateNamesCompareTheTrimmedNameExactly) {
    cond.persona("ROSSI MARIO", "00051");
    imposta_contatore("conto", 51);
    struct Caso {
        const char* nome;
        EsitoPersona esito;
    } casi[] = {
        {" ROSSI MARIO", EsitoPersona::GiaRegistrato},
        {"ROSSI MARIO  ", EsitoPersona::GiaRegistrato},
        {"ROSSI", EsitoPersona::Fatto},
        {"ROSSI MARIO ANTONIO", EsitoPersona::Fatto},
        {"   ", EsitoPersona::NomeVuoto},
    };
    // The cases build on each other: "ROSSI" takes 00052 and "ROSSI MARIO ANTONIO" 00053, so their
    // order decides the codes expected after the loop.
    for (const auto& c : casi) {
        const std::int32_t prima = valore_contatore("conto");
        EXPECT_EQ(registra_persona(dati(c.nome)), c.esito) << c.nome;
        // A refused name consumes no number.
        EXPECT_EQ(valore_contatore("conto"), prima + (c.esito == EsitoPersona::Fatto ? 1 : 0)) << c.nome;
        // Asked after the attempt, so a name counts as registered whether it was there before or
        // has just been added. Only the blank one is not.
        EXPECT_EQ(nominativo_registrato(c.nome), c.esito != EsitoPersona::NomeVuoto) << c.nome;
    }
    EXPECT_EQ(cond.codici_persone(), (QStringList{"00051", "00052", "00053"}));
}

TEST_F(Persone, AFailedCounterReadRegistersNothingAndReleasesTheLock) {
    // With its record gone, the counter cannot be read and the registration has to stop before it
    // has a number.
    ASSERT_EQ(VmxDelete(h_pr, "conto"), 0);
    // Another counter in the shared buffer must not be used instead.
    rec_pr.valore = 7;
    EXPECT_EQ(registra_persona(dati("ROSSI MARIO")), EsitoPersona::Fallito);
    EXPECT_TRUE(cond.codici_persone().isEmpty());
    ASSERT_FALSE(u.messaggi.empty());
    EXPECT_EQ(u.messaggi.back().titolo, "Errore durante operazione sugli archivi");
    EXPECT_TRUE(u.messaggi.back().testo.contains("1150"));
    // Taking the lock again is the probe: it succeeds only if the failed registration let go of
    // it. The next line frees it once more.
    EXPECT_EQ(VmxLock(h_pr, "conto"), 0) << "the counter's lock was left held";
    VmxUnlock(h_pr, "conto");
}

TEST_F(Persone, AFailedAddLeavesTheCounterAsItWas) {
    imposta_contatore("conto", 41);
    // The counter's write is the first, the person's add the second.
    vmx::VmxGuastoScrittura(2, vmx::VMX_ERRORE_DISCO);
    EXPECT_EQ(registra_persona(dati("ROSSI MARIO")), EsitoPersona::Fallito);
    // The fault is set back to zeros before the archives are examined.
    vmx::VmxGuastoScrittura(0, 0);
    // The counter had already been written when the add failed, so finding 41 and not 42 shows
    // that both writes are undone together.
    EXPECT_EQ(valore_contatore("conto"), 41);
    EXPECT_TRUE(cond.codici_persone().isEmpty());
    ASSERT_FALSE(u.messaggi.empty());
    // The number tells which step failed: 1152 for the person's add here, 1150 for the counter's
    // read in the test above.
    EXPECT_TRUE(u.messaggi.back().testo.contains("1152"));
}

// The disk fills up under a registration: one box names the database and
// why, nothing lands, and the counter is as it was.
TEST_F(Persone, AFullDiskIsSaidInOneBoxNamingTheFile) {
    imposta_contatore("conto", 41);
    const QString anno =
        QDir::toNativeSeparators(cartella_dati + codice_condominio + codice_gestione + ".ISD");
    // The helper hands back the texts of the boxes shown meanwhile. Comparing them with a list of
    // one element also proves that no second box followed.
    const QStringList testi =
        con_disco_pieno(u, [&] { EXPECT_EQ(registra_persona(dati("ROSSI MARIO")), EsitoPersona::Fallito); });
    EXPECT_EQ(testi,
              QStringList{"Non è possibile scrivere il file " + anno +
                          ": il file supera la dimensione massima consentita. Nulla è stato registrato."});
    EXPECT_EQ(valore_contatore("conto"), 41);
    EXPECT_TRUE(cond.codici_persone().isEmpty());
}

TEST_F(Persone, ChangeKeepsTheFieldsNotShown) {
    Persona p = dati("ROSSI MARIO");
    p.saldo_precedente = 12.5;
    p.riserva_4 = "riservato";
    vmx::Handle h = 0;
    // Written straight into the archive, so that the previous balance and the reserve field hold
    // values which the new data passed to varia_persona do not carry.
    ASSERT_EQ(VmxOpen(nome_file_gestione("pp"), 0, 3, h, password_archivi), 0);
    ASSERT_EQ(VmxPut(h, "00051", p, 0), 0);
    VmxClose(h);

    Persona nuovo = dati(" Rossi Mario ");
    nuovo.citta = "Lecco";
    // The new name differs from the old one only in letter case and outer blanks, and must not be
    // refused as a duplicate of the person being changed.
    ASSERT_EQ(varia_persona("ROSSI MARIO", nuovo), EsitoPersona::Fatto);
    Persona letto;
    ASSERT_TRUE(cond.leggi_persona("00051", letto));
    EXPECT_EQ(letto.nominativo, "Rossi Mario");
    EXPECT_EQ(letto.citta, "Lecco");
    // 12.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(letto.saldo_precedente, 12.5);
    EXPECT_EQ(letto.riserva_4, "riservato");
}

TEST_F(Persone, ChangeRefusals) {
    cond.persona("ROSSI MARIO", "00051");
    cond.persona("BIANCHI LUCA", "00052");
    EXPECT_EQ(varia_persona("", dati("ROSSI MARIO")), EsitoPersona::NomeVuoto);
    EXPECT_EQ(varia_persona("ROSSI MARIO", dati("  ")), EsitoPersona::NomeVuoto);
    // A name that matches no registered one (not even as a prefix) writes nothing.
    EXPECT_EQ(varia_persona("ROSSI", dati("ROSSI")), EsitoPersona::NonTrovata);
    EXPECT_EQ(varia_persona("ROSSI MARIO", dati("BIANCHI LUCA")), EsitoPersona::GiaRegistrato);
    Persona p;
    ASSERT_TRUE(cond.leggi_persona("00051", p));
    EXPECT_EQ(p.nominativo, "ROSSI MARIO");
    // This is the address given by cond.persona, while dati() holds "Via Verdi 2", so a refused
    // change that wrote anything would be seen here.
    EXPECT_EQ(p.indirizzo, "Via ROSSI MARIO");
}

TEST_F(Persone, DeletionRefusedWhileNamed) {
    // The loop runs from the first value to the last. Nessuno must stay at the end, because its
    // case really deletes the person the others need; a new place to search goes before it.
    enum Dove {
        Proprietario,
        Inquilino,
        NuovoProprietario,
        NuovoInquilino,
        Comproprietario,
        Libro,
        Giornale,
        Nessuno
    };
    cond.persona("VERDI ANNA", "00060");
    for (int dove = Proprietario; dove <= Nessuno; ++dove) {
        SCOPED_TRACE(dove);
        // The unit belongs to 00061 unless a case says otherwise, and each round rewrites the same
        // key, which wipes the mention left by the round before.
        Unita v = unita_di_prova("Appartamento", "A", "1", "3", "00061");
        if (dove == Inquilino) v.inquilino = "00060";
        if (dove == Proprietario) v.proprietario = "00060";
        if (dove == NuovoProprietario) v.nuovo_proprietario = "00060";
        if (dove == NuovoInquilino) v.nuovo_inquilino = "00060";
        // A slot far down the list, so a search that looks only at the first co-owners would miss
        // it.
        if (dove == Comproprietario) v.comproprietari[50] = "00060";
        cond.scrivi_unita("01001", v);
        vmx::Handle h = 0;
        if (dove == Libro) {
            Scadenza s;
            s.persona = "00060";
            s.data = "20250101";
            cond.scrivi_scadenza(s, "00000001");
        }
        if (dove == Giornale) {
            Movimento m;
            m.persona = "00060";
            ASSERT_EQ(VmxOpen(nome_file_gestione("mc"), 0, 3, h, password_archivi), 0);
            ASSERT_EQ(VmxPut(h, "00000001", m, 0), 0);
            VmxClose(h);
        }
        EXPECT_EQ(persona_in_uso("00060"), dove != Nessuno);
        EXPECT_EQ(annulla_persona("00060"), dove == Nessuno ? EsitoPersona::Fatto : EsitoPersona::InUso);
        Persona p;
        EXPECT_EQ(cond.leggi_persona("00060", p), dove != Nessuno);
        // Clean the ledger and journal for the next case.
        ASSERT_EQ(VmxOpen(nome_file_gestione("sd"), 0, 3, h, password_archivi), 0);
        // The result is not checked, since in most rounds there is no such record to delete.
        VmxDelete(h, "00000001");
        VmxClose(h);
        ASSERT_EQ(VmxOpen(nome_file_gestione("mc"), 0, 3, h, password_archivi), 0);
        VmxDelete(h, "00000001");
        VmxClose(h);
    }
    // A code that only begins another is not a match.
    EXPECT_FALSE(persona_in_uso("0006"));
}

// Another workstation's registration, still running when the deletion is
// asked, names the person: the deletion waits for it and then finds the
// person in use, instead of deleting a person just named.
TEST_F(Persone, DeletionChecksTheUseInsideItsAction) {
    cond.persona("VERDI ANNA", "00060");
    // The pipe carries one byte from the child to this process, to say that the unit is written
    // but its action still open.
    int pronto[2];
    ASSERT_EQ(pipe(pronto), 0);
    // Each failing step in the child returns its own number, from 2 to 5, so the exit code
    // compared with 0 below tells where it stopped.
    const pid_t altra = avvia_figlio([&] {
        vmx::Handle edi = 0;
        if (VmxOpen(nome_file_gestione("edi"), 0, 3, edi, password_archivi)) return 2;
        AzioneAtomica azione;
        Unita v = unita_di_prova("Box", "A", "1", "4", "00060");
        v.edificio = "01";
        if (VmxPut(edi, "01002", v, 1)) return 3;
        // Sent after the put and before the action is concluded. Sooner, the deletion could run
        // ahead of the unit; later, there would be nothing to wait for.
        if (write(pronto[1], "x", 1) != 1) return 4;
        usleep(300000); // the deletion is asked meanwhile
        return azione.concludi() ? 0 : 5;
    });
    char c;
    // Blocks until the child has written the unit, so the deletion never starts too early.
    ASSERT_EQ(read(pronto[0], &c, 1), 1);
    EXPECT_EQ(annulla_persona("00060"), EsitoPersona::InUso);
    EXPECT_EQ(attendi_figlio(altra), 0);
    close(pronto[0]);
    close(pronto[1]);
    Persona p;
    EXPECT_TRUE(cond.leggi_persona("00060", p));
}

TEST_F(Persone, ListInNameOrderWithCodes) {
    // Added in reverse, so the order expected below cannot come from the order of insertion.
    cond.persona("ZANI PIO", "00052");
    cond.persona("ALBA RE", "00051");
    const auto v = elenco_persone();
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].nominativo, "ALBA RE");
    EXPECT_EQ(v[0].codice, "00051");
    EXPECT_EQ(v[1].codice, "00052");
    Persona p;
    QString codice;
    EXPECT_TRUE(leggi_persona("ZANI PIO", p, &codice));
    EXPECT_EQ(codice, "00052");
    // The look-up wants the whole name: a beginning such as "ZANI" finds nobody.
    EXPECT_FALSE(leggi_persona("ZANI", p));
}
