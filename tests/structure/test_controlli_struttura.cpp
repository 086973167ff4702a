// The structure's writing procedures refuse, without a window, what the
// windows' fields filter or what another workstation deleted meanwhile: each
// bad input shows the window's message and writes nothing.

#include <gtest/gtest.h>

#include <functional>

#include "comproprietari.h"
#include "condominio_prova.h"
#include "subentri.h"
#include "unita.h"

namespace controlli_struttura {

// A row that passes the checks once ROSSI MARIO is registered, so each case below has a single
// reason to be refused. The owner is given by name, without setting his code.
RigaUnita riga_valida() {
    RigaUnita r;
    r.descrizione = "APPARTAMENTO";
    r.scala = "A";
    r.piano = "1";
    r.interno = "3";
    r.proprietario = "ROSSI MARIO";
    r.persone = "2";
    return r;
}

const char* const NON_VALIDA = "La data inserita non è valida";

} // namespace controlli_struttura

using namespace controlli_struttura;

// Each case spoils one thing and expects the message, the column to go back to and no unit
// written. Column -1 goes with the refusals that concern no single cell, and these show no
// message. A stairway or a door number that is too long leads to column 2 in both cases, since
// they share one message.
TEST(ControlliStruttura, UnitaRifiutate) {
    struct Caso {
        const char* nome;
        QString edificio;
        int righe;
        std::function<void(RigaUnita&)> guasta;
        QString atteso; // empty: the beep alone
        int colonna;
    } casi[] = {
        {"edificio che non c'è", "02", 2, [](RigaUnita&) {}, "", -1},
        {"codice di una cifra", "1", 2, [](RigaUnita&) {}, "", -1},
        {"più righe che unità", "01", 3, [](RigaUnita&) {}, "", -1},
        {"descrizione di spazi", "01", 2, [](RigaUnita& r) { r.descrizione = "   "; },
         "Non è stata inserita la descrizione dell'unità 2", 1},
        {"proprietario di spazi", "01", 2, [](RigaUnita& r) { r.proprietario = "  "; },
         "Non è stato inserito il proprietario dell'unità 2", 5},
        {"persone con una lettera", "01", 2, [](RigaUnita& r) { r.persone = "2a"; },
         "Il numero delle persone dell'unità 2 non è valido", 7},
        {"persone di quattro cifre", "01", 2, [](RigaUnita& r) { r.persone = "1000"; },
         "Il numero delle persone dell'unità 2 non è valido", 7},
        {"persone negative", "01", 2, [](RigaUnita& r) { r.persone = "-1"; },
         "Il numero delle persone dell'unità 2 non è valido", 7},
        {"scala di sei caratteri", "01", 2, [](RigaUnita& r) { r.scala = "SCALAB"; },
         "La scala, il piano o l'interno dell'unità 2 sono troppo lunghi", 2},
        {"interno di nove caratteri", "01", 2, [](RigaUnita& r) { r.interno = "123456789"; },
         "La scala, il piano o l'interno dell'unità 2 sono troppo lunghi", 2},
        // Chosen from the list, then deleted at another workstation.
        {"proprietario cancellato", "01", 2,
         [](RigaUnita& r) {
             // The name alone would look complete: it is the code 00099, which belongs to nobody,
             // that gets the row refused.
             r.proprietario = "VERDI LUCA";
             r.codice_proprietario = "00099";
         },
         "Il nominativo inserito non risulta registrato", 5},
    };
    for (const auto& caso : casi) {
        // A new installation for each case, so the count of one beep and the missing units can't
        // be the result of an earlier case.
        CondominioProva c(condominio_semplice(2, false));
        c.persona("ROSSI MARIO");
        std::vector<RigaUnita> righe(std::size_t(caso.righe), riga_valida());
        // With 2 or 3 rows this is the second one, hence "unità 2" in the messages. The first row
        // stays valid, so a procedure that wrote rows as it checked them would leave 01001 behind
        // and fail the check below.
        caso.guasta(righe[1 % righe.size()]);
        const auto esito = registra_unita_edificio(caso.edificio, righe);
        EXPECT_FALSE(esito.registrato) << caso.nome;
        EXPECT_EQ(c.utente.testi(), caso.atteso.isEmpty() ? QStringList{} : QStringList{caso.atteso})
            << caso.nome;
        EXPECT_EQ(c.utente.beep_suonati, 1) << caso.nome;
        EXPECT_EQ(esito.colonna, caso.colonna) << caso.nome;
        EXPECT_FALSE(c.esiste_unita("01001")) << caso.nome;
        EXPECT_FALSE(c.esiste_unita("02001")) << caso.nome;
    }
}

