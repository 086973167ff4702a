// The accumulation's cell against the unit field it stands for: after every
// add, the double it gives is bit for bit the one the field would hold.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "ripartizione.h"

namespace test_cella_accumulo_cpp {
struct SequenzaCella {
    std::uint64_t s = 88172645463325252ULL;
    std::uint64_t operator()() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    std::int64_t tra(std::int64_t limite) { return std::int64_t((*this)() % std::uint64_t(2 * limite + 1)) - limite; }
};
} // namespace test_cella_accumulo_cpp

using namespace test_cella_accumulo_cpp;

// The cell keeps a count only where da_double(in_double(n)) == n: below 2^50 in size.
TEST(CellaAccumulo, AndataERitornoSottoIlLimite) {
    SequenzaCella caso;
    const std::int64_t limite = CellaAccumulo::LIMITE_CONTEGGIO;
    std::vector<std::int64_t> conteggi = {0, 1, -1, 5, -5, limite - 1, -(limite - 1), limite / 3, 123456789012345};
    for (int i = 0; i < 200000; ++i)
        conteggi.push_back(caso.tra(limite - 1) >> (caso() % 50));
    for (std::int64_t n : conteggi)
        ASSERT_EQ(Valuta::da_double(Valuta::grezzo(n).in_double()).decimillesimi(), n) << n;
}

// Mixed double and currency adds, from values an earlier run left (not on the
// ten-thousandth, a negative zero), small and large, across the limit and back.
TEST(CellaAccumulo, ComeIlCampoDellUnita) {
    SequenzaCella caso;
    for (int serie = 0; serie < 2000; ++serie) {
        const double inizi[] = {0.0, -0.0, 100000 / 7.0, -3.00005, 1e15 / 3};
        double campo = inizi[serie % 5];
        CellaAccumulo cella(campo);
        // Counts far past the limit too, where a count kept on would lose the field's last digit.
        const std::int64_t ampiezze[] = {100000000, CellaAccumulo::LIMITE_CONTEGGIO / 2, std::int64_t(1) << 54};
        const std::int64_t ampiezza = ampiezze[serie % 3];
        for (int k = 0; k < 60; ++k) {
            if (caso() % 3 == 0) {
                const double x = double(caso.tra(ampiezza)) / double(1 + caso() % 7);
                campo += x;
                cella.somma_doppio(x);
            } else {
                const Valuta v = Valuta::grezzo(caso.tra(ampiezza));
                aggiungi_valuta(campo, v);
                cella.somma_valuta(v);
            }
            ASSERT_EQ(std::bit_cast<std::uint64_t>(cella.in_double()), std::bit_cast<std::uint64_t>(campo))
                << "serie " << serie << " passo " << k << ": " << cella.in_double() << " " << campo;
        }
    }
}
