// The tables' writing procedures refuse, without a window, what the windows'
// fields filter or what another workstation changed meanwhile: each bad input
// shows the window's message and writes nothing.

#include <gtest/gtest.h>

#include <limits>

#include "tabelle_prova.h"
#include "valori.h"

namespace controlli_tabelle {

// NaN makes every ordered comparison false, so a check that only asks whether a value is too small
// or too large would let it through.
const double NAN_ = std::numeric_limits<double>::quiet_NaN();
const double INFINITO = std::numeric_limits<double>::infinity();

// Builds an item in memory only. Both shares are taken as given, without deriving one from the
// other, so that impossible pairs reach the procedure. The category is filled in, and a case that
// needs it missing clears it afterwards.
VoceSpesa voce(const QString& descrizione, int tabella, double proprietario, double inquilino,
               std::int16_t tipo = VOCE_ORDINARIA) {
    VoceSpesa v;
    v.descrizione = descrizione;
    v.categoria = "Ordinarie";
    v.tabella = std::int16_t(tabella);
    v.tipo = tipo;
    v.percentuale_proprietario = proprietario;
    v.percentuale_inquilino = inquilino;
    return v;
}

// A simple condominium of three units with the tables 001 "Generale"
// (thousandths) and 002 "Acqua" (meters), no values and no items.
class ControlliTabelle : public ::testing::Test {
protected:
    void SetUp() override {
        c.tabella(1, "Generale", TABELLA_MILLESIMALE);
        c.tabella(2, "Acqua", TABELLA_CONTATORE);
        // Starts each test with an empty message list, because the tests compare the whole list.
        u.messaggi.clear();
    }
    // Must stay above u: members are constructed in the order they are declared, and u refers to
    // an object inside c.
    TabelleProva c{senza_tabelle()};
    UtenteDiProva& u = c.utente;
};

} // namespace controlli_tabelle

using namespace controlli_tabelle;

// A refused table must give an empty code, one message and one beep, and must leave both the last
// number used and the number of tables at 2. The mixed cases share one message, whether the fault
// lies in the fixed share or in the table for the rest. 99.01 passes the highest share, 12.345 has
// a third decimal, and " Generale " is a duplicate in spite of its spaces.
TEST_F(ControlliTabelle, RegistrazioneDiTabelleRifiutate) {
    const QString mista = "Non sono stati inseriti i dati della tabella mista";
    struct Caso {
        NuovaTabella t;
        QString atteso;
    } casi[] = {
        {{"   ", TABELLA_MILLESIMALE}, "Non è stata inserita la descrizione della tabella"},
        {{"Nuova", 0}, "Non è stato scelto il tipo della tabella"},
        {{"Nuova", 7}, "Non è stato scelto il tipo della tabella"},
        {{"Nuova", TABELLA_MISTA, NAN_, "001"}, mista},
        {{"Nuova", TABELLA_MISTA, INFINITO, "001"}, mista},
        {{"Nuova", TABELLA_MISTA, -5, "001"}, mista},
        {{"Nuova", TABELLA_MISTA, 99.01, "001"}, mista},
        {{"Nuova", TABELLA_MISTA, 12.345, "001"}, mista},
        {{"Nuova", TABELLA_MISTA, 30, "007"}, mista}, // no such table
        {{" Generale ", TABELLA_PERCENTUALE}, "Tabella già registrata"},
    };
    for (const auto& caso : casi) {
        u.messaggi.clear();
        // The count of beeps keeps growing through the loop, so each case is measured from the
        // value before its own call.
        const int beep = u.beep_suonati;
        EXPECT_EQ(registra_tabella(caso.t), QString()) << caso.atteso.toStdString();
        EXPECT_EQ(u.testi(), QStringList{caso.atteso});
        EXPECT_EQ(u.beep_suonati, beep + 1);
        EXPECT_EQ(c.condominio_su_file().ultima_tabella, 2) << caso.atteso.toStdString();
        EXPECT_EQ(elenco_tabelle().size(), 2u) << caso.atteso.toStdString();
    }
    u.messaggi.clear();
    // 99 is the limit and is accepted. The code "003" also shows that the refused attempts used up
    // no number.
    EXPECT_EQ(registra_tabella({"Nuova", TABELLA_MISTA, 99, "001"}), "003");
    EXPECT_TRUE(u.messaggi.empty());
}

