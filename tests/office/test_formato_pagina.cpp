// The page dialog's measures and checks, without the dialog.

#include <gtest/gtest.h>

#include "formato_pagina.h"

namespace {

// A centimetre counts as 567 twips, so "21" gives 11907 and "1,2" gives 680 (from 680,4). A half
// goes to the even whole number, which is why 2,5 rounds up and 3,5 rounds down. Blanks inside the
// number are ignored, text that is no number gives 0, and a value too large for 32 bits stops at
// the largest one.
TEST(ConversioniPagina, CentimetriInTwipConLaVirgolaOIlPunto) {
    struct CasoTwip {
        const char* testo;
        std::int32_t twip;
    } casi[] = {{"2,5", 1418},  // 1417,5 to the even neighbour
                {"2.5", 1418},  {"3,5", 1984}, // 1984,5 likewise
                {"1,2,3", 680}, // only the first comma: 1,2
                {"", 0},        {"abc", 0},    {" 2 , 5", 1418}, {"21", 11907}, {"29,7", 16840},
                {"-1", -567},   {"1e10", 2147483647}};
    for (const CasoTwip& c : casi)
        EXPECT_EQ(cm_in_twip(c.testo), c.twip) << c.testo;
    // This has to be a variable, because the call rewrites its argument; reading then stops at the
    // second comma.
    QString t = "1,5,5";
    EXPECT_DOUBLE_EQ(valore_decimale(t), 1.5);
    EXPECT_EQ(t, "1.5,5"); // the text itself gets the point
}

// The way back divides by the same 567, always with two decimals and a comma: 16837 / 567 is
// 29,695 less a hair, hence 29,69 and not 29,70.
TEST(ConversioniPagina, TwipInCentimetri) {
    EXPECT_EQ(twip_in_cm(11906), "21,00");
    EXPECT_EQ(twip_in_cm(16837), "29,69");
    EXPECT_EQ(twip_in_cm(12240), "21,59");
    EXPECT_EQ(twip_in_cm(15840), "27,94");
    EXPECT_EQ(twip_in_cm(1440), "2,54");
    EXPECT_EQ(twip_in_cm(0), "0,00");
}

// Height comes before width in these rows. Each margin is held against the paper on its own, so 15
// and 15 pass on a width of 21. An empty or unreadable margin fails the page, though cm_in_twip
// would turn it into 0.
TEST(ConversioniPagina, LaPaginaValida) {
    struct CasoPagina {
        const char *sx, *su, *dx, *in, *alt, *larg;
        bool valida;
    } casi[] = {
        {"2,54", "2,54", "2,54", "2,54", "29,69", "21", true},
        {"2,54", "2,54", "2,54", "2,54", "29,69", "28,89", true},  // 16 381 twips across
        {"2,54", "2,54", "2,54", "2,54", "29,69", "28,90", false}, // 16 386
        {"2,54", "2,54", "2,54", "2,54", "57,79", "21", true},     // 32 767 down
        {"2,54", "2,54", "2,54", "2,54", "57,80", "21", false},
        {"21", "2,54", "2,54", "2,54", "29,69", "21", true}, // a margin as wide as the paper
        {"21,01", "2,54", "2,54", "2,54", "29,69", "21", false},
        {"", "2,54", "2,54", "2,54", "29,69", "21", false},
        {"2,54", "2,54", "2,54", "abc", "29,69", "21", false},
        {"15", "2,54", "15", "2,54", "29,69", "21", true}, // margins are not summed
    };
    for (const CasoPagina& c : casi)
        EXPECT_EQ(valida_formato_pagina(c.sx, c.su, c.dx, c.in, c.alt, c.larg), c.valida)
            << c.sx << " " << c.alt << " " << c.larg;
}

// Width comes first here, unlike in valida_formato_pagina. The results are positions in
// formati_carta(), so reordering that table changes them; a height of 30 instead of 29,7 is
// already enough to match no named size.
TEST(ConversioniPagina, IlFormatoCartaRiconosciuto) {
    EXPECT_EQ(riconosci_formato_carta("21", "29,7"), 0); // 11 907 x 16 840: "A4"
    EXPECT_EQ(riconosci_formato_carta("21", "30"), FORMATO_PERSONALIZZATO);
    EXPECT_EQ(riconosci_formato_carta("21,59", "27,94"), 3);
    EXPECT_EQ(riconosci_formato_carta("14,85", "21"), 1);
    EXPECT_EQ(std::string(formati_carta()[FORMATO_PERSONALIZZATO].nome), "Personalizzato");
}

} // namespace
