/*
 * Pins the exact text formatta gives for a number under a pattern, and how allinea_destra and
 * accoda_a_destra place such a text in a fixed-width column. The number cases run as tables of
 * value, pattern and expected text, with single checks for Valuta amounts, which must follow the
 * same rounding and sign rules as doubles. pattern_data is checked beside the date cases, since it
 * tells date patterns from number patterns. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "formato.h"
#include "valuta.h"

namespace {

struct CasoFormato {
    double valore;
    const char* pattern;
    const char* atteso;
};

TEST(Formatta, TabellaDeiPattern) {
    // Here the comma groups and the point marks decimals, while the output is Italian: 1234.56
    // under ###,##0.00 gives 1.234,56. A # prints no digit for a bare zero, so 0.4 under
    // ###,###,### is empty. Halves round away from zero on the decimal as written: 1.005 gives
    // 1,01 although its double lies just below. A value that rounds to zero drops its sign, and
    // digits beyond the pattern are kept.
    const CasoFormato casi[] = {
        {1234567, "###,###,##0", "1.234.567"},
        {0, "###,###,##0", "0"},
        {-1250000, "###,###,##0", "-1.250.000"},
        {1234567.6, "###,###,##0", "1.234.568"},
        {1000000000, "###,###,###", "1.000.000.000"},
        {0, "###,###,###", ""},
        {0.4, "###,###,###", ""},
        {-0.4, "###,###,###", ""},
        {999, "###,###,###", "999"},
        {1234.56, "###,##0.00", "1.234,56"},
        {0, "###,##0.00", "0,00"},
        {0.5, "###,##0.00", "0,50"},
        {-0.004, "###,##0.00", "0,00"},
        {-1234.5, "###,##0.00", "-1.234,50"},
        {2.675, "###,##0.00", "2,68"},
        {1.005, "###,##0.00", "1,01"},
        {-2.345, "###,##0.00", "-2,35"},
        {9.995, "##0.00", "10,00"},
        {10000000, "#,###,##0.00", "10.000.000,00"},
        {1250, "#,###,##0.00", "1.250,00"},
        {1234567.891, "####,##0.00", "1.234.567,89"},
        {12.3456, "##0.000", "12,346"},
        {7, "00000000", "00000007"},
        {12345678, "00000000", "12345678"},
        {123456789, "00000000", "123456789"},
        {42, "000", "042"},
        {5, "00", "05"},
        {51, "00000", "00051"},
        {2345.5, "00000000000", "00000002346"},
        {2345.5, "00000000000.00", "00000002345,50"},
        {0, "0", "0"},
        {12, "####", "12"},
        {0, "####", ""},
        {1234567, "#######", "1234567"},
        {3.14159, "0.00", "3,14"},
        {0.25, "#0.00", "0,25"},
        {0.25, "###0.00", "0,25"},
        {1234.5, "###0.00", "1234,50"},
        {12345678901.0, "#,###,###,###", "12.345.678.901"},
        {0, "#,###,###,##0", "0"},
        {-5, "##,###,##0", "-5"},
    };
    // EXPECT lets the loop go on after a failing row, so one run reports them all.
    for (const auto& c : casi)
        EXPECT_EQ(formatta(c.valore, c.pattern), QString(c.atteso)) << c.valore << " " << c.pattern;
}

TEST(Formatta, ValutaComeIlDouble) {
    EXPECT_EQ(formatta(Valuta::da_double(1234.565), "###,##0.00"), "1.234,57");
    // Half a cent rounds away from zero, and the sign stays because the result is not zero.
    EXPECT_EQ(formatta(Valuta::da_double(-0.005), "###,##0.00"), "-0,01");
    EXPECT_EQ(formatta(Valuta::intero(1000000000), "###,###,###"), "1.000.000.000");
    EXPECT_EQ(formatta(Valuta(), "###,###,###"), "");
    // grezzo takes the raw count of ten-thousandths, so -1 is -0.0001 and prints as an unsigned
    // zero.
    EXPECT_EQ(formatta(Valuta::grezzo(-1), "#,###,##0.00"), "0,00");
}

// The spreadsheet's Italian patterns go through the same function.
TEST(Formatta, PatternItalianiDelFoglio) {
    // The separators swap roles: #.### groups, so 1234 gives 1.234, while 0,000 asks for three
    // decimals, so 7 gives 7,000. A percent sign multiplies by 100. Semicolons split positive,
    // negative and zero sections, and the negative one supplies its own marks: -5 gives (5)
    // without a minus.
    const CasoFormato casi[] = {
        {1234.5, "#.##0,00", "1.234,50"},
        {1234567, "#.##0", "1.234.567"},
        {1234.5, "#.##0", "1.235"},
        {1234.567, "#.##0,00", "1.234,57"},
        {-1234.5, "#.##0,00", "-1.234,50"},
        {0, "#.##0,00", "0,00"},
        {999.999, "#.##0,00", "1.000,00"},
        {1.25, "0,0", "1,3"},
        {0.5, "0,0", "0,5"},
        {0.04, "0,0", "0,0"},
        {-0.04, "0,0", "0,0"},
        {1.25, "0,00", "1,25"},
        {1.25, "0,000", "1,250"},
        {7, "0,000", "7,000"},
        {1234, "#.###", "1.234"},
        {1234567, "#.###", "1.234.567"},
        {1234.25, "#.##0,0", "1.234,3"},
        {1000000, "#.##0,0", "1.000.000,0"},
        {7, "#", "7"},
        {0, "#", ""},
        {0.125, "0,00%", "12,50%"},
        {1234.5, "general", "1234,5"},
        {1234.5, "", "1234,5"},
        {0.1 + 0.2, "general", "0,3"},
        {-5, "#.##0;(#.##0)", "(5)"},
        {0, "#.##0;(#.##0);\"zero\"", "zero"},
        {12, "\"€ \"#.##0,00", "€ 12,00"},
        {1234567, "#.##0.", "1.235"}, // a group point at the end scales by thousands
        {1234567, "#,##0,", "1.235"},
        {std::nan(""), "#.##0,00", "#NUM!"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(formatta(c.valore, c.pattern), QString::fromUtf8(c.atteso)) << c.valore << " " << c.pattern;
    EXPECT_EQ(formatta(*Valuta::da_testo("1234,5"), "#.##0,00"), "1.234,50");
    EXPECT_EQ(formatta(*Valuta::da_testo("-0,004"), "#.##0,00"), "0,00");
}

// Dates and times of the spreadsheets: the value is the serial day number.
TEST(Formatta, DateEOre) {
    // The fraction is the time of day: 0.75 of 24 hours is 18:00. Times must be rounded, not cut:
    // 0.5208333333 is a hair under 12:30 and would otherwise show 12:29. mm means month or minutes
    // by its neighbours, and [h] counts hours across days, so 1.5 gives 36:00.
    const CasoFormato casi[] = {
        {40675, "dd/mm/yyyy", "12/05/2011"},
        {40675, "d/m/yy", "12/5/11"},
        {40675, "dd.mm.yyyy", "12.05.2011"},
        {40675, "d mmmm yyyy", "12 maggio 2011"},
        {40675, "ddd d mmm", "gio 12 mag"},
        {40675, "dddd", "giovedì"},
        {40675, "mmm-yy", "mag-11"},
        {40675.75, "dd/mm/yyyy hh:mm", "12/05/2011 18:00"},
        {0.5208333333, "h:mm", "12:30"},
        {0.5208333333, "h:mm AM/PM", "12:30 PM"},
        {0.0423611111, "hh:mm:ss", "01:01:00"},
        {1.5, "[h]:mm", "36:00"},
        {1, "dd/mm/yyyy", "01/01/1900"},
        {61, "dd/mm/yyyy", "01/03/1900"}, // after the spreadsheets' 29 February 1900
        {45658, "DD/MM/YYYY", "01/01/2025"},
        {-1, "dd/mm/yyyy", "#NUM!"},
        {40675, "\"Data: \"dd/mm/yyyy", "Data: 12/05/2011"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(formatta(c.valore, c.pattern), QString::fromUtf8(c.atteso)) << c.valore << " " << c.pattern;
    EXPECT_TRUE(pattern_data("dd/mm/yyyy"));
    EXPECT_TRUE(pattern_data("[h]:mm"));
    EXPECT_FALSE(pattern_data("#.##0,00"));
    // The m stands inside quotes, so it is literal text and must not make this a date pattern.
    EXPECT_FALSE(pattern_data("\"mq \"0"));
    EXPECT_FALSE(pattern_data("general"));
}

TEST(CampoFisso, LeCifreNonSiTaglianoMai) {
    EXPECT_EQ(allinea_destra("1.234,56", 12), "    1.234,56");
    EXPECT_EQ(allinea_destra("1.000.000.000", 12), "1.000.000.000");

    // Fits: exactly as a plain right-aligned field.
    QString riga = "Pulizie scale                 ";
    accoda_a_destra(riga, "1.250,00", 12);
    EXPECT_EQ(riga, "Pulizie scale                     1.250,00");

    // Too long: it takes blanks before it and still ends on the same column.
    QString lunga = "Pulizie scale                 ";
    // Thirteen characters in a field of twelve: one trailing blank of the line is given up.
    accoda_a_destra(lunga, "10.000.000,00", 12);
    EXPECT_EQ(lunga.size(), riga.size());
    EXPECT_TRUE(lunga.endsWith(" 10.000.000,00"));
    EXPECT_TRUE(lunga.startsWith("Pulizie scale"));

    // No blanks to take: the line is pushed, the figure stays whole.
    QString piena = "Descrizione";
    accoda_a_destra(piena, "1.000.000.000", 12);
    EXPECT_EQ(piena, "Descrizione1.000.000.000");
    // The only blank is kept as a separator, so the line ends one column further right.
    QString stretta = "Descrizione ";
    accoda_a_destra(stretta, "1.000.000.000", 12);
    EXPECT_EQ(stretta, "Descrizione 1.000.000.000");

    QString vuota;
    accoda_a_destra(vuota, "1.000.000.000", 12);
    EXPECT_EQ(vuota, "1.000.000.000");
}

} // namespace
