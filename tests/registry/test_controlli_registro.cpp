// The registry's writing procedures refuse, without a window, what the
// windows' fields filter: each bad input shows the window's message and
// writes nothing.

#include <cmath>
#include <functional>
#include <limits>

#include "contesto.h"
#include "fixture_registro.h"

namespace controlli_registro {

// One bad input: guasta receives data that would be accepted as it stands and spoils it, so the
// refusal can only come from that change. nome only labels a failed check, while messaggio must
// match to the last character, trailing spaces included.
struct CasoCondominio {
    const char* nome;
    std::function<void(Condominio&, Gestione&)> guasta;
    const char* messaggio;
};

// Each pair is a building's name and its units, so {{"A", 3}, {"B", 4}} asks for two buildings of
// 3 and 4 units. The list is passed on unchecked, which lets the tests build an empty list or a
// single building as bad data.
Condominio super(std::vector<std::pair<QString, int>> edifici) {
    Condominio c = dati_condominio_prova("Parco");
    imposta_edifici_super(c, edifici);
    return c;
}

const char* const DATA_NON_VALIDA = "La data inserita non è valida";

} // namespace controlli_registro

using namespace controlli_registro;

// Every row must leave the registry as SetUp made it, because the rows share one installation and
// the last creation, with good data, relies on nothing having been added before it.
TEST_F(RegistroTest, LaCreazioneRifiutaIDatiCheLaFinestraFiltra) {
    const CasoCondominio casi[] = {
        {"nome di soli spazi", [](Condominio& c, Gestione&) { c.descrizione = "   "; },
         "Non è stata inserita la descrizione"},
        {"nessuna unità", [](Condominio& c, Gestione&) { imposta_edifici_semplice(c, 0); },
         "Non è stato inserito il numero delle unità immobiliari"},
        {"unità negative", [](Condominio& c, Gestione&) { imposta_edifici_semplice(c, -4); },
         "Non è stato inserito il numero delle unità immobiliari"},
        {"mille unità", [](Condominio& c, Gestione&) { imposta_edifici_semplice(c, 1000); },
         "Non è stato inserito il numero delle unità immobiliari"},
        {"supercondominio senza edifici", [](Condominio& c, Gestione&) { c = super({}); },
         "Non è stato inserito il numero degli edifici"},
        {"supercondominio di un edificio",
         [](Condominio& c, Gestione&) {
             c = super({{"A", 3}});
         },
         "Un supercondominio con un solo edificio deve essere considerato come un condominio semplice "},
        {"cento edifici",
         [](Condominio& c, Gestione&) {
             // The count is overwritten after the list is set, since the list would set it again.
             // Both buildings are valid, so only the count of 100 can be refused.
             c = super({{"A", 3}, {"B", 3}});
             c.numero_edifici = 100;
         },
         "Non è stato inserito il numero degli edifici"},
        {"edificio senza nome",
         [](Condominio& c, Gestione&) {
             // A name made of spaces counts as missing, although the string is not empty.
             c = super({{"A", 3}, {"  ", 3}});
         },
         "Non è stata inserita la descrizione di tutti gli edifici "},
        {"nome di 16 caratteri",
         [](Condominio& c, Gestione&) {
             // "Scala B lunghiss" is 16 characters long, one more than the limit, so this row
             // fixes the exact boundary.
             c = super({{"A", 3}, {"Scala B lunghiss", 3}});
         },
         "La descrizione degli edifici deve essere di massimo 15 caratteri "},
        {"edificio senza unità",
         [](Condominio& c, Gestione&) {
             // The first building has 3 units, so the total is above zero: the refusal requires
             // each building's units to be checked, not their sum.
             c = super({{"A", 3}, {"B", 0}});
         },
         "Non è stato inserito il numero delle unità immobiliari di tutti gli edifici "},
        {"gestione senza descrizione", [](Condominio&, Gestione& g) { g.descrizione = "  "; },
         "Non è stata inserita la descrizione della gestione "},
        {"30 febbraio", [](Condominio&, Gestione& g) { g.data_inizio = "20250230"; }, DATA_NON_VALIDA},
        {"data non di cifre", [](Condominio&, Gestione& g) { g.data_fine = "2025-12-31"; }, DATA_NON_VALIDA},
        {"fine prima dell'inizio", [](Condominio&, Gestione& g) { g.data_fine = "20241231"; },
         "La data di fine gestione è minore della data di inizio gestione "},
        {"nessuna rata", [](Condominio&, Gestione& g) { g.numero_rate = 0; },
         "Il numero delle rate deve essere compreso fra 1 e 12"},
        {"tredici rate", [](Condominio&, Gestione& g) { g.numero_rate = 13; },
         "Il numero delle rate deve essere compreso fra 1 e 12"},
        {"rata del 31 aprile", [](Condominio&, Gestione& g) { g.date_rate[3] = "31/04/2025"; },
         DATA_NON_VALIDA},
    };
    for (const auto& caso : casi) {
        // Fresh data for each row, so that one row's damage does not reach the next.
        Condominio c = dati_condominio_prova("Aurora", 24);
        Gestione g = dati_gestione_prova();
        caso.guasta(c, g);
        u.messaggi.clear();
        EXPECT_EQ(crea_condominio(c, g), EsitoCreazione::Rifiutato) << caso.nome;
        // The whole list is compared, so a second message after the right one fails as well. This
        // depends on the messages being cleared just before the call.
        EXPECT_EQ(u.testi(), QStringList{QString::fromUtf8(caso.messaggio)}) << caso.nome;
        // Slot 001 belongs to the fixture's first condominium, so 002 stays the first free one as
        // long as no row has registered anything.
        EXPECT_EQ(trova_slot_libero(), "002") << caso.nome; // nothing registered
        EXPECT_EQ(elenca_condomini().size(), 1u) << caso.nome;
    }
    // The same data, mended, is created.
    EXPECT_EQ(crea_condominio(super({{"A", 3}, {"B", 4}}), dati_gestione_prova()), EsitoCreazione::Creato);
}

