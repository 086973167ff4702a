/*
 * Turns typed centimetres into twips and back, and judges page measures on the result. Text goes
 * through valore_decimale to cm_in_twip, and both the validity check and the paper-size search
 * compare the whole twips that come out. Unreadable text becomes 0, which the validity check
 * refuses.
 */
#include "formato_pagina.h"

#include <cfenv>
#include <cmath>
#include <limits>

double valore_decimale(QString& testo) {
    // Just the first comma becomes a point, so "1,2,3" turns into "1.2,3" and reads as 1.2.
    const int virgola = int(testo.indexOf(','));
    if (virgola >= 0) testo[virgola] = '.';
    QString t;
    for (QChar c : testo)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') t += c;
    // The longest beginning that is a number: sign, digits, point, digits, exponent.
    int i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const int inizio_cifre = i;
    // isDigit also accepts digits of other scripts, hence the limit to ASCII.
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
        ++i;
    int cifre = i - inizio_cifre;
    if (i < t.size() && t[i] == '.') {
        ++i;
        const int dopo = i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
            ++i;
        cifre += i - dopo;
    }
    if (cifre == 0) return 0;
    int fine = i;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        int j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        const int esponente = j;
        while (j < t.size() && t[j].isDigit() && t[j].unicode() < 128)
            ++j;
        // An exponent without digits is dropped: "3E" reads as 3.
        if (j > esponente) fine = j;
    }
    QString numero = t.left(fine);
    for (QChar& c : numero)
        if (c == 'D' || c == 'd') c = 'E';
    bool ok = false;
    const double v = numero.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

std::int32_t cm_in_twip(const QString& testo) {
    // valore_decimale rewrites its argument, so it gets a copy.
    QString copia = testo;
    const double v = valore_decimale(copia) * 567.0;
    // Halves go to the even neighbour (the default rounding mode).
    std::fesetround(FE_TONEAREST);
    // "1,5" gives 850.5 and becomes 850; "2,5" gives 1417.5 and becomes 1418.
    const double r = std::nearbyint(v);
    // Clamped before the cast, which is undefined for a double outside the range.
    if (r >= double(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (r <= double(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(r);
}

QString twip_in_cm(float twip) {
    return QString::number((double(twip) + 0.0005) / 567.0, 'f', 2).replace('.', ',');
}

const std::array<FormatoCarta, 6>& formati_carta() {
    static const std::array<FormatoCarta, 6> f = {{{"A4", 11906, 16837},
                                                   {"A5", 8418, 11906},
                                                   {"B5", 9978, 14174},
                                                   {"Lettera", 12240, 15840},
                                                   {"Legale", 12240, 20160},
                                                   {"Personalizzato", 0, 0}}};
    return f;
}

bool valida_formato_pagina(const QString& sinistro, const QString& superiore, const QString& destro,
                           const QString& inferiore, const QString& altezza, const QString& larghezza) {
    // 64 bits keep 2 * w from overflowing when a huge width was clamped to the 32-bit maximum.
    const std::int64_t l = cm_in_twip(sinistro), t = cm_in_twip(superiore), r = cm_in_twip(destro),
                       b = cm_in_twip(inferiore), h = cm_in_twip(altezza), w = cm_in_twip(larghezza);
    return l > 0 && l <= w && r > 0 && r <= w && t > 0 && t <= h && b > 0 && b <= h && w > 0 && 2 * w <= 32767 &&
           h > 0 && h <= 32767;
}

int riconosci_formato_carta(const QString& larghezza, const QString& altezza) {
    const std::int64_t w = cm_in_twip(larghezza), h = cm_in_twip(altezza);
    const auto& f = formati_carta();
    // Two decimals lose up to about 3 twips: A4's height 16837 shows as "29,69", which reads back
    // as 16834. The tolerance of 4 absorbs that. Width and height are not swapped, so a sideways
    // A4 counts as custom.
    for (int i = 0; i < FORMATO_PERSONALIZZATO; ++i)
        if (std::abs(w - f[i].larghezza) <= 4 && std::abs(h - f[i].altezza) <= 4) return i;
    return FORMATO_PERSONALIZZATO;
}
