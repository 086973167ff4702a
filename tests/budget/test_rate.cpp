/*
 * Checks how a unit's share becomes dated instalments: the rounding of an amount, the equal or
 * percentage split, the change of payer at a takeover, and the due-date record written for one
 * instalment. The helpers build a plan and a unit in memory, rate_unita combines them, and
 * riassunto flattens the result into tuples that can be compared at once. Plan dates go in as
 * dd/mm/yyyy and come out as yyyymmdd.
 */
#include <gtest/gtest.h>

#include "contesto.h"
#include "generazione.h"

namespace test_rate_cpp {
Valuta v(double x) {
    return Valuta::da_double(x);
}

// The plan numbers its instalments from 1, hence the i + 1 on both lists. The count follows the
// dates, so a test that needs a wrong count must change it afterwards.
PianoRate piano(std::vector<QString> date, std::vector<double> percentuali = {}, double arrotondamento = 0) {
    PianoRate p;
    p.numero_rate = int(date.size());
    for (std::size_t i = 0; i < date.size(); ++i)
        p.date[i + 1] = date[i];
    // An empty list leaves the flag off, which means equal instalments.
    p.percentuali = !percentuali.empty();
    for (std::size_t i = 0; i < percentuali.size(); ++i)
        p.percentuali_rate[i + 1] = percentuali[i];
    p.arrotondamento = arrotondamento;
    return p;
}

Unita unita_con_quote(double proprietario, double inquilino = 0) {
    Unita u;
    u.proprietario = "00051";
    // A tenant exists only when given a share; with one argument the unit has just its owner.
    if (inquilino != 0) u.inquilino = "00052";
    u.preventivo_proprietario = proprietario;
    u.preventivo_inquilino = inquilino;
    return u;
}

// Role, date and amount of each instalment, in writing order.
std::vector<std::tuple<int, QString, double>> riassunto(const std::vector<RataUnita>& rate) {
    std::vector<std::tuple<int, QString, double>> v;
    for (const auto& r : rate)
        v.emplace_back(r.ruolo, r.data, r.importo.in_double());
    return v;
}
} // namespace test_rate_cpp

using namespace test_rate_cpp;

TEST(Rate, ArrotondaRata) {
    struct CasoArrotonda {
        double x, arrotondamento;
        std::int16_t valuta;
        double atteso;
    } casi[] = {
        {33.3333, 0, VALUTA_EURO, 33.33},    {33.3333, 1, VALUTA_EURO, 34},
        {33.005, 1, VALUTA_EURO, 33},        {33.01, 1, VALUTA_EURO, 34},
        {33.005, 0, VALUTA_EURO, 33.01},     {33.0049, 0, VALUTA_EURO, 33},
        {33333.3333, 0, VALUTA_LIRE, 33333}, {33333.3333, 1, VALUTA_LIRE, 34000},
        {33000, 1, VALUTA_LIRE, 33000},      {33001, 1, VALUTA_LIRE, 34000},
        {-33.3333, 0, VALUTA_EURO, -33.33},  {-33.3333, 1, VALUTA_EURO, -33},
        {-33.5, 0, VALUTA_LIRE, -34},        {33.3333, 2, VALUTA_EURO, 33.3333},
    };
    for (const auto& c : casi)
        EXPECT_EQ(arrotonda_rata(v(c.x), c.arrotondamento, c.valuta), v(c.atteso))
            << c.x << " arrotondamento " << c.arrotondamento << " valuta " << c.valuta;
}

TEST(Rate, RateUgualiEPercentuali) {
    const PianoRate tre = piano({"01/01/2025", "01/04/2025", "01/07/2025"});
    // Equal instalments are all the same rounded amount: their sum differs from the share.
    EXPECT_EQ(riassunto(rate_unita(unita_con_quote(100), tre, VALUTA_EURO)),
              (std::vector<std::tuple<int, QString, double>>{
                  {1, "20250101", 33.33}, {1, "20250401", 33.33}, {1, "20250701", 33.33}}));
    // The same three dates, rounded up: 100 / 3 = 33.3333 becomes 34 each, 102 in all, and 100000
    // lire become three times 34000.
    PianoRate arrotondato = tre;
    arrotondato.arrotondamento = 1;
    for (const auto& r : rate_unita(unita_con_quote(100), arrotondato, VALUTA_EURO))
        EXPECT_EQ(r.importo, Valuta::intero(34));
    for (const auto& r : rate_unita(unita_con_quote(100000), tre, VALUTA_LIRE))
        EXPECT_EQ(r.importo, Valuta::intero(33333));
    for (const auto& r : rate_unita(unita_con_quote(100000), arrotondato, VALUTA_LIRE))
        EXPECT_EQ(r.importo, Valuta::intero(34000));

    // The percentages apply to each share on its own: 1000 gives 500, 300 and 200, the tenant's
    // 300 gives 150, 90 and 60. All the owner's instalments come before the tenant's.
    const PianoRate perc = piano({"01/01/2025", "01/04/2025", "01/07/2025"}, {50, 30, 20});
    EXPECT_EQ(riassunto(rate_unita(unita_con_quote(1000, 300), perc, VALUTA_EURO)),
              (std::vector<std::tuple<int, QString, double>>{{1, "20250101", 500},
                                                             {1, "20250401", 300},
                                                             {1, "20250701", 200},
                                                             {2, "20250101", 150},
                                                             {2, "20250401", 90},
                                                             {2, "20250701", 60}}));
}

