/*
 * Keeps one shared map of window builders by key.
 */
#include "finestre.h"

namespace {
std::map<QString, CreaFinestra>& registro() {
    // Built on first use, so registrations during static initialisation find it ready.
    static std::map<QString, CreaFinestra> r;
    return r;
}
} // namespace

void registra_finestra(const QString& chiave, CreaFinestra crea) { registro()[chiave] = std::move(crea); }
const std::map<QString, CreaFinestra>& finestre_registrate() { return registro(); }
