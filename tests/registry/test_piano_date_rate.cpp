/*
 * Checks the due dates that piano_date_rate spreads from a first date, and the stored password
 * forms that codifica_password writes, verifica_password reads and password_da_rinnovare judges.
 * The date cases compare whole lists or single entries. The password cases encode a text and
 * verify it again, or start from stored forms written out by hand, so that forms already in
 * archives stay readable.
 */
#include <gtest/gtest.h>

#include "password.h"
#include "piano_date_rate.h"

TEST(PianoDateRate, EsempiDelPiano) {
    struct Caso {
        QString prima;
        int n;
        QStringList attese;
    };
    // The step is 12 / n months, and the day is taken from the first date again at each step: with
    // 4 instalments 31/08 gives 30/11, 28/02 and then 31/05, not 28/05.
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
    // Being a divisor of 12 is not enough: 1 and 2 give no dates either, so of the numbers from 0
    // to 13 only 3, 4, 6 and 12 make a plan.
    for (int n : {1, 2, 5, 7, 8, 9, 10, 11, 0, 13})
        EXPECT_TRUE(piano_date_rate("10/01/2025", n).isEmpty()) << n;
}

TEST(Password, HashSalatoConTrimEMaiuscole) {
    const QString p = codifica_password("  Segreto ", 1000);
    EXPECT_TRUE(p.startsWith("pbkdf2$1000$"));
    EXPECT_FALSE(p.contains("Segreto"));
    // The salt makes two forms of one password differ, so a password can be checked only through
    // verifica_password, not by comparing forms.
    EXPECT_NE(p, codifica_password("Segreto", 1000)); // a new salt each time
    EXPECT_TRUE(verifica_password("Segreto", p));
    EXPECT_TRUE(verifica_password("   Segreto   ", p));
    EXPECT_FALSE(verifica_password("segreto", p));
    EXPECT_FALSE(verifica_password("", p));
    EXPECT_FALSE(verifica_password("Segreto", "pbkdf2$1000$rotto"));
    EXPECT_TRUE(codifica_password("   ").isEmpty());
}

// The published test vector of PBKDF2-HMAC-SHA256 ("password", "salt", 4096
// iterations) as a stored form: forms stored by any count still verify, and
// those older than the present one are to be renewed.
TEST(Password, IterazioniConservateConLHash) {
    const QString vettore =
        "pbkdf2$4096$" + QString::fromLatin1(QByteArray("salt").toBase64()) + "$" +
        QString::fromLatin1(
            QByteArray::fromHex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a")
                .toBase64());
    EXPECT_TRUE(verifica_password("password", vettore));
    EXPECT_FALSE(verifica_password("passwore", vettore));
    const QString oggi = codifica_password("Segreto");
    EXPECT_TRUE(oggi.startsWith("pbkdf2$600000$")) << oggi.toStdString();
    EXPECT_TRUE(verifica_password("Segreto", oggi));
    // A count below today's 600000 asks for renewal, as 4096 and 120000 do; an empty form has
    // nothing to renew.
    const std::pair<QString, bool> forme[] = {
        {"", false},     {"def" + QString(12, QChar('#')), true}, // the shifted form
        {vettore, true}, {codifica_password("Segreto", 120000), true},
        {oggi, false},   {"pbkdf2$1000$rotto", false}, // never verifies: nothing to renew it from
    };
    for (const auto& [forma, da_rinnovare] : forme)
        EXPECT_EQ(password_da_rinnovare(forma), da_rinnovare) << forma.toStdString();
}

TEST(Password, FormaPrecedenteAncoraLetta) {
    // "abc" padded to 15 with blanks, each code raised by 3 (a blank becomes '#').
    QString vecchia = "def" + QString(12, QChar('#'));
    EXPECT_TRUE(verifica_password(" abc", vecchia));
    EXPECT_FALSE(verifica_password("ABC", vecchia));
}