// The cases share one unit that already has VERDI LUCA in slot 1. A refusal must leave that list
// as it was, not just avoid adding to it.
TEST(ControlliStruttura, ComproprietariRifiutati) {
    CondominioProva c(condominio_semplice(1, false));
    const QString rossi = c.persona("ROSSI MARIO");
    const QString verdi = c.persona("VERDI LUCA");
    c.unita("01", {riga_unita_prova("APP", "A", "1", "1", "ROSSI MARIO")});
    ASSERT_TRUE(registra_comproprietari("01001", {verdi}));
    QStringList troppi;
    // One code more than the 50 allowed, from "00001" to "00051". They are all different, so the
    // refusal can't come from the check on repeated names.
    for (int i = 0; i < 51; ++i)
        troppi << QString::number(i + 1).rightJustified(5, '0');
    struct Caso {
        const char* nome;
        QString unita;
        QStringList codici;
        QString atteso; // empty: the beep alone
    } casi[] = {
        {"nessuna unità", "", {rossi}, "Non è stata inserita l'unità"},
        {"più di cinquanta", "01001", troppi, ""},
        {"due volte la stessa persona", "01001", {rossi, verdi, rossi}, "Nominativo già inserito"},
        {"persona cancellata", "01001", {rossi, "00099"}, "Il nominativo inserito non risulta registrato"},
    };
    for (const auto& caso : casi) {
        // The installation is shared by the cases, so earlier messages would otherwise add up in
        // testi().
        c.utente.messaggi.clear();
        EXPECT_FALSE(registra_comproprietari(caso.unita, caso.codici)) << caso.nome;
        EXPECT_EQ(c.utente.testi(), caso.atteso.isEmpty() ? QStringList{} : QStringList{caso.atteso})
            << caso.nome;
        // Two of the refused lists start with rossi, so a save that stopped halfway would have put
        // that code here in place of verdi.
        EXPECT_EQ(c.leggi_unita("01001").comproprietari[1], verdi) << caso.nome;
        EXPECT_EQ(c.leggi_unita("01001").comproprietari[2], "") << caso.nome;
    }
}

// A change of owner or tenant is refused for a missing unit, person or tenant and for an unusable
// date. The dates fail for different reasons: 20240230 has eight digits but no such day, 2024031
// is one digit short, and 20250315 is a real day outside the 2024 management.
TEST(ControlliStruttura, SubentriRifiutati) {
    CondominioProva c(condominio_semplice(2, false)); // management year 2024
    const QString rossi = c.persona("ROSSI MARIO");
    const QString verdi = c.persona("VERDI LUCA");
    c.unita("01", {riga_unita_prova("APP", "A", "1", "1", "ROSSI MARIO"),
                   riga_unita_prova("BOX", "A", "T", "2", "ROSSI MARIO")});
    struct Caso {
        const char* nome;
        LatoSubentro lato;
        QString unita, nuovo, data, atteso;
    } casi[] = {
        {"nessuna unità", LatoSubentro::Proprietario, "", verdi, "20240315", "Non è stata inserita l'unità"},
        {"nessuna persona", LatoSubentro::Proprietario, "01001", "", "20240315",
         "Non è stato inserito il nominativo"},
        {"persona cancellata", LatoSubentro::Proprietario, "01001", "00099", "20240315",
         "Non è stato inserito il nominativo"},
        {"30 febbraio", LatoSubentro::Proprietario, "01001", verdi, "20240230", NON_VALIDA},
        {"data di sette cifre", LatoSubentro::Proprietario, "01001", verdi, "2024031", NON_VALIDA},
        {"fuori dalla gestione", LatoSubentro::Proprietario, "01001", verdi, "20250315",
         "La data inserita non è compresa nel periodo di gestione del condominio"},
        {"unità senza inquilino", LatoSubentro::Inquilino, "01001", verdi, "20240315",
         "Non esiste un inquilino al quale subentrare"},
    };
    for (const auto& caso : casi) {
        c.utente.messaggi.clear();
        // Starts with a value so that the empty string expected below proves the procedure cleared
        // it, and a refusal never hands back a stale outgoing person.
        QString uscente = "x";
        EXPECT_EQ(registra_subentro(caso.lato, caso.unita, caso.nuovo, caso.data, uscente),
                  EsitoSubentro::Rifiutato)
            << caso.nome;
        EXPECT_EQ(c.utente.testi(), QStringList{caso.atteso}) << caso.nome;
        EXPECT_EQ(uscente, "") << caso.nome;
        // Read again from the file: neither side may be marked as changed, whichever side the case
        // was about.
        const Unita u = c.leggi_unita("01001");
        EXPECT_EQ(u.subentro_proprietario, 0) << caso.nome;
        EXPECT_EQ(u.subentro_inquilino, 0) << caso.nome;
    }
    // The hand-over of instalments to a person deleted meanwhile.
    const QString rata =
        c.scrivi_scadenza("01001", rossi, "20240401", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 100);
    c.utente.messaggi.clear();
    // The instalment is due on 1 April, after the change on 15 March, and belongs to the outgoing
    // owner, so the unregistered 00099 is the one wrong input. Here a deleted person gets a
    // message of its own, unlike in registra_subentro, which reports it as a name not entered.
    const auto esito = cedi_rate(LatoSubentro::Proprietario, "01001", rossi, "20240315", "00099", {rata});
    EXPECT_FALSE(esito.registrato);
    EXPECT_EQ(c.utente.testi(), QStringList{"Il nominativo inserito non risulta registrato"});
    // The instalment must still belong to the outgoing person after the refusal.
    EXPECT_EQ(c.leggi_scadenza(rata).persona, rossi);
}
