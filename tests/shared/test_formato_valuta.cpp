// Currency amounts under the plain digit patterns of reports and lists are
// formatted on their integer count: the text is the one the general way gives.

#include <gtest/gtest.h>

#include "formato.h"
#include "valuta.h"

TEST(FormatoValuta, IlModoVeloceDaIlTestoDelModoGenerale) {
    const char* const pattern[] = {"###,###,###", "###,###,##0", "###,##0.00", "#,###,###,###", "#,###,##0.00",
                                   "#,###,###,##0", "00000000", "0.0", "#.##0,00", "#.##0", "0,000", "#,##0.0000",
                                   "##0.000", "#"};
    const std::int64_t valori[] = {0, 1, 4999, 5000, 5001, -5000, -4999, 12345, 99995, -99995, 10000,
                                   123456789012, -123456789012, 999999999999999, 125, -125, 7};
    for (const char* p : pattern)
        for (std::int64_t n : valori) {
            const Valuta v = Valuta::grezzo(n);
            // The double of an amount of four decimals goes the general way with the same digits.
            EXPECT_EQ(formatta(v, p).toStdString(), formatta(v.in_double(), p).toStdString()) << p << " " << n;
        }
    EXPECT_EQ(formatta(Valuta::grezzo(123456789), "#,###,##0.00"), "12.345,68");
    EXPECT_EQ(formatta(Valuta::grezzo(-49), "###,##0.00"), "0,00");
    EXPECT_EQ(formatta(Valuta::grezzo(0), "###,###,###"), "");
}
