/*
 * Converts text to code page 1252 one byte per UTF-16 unit, handing the whole string to Qt's
 * Latin-1 conversion when no unit needs the table.
 */
#include "codifica.h"

#include <algorithm>

QByteArray in_cp1252(const QString& testo) {
    // The characters where code page 1252 differs from Latin-1 (0x80 to 0x9F).
    static const char16_t speciali[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                          0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    // Most text is Latin-1 alone, where the two code pages agree.
    if (std::all_of(testo.begin(), testo.end(), [](QChar c) {
            const char16_t u = c.unicode();
            return u < 0x80 || (u >= 0xA0 && u <= 0xFF);
        }))
        return testo.toLatin1();
    QByteArray b;
    b.reserve(testo.size());
    for (QChar c : testo) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            b += char(u);
            continue;
        }
        // Stays for whatever the table lacks, U+0080 to U+009F included; a character stored as a
        // surrogate pair gives two "?".
        char sostituto = '?';
        // Zero entries are bytes without a character here, so they never match. U+2013 is at index
        // 22: 0x80 + 22 = 0x96.
        for (int i = 0; i < 32; ++i)
            if (speciali[i] && speciali[i] == u) sostituto = char(0x80 + i);
        b += sostituto;
    }
    return b;
}
