#include <gtest/gtest.h>

#include "password.h"
#include "piano_date_rate.h"

TEST(PianoDateRate, EsempiDellaSpecifica) {
    struct Caso {
        QString prima;
        int n;
        QStringList attese;
    };
    const Caso casi[] = {
        {"31/01/2025",
         12,
         {"31/01/2025", "28/02/2025", "31/03/2025", "30/04/2025", "31/05/2025", "30/06/2025", "31/07/2025",
          "31/08/2025", "30/09/2025", "31/10/2025", "30/11/2025", "31/12/2025"}},
        {"15/11/2025",
         6,
         {"15/11/2025", "15/01/2026", "15/03/2026", "15/05/2026", "15/07/2026", "15/09/2026"}},
        {"31/08/2025", 4, {"31/08/2025", "30/11/2025", "28/02/2026", "31/05/2026"}},
        {"30/12/2025", 3, {"30/12/2025", "30/04/2026", "30/08/2026"}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(piano_date_rate(c.prima, c.n), c.attese) << c.prima.toStdString();
}

TEST(PianoDateRate, FebbraioSempre28EAltriNumeriNessunaData) {
    const QStringList d = piano_date_rate("29/01/2024", 12);
    ASSERT_EQ(d.size(), 12);
    EXPECT_EQ(d[1], "28/02/2024");
    EXPECT_EQ(d[2], "29/03/2024");
    for (int n : {1, 2, 5, 7, 8, 9, 10, 11, 0, 13})
        EXPECT_TRUE(piano_date_rate("10/01/2025", n).isEmpty()) << n;
}

TEST(Password, HashSalatoConTrimEMaiuscole) {
    const QString p = codifica_password("  Segreto ", 1000);
    EXPECT_TRUE(p.startsWith("pbkdf2$1000$"));
    EXPECT_FALSE(p.contains("Segreto"));
    EXPECT_NE(p, codifica_password("Segreto", 1000)); // a new salt each time
    EXPECT_TRUE(verifica_password("Segreto", p));
    EXPECT_TRUE(verifica_password("   Segreto   ", p));
    EXPECT_FALSE(verifica_password("segreto", p));
    EXPECT_FALSE(verifica_password("", p));
    EXPECT_FALSE(verifica_password("Segreto", "pbkdf2$1000$rotto"));
    EXPECT_TRUE(codifica_password("   ").isEmpty());
}

TEST(Password, FormaPrecedenteAncoraLetta) {
    // "abc" padded to 15 with blanks, each code raised by 3 (a blank becomes '#').
    QString vecchia = "def" + QString(12, QChar('#'));
    EXPECT_TRUE(verifica_password(" abc", vecchia));
    EXPECT_FALSE(verifica_password("ABC", vecchia));
}
