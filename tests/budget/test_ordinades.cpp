/*
 * Checks ordinades, which sorts a vector of rows by a key that the caller's function draws from
 * each row. It is tried on fixed lists, on random rows against a slow two-pass reference sort, and
 * with a key made of several parts. The rows carry a text and an amount beside the key, so the
 * tests can see that a row moves whole and that rows of equal key keep their order.
 */
#include <gtest/gtest.h>

#include <random>

#include "ordinades.h"

namespace test_ordinades_cpp {
struct RigaOrd {
    RigaOrd(const QString& k, const QString& t = {}, double i = 0) : chiave(k), testo(t), importo(i) {}
    QString chiave;
    QString testo;
    double importo;
    // Compares all three fields, so the random test also notices two rows of equal key that have
    // changed places.
    bool operator==(const RigaOrd&) const = default;
};

// The two passes as the report sort was first written: bubble descending, then ascending.
void due_passaggi(std::vector<RigaOrd>& r) {
    // As an int, an empty vector gives n - 1 = -1 and both loops are skipped; an unsigned size
    // would wrap to a huge bound.
    const int n = int(r.size());
    for (int i = 1; i <= n - 1; ++i) {
        bool scambio = false;
        for (int j = 0; j < n - i; ++j)
            if (minore_ordinale(r[j].chiave, r[j + 1].chiave)) {
                // The comparison is strict, so rows of equal key are never swapped and keep their
                // entry order through both passes.
                std::swap(r[j], r[j + 1]);
                scambio = true;
            }
        if (!scambio) break;
    }
    for (int i = 1; i <= n - 1; ++i) {
        bool scambio = false;
        for (int j = 0; j < n - i; ++j)
            if (minore_ordinale(r[j + 1].chiave, r[j].chiave)) {
                std::swap(r[j], r[j + 1]);
                scambio = true;
            }
        if (!scambio) break;
    }
}

QStringList chiavi(const std::vector<RigaOrd>& r) {
    QStringList l;
    for (const auto& x : r)
        l << x.chiave;
    return l;
}

auto per_chiave = [](const RigaOrd& r) { return r.chiave; };
} // namespace test_ordinades_cpp

using namespace test_ordinades_cpp;

TEST(Ordinades, OrdineOrdinale) {
    std::vector<RigaOrd> r{{"b"}, {"B"}, {"a"}, {"A"}, {""}};
    ordinades(r, per_chiave);
    EXPECT_EQ(chiavi(r), (QStringList{"", "A", "B", "a", "b"}));

    // The space (0x20) sorts before the digit 1 (0x31), and È (U+00C8) after Z: no language rules
    // are applied.
    std::vector<RigaOrd> s{{"Pulizia scale"}, {"Pulizia"}, {"Pulizia1"}, {"È"}, {"Z"}};
    ordinades(s, per_chiave);
    EXPECT_EQ(chiavi(s), (QStringList{"Pulizia", "Pulizia scale", "Pulizia1", "Z", "È"}));

    // By code unit, not by code point: a character beyond U+FFFF (a surrogate pair) before U+FFFF.
    const QString oltre = QString::fromUtf16(u"\U0001F600"), ultimo(QChar(0xFFFF));
    std::vector<RigaOrd> u{{ultimo}, {oltre}, {"z"}};
    ordinades(u, per_chiave);
    EXPECT_EQ(chiavi(u), (QStringList{"z", oltre, ultimo}));

    std::vector<RigaOrd> vuota;
    ordinades(vuota, per_chiave);
    std::vector<RigaOrd> una{{"x", "sola", 1}};
    ordinades(una, per_chiave);
    EXPECT_EQ(una[0].testo, "sola");
}

TEST(Ordinades, StabileEConICompagni) {
    std::vector<RigaOrd> r{{"b", "1", 1}, {"a", "2", 2}, {"b", "3", 3}, {"a", "4", 4}, {"b", "5", 5}};
    ordinades(r, per_chiave);
    QStringList testi;
    for (const auto& x : r) {
        testi << x.testo;
        EXPECT_EQ(x.importo, x.testo.toDouble());
    }
    // The two rows "a" come first in entry order (2, 4), then the three rows "b" (1, 3, 5).
    EXPECT_EQ(testi, (QStringList{"2", "4", "1", "3", "5"}));
}

TEST(Ordinades, ComeIDuePassaggi) {
    std::mt19937 gen(20250101);
    // Index 5 is the last letter of the six, so the string's terminator is never drawn. Length 0
    // gives empty keys, and short keys from few letters make duplicates likely.
    std::uniform_int_distribution<int> lunghezza(0, 4), lettera(0, 5);
    const char16_t alfabeto[] = u" aAbBé";
    for (int prova = 0; prova < 50; ++prova) {
        std::vector<RigaOrd> r;
        for (int i = 0; i < 60; ++i) {
            QString k;
            for (int n = lunghezza(gen); n > 0; --n)
                k += QChar(alfabeto[lettera(gen)]);
            r.push_back({k, QString::number(i), double(i)});
        }
        // Copied before either sort runs, so both start from the same order of equal keys.
        std::vector<RigaOrd> atteso = r;
        due_passaggi(atteso);
        ordinades(r, per_chiave);
        ASSERT_EQ(r, atteso) << "prova " << prova;
    }
}

TEST(Ordinades, ChiaveInParti) {
    // Joined, "Acqua" + "Zeta" would sort after "AcquaCalda" + "Alfa"; by parts
    // the group "Acqua" stays whole.
    struct RigaParti {
        QString gruppo, voce;
    };
    std::vector<RigaParti> r{{"Acqua", "Zeta"}, {"AcquaCalda", "Alfa"}, {"Acqua", "Beta"}};
    ordinades(r, [](const RigaParti& x) { return QStringList{x.gruppo, x.voce}; });
    EXPECT_EQ(r[0].voce, "Beta");
    EXPECT_EQ(r[1].voce, "Zeta");
    EXPECT_EQ(r[2].gruppo, "AcquaCalda");
}
