#include <gtest/gtest.h>

#include <cmath>

#include "contesto.h"
#include "valuta.h"

namespace {

TEST(LireInEuro, EsempiEArrotondamento) {
    lire_per_euro = 1936.27;
    const std::pair<double, double> casi[] = {
        {1000000, 516.46},   {1000, 0.52}, {968, 0.50},  {10, 0.01},      {5, 0.00},
        {-1000000, -516.46}, {0, 0},       {-10, -0.01}, {1936.27, 1.00},
    };
    for (auto [lire, euro] : casi) {
        Valuta v = Valuta::da_double(lire);
        Valuta r = lire_in_euro(v);
        EXPECT_EQ(r, Valuta::da_double(euro)) << lire;
        EXPECT_EQ(v, r) << "the argument holds the result too";
    }
}

TEST(LireInEuro, CambioZeroDiventaUno) {
    lire_per_euro = 0;
    Valuta v = Valuta::da_double(12.345);
    EXPECT_EQ(lire_in_euro(v), Valuta::da_double(12.35));
    EXPECT_EQ(lire_per_euro, 1);
    lire_per_euro = 1936.27;
}

TEST(Valuta, DaDoubleAlDecimillesimoPiuVicinoPariSulMezzo) {
    EXPECT_EQ(Valuta::da_double(1.23456).decimillesimi(), 12346);
    EXPECT_EQ(Valuta::da_double(-1.23454).decimillesimi(), -12345);
    EXPECT_EQ(Valuta::da_double(0.00005).decimillesimi(), 0);   // binary just under the half
    EXPECT_EQ(Valuta::da_double(0.03125).decimillesimi(), 312); // exact ties: to even
    EXPECT_EQ(Valuta::da_double(0.09375).decimillesimi(), 938);
    EXPECT_DOUBLE_EQ(Valuta::da_double(516.46).in_double(), 516.46);
    EXPECT_EQ(Valuta::da_double(1e300), Valuta());
    EXPECT_EQ(Valuta::da_double(std::nan("")), Valuta());
}

TEST(Valuta, TestoItaliano) {
    const std::pair<const char*, std::int64_t> buoni[] = {
        {"1.234,56", 12345600},
        {"1234,56", 12345600},
        {"-1.234,5", -12345000},
        {"0,5", 5000},
        {",25", 2500},
        {"12", 120000},
        {"", 0},
        {"  7 ", 70000},
        {"1.000.000", 10000000000},
        {"0,0001", 1},
    };
    for (auto [t, n] : buoni) {
        auto v = Valuta::da_testo(t);
        ASSERT_TRUE(v.has_value()) << t;
        EXPECT_EQ(v->decimillesimi(), n) << t;
    }
    for (const char* t : {"abc", "1,2,3", "1,23456", "12a", "-", ",", "1 2"})
        EXPECT_FALSE(Valuta::da_testo(t).has_value()) << t;
}

TEST(Valuta, AritmeticaEsattaEArrotondamenti) {
    Valuta a = Valuta::da_double(0.1), b = Valuta::da_double(0.2);
    EXPECT_EQ(a + b, Valuta::da_double(0.3));
    EXPECT_EQ(b - a - a, Valuta());
    EXPECT_LT(-a, Valuta());
    EXPECT_EQ(a * 3, Valuta::da_double(0.3));

    EXPECT_EQ(Valuta::da_double(2.345).arrotonda(2), Valuta::da_double(2.35));
    EXPECT_EQ(Valuta::da_double(-2.345).arrotonda(2), Valuta::da_double(-2.35));
    EXPECT_EQ(Valuta::da_double(1499.5).arrotonda(0), Valuta::intero(1500));
    EXPECT_EQ(Valuta::da_double(-0.075).per_difetto(2), Valuta::da_double(-0.08));
    EXPECT_EQ(Valuta::da_double(0.079).per_difetto(2), Valuta::da_double(0.07));

    flag_euro = VALUTA_LIRE;
    EXPECT_EQ(decimali_gestione(), 0);
    flag_euro = VALUTA_EURO;
    EXPECT_EQ(decimali_gestione(), 2);
}

} // namespace