// The rest of a mixed table goes by any registered table, a meter or a mixed one too.
TEST_F(ControlliTabelle, IlRestoDiUnaMistaSecondoQualunqueTabella) {
    // The tables form a chain: 003 takes its rest from the meter table 002, and 004 takes its rest
    // from the mixed table 003 just made.
    EXPECT_EQ(registra_tabella({"Acqua e quota fissa", TABELLA_MISTA, 20, "002"}), "003");
    EXPECT_EQ(registra_tabella({"Mista di mista", TABELLA_MISTA, 20, "003"}), "004");
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(c.condominio_su_file().ultima_tabella, 4);
    EXPECT_EQ(record_di<Tabella>(nome_file_condominio("tab"), "004").tabella_resto, "003");
}

TEST_F(ControlliTabelle, UnaTabellaUsataNonSiEliminaNeppureSenzaLaFinestra) {
    // This item names table 1, which is what blocks its deletion. Table 2 has no item and can be
    // deleted below.
    c.voce("Pulizia", 1);
    EXPECT_FALSE(elimina_tabella("001"));
    EXPECT_EQ(u.testi(), QStringList{"La tabella selezionata non si può eliminare"});
    EXPECT_EQ(elenco_tabelle().size(), 2u);
    u.messaggi.clear();
    EXPECT_FALSE(elimina_tabella("009")); // not there: nothing to delete
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_TRUE(elimina_tabella("002"));
    EXPECT_EQ(elenco_tabelle().size(), 1u);
}

// Every case differs from an acceptable item in its name, split, table or type. 150 and -50 add up
// to 100, so a check on the sum alone would accept them: each share must also be in range by
// itself. The table and type cases pair the two wrongly: a meter table needs an individual item,
// and a thousandths table refuses one.
TEST_F(ControlliTabelle, VociRifiutate) {
    const QString ripartizione = "La ripartizione fra proprietario ed inquilino è errata";
    struct Caso {
        const char* nome;
        VoceSpesa v;
        QString atteso; // empty: the beep alone
    } casi[] = {
        {"nome di spazi", voce("   ", 1, 100, 0), ""},
        {"proprietario 150 e inquilino -50", voce("Pulizia", 1, 150, -50), ripartizione},
        {"quote non numeriche", voce("Pulizia", 1, NAN_, 100), ripartizione},
        {"quota infinita", voce("Pulizia", 1, INFINITO, 0), ripartizione},
        // The split is wrong before it is a wrong split for an individual item.
        {"individuale 150 e -50", voce("Pulizia", 0, 150, -50, VOCE_INDIVIDUALE), ripartizione},
        {"tabella non registrata", voce("Pulizia", 9, 100, 0), "Non è stata inserita la tabella"},
        {"contatore per una spesa ordinaria", voce("Pulizia", 2, 100, 0),
         "La spesa deve essere individuale per la tabella contatore selezionata"},
        {"millesimi per una spesa individuale", voce("Pulizia", 1, 100, 0, VOCE_INDIVIDUALE),
         "Una spesa individuale non può avere una tabella associata (ad eccezione di una tabella contatore)"},
        {"tipo sconosciuto", voce("Pulizia", 1, 100, 0, 9), ""},
    };
    for (auto& caso : casi) {
        u.messaggi.clear();
        const int beep = u.beep_suonati;
        EXPECT_EQ(registra_voce(caso.v), EsitoVoce::Rifiutata) << caso.nome;
        // Where only the beep is expected the list must have no entries at all, which is not the
        // same as a list holding one empty text.
        EXPECT_EQ(u.testi(), caso.atteso.isEmpty() ? QStringList{} : QStringList{caso.atteso}) << caso.nome;
        EXPECT_EQ(u.beep_suonati, beep + 1) << caso.nome;
        // Since nothing is stored, the next case can use the name "Pulizia" again without being
        // refused as a duplicate.
        EXPECT_TRUE(elenco_voci().isEmpty()) << caso.nome;
    }
    VoceSpesa senza_categoria = voce("Pulizia", 1, 100, 0);
    senza_categoria.categoria.clear();
    // The split and the table are valid here, so the missing category is the only reason left for
    // the refusal.
    EXPECT_EQ(registra_voce(senza_categoria), EsitoVoce::Rifiutata);
    EXPECT_EQ(u.testi().back(), "Non è stata inserita la categoria");

    // A change meets the same checks: the item keeps what it had.
    u.messaggi.clear();
    // ASSERT, because the change below makes sense only if the item exists with its share of 70.
    ASSERT_EQ(registra_voce(voce("Pulizia", 1, 70, 30)), EsitoVoce::Registrata);
    EXPECT_EQ(modifica_voce(voce("Pulizia", 1, 150, -50)), EsitoVoce::Rifiutata);
    EXPECT_EQ(u.testi(), QStringList{ripartizione});
    EXPECT_EQ(leggi_voce("Pulizia")->percentuale_proprietario, 70);
}

