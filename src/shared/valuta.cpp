/*
 * Parses, scales, rounds and shares out money amounts held as a whole number of ten-thousandths in
 * 64 bits. The rounding methods work on that integer with the step given by passo(), so binary
 * fractions play no part in them. An amount out of range travels as an invalid value, which the
 * scaling and rounding methods hand back unchanged. The conversions at the end depend on the
 * shared settings flag_euro and lire_per_euro.
 */
#include "valuta.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

#include "contesto.h"

namespace valuta_cpp {

// Ten-thousandths in one step of the given decimals (4 → 1, 2 → 100, -3 → 10^7).
std::int64_t passo(int decimali) {
    // The clamp keeps the step between 1 and 10^10: it fits 64 bits and can be divided by.
    decimali = std::clamp(decimali, -6, 4);
    std::int64_t p = 1;
    for (int i = decimali; i < 4; ++i)
        p *= 10;
    return p;
}

// Greatest whole number not above a / p (p > 0).
std::int64_t quoziente_per_difetto(std::int64_t a, std::int64_t p) {
    std::int64_t q = a / p;
    // Division truncates towards zero, so a negative inexact quotient goes one lower: -7 / 2 gives
    // -3, then -4.
    if (a % p != 0 && a < 0) --q;
    return q;
}

} // namespace valuta_cpp

bool Valuta::in_scala(double v) {
    return valuta_cpp::decimillesimi_in_scala(std::nearbyint(v * double(SCALA)));
}

// On failure `a` keeps its old value.
bool Valuta::somma_in_scala(Valuta& a, Valuta b) {
    const Valuta s = a + b;
    if (!s.valida()) return false;
    a = s;
    return true;
}

bool migliaia_al_loro_posto(const QString& intera) {
    if (!intera.contains('.')) return true;
    const QStringList gruppi = intera.split('.');
    if (gruppi.front().isEmpty() || gruppi.front().size() > 3) return false;
    for (qsizetype i = 1; i < gruppi.size(); ++i)
        if (gruppi[i].size() != 3) return false;
    return true;
}

// Blank text is zero, while a lone sign or comma is refused. "-1.234,5" gives -12345000
// ten-thousandths.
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
    // A dot only between thousands: "12.50" is no amount at all, never 1.250.
    if (!migliaia_al_loro_posto(intera)) return std::nullopt;
    intera.remove('.');
    if (intera.isEmpty() && decimali.isEmpty()) return std::nullopt;
    // Fourteen whole digits times 10^4 stay below 10^18, so the arithmetic below cannot overflow.
    if (decimali.size() > 4 || intera.size() > 14) return std::nullopt;
    for (QChar c : intera + decimali)
        if (!(c.isDigit() && c.unicode() < 128)) return std::nullopt;
    std::int64_t n = intera.isEmpty() ? 0 : intera.toLongLong();
    n *= SCALA;
    // Padding on the right gives the digits their place: ",5" becomes 5000, not 5.
    if (!decimali.isEmpty()) n += decimali.leftJustified(4, '0').toLongLong();
    return grezzo(negativo ? -n : n);
}

Valuta Valuta::per(double fattore) const {
    if (!valida()) return *this;
    return valuta_cpp::da_decimillesimi(double(n_) * fattore);
}

Valuta Valuta::diviso(double divisore) const {
    if (!valida()) return *this;
    if (divisore == 0) return Valuta();
    return valuta_cpp::da_decimillesimi(double(n_) / divisore);
}

Valuta Valuta::percentuale(double percento) const {
    if (!valida()) return *this;
    return valuta_cpp::da_decimillesimi(double(n_) * percento / 100);
}

// Rounds towards minus infinity: 10% of 1.2345 to 2 decimals is 0.12, of -1.2345 is -0.13. The
// product needs 128 bits.
Valuta Valuta::percentuale_per_difetto(double percento, int decimali) const {
    if (!valida()) return *this;
    // Ten-thousandths times ten-thousandths of a per cent: the unit is 10^-10.
    const __int128 prodotto = __int128(n_) * __int128(da_double(percento).n_);
    const __int128 p = __int128(valuta_cpp::passo(decimali)) * 100 * SCALA;
    __int128 q = prodotto / p;
    if (prodotto % p != 0 && prodotto < 0) --q;
    const __int128 r = q * valuta_cpp::passo(decimali);
    if (r <= MINIMO_ || r > INT64_MAX) return fuori_scala();
    return grezzo(std::int64_t(r));
}

