#include <gtest/gtest.h>

#include "piano_date_rate.h"

TEST(PianoDateMensile, GiornoDigitatoEFebbraioSempre28) {
    struct CasoMensile {
        QString prima;
        int n;
        QStringList attese;
    };
    const CasoMensile casi[] = {
        {"31/01/2025",
         12,
         {"31/01/2025", "28/02/2025", "31/03/2025", "30/04/2025", "31/05/2025", "30/06/2025", "31/07/2025",
          "31/08/2025", "30/09/2025", "31/10/2025", "30/11/2025", "31/12/2025"}},
        {"15/11/2025", 3, {"15/11/2025", "15/12/2025", "15/01/2026"}},
        {"31/01/2025", 4, {"31/01/2025", "28/02/2025", "31/03/2025", "30/04/2025"}},
        // Only February caps the day, in a leap year too.
        {"29/02/2024", 3, {"29/02/2024", "29/03/2024", "29/04/2024"}},
        {"30/01/2024", 2, {"30/01/2024", "28/02/2024"}},
        {"20/11/2025", 4, {"20/11/2025", "20/12/2025", "20/01/2026", "20/02/2026"}},
        {"05/03/2025", 1, {"05/03/2025"}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(piano_date_mensile(c.prima, c.n), c.attese) << c.prima.toStdString() << " " << c.n;
    for (int n : {0, 13, -1})
        EXPECT_TRUE(piano_date_mensile("10/01/2025", n).isEmpty()) << n;
    for (const char* d : {"31/02/2025", "__/__/____", "", "1/1/2025"})
        EXPECT_TRUE(piano_date_mensile(d, 3).isEmpty()) << d;
}

TEST(VerificaPercentualiRate, RegolaPassoPassoESommaEsatta) {
    struct CasoPercentuali {
        std::vector<double> perc;
        bool accettate;
    };
    const CasoPercentuali casi[] = {
        {{25, 25, 25, 25}, true},
        {{50, 50}, true},
        {{50.5, 49.5}, true}, // 50 (to the even), then 100
        {{100}, true},
        {{0, 100, 0}, true},
        {{33.3, 33.3, 33.4}, false},    // 33, 66, 99
        {{33.5, 33.5, 33}, false},      // 34, 68, 101
        {{33.33, 33.33, 33.34}, false}, // 33, 66, 99
        {{50.4, 49.5}, false},          // 50 then 100 by the steps, but 99.90 in all
        {{49.6, 49.6}, false},          // 50 then 100 by the steps, but 99.20 in all
        {{}, false},
        {{60, 60, -20}, true},
    };
    for (const auto& c : casi) {
        std::string nome;
        for (double p : c.perc)
            nome += std::to_string(p) + " ";
        EXPECT_EQ(verifica_percentuali_rate(c.perc), c.accettate) << nome;
    }
}