TEST_F(ControlliTabelle, UnaVoceUsataNonSiEliminaNeppureSenzaLaFinestra) {
    c.voce("Pulizia", 1);
    Movimento mv; // no procedure registers a movement yet
    // The movement's reference to the item is what puts it in use, so no other field needs a
    // value.
    mv.voce = "Pulizia";
    scrivi_record(nome_file_gestione("mc"), "00000001", mv);
    EXPECT_FALSE(elimina_voce("Pulizia"));
    EXPECT_EQ(u.testi(), QStringList{VOCE_IN_USO});
    EXPECT_EQ(elenco_voci(), QStringList{"Pulizia"});
    u.messaggi.clear();
    EXPECT_FALSE(elimina_voce("Ascensore")); // not there
    EXPECT_TRUE(u.messaggi.empty());
}

// Values of units and weights of buildings go through a grid model that the test fills without a
// window. Each refusal must leave the stored values at 0. The cases cover a bad value, a table
// that cannot take values, a building that is not there and a row count that does not match the
// units.
TEST_F(ControlliTabelle, ValoriEPesiRifiutati) {
    const std::vector<TabellaMostrata> generale = {{1, "Generale"}};
    // Makes a grid with five descriptive columns and one column for each table, with the same
    // value in each table cell. The index k counts tables from 0, not grid columns, so k = 0 is
    // the first column after the five. Since all cells are equal, the first bad one is in row 0,
    // and the message names unit 1.
    auto griglia = [&](const std::vector<TabellaMostrata>& tabelle, int righe, double valore) {
        auto m =
            std::make_unique<ModelloGriglia>(QStringList{"", "Descrizione", "Scala", "Piano", "Interno"});
        m->prepara(righe, tabelle);
        for (int r = 0; r < righe; ++r)
            for (int k = 0; k < int(tabelle.size()); ++k)
                m->imposta_valore(r, k, valore);
        m->fine_caricamento();
        return m;
    };
    struct Caso {
        const char* nome;
        std::vector<TabellaMostrata> tabelle;
        int righe;
        double valore;
        QString edificio;
        QString atteso; // empty: the beep alone
    } casi[] = {
        {"valore negativo", generale, 3, -1, "01",
         "Il valore dell'unità 1 nella tabella Generale non è valido"},
        {"valore infinito", generale, 3, INFINITO, "01",
         "Il valore dell'unità 1 nella tabella Generale non è valido"},
        {"un miliardo", generale, 3, 1e9, "01", "Il valore dell'unità 1 nella tabella Generale non è valido"},
        {"tabella non registrata",
         {{5, "Cancellata"}},
         3,
         1,
         "01",
         "La tabella Cancellata non risulta registrata"},
        {"tabella dei contatori", {{2, "Acqua"}}, 3, 1, "01", "La tabella Acqua non risulta registrata"},
        {"edificio che non c'è", generale, 3, 1, "02", ""},
        {"più righe che unità", generale, 4, 1, "01", ""},
    };
    for (const auto& caso : casi) {
        u.messaggi.clear();
        const int beep = u.beep_suonati;
        auto m = griglia(caso.tabelle, caso.righe, caso.valore);
        EXPECT_FALSE(registra_valori(*m, caso.edificio)) << caso.nome;
        EXPECT_EQ(u.testi(), caso.atteso.isEmpty() ? QStringList{} : QStringList{caso.atteso}) << caso.nome;
        EXPECT_EQ(u.beep_suonati, beep + 1) << caso.nome;
        // Key "01001" is the first unit of building 01, the one a partial save would reach first.
        // The positions are table numbers: 1 is Generale and 5 is the table that is not
        // registered.
        EXPECT_EQ(c.leggi_unita("01001").valori_tabelle[1], 0) << caso.nome;
        EXPECT_EQ(c.leggi_unita("01001").valori_tabelle[5], 0) << caso.nome;
    }
    // A table deleted while the grid was open: nothing lands.
    auto m = griglia(generale, 3, 250);
    // ASSERT, because with the table still registered the grid's values of 250 would be acceptable
    // and the refusal below would test nothing.
    ASSERT_TRUE(elimina_tabella("001"));
    u.messaggi.clear();
    EXPECT_FALSE(registra_valori(*m, "01"));
    EXPECT_EQ(u.testi(), QStringList{"La tabella Generale non risulta registrata"});
    EXPECT_EQ(c.leggi_unita("01001").valori_tabelle[1], 0);

    // The buildings' weights: the same checks, the row named by its building.
    ModelloGriglia pesi({"Edificio"});
    prepara_griglia_pesi(pesi);
    // Prepared again by hand with the meter table. It is registered, yet it is refused with the
    // same words as a missing table, since it takes no weights.
    pesi.prepara(1, {{2, "Acqua"}});
    pesi.imposta_testi(0, {"Edificio 1"});
    pesi.imposta_valore(0, 0, 5);
    u.messaggi.clear();
    EXPECT_FALSE(registra_pesi(pesi));
    EXPECT_EQ(u.testi(), QStringList{"La tabella Acqua non risulta registrata"});
    // With a registered percentage table in the grid, the value is the only thing left to refuse:
    // -2 is rejected, and 7 is saved at the end.
    c.tabella(3, "Scale", TABELLA_PERCENTUALE);
    pesi.prepara(1, {{3, "Scale"}});
    pesi.imposta_testi(0, {"Edificio 1"});
    pesi.imposta_valore(0, 0, -2);
    u.messaggi.clear();
    EXPECT_FALSE(registra_pesi(pesi));
    EXPECT_EQ(u.testi(), QStringList{"Il valore dell'edificio Edificio 1 nella tabella Scale non è valido"});
    pesi.prepara(2, {{3, "Scale"}}); // a simple condominium has one building
    EXPECT_FALSE(registra_pesi(pesi));
    pesi.prepara(1, {{3, "Scale"}});
    pesi.imposta_valore(0, 0, 7);
    u.messaggi.clear();
    EXPECT_TRUE(registra_pesi(pesi));
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
}

TEST_F(ControlliTabelle, CopiaSoloDaUnAltroCondominioRegistrato) {
    // "001" is the current condominium, which cannot be its own source. The other codes meet the
    // same refusal: a beep, no message, and the last table number still at 2.
    for (const QString origine : {"001", "555", "", "02"}) {
        const int beep = u.beep_suonati;
        EXPECT_EQ(copia_tabelle_e_voci(origine), EsitoCopia::OrigineNonApribile) << origine.toStdString();
        EXPECT_EQ(u.beep_suonati, beep + 1);
        EXPECT_TRUE(u.messaggi.empty());
        EXPECT_EQ(c.condominio_su_file().ultima_tabella, 2);
    }
}
