/*
 * Turns an amount into one unbroken run of Italian words followed by figures. Both entry points
 * round first, lay the whole part out as eleven digits and cut that text by position: two for the
 * billions, then three each for millions, thousands and units. The words come from a table of 1 to
 * 99, built once, and a list of hundreds. Everything from the thousands up is shared; the last
 * three digits are handled by each entry point in its own way.
 */
#include "importo_lettere.h"

#include <array>
#include <cmath>

#include "valuta.h"

namespace importo_lettere {

// Entry 1 is "un", the form that joins a following word, so a caller that ends on 1 must write
// "uno" itself. Entry 0 stays empty.
const std::array<QString, 100>& unita() {
    static const std::array<QString, 100> t = [] {
        std::array<QString, 100> u;
        const char* fino_a_19[] = {"",         "un",     "due",         "tre",      "quattro",
                                   "cinque",   "sei",    "sette",       "otto",     "nove",
                                   "dieci",    "undici", "dodici",      "tredici",  "quattordici",
                                   "quindici", "sedici", "diciassette", "diciotto", "diciannove"};
        for (int i = 1; i < 20; ++i)
            u[i] = fino_a_19[i];
        const char* decine[] = {"venti",    "trenta",   "quaranta", "cinquanta",
                                "sessanta", "settanta", "ottanta",  "novanta"};
        const char* cifre[] = {"", "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove"};
        for (int d = 2; d <= 9; ++d) {
            const QString decina = decine[d - 2];
            u[d * 10] = decina;
            for (int c = 1; c <= 9; ++c) {
                // The tens lose their last vowel before "uno" and "otto".
                const QString base = (c == 1 || c == 8) ? decina.chopped(1) : decina;
                u[d * 10 + c] = base + cifre[c];
            }
        }
        return u;
    }();
    return t;
}

const char* const centinaia[] = {
    "",         "cento",      "duecento",  "trecento", "quattrocento", "cinquecento",
    "seicento", "settecento", "ottocento", "novecento"};

// Billions, millions and thousands of an eleven-digit text.
QString sopra_le_unita(const QString& d) {
    const auto& u = unita();
    QString r;
    const int b = d.mid(0, 2).toInt();
    if (b == 1)
        r += "unmiliardo";
    else if (b > 1)
        r += u[b] + "miliardi";

    const int m = d.mid(2, 3).toInt();
    const int mh = m / 100, mt = m % 100;
    if (m > 99) r += centinaia[mh];
    if (mt > 0) r += u[mt];
    if (m > 1)
        r += "milioni";
    else if (m == 1)
        r += "milione";

    const int k = d.mid(5, 3).toInt();
    const int kh = k / 100, kt = k % 100;
    if (k > 99) r += centinaia[kh];
    // A remainder of 1 gets its word only after a hundred: 101000 gives "centounmila", while 1000
    // gives just "mille".
    if (kt > 1 || (kt == 1 && k > 99)) r += u[kt];
    if (k > 1)
        r += "mila";
    else if (k == 1)
        r += "mille";
    return r;
}

// A whole non-negative number as eleven digits (the routines' range).
QString undici_cifre(std::int64_t n) {
    // Negative numbers count as zero and digits beyond the eleventh are dropped from the left, so
    // the positions read by mid always exist.
    if (n < 0) n = 0;
    return QString::number(n).rightJustified(11, '0').right(11);
}

} // namespace importo_lettere

QString trasformanumero1(double importo) {
    using namespace importo_lettere;
    const std::int64_t intero = Valuta::da_double(importo).arrotonda(0).decimillesimi() / Valuta::SCALA;
    const QString d = undici_cifre(intero);
    return sopra_le_unita(d) + "/" + d.mid(8, 3);
}

QString trasformanumero_decimali(double importo) {
    using namespace importo_lettere;
    const std::int64_t centesimi = Valuta::da_double(importo).arrotonda(2).decimillesimi() / 100;
    const QString d = undici_cifre(centesimi / 100);
    const int c = int(std::llabs(centesimi) % 100);
    QString r = sopra_le_unita(d);
    const int n = d.mid(8, 3).toInt();
    const int h = n / 100, t = n % 100;
    if (h > 0) r += centinaia[h];
    // 1101.50 gives "mille" from the thousands, then "cento" and "uno", so "millecentouno,50".
    if (t == 1)
        r += "uno";
    else if (t > 1)
        r += unita()[t];
    return r + "," + QString::number(c).rightJustified(2, '0');
}