TEST(Rate, NessunaRataAZero) {
    // Instalments that round to zero are left out, so the result can have fewer rows than the plan
    // has dates: 0.004 / 2 = 0.002 rounds to 0.00.
    const PianoRate due = piano({"01/01/2025", "01/07/2025"});
    EXPECT_TRUE(rate_unita(unita_con_quote(0), due, VALUTA_EURO).empty());
    // A share too small for its instalments gives none.
    EXPECT_TRUE(rate_unita(unita_con_quote(0.004), due, VALUTA_EURO).empty());
    // A negative share makes negative instalments.
    const auto negative = rate_unita(unita_con_quote(-100), due, VALUTA_EURO);
    // Stops the test here if the size is wrong, because the next line reads the first element.
    ASSERT_EQ(negative.size(), 2u);
    EXPECT_EQ(negative[0].importo, Valuta::intero(-50));
    // Percentages that leave an instalment at 0.
    EXPECT_EQ(
        rate_unita(unita_con_quote(100), piano({"01/01/2025", "01/07/2025"}, {100, 0}), VALUTA_EURO).size(),
        1u);
}

TEST(Rate, Subentri) {
    // Owner takeover on 15/03: the instalment of 01/01 stays, the others go to
    // the incoming owner; one due on the takeover date goes too.
    Unita u = unita_con_quote(300);
    u.subentro_proprietario = 1;
    u.data_subentro_proprietario = "20250315";
    u.nuovo_proprietario = "00053";
    EXPECT_EQ(riassunto(rate_unita(u, piano({"01/01/2025", "01/04/2025", "01/07/2025"}), VALUTA_EURO)),
              (std::vector<std::tuple<int, QString, double>>{
                  {1, "20250101", 100}, {3, "20250401", 100}, {3, "20250701", 100}}));
    // Puts the takeover on the second due date itself. The bound is inclusive, so that instalment
    // already has role 3.
    u.data_subentro_proprietario = "20250401";
    EXPECT_EQ(std::get<0>(riassunto(rate_unita(u, piano({"01/01/2025", "01/04/2025"}), VALUTA_EURO))[1]), 3);

    // N = 4, tenant takeover after the third due date: 1 to 3 stay, 4 moves.
    Unita t = unita_con_quote(400, 400);
    // Only the tenant's takeover is set, so the owner's four instalments must all keep role 1.
    t.subentro_inquilino = 1;
    t.data_subentro_inquilino = "20250801";
    t.nuovo_inquilino = "00054";
    const auto rate =
        rate_unita(t, piano({"01/01/2025", "01/04/2025", "01/07/2025", "01/10/2025"}), VALUTA_EURO);
    std::vector<int> ruoli;
    for (const auto& r : rate)
        ruoli.push_back(r.ruolo);
    EXPECT_EQ(ruoli, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 4}));
    EXPECT_EQ(pagatore(t, RUOLO_NUOVO_INQUILINO), "00054");

    // Without the flag the dates play no part.
    t.subentro_inquilino = 0;
    // The takeover date and the incoming tenant are still set, and 01/10 falls after that date, so
    // only the cleared flag keeps the new role away.
    for (const auto& r : rate_unita(t, piano({"01/10/2025"}), VALUTA_EURO))
        EXPECT_NE(r.ruolo, RUOLO_NUOVO_INQUILINO);
}

TEST(Rate, ScadenzaScritta) {
    Unita u = unita_con_quote(100);
    const Scadenza s = scadenza_rata("01002", u, {RUOLO_PROPRIETARIO, 1, "20250401", Valuta::intero(25)},
                                     modello_rate_preventivo());
    EXPECT_EQ(s.data, "20250401");
    // The instalment names a role, not a person; the person's code is looked up in the unit by
    // that role.
    EXPECT_EQ(s.persona, "00051");
    // Both compound keys are a code followed by the date as yyyymmdd, "00051" + "20250401", so for
    // one person or unit their text order is date order.
    EXPECT_EQ(s.persona_data, "0005120250401");
    EXPECT_EQ(s.unita_data, "0100220250401");
    EXPECT_EQ(s.descrizione, "Rata bilancio preventivo 01/04/2025");
    EXPECT_EQ(s.tipo, TIPO_RATA_PREVENTIVO);
    EXPECT_EQ(s.ruolo, RUOLO_PROPRIETARIO);
    EXPECT_EQ(s.dare, 25);
    EXPECT_EQ(s.data_riferimento, "20250401");
    EXPECT_EQ(s.saldata, 0);
}

TEST(Rate, PianoValido) {
    EXPECT_TRUE(piano_valido(piano({"01/01/2025"})));
    EXPECT_FALSE(piano_valido(piano({})));
    EXPECT_FALSE(piano_valido(piano({"01/01/2025", ""})));
    EXPECT_FALSE(piano_valido(piano({"31/02/2025"})));
    PianoRate tredici = piano({"01/01/2025"});
    // Declares 13 instalments while only the first date is filled in.
    tredici.numero_rate = 13;
    EXPECT_FALSE(piano_valido(tredici));
}
