#include "controlli_ingresso.h"

#include <QString>
#include <cmath>

#include "date.h"

bool numero_ammesso(double valore, double minimo, double massimo, int decimali) {
    if (!std::isfinite(valore) || valore < minimo || valore > massimo) return false;
    const double scalato = valore * std::pow(10.0, decimali);
    // A typed decimal is not exact in binary: allow the rounding of its conversion.
    return std::abs(scalato - std::round(scalato)) < 1e-6 + 1e-12 * std::abs(scalato);
}

bool data_memorizzata_valida(const QString& aaaammgg) {
    bool cifre = aaaammgg.size() == 8;
    for (QChar c : aaaammgg)
        cifre = cifre && c >= '0' && c <= '9';
    QString t = cifre ? aaaammgg_in_data(aaaammgg) : QString();
    return data_valida(t);
}
