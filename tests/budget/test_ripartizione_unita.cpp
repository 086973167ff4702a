/*
 * Checks how a budget already divided among units becomes instalments and a spreadsheet. Units are
 * built in memory with their shares filled in and passed to foglio_ripartizione with a management,
 * the ticked columns and a map from person codes to names; the cells of the F1Book are then read
 * back. Currency and condominium come from the globals flag_euro and rec_condo, so a context
 * object has to be alive while the code under test runs.
 */
#include <gtest/gtest.h>

#include "F1Book.h"
#include "archivi.h"
#include "contesto.h"
#include "ripartizione_unita.h"
#include "unita.h"
#include "utente.h"

namespace test_ripartizione_unita_cpp {
// Replaces rec_condo and flag_euro for the length of a test. The old values are copied in the
// initialiser list, before the body overwrites them, and the destructor puts them back, so one
// test's currency does not leak into the next.
class ContestoFoglio {
public:
    explicit ContestoFoglio(std::int16_t valuta, bool super = false) : condo_(rec_condo), euro_(flag_euro) {
        rec_condo = Condominio{};
        rec_condo.descrizione = "Condominio Aurora";
        rec_condo.supercondominio = super ? 1 : 0;
        rec_condo.numero_edifici = super ? 3 : 1;
        // Names are stored from index 1, the building's own number: "02" is headed "Edificio 2".
        for (int b = 1; b <= 3; ++b)
            rec_condo.nomi_edifici[std::size_t(b)] = QString("Edificio %1").arg(b);
        flag_euro = valuta;
        g.data_inizio = "20250101";
        g.data_fine = "20251231";
        // Three instalments do not divide 100 exactly, so the effect of rounding shows in the
        // results.
        g.numero_rate = 3;
    }
    ~ContestoFoglio() {
        rec_condo = condo_;
        flag_euro = euro_;
    }
    Gestione g;
    UtenteDiProva u;

private:
    Condominio condo_;
    std::int16_t euro_;
};

// Pairs a unit with its key, as foglio_ripartizione takes them. The owner is always "00051";
// leaving out the last argument gives a unit without a tenant.
std::pair<QString, Unita> unita_foglio(const QString& edificio, int n, double proprietario, double inquilino,
                                       const QString& codice_inquilino = {}) {
    Unita u;
    u.edificio = edificio;
    u.descrizione = QString("Appartamento %1").arg(n);
    u.scala = "A";
    u.piano = QString::number(n);
    u.interno = QString::number(n);
    u.proprietario = "00051";
    u.inquilino = codice_inquilino;
    u.preventivo_proprietario = proprietario;
    u.preventivo_inquilino = inquilino;
    return {chiave_unita(edificio, n), u};
}

ColonneRipartizione tutte() {
    ColonneRipartizione c;
    c.fill(true);
    return c;
}
} // namespace test_ripartizione_unita_cpp

using namespace test_ripartizione_unita_cpp;

TEST(RipartizioneUnita, RataSecondoArrotondamentoRegistrato) {
    // A third of 100 is 33.333...: code 1 goes up to the next whole euro (34), or in lire to the
    // next thousand (33333.33 gives 34000). Code 0 keeps the currency's own decimals, 33.33 or
    // 33333. Code 5 leaves the amount unrounded, to the four decimals expected here.
    struct CasoRata {
        std::int16_t valuta;
        double quota, arrotondamento, atteso;
    } casi[] = {{VALUTA_EURO, 100, 1, 34},
                {VALUTA_EURO, 100, 0, 33.33},
                {VALUTA_LIRE, 100000, 1, 34000},
                {VALUTA_LIRE, 100000, 0, 33333},
                {VALUTA_EURO, 100, 5, 33.3333}};
    for (const auto& c : casi) {
        ContestoFoglio x(c.valuta);
        x.g.arrotondamento = c.arrotondamento;
        EXPECT_EQ(rata_ripartizione(c.quota, x.g), Valuta::da_double(c.atteso))
            << c.quota << " " << c.arrotondamento;
    }
    ContestoFoglio p(VALUTA_EURO);
    p.g.rate_manuali = 1;
    // Manual instalments give no computed amount. The flag is then cleared so that the second
    // check depends on the count alone: zero instalments must give zero, not a division by zero.
    EXPECT_EQ(rata_ripartizione(100, p.g), Valuta());
    p.g.rate_manuali = 0;
    p.g.numero_rate = 0;
    EXPECT_EQ(rata_ripartizione(100, p.g), Valuta());
}