// A refused save is checked against the record read back from the archive, and an accepted one
// against rec_condo, the record held in memory.
TEST_F(RegistroTest, IlSalvataggioDelCondominioRifiutaNomiEdEdifici) {
    // Aurora takes slot 002 and Borea 003. Borea exists only so that its name is already taken
    // when Aurora is saved under it; the row writes it with spaces around it, which must not hide
    // the duplicate.
    crea("Aurora");
    crea("Borea");
    scegli("002", "01");
    // A copy taken before any save, to compare the stored units with: Aurora was created with 24,
    // while the row with one building carries 3, so a write would show.
    const Condominio prima = rec_condo;
    struct Caso {
        const char* nome;
        Condominio dati;
        const char* messaggio;
    } casi[] = {
        {"nome di soli spazi", dati_condominio_prova(" "), "Non è stata inserita la descrizione"},
        {"nome di un altro condominio", dati_condominio_prova(" Borea "), "Descrizione già registrata"},
        {"un solo edificio", super({{"A", 3}}),
         "Un supercondominio con un solo edificio deve essere considerato come un condominio semplice "},
    };
    for (auto& caso : casi) {
        u.messaggi.clear();
        EXPECT_EQ(salva_condominio(caso.dati), EsitoSalvataggio::Rifiutato) << caso.nome;
        EXPECT_EQ(u.testi(), QStringList{QString::fromUtf8(caso.messaggio)}) << caso.nome;
        Condominio su_file;
        ASSERT_TRUE(leggi_condominio("002", su_file));
        EXPECT_EQ(su_file.descrizione, "Aurora") << caso.nome;
        EXPECT_EQ(su_file.unita_per_edificio[1], prima.unita_per_edificio[1]) << caso.nome;
    }
    // A simple condominium's buildings are stored as its one building, whatever the data held.
    Condominio semplice = dati_condominio_prova("Aurora", 12);
    // Leftovers of a supercondominium in a simple one: a count of 5 and a name in the third place.
    // The save must bring the count back to 1 and empty that name.
    semplice.numero_edifici = 5;
    semplice.nomi_edifici[3] = "Avanzo";
    // The name is still "Aurora", the one stored in this same slot: a condominium's own name is
    // not a duplicate of itself.
    EXPECT_EQ(salva_condominio(semplice), EsitoSalvataggio::Salvato);
    EXPECT_EQ(rec_condo.numero_edifici, 1);
    EXPECT_EQ(rec_condo.nomi_edifici[1], "Edificio unico");
    EXPECT_EQ(rec_condo.nomi_edifici[3], "");
    EXPECT_EQ(rec_condo.unita_per_edificio[1], 12);
}

