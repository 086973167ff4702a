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

// The plan's percentages pass when both their running total, rounded to a
// whole number at each instalment, and their exact sum make 100. A refusal
// names the window's text when the exact sum is not 100, and otherwise says
// what the rounding made of a sum that is 100.
TEST(VerificaPercentualiRate, RegolaPassoPassoESommaEsatta) {
    const QString somma = "La somma delle percentuali delle rate inserite manualmente non è uguale a 100%";
    const auto arrotondate = [](int totale) {
        return QString("Le percentuali delle rate inserite manualmente, arrotondate all'unità rata per rata, "
                       "danno %1%: vanno corrette in modo che anche così diano 100%")
            .arg(totale);
    };
    struct CasoPercentuali {
        std::vector<double> perc;
        QString rifiuto; // empty: accepted
    };
    const CasoPercentuali casi[] = {
        {{25, 25, 25, 25}, ""},
        {{50, 50}, ""},
        {{50.5, 49.5}, ""}, // 50 (to the even), then 100
        {{100}, ""},
        {{0, 100, 0}, ""},
        {{60, 60, -20}, ""},
        {{33.33, 33.33, 33.34}, arrotondate(99)}, // 33, 66, 99, in all 100
        {{33.5, 33.5, 33}, arrotondate(101)},     // 34, 68, 101, in all 100
        {{33.3, 33.3, 33.4}, arrotondate(99)},
        {{50, 40}, somma},
        {{50.4, 49.5}, somma}, // 50 then 100 by the steps, but 99.90 in all
        {{49.6, 49.6}, somma}, // 50 then 100 by the steps, but 99.20 in all
        {{100.4, 0.1}, somma},
        {{}, somma},
    };
    for (const auto& c : casi) {
        std::string nome;
        for (double p : c.perc)
            nome += std::to_string(p) + " ";
        SCOPED_TRACE(nome);
        EXPECT_EQ(verifica_percentuali_rate(c.perc), c.rifiuto.isEmpty());
        EXPECT_EQ(rifiuto_percentuali_rate(c.perc).toStdString(), c.rifiuto.toStdString());
    }
    // A window with a text of its own has it for a sum that is not 100.
    EXPECT_EQ(rifiuto_percentuali_rate({40, 50}, "Altro testo"), "Altro testo");
    EXPECT_EQ(rifiuto_percentuali_rate({33.33, 33.33, 33.34}, "Altro testo"), arrotondate(99));
}