TEST(RipartizioneUnita, FoglioSemplice) {
    ContestoFoglio x(VALUTA_EURO);
    F1Book f;
    // The title is on row 1, the headings on row 3 and the units on rows 4 and 5. The first unit
    // has both an owner and a tenant, the second an owner only.
    foglio_ripartizione(f, {unita_foglio("01", 1, 100, 50, "00052"), unita_foglio("01", 2, 200, 0)}, x.g,
                        tutte(), {{"00051", "ROSSI MARIO"}, {"00052", "BIANCHI ANNA"}});
    EXPECT_EQ(f.testo(1, 1), "Condominio Aurora   Bilancio preventivo dal 01/01/2025 al 31/12/2025");
    QStringList intestazioni;
    for (int c = 1; c <= 11; ++c)
        intestazioni << f.testo(3, c);
    EXPECT_EQ(intestazioni, intestazioni_ripartizione());
    EXPECT_EQ(f.ultima_colonna(), 11);
    EXPECT_EQ(f.testo(4, 1), "Appartamento 1");
    EXPECT_EQ(f.testo(4, 5), "ROSSI MARIO");
    EXPECT_EQ(f.testo(4, 6), "BIANCHI ANNA");
    EXPECT_EQ(f.numero(4, 7), 100);
    EXPECT_EQ(f.numero(4, 8), 50);
    EXPECT_EQ(f.numero(4, 9), 3);
    // 100 / 3 and 50 / 3, each rounded to cents on its own.
    EXPECT_EQ(f.numero(4, 10), 33.33);
    EXPECT_EQ(f.numero(4, 11), 16.67);
    EXPECT_EQ(f.tipo(5, 6), Cella::Vuota); // no tenant
    EXPECT_EQ(f.numero(5, 11), 0);
    EXPECT_TRUE(f.font(3, 11).grassetto);
    EXPECT_TRUE(f.font(1, 1).grassetto);
    EXPECT_FALSE(f.font(4, 1).grassetto);
    EXPECT_EQ(f.formato(6, 9), "#.##0,00"); // one row past the last, "Numero rate" included
    EXPECT_TRUE(x.u.messaggi.empty());
}

TEST(RipartizioneUnita, ColonneScelteEPersonaMancante) {
    ContestoFoglio x(VALUTA_LIRE);
    ColonneRipartizione c{};
    // The ticked columns close up to the left: three boxes give sheet columns 1 to 3, whatever
    // their positions in the full set.
    c[COL_DESCRIZIONE] = c[COL_INQUILINO] = c[COL_RATA_INQUILINO] = true;
    F1Book f;
    foglio_ripartizione(f, {unita_foglio("01", 1, 100000, 100000, "00099")}, x.g, c,
                        {{"00051", "ROSSI MARIO"}});
    EXPECT_EQ(f.testo(3, 1), "Descrizione");
    EXPECT_EQ(f.testo(3, 2), "Inquilino");
    EXPECT_EQ(f.testo(3, 3), "Importo rata inquil.");
    EXPECT_EQ(f.ultima_colonna(), 3);
    // Code "00099" is not in the map of names: the cell stays empty and one message is given, but
    // the row and its instalment are still written.
    EXPECT_EQ(f.tipo(4, 2), Cella::Vuota);
    EXPECT_EQ(f.numero(4, 3), 33333);
    EXPECT_EQ(x.u.testi(), QStringList{"Un nominativo non risulta più registrato"});
    EXPECT_EQ(f.formato(4, 3), "#.##0");

    // No box ticked: the title and nothing else.
    F1Book vuoto;
    foglio_ripartizione(vuoto, {unita_foglio("01", 1, 1, 1)}, x.g, ColonneRipartizione{}, {{"00051", "R"}});
    EXPECT_EQ(vuoto.ultima_colonna(), 1);
    EXPECT_EQ(vuoto.ultima_riga(), 1);
}

TEST(RipartizioneUnita, BlocchiPerEdificio) {
    // Building 01 has no units: its name and headings stand alone, then one
    // empty row, the next building's name and headings.
    ContestoFoglio x(VALUTA_EURO, true);
    ColonneRipartizione c{};
    c[COL_DESCRIZIONE] = c[COL_IMPORTO_PROPRIETARIO] = true;
    F1Book f;
    foglio_ripartizione(
        f, {unita_foglio("02", 1, 10, 0), unita_foglio("02", 2, 20, 0), unita_foglio("03", 1, 30, 0)}, x.g, c,
        {{"00051", "R"}});
    // A block takes a name row, a heading row, its units and one empty row. Building 1 has no
    // units, so 3 + 2 + 1 puts building 2 on row 6; with two units there, 6 + 2 + 2 + 1 puts
    // building 3 on row 11.
    const std::vector<std::pair<int, QString>> colonna1{
        {3, "Edificio 1"},  {4, "Descrizione"},    {6, "Edificio 2"},
        {7, "Descrizione"}, {8, "Appartamento 1"}, {9, "Appartamento 2"},
        {11, "Edificio 3"}, {12, "Descrizione"},   {13, "Appartamento 1"}};
    for (const auto& [r, t] : colonna1)
        EXPECT_EQ(f.testo(r, 1), t) << r;
    EXPECT_EQ(f.tipo(5, 1), Cella::Vuota);
    EXPECT_EQ(f.tipo(10, 1), Cella::Vuota);
    EXPECT_EQ(f.numero(13, 2), 30);
    for (int r : {3, 4, 6, 7, 11, 12})
        EXPECT_TRUE(f.font(r, 1).grassetto) << r;
    EXPECT_FALSE(f.font(8, 1).grassetto);
}