TEST_F(RegistroTest, IlSalvataggioDellaGestioneRifiutaPianoESaldo) {
    crea("Aurora");
    scegli("002", "01");
    // Every ordered comparison with NaN is false, so a check that only asks whether the balance
    // exceeds a limit would let it through; hence a row of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinito = std::numeric_limits<double>::infinity();
    struct Caso {
        const char* nome;
        std::function<void(Gestione&)> guasta;
        const char* messaggio;
    } casi[] = {
        {"descrizione di spazi", [](Gestione& g) { g.descrizione = "   "; },
         "Non è stata inserita la descrizione della gestione "},
        {"fine uguale all'inizio", [](Gestione& g) { g.data_fine = g.data_inizio; },
         "La data di fine gestione è minore della data di inizio gestione "},
        {"saldo di sette cifre", [](Gestione& g) { g.saldo_precedente = 1000000; },
         "Il saldo della gestione precedente non è valido"},
        {"saldo negativo di sette cifre", [](Gestione& g) { g.saldo_precedente = -1000000; },
         "Il saldo della gestione precedente non è valido"},
        {"saldo con tre decimali", [](Gestione& g) { g.saldo_precedente = 12.345; },
         "Il saldo della gestione precedente non è valido"},
        {"saldo non numerico", [nan](Gestione& g) { g.saldo_precedente = nan; },
         "Il saldo della gestione precedente non è valido"},
        {"saldo infinito", [infinito](Gestione& g) { g.saldo_precedente = infinito; },
         "Il saldo della gestione precedente non è valido"},
        {"percentuali 150 e -50",
         [](Gestione& g) {
             // 150 and -50 add up to 100, so the check on the sum would accept them. Only the
             // range of each single percentage refuses this plan.
             g.rate_manuali = 1;
             g.numero_rate = 2;
             g.percentuali_rate[1] = 150;
             g.percentuali_rate[2] = -50;
         },
         "Le percentuali delle rate devono essere numeri interi da 0 a 99"},
        {"percentuale non intera",
         [](Gestione& g) {
             // 24.5 + 25.5 + 25 + 25 makes 100 with every value in range, which leaves the
             // fractions as the only reason to refuse.
             g.rate_manuali = 1;
             g.percentuali_rate[1] = 24.5;
             g.percentuali_rate[2] = 25.5;
             g.percentuali_rate[3] = g.percentuali_rate[4] = 25;
         },
         "Le percentuali delle rate devono essere numeri interi da 0 a 99"},
        {"percentuali che non fanno 100",
         [](Gestione& g) {
             // Three times 25 plus 24 makes 99: each percentage is valid alone and only the sum is
             // wrong.
             g.rate_manuali = 1;
             g.percentuali_rate[1] = g.percentuali_rate[2] = g.percentuali_rate[3] = 25;
             g.percentuali_rate[4] = 24;
         },
         "La somma delle percentuali delle rate dei preventivi inserite manualmente non è uguale a 100%"},
    };
    for (const auto& caso : casi) {
        // The description differs from the stored "Gestione 2025", so a write made before the
        // refusal shows even in rows that spoil only dates or percentages.
        Gestione g = dati_gestione_prova("Nuova descrizione");
        caso.guasta(g);
        u.messaggi.clear();
        EXPECT_EQ(salva_gestione(g), EsitoSalvataggio::Rifiutato) << caso.nome;
        EXPECT_EQ(u.testi(), QStringList{QString::fromUtf8(caso.messaggio)}) << caso.nome;
        Gestione su_file;
        ASSERT_TRUE(leggi_record(nome_file("002", "01", "ges"), "1", su_file));
        EXPECT_EQ(su_file.descrizione, "Gestione 2025") << caso.nome;
        EXPECT_EQ(su_file.saldo_precedente, 0) << caso.nome;
    }
    // At the limit of six integer digits and two decimals the balance is stored.
    Gestione g = dati_gestione_prova();
    // The largest negative balance accepted; the rows above refuse 1000000 and -1000000. It must
    // come back from the file as exactly the same double.
    g.saldo_precedente = -999999.99;
    // The last refused row left its message here, and the check below wants none.
    u.messaggi.clear();
    EXPECT_EQ(salva_gestione(g), EsitoSalvataggio::Salvato);
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
    Gestione su_file;
    ASSERT_TRUE(leggi_record(nome_file("002", "01", "ges"), "1", su_file));
    EXPECT_EQ(su_file.saldo_precedente, -999999.99);
}

TEST_F(RegistroTest, LaGestioneSuccessivaRifiutaDescrizioneEPeriodo) {
    crea("Aurora");
    // The opening of the next year is given no condominium or year, so it works on the ones chosen
    // here.
    scegli("002", "01");
    struct Caso {
        const char* nome;
        // Dates are in the stored form, year, month and day without separators: "20260631" has the
        // right shape but names a day that June lacks.
        const char *descrizione, *inizio, *fine, *messaggio;
    } casi[] = {
        {"descrizione di spazi", "  ", "20260101", "20261231",
         "Non è stata inserita la descrizione della gestione "},
        {"inizio vuoto", "Gestione 2026", "", "20261231", "La data inserita non è valida"},
        {"fine del 31 giugno", "Gestione 2026", "20260101", "20260631", "La data inserita non è valida"},
        {"fine prima dell'inizio", "Gestione 2026", "20261231", "20260101",
         "La data di fine gestione è minore della data di inizio gestione "},
    };
    for (const auto& caso : casi) {
        u.messaggi.clear();
        EXPECT_FALSE(apri_gestione_successiva(caso.descrizione, caso.inizio, caso.fine)) << caso.nome;
        EXPECT_EQ(u.testi(), QStringList{QString::fromUtf8(caso.messaggio)}) << caso.nome;
        // The year after "01" takes the code "02". Since no row opens it, each row starts from the
        // same state; once open, the next attempt would be refused for that reason instead.
        EXPECT_EQ(conta_record(nome_file("002", "02", "ges")), -1) << caso.nome; // the year was not opened
    }
}