// Halves go away from zero, since the magnitude is rounded and the sign put back: -1.235 to 2
// decimals gives -1.24.
Valuta Valuta::arrotonda(int decimali) const {
    if (!valida()) return *this;
    std::int64_t p = valuta_cpp::passo(decimali);
    std::int64_t a = n_ < 0 ? -n_ : n_;
    // Rounding up past the largest amount is out of range too.
    if (a > INT64_MAX - p / 2) return fuori_scala();
    std::int64_t r = (a + p / 2) / p;
    if (__builtin_mul_overflow(r, p, &r)) return fuori_scala();
    return grezzo(n_ < 0 ? -r : r);
}

Valuta Valuta::per_difetto(int decimali) const {
    if (!valida()) return *this;
    const std::int64_t p = valuta_cpp::passo(decimali);
    return Valuta::grezzo(valuta_cpp::quoziente_per_difetto(n_, p)) * p;
}

// Halves go upwards whatever the sign: -1.235 to 2 decimals gives -1.23, where arrotonda() gives
// -1.24.
Valuta Valuta::arrotonda_meta_su(int decimali) const {
    if (!valida()) return *this;
    const std::int64_t p = valuta_cpp::passo(decimali);
    if (n_ > INT64_MAX - p / 2) return fuori_scala();
    return Valuta::grezzo(valuta_cpp::quoziente_per_difetto(n_ + p / 2, p)) * p;
}

double quota_proporzionale(double importo, double totale, double peso) {
    if (totale == 0) return 0;
    return importo / totale * peso;
}

Valuta quota_proporzionale_valuta(double importo, double totale, double peso) {
    return Valuta::da_double(quota_proporzionale(importo, totale, peso));
}

Valuta quoziente_valuta(double importo, double divisore) {
    if (divisore == 0) return Valuta();
    return Valuta::da_double(importo / divisore);
}

Valuta somma_pesi(std::span<const double> pesi) {
    Valuta s;
    for (double p : pesi)
        s += Valuta::da_double(p);
    return s;
}

// Gives one share per weight, in the same order, all zero when the weights total zero. Each share
// is converted on its own and no remainder is handed out, so the shares of 100 over three equal
// weights need not add up to 100.
std::vector<Valuta> ripartisci_per_pesi(Valuta importo, std::span<const double> pesi) {
    const double totale = somma_pesi(pesi).in_double();
    std::vector<Valuta> quote;
    quote.reserve(pesi.size());
    for (double p : pesi)
        quote.push_back(quota_proporzionale_valuta(importo.in_double(), totale, p));
    return quote;
}

// Adding through Valuta brings the field back to four decimals each time, so binary error does not
// build up.
void aggiungi_valuta(double& campo, Valuta importo) {
    campo = (Valuta::da_double(campo) + importo).in_double();
}

int decimali_gestione() {
    return flag_euro == VALUTA_EURO ? 2 : 0;
}

// Converts `importo` in place and also returns it. A zero rate is replaced by 1 in the shared
// setting, and stays so for later calls.
Valuta lire_in_euro(Valuta& importo) {
    if (lire_per_euro == 0) lire_per_euro = 1;
    if (!importo.valida()) return importo;
    bool negativo = importo < Valuta();
    Valuta quoziente = Valuta::da_double(importo.assoluto().in_double() / lire_per_euro);
    std::int64_t millesimi = quoziente.decimillesimi() / 10;
    // The third decimal decides the cent: 12350 gives 1235 thousandths, then 124 cents. The sign
    // was set aside, so negative amounts round symmetrically.
    std::int64_t centesimi = millesimi / 10 + (millesimi % 10 >= 5 ? 1 : 0);
    Valuta euro = Valuta::grezzo(centesimi * 100);
    importo = negativo ? -euro : euro;
    return importo;
}
