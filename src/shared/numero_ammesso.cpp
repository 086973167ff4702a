#include "numero_ammesso.h"

#include <cmath>

bool numero_ammesso(double valore, double minimo, double massimo, int decimali) {
    if (!std::isfinite(valore) || valore < minimo || valore > massimo) return false;
    const double scalato = valore * std::pow(10.0, decimali);
    // A typed decimal is not exact in binary: allow the rounding of its conversion.
    return std::abs(scalato - std::round(scalato)) < 1e-6 + 1e-12 * std::abs(scalato);
}
