/*
 * Stores one replaceable callback and forwards each key to it, if set.
 */
#include "apri_voce.h"

namespace apri_voce {
std::function<void(const QString&)>& apertura() {
    // Built on the first call, so static initialisation order does not matter.
    static std::function<void(const QString&)> f;
    return f;
}
} // namespace apri_voce

void imposta_apri_voce_menu(std::function<void(const QString& chiave)> apri) {
    apri_voce::apertura() = std::move(apri);
}

bool apri_voce_menu(const QString& chiave) {
    if (!apri_voce::apertura()) return false;
    apri_voce::apertura()(chiave);
    return true;
}
