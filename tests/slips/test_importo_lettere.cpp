/*
 * Runs one table of amounts through the two functions that write a number in Italian words.
 * trasformanumero1 spells the thousands and above and leaves the last three digits as figures
 * after a slash; trasformanumero_decimali spells the whole part and adds the cents as figures.
 */
#include <gtest/gtest.h>

#include "importo_lettere.h"

namespace test_importo_lettere_cpp {

TEST(ImportoLettere, TabellaDegliImporti) {
    struct CasoLettere {
        double importo;
        // Rounded to whole units first: 1235.56 becomes 1236, so "mille/236"; below a thousand
        // there are no words, just "/021".
        const char* senza_decimali;
        // A whole part of zero gets no word, so 0.5 is ",50".
        const char* con_decimali;
    } casi[] = {
        {0, "/000", ",00"},
        {1, "/001", "uno,00"},
        {21.40, "/021", "ventuno,40"},
        {101, "/101", "centouno,00"},
        {1000, "mille/000", "mille,00"},
        {14000, "quattordicimila/000", "quattordicimila,00"},
        {14, "/014", "quattordici,00"},
        {21000, "ventunomila/000", "ventunomila,00"},
        {28000, "ventottomila/000", "ventottomila,00"},
        {23000, "ventitremila/000", "ventitremila,00"},
        {101000, "centounmila/000", "centounmila,00"},
        {1235.56, "mille/236", "milleduecentotrentacinque,56"},
        {1000000, "unmilione/000", "unmilione,00"},
        {101000000, "centounmilioni/000", "centounmilioni,00"},
        {2500000, "duemilionicinquecentomila/000", "duemilionicinquecentomila,00"},
        {1000000000, "unmiliardo/000", "unmiliardo,00"},
        {3001001, "tremilionimille/001", "tremilionimilleuno,00"},
        {14014014, "quattordicimilioniquattordicimila/014",
         "quattordicimilioniquattordicimilaquattordici,00"},
        {91098, "novantunomila/098", "novantunomilanovantotto,00"},
        // Rounded to the cent once, then split: never "dodici,00".
        {12.996, "/013", "tredici,00"},
        {0.5, "/001", ",50"},
        {99999999999, "novantanovemiliardinovecentonovantanovemilioninovecentonovantanovemila/999",
         "novantanovemiliardinovecentonovantanovemilioninovecentonovantanovemilanovecentonovantanove,00"},
    };
    for (const auto& c : casi) {
        // The amount is added to a failure's message because it alone tells which row of the table
        // went wrong.
        EXPECT_EQ(trasformanumero1(c.importo), c.senza_decimali) << c.importo;
        EXPECT_EQ(trasformanumero_decimali(c.importo), c.con_decimali) << c.importo;
    }
}

} // namespace test_importo_lettere_cpp
