/*
 * Checks a currency type that counts ten-thousandths in a 64-bit integer, along with the
 * conversion, percentage, quotient and sharing functions built on it. Amounts enter from a double,
 * from Italian text, from whole units or from a raw count, go through one operation, and are
 * compared for exact equality with a figure worked by hand. The rounding rule is what mostly
 * separates the operations: to even, away from zero, half up or down. The lira rate and the
 * currency flag are globals that some tests write, so a test that needs a given value sets it
 * first. The last tests cover the edges of the range, where a result is marked invalid instead of
 * wrapping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "contesto.h"
#include "formato.h"
#include "valuta.h"

namespace {

TEST(LireInEuro, EsempiEArrotondamento) {
    lire_per_euro = 1936.27;
    // Lire on the left, euro on the right, divided by the rate and rounded to cents. 1000000 /
    // 1936.27 is 516.4569 and gives 516.46; 10 lire are 0.00516 and reach one cent, while 5 lire
    // are 0.00258 and vanish.
    const std::pair<double, double> casi[] = {
        {1000000, 516.46},   {1000, 0.52}, {968, 0.50},  {10, 0.01},      {5, 0.00},
        {-1000000, -516.46}, {0, 0},       {-10, -0.01}, {1936.27, 1.00},
    };
    for (auto [lire, euro] : casi) {
        Valuta v = Valuta::da_double(lire);
        // The call overwrites v, so a caller that still needs the lire has to copy them
        // beforehand.
        Valuta r = lire_in_euro(v);
        EXPECT_EQ(r, Valuta::da_double(euro)) << lire;
        EXPECT_EQ(v, r) << "the argument holds the result too";
    }
}

TEST(LireInEuro, CambioZeroDiventaUno) {
    // A zero rate would be a division by zero; the conversion instead stores 1 in the global and
    // goes on, so the amount is only rounded to cents, 12.345 to 12.35.
    lire_per_euro = 0;
    Valuta v = Valuta::da_double(12.345);
    EXPECT_EQ(lire_in_euro(v), Valuta::da_double(12.35));
    EXPECT_EQ(lire_per_euro, 1);
    // The rate is shared by the whole process, and the call above left it at 1.
    lire_per_euro = 1936.27;
}

TEST(Valuta, DaDoubleAlDecimillesimoPiuVicinoPariSulMezzo) {
    // The double is scaled by 10000 and rounded to the nearest integer: 1.23456 is 12345.6 and
    // becomes 12346.
    EXPECT_EQ(Valuta::da_double(1.23456).decimillesimi(), 12346);
    EXPECT_EQ(Valuta::da_double(-1.23454).decimillesimi(), -12345);
    EXPECT_EQ(Valuta::da_double(0.00005).decimillesimi(), 0);   // binary just under the half
    EXPECT_EQ(Valuta::da_double(0.03125).decimillesimi(), 312); // exact ties: to even
    // 0.09375 is exactly 937.5 ten-thousandths and goes up to the even 938, just as 312.5 above
    // goes down to the even 312.
    EXPECT_EQ(Valuta::da_double(0.09375).decimillesimi(), 938);
    EXPECT_DOUBLE_EQ(Valuta::da_double(516.46).in_double(), 516.46);
    // A double that is too large or not a number becomes zero here, not the invalid amount that an
    // overflowing sum gives.
    EXPECT_EQ(Valuta::da_double(1e300), Valuta());
    EXPECT_EQ(Valuta::da_double(std::nan("")), Valuta());
}

TEST(Valuta, TestoItaliano) {
    // A dot groups thousands and is optional, a comma starts the decimals, and the number beside
    // each text is its count of ten-thousandths. Empty text is a valid zero, and blanks around the
    // digits are ignored.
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
    // These give an empty optional. A fifth decimal is refused rather than rounded, and a sign or
    // a comma needs at least one digit.
    for (const char* t : {"abc", "1,2,3", "1,23456", "12a", "-", ",", "1 2"})
        EXPECT_FALSE(Valuta::da_testo(t).has_value()) << t;
}

TEST(Valuta, AritmeticaEsattaEArrotondamenti) {
    // The two become 1000 and 2000 ten-thousandths, so their sum is exactly 3000; as doubles, 0.1
    // + 0.2 is not equal to 0.3.
    Valuta a = Valuta::da_double(0.1), b = Valuta::da_double(0.2);
    EXPECT_EQ(a + b, Valuta::da_double(0.3));
    EXPECT_EQ(b - a - a, Valuta());
    EXPECT_LT(-a, Valuta());
    EXPECT_EQ(a * 3, Valuta::da_double(0.3));

    // A half goes away from zero here, so both signs grow in size; per_difetto below goes towards
    // minus infinity, which takes -0.075 to -0.08 but 0.079 to 0.07.
    EXPECT_EQ(Valuta::da_double(2.345).arrotonda(2), Valuta::da_double(2.35));
    EXPECT_EQ(Valuta::da_double(-2.345).arrotonda(2), Valuta::da_double(-2.35));
    EXPECT_EQ(Valuta::da_double(1499.5).arrotonda(0), Valuta::intero(1500));
    EXPECT_EQ(Valuta::da_double(-0.075).per_difetto(2), Valuta::da_double(-0.08));
    EXPECT_EQ(Valuta::da_double(0.079).per_difetto(2), Valuta::da_double(0.07));

    // The number of decimals follows the global flag at the time of the call; the test leaves it
    // set to euro.
    flag_euro = VALUTA_LIRE;
    EXPECT_EQ(decimali_gestione(), 0);
    flag_euro = VALUTA_EURO;
    EXPECT_EQ(decimali_gestione(), 2);
}

// Figures worked by hand: the currency operations round the exact decimal
// value of the ten-thousandths to the nearest, halves to even.
TEST(ValutaOperazioni, ProdottiQuozientiEPercentuali) {
    // The optional is dereferenced unchecked, so each text in the table must be one that da_testo
    // accepts.
    auto v = [](const char* t) { return *Valuta::da_testo(t); };
    struct CasoOperazione {
        const char* nome;
        Valuta risultato, atteso;
    };
    // The results are computed while the table is built; the loop only compares. 0,0003 per 0,5 is
    // 1.5 ten-thousandths and goes to 2, while 0,0005 per 0,5 is 2.5 and also goes to 2. The rows
    // "down to" round once, downwards: -0,15 at 50 % is -0,075 and gives -0,08. A product too
    // large for the type, or a zero divisor, gives zero.
    const CasoOperazione casi[] = {
        {"10,00 per 3", v("10").per(3), v("30")},
        {"33,3333 per 3", v("33,3333").per(3), v("99,9999")},
        {"100 per 1,5", v("100").per(1.5), v("150")},
        {"0,0003 per 0,5: a half, to even", v("0,0003").per(0.5), v("0,0002")},
        {"0,0005 per 0,5: a half, to even", v("0,0005").per(0.5), v("0,0002")},
        {"-0,0003 per 0,5", v("-0,0003").per(0.5), v("-0,0002")},
        {"1.234,5678 per 0", v("1234,5678").per(0), v("0")},
        {"100,00 diviso 3", v("100").diviso(3), v("33,3333")},
        {"200,00 diviso 3", v("200").diviso(3), v("66,6667")},
        {"-100,00 diviso 3", v("-100").diviso(3), v("-33,3333")},
        {"200,00 diviso 4", v("200").diviso(4), v("50")},
        {"0,0001 diviso 2: a half, to even", v("0,0001").diviso(2), v("0")},
        {"0,0003 diviso 2: a half, to even", v("0,0003").diviso(2), v("0,0002")},
        {"1 diviso 8", v("1").diviso(8), v("0,125")},
        {"diviso 0 gives 0", v("10").diviso(0), v("0")},
        {"1.000,00 at 20 %", v("1000").percentuale(20), v("200")},
        {"1.000,00 at 33,33 %", v("1000").percentuale(33.33), v("333,3")},
        {"-50,00 at 10 %", v("-50").percentuale(10), v("-5")},
        {"0,0003 at 50 %: a half, to even", v("0,0003").percentuale(50), v("0,0002")},
        {"0,0001 at 50 %: a half, to even", v("0,0001").percentuale(50), v("0")},
        {"out of range gives 0", v("1000000000").per(1e12), v("0")},
        {"1,13 at 100 % down to cents", v("1,13").percentuale_per_difetto(100, 2), v("1,13")},
        {"0,03 at 33,33 % down to cents", v("0,03").percentuale_per_difetto(33.33, 2), v("0")},
        {"-0,15 at 50 % down to cents", v("-0,15").percentuale_per_difetto(50, 2), v("-0,08")},
        {"1.001 at 50 % down to units", v("1001").percentuale_per_difetto(50, 0), v("500")},
    };
    for (const auto& c : casi)
        EXPECT_EQ(c.risultato, c.atteso) << c.nome;
}

TEST(ValutaOperazioni, ArrotondamentiPerDecimali) {
    struct CasoArrotondamento {
        const char* x;
        int decimali;
        const char *per_difetto, *meta_su, *arrotonda;
    };
    // Negative decimals round to tens, hundreds or thousands, so -3 means thousands. The three
    // rules part on negative halves: -1.500 gives -2000 downwards, -1000 half up (towards plus
    // infinity) and -2000 away from zero. With 4 decimals nothing is left to round.
    const CasoArrotondamento casi[] = {
        {"33,3333", 2, "33,33", "33,33", "33,33"},      {"2,345", 2, "2,34", "2,35", "2,35"},
        {"-2,345", 2, "-2,35", "-2,34", "-2,35"},       {"0,079", 2, "0,07", "0,08", "0,08"},
        {"-0,075", 2, "-0,08", "-0,07", "-0,08"},       {"200,5", 0, "200", "201", "201"},
        {"-200,5", 0, "-201", "-200", "-201"},          {"-0,0001", 0, "-1", "0", "0"},
        {"34.332,3333", -3, "34000", "34000", "34000"}, {"1.500", -3, "1000", "2000", "2000"},
        {"-1.500", -3, "-2000", "-1000", "-2000"},      {"1,2345", 4, "1,2345", "1,2345", "1,2345"},
    };
    for (const auto& c : casi) {
        Valuta x = *Valuta::da_testo(c.x);
        EXPECT_EQ(x.per_difetto(c.decimali), *Valuta::da_testo(c.per_difetto)) << c.x << " " << c.decimali;
        EXPECT_EQ(x.arrotonda_meta_su(c.decimali), *Valuta::da_testo(c.meta_su)) << c.x << " " << c.decimali;
        EXPECT_EQ(x.arrotonda(c.decimali), *Valuta::da_testo(c.arrotonda)) << c.x << " " << c.decimali;
    }
}

// The Int rules of the instalments and of the withholding tax written with
// these operations give the figures worked in their descriptions.
TEST(ValutaOperazioni, RegoleIntDelleRateEDelleRitenute) {
    auto v = [](const char* t) { return *Valuta::da_testo(t); };
    const Valuta rata_euro = quoziente_valuta(100, 3), rata_lire = quoziente_valuta(100000, 3);
    EXPECT_EQ(rata_euro, v("33,3333"));
    EXPECT_EQ(rata_lire, v("33333,3333"));
    // Euro, Int(100 × x + 0,5) / 100 and Int(x + 0,99).
    EXPECT_EQ(rata_euro.arrotonda_meta_su(2), v("33,33"));
    // Adding 0,99 and rounding down lifts an amount to the next unit only if it exceeds the unit
    // by a cent or more: 33,3333 becomes 34,3233 and gives 34, but 33,005 becomes 33,995 and stays
    // at 33.
    EXPECT_EQ((rata_euro + v("0,99")).per_difetto(0), v("34"));
    EXPECT_EQ((v("33,005") + v("0,99")).per_difetto(0), v("33"));
    EXPECT_EQ((v("33,01") + v("0,99")).per_difetto(0), v("34"));
    // Lire, Int(x) and Int((x + 999) / 1000) × 1000.
    EXPECT_EQ(rata_lire.per_difetto(0), v("33333"));
    // Rounds up to the next thousand: 33333,3333 + 999 is 34332,3333 and gives 34000, while an
    // exact 33000 becomes 33999 and stays where it was.
    EXPECT_EQ((rata_lire + v("999")).per_difetto(-3), v("34000"));
    EXPECT_EQ((v("33000") + v("999")).per_difetto(-3), v("33000"));
    // Instalments by percentages: 50, 30 and 20 % of 1.000,00.
    EXPECT_EQ(parte_percentuale_valuta(1000, 50), v("500"));
    EXPECT_EQ(parte_percentuale_valuta(1000, 30), v("300"));
    EXPECT_EQ(parte_percentuale_valuta(1000, 20), v("200"));
    // Withholding tax: rate × amount / 100, then half up to the lira or the cent.
    EXPECT_EQ(parte_percentuale_valuta(20, 1001).arrotonda_meta_su(0), v("200"));
    // The rate is the first argument here and the amount the second, the reverse of the
    // instalments above; the product is the same. 20 × 1003 / 100 is 200,6 and gives 201.
    EXPECT_EQ(parte_percentuale_valuta(20, 1003).arrotonda_meta_su(0), v("201"));
    EXPECT_EQ(parte_percentuale_valuta(20, 10.03).arrotonda_meta_su(2), v("2,01"));
    EXPECT_EQ(parte_percentuale_valuta(20, 10.02).arrotonda_meta_su(2), v("2,00"));
    EXPECT_EQ(quoziente_valuta(10, 0), Valuta());
}

TEST(ValutaOperazioni, QuoteProporzionali) {
    auto v = [](const char* t) { return *Valuta::da_testo(t); };
    struct CasoQuota {
        double importo, totale, peso, quota;
        const char* valuta;
    };
    // The share is amount / total × weight, so the weights need not add up to the total: 1200 /
    // 500 × 250 is 600. A zero total yields zero instead of a division.
    const CasoQuota casi[] = {
        {1200, 1000, 500, 600, "600"}, // thousandths 500, 300, 200
        {1200, 1000, 300, 360, "360"},
        {1200, 1000, 200, 240, "240"},
        {1200, 500, 250, 600, "600"}, // values not adding up to 1000: still in proportion
        {500, 5, 2, 200, "200"},      // persons 2, 0, 3
        {500, 5, 0, 0, "0"},
        {800, 1000, 600, 480, "480"},               // rest part of a mixed table
        {1000, 0, 500, 0, "0"},                     // a zero sum gives nothing
        {100, 365, 31, 100.0 / 365 * 31, "8,4932"}, // pro rata: 31 days of 365
        {-100, 3, 1, -100.0 / 3, "-33,3333"},
    };
    for (const auto& c : casi) {
        // The doubles are compared for exact equality, so the order of operations counts:
        // multiplying before dividing could change the last bit in rows such as 100 / 365 × 31.
        EXPECT_EQ(quota_proporzionale(c.importo, c.totale, c.peso), c.quota) << c.importo << " " << c.peso;
        EXPECT_EQ(quota_proporzionale_valuta(c.importo, c.totale, c.peso), v(c.valuta))
            << c.importo << " " << c.peso;
    }
    // 100,00 over three equal units, owner 50 % never rounded, tenant 50 % as currency.
    const double q = quota_proporzionale(100, 3, 1);
    EXPECT_EQ(parte_percentuale(q, 50), q * 50 / 100);
    EXPECT_NEAR(parte_percentuale(q, 50), 16.666666666666668, 1e-12);
    EXPECT_EQ(parte_percentuale_valuta(q, 50), v("16,6667"));
    // Mixed table: fixed part 20 % of 1.000,00 over four units, the rest by values.
    const Valuta fisso = v("1000").percentuale(20), rata_fissa = fisso.diviso(4);
    EXPECT_EQ(fisso, v("200"));
    EXPECT_EQ(rata_fissa, v("50"));
    // The remaining 800 over 1000, times a value of 100, is 80; the fixed 50 makes 130.
    EXPECT_EQ(quota_proporzionale((v("1000") - fisso).in_double(), 1000, 100) + rata_fissa.in_double(), 130);
}

TEST(ValutaOperazioni, RipartizionePerPesi) {
    auto v = [](const char* t) { return *Valuta::da_testo(t); };
    const double edifici[] = {600, 400};
    EXPECT_EQ(ripartisci_per_pesi(v("1000"), edifici), (std::vector<Valuta>{v("600"), v("400")}));
    const double nessuno[] = {0, 0};
    // Weights that sum to zero still give one share each, all zero, so the result keeps the length
    // of the weights.
    EXPECT_EQ(ripartisci_per_pesi(v("1000"), nessuno), (std::vector<Valuta>{Valuta(), Valuta()}));
    // Not adjusted: three equal thirds of 100,00 leave 0,0001 over.
    const double uguali[] = {1, 1, 1};
    EXPECT_EQ(ripartisci_per_pesi(v("100"), uguali),
              (std::vector<Valuta>{v("33,3333"), v("33,3333"), v("33,3333")}));
    // The sum takes each weight as currency; the share uses the weight itself.
    const double fini[] = {0.33333, 0.66666};
    // The weights round to 0,3333 and 0,6667 and sum to exactly 1, but the shares use 0.33333 and
    // 0.66666, hence 33,333 and 66,666.
    EXPECT_EQ(somma_pesi(fini), v("1"));
    EXPECT_EQ(ripartisci_per_pesi(v("100"), fini), (std::vector<Valuta>{v("33,333"), v("66,666")}));
    const double valori[] = {500.00004, 300.00004, 199.99994};
    // Each weight is rounded before the sum: 500, 300 and 199,9999. Summing the doubles first
    // would give 1000.00002, that is 1000.
    EXPECT_EQ(somma_pesi(valori), v("999,9999"));
    EXPECT_EQ(ripartisci_per_pesi(v("100"), std::span<const double>()), std::vector<Valuta>());
}

TEST(ValutaOperazioni, AggiuntaACampoDouble) {
    double campo = 0.1;
    // The field is turned into currency, added to and stored back as a double, so it ends equal to
    // the literal 16.7667 to the last bit.
    aggiungi_valuta(campo, *Valuta::da_testo("16,6667"));
    EXPECT_EQ(campo, 16.7667);
    campo = 1.23456; // a stored value with more decimals is taken as currency first
    aggiungi_valuta(campo, Valuta());
    EXPECT_EQ(campo, 1.2346);
}

// Past the type's range no operation wraps around: the result is out of
// range, stays so through every later operation, and no check takes it.
TEST(ValutaOperazioni, IlSuperamentoDellaScalaNonGira) {
    // grezzo takes the raw count of ten-thousandths. The range is symmetric, so either edge can be
    // negated; INT64_MIN lies outside it, and minimo - uno must come out invalid.
    const Valuta massimo = Valuta::grezzo(INT64_MAX), minimo = Valuta::grezzo(-INT64_MAX);
    const Valuta uno = Valuta::grezzo(1);
    struct Caso {
        const char* nome;
        Valuta risultato;
    } casi[] = {
        {"sum", massimo + uno},
        {"difference", minimo - uno},
        {"multiple", Valuta::intero(100000000000000) * 10},
        {"whole units", Valuta::intero(INT64_MAX / 1000)},
        {"rounded up past the top", massimo.arrotonda(2)},
        {"half up past the top", massimo.arrotonda_meta_su(0)},
        {"running total",
         [&] {
             // Each addend is just under 10^18 ten-thousandths. Nine of them stay below the limit
             // of about 9,22 × 10^18, and the tenth crosses it.
             Valuta t;
             for (int i = 0; i < 10; ++i)
                 t += *Valuta::da_testo("99.999.999.999.999,99");
             return t;
         }()},
        {"sticky through a sum back in range", massimo + uno - massimo},
        {"sticky through a negation", -(minimo - uno)},
        {"sticky through a share", (massimo + uno).per(0.5)},
        {"sticky through a rounding", (massimo + uno).per_difetto(2)},
        {"sticky through a conversion",
         [&] {
             // The conversion writes into its argument, so the sum needs a named variable.
             Valuta v = massimo + uno;
             return lire_in_euro(v);
         }()},
    };
    // An invalid amount must show at each way out: it fails both checks, turns into NaN as a
    // double and prints as an error text, never as a plausible figure.
    for (const auto& c : casi) {
        EXPECT_FALSE(c.risultato.valida()) << c.nome;
        EXPECT_FALSE(c.risultato.registrabile()) << c.nome;
        EXPECT_TRUE(std::isnan(c.risultato.in_double())) << c.nome;
        EXPECT_EQ(formatta(c.risultato, "###,##0.00"), "#NUM!") << c.nome;
    }
    // At the edges themselves every operation is still exact.
    EXPECT_EQ((massimo - uno + uno), massimo);
    EXPECT_EQ(-minimo, massimo);
    EXPECT_EQ(Valuta::da_double(-1e14).arrotonda(2), Valuta::intero(-100000000000000));
    Valuta a = massimo;
    // somma_in_scala reports failure and leaves the running amount untouched when the sum would
    // leave the range; otherwise it adds in place and returns true.
    EXPECT_FALSE(Valuta::somma_in_scala(a, uno));
    EXPECT_EQ(a, massimo);
    EXPECT_TRUE(Valuta::somma_in_scala(a, -uno));
    EXPECT_EQ(a, massimo - uno);
}

// Every amount a posting may hold comes back from its record's double as it
// was; past that range it does not.
TEST(ValutaOperazioni, RegistrabileQuantoUnDoubleRestituisce) {
    // The bound is exclusive: m - 1 may be recorded, m itself may not, and the same holds for the
    // negative side.
    const std::int64_t m = Valuta::MASSIMO_REGISTRABILE;
    for (std::int64_t n : {m - 1, -(m - 1), m - 3, m / 2 + 1, std::int64_t(2251799813685247)}) {
        const Valuta v = Valuta::grezzo(n);
        EXPECT_TRUE(v.registrabile()) << n;
        EXPECT_EQ(Valuta::da_double(v.in_double()), v) << n;
    }
    EXPECT_FALSE(Valuta::grezzo(m).registrabile());
    EXPECT_FALSE(Valuta::grezzo(-m).registrabile());
    int persi = 0;
    // Out here neighbouring doubles lie further apart than one ten-thousandth, so some of these
    // 200 consecutive counts come back as a different one. One loss is enough to show that the
    // limit is needed.
    for (std::int64_t n = 4 * m; n < 4 * m + 200; ++n)
        persi += Valuta::da_double(Valuta::grezzo(n).in_double()) != Valuta::grezzo(n);
    EXPECT_GT(persi, 0) << "beyond the range a double no longer keeps every ten-thousandth";
}

} // namespace
