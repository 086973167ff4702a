#include "valuta.h"

#include <cmath>

#include "contesto.h"

Valuta Valuta::da_double(double v) {
    // Scaled in double and rounded to even, as the conversion of the stored
    // doubles has always been done.
    double x = std::nearbyint(v * double(SCALA));
    // A damaged record must not give an undefined conversion: out of range is 0.
    if (!std::isfinite(x) || std::fabs(x) >= 9.2e18) return Valuta();
    return grezzo(static_cast<std::int64_t>(x));
}

std::optional<Valuta> Valuta::da_testo(const QString& testo) {
    QString t = testo.trimmed();
    if (t.isEmpty()) return Valuta();
    bool negativo = false;
    if (t.startsWith('-') || t.startsWith('+')) {
        negativo = t.startsWith('-');
        t = t.mid(1).trimmed();
    }
    QString intera = t, decimali;
    if (int virgola = t.indexOf(','); virgola >= 0) {
        intera = t.left(virgola);
        decimali = t.mid(virgola + 1);
    }
    intera.remove('.');
    if (intera.isEmpty() && decimali.isEmpty()) return std::nullopt;
    if (decimali.size() > 4 || intera.size() > 14) return std::nullopt;
    for (QChar c : intera + decimali)
        if (!(c.isDigit() && c.unicode() < 128)) return std::nullopt;
    std::int64_t n = intera.isEmpty() ? 0 : intera.toLongLong();
    n *= SCALA;
    if (!decimali.isEmpty()) n += decimali.leftJustified(4, '0').toLongLong();
    return grezzo(negativo ? -n : n);
}

namespace {
std::int64_t passo(int decimali) {
    std::int64_t p = 1;
    for (int i = decimali; i < 4; ++i)
        p *= 10;
    return p;
}
} // namespace

Valuta Valuta::arrotonda(int decimali) const {
    std::int64_t p = passo(decimali);
    std::int64_t a = n_ < 0 ? -n_ : n_;
    std::int64_t r = (a + p / 2) / p * p;
    return grezzo(n_ < 0 ? -r : r);
}

Valuta Valuta::per_difetto(int decimali) const {
    std::int64_t p = passo(decimali);
    std::int64_t q = n_ / p;
    if (n_ % p != 0 && n_ < 0) --q;
    return grezzo(q * p);
}

int decimali_gestione() {
    return flag_euro == VALUTA_EURO ? 2 : 0;
}

Valuta lire_in_euro(Valuta& importo) {
    if (lire_per_euro == 0) lire_per_euro = 1;
    bool negativo = importo < Valuta();
    Valuta quoziente = Valuta::da_double(importo.assoluto().in_double() / lire_per_euro);
    std::int64_t millesimi = quoziente.decimillesimi() / 10;
    std::int64_t centesimi = millesimi / 10 + (millesimi % 10 >= 5 ? 1 : 0);
    Valuta euro = Valuta::grezzo(centesimi * 100);
    importo = negativo ? -euro : euro;
    return importo;
}
