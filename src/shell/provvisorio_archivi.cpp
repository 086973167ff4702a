/*
 * Keeps one Parametri per data folder in a map held in memory, filed under the value cartella_dati
 * has at each call.
 */
#include "provvisorio_archivi.h"

#include <QDir>
#include <map>

#include "contesto.h"

Parametri rec_param;
Parametri rec_param_w;
QString descrizione_condominio_provvisoria;

namespace {
std::map<QString, Parametri>& archivio() {
    static std::map<QString, Parametri> a;
    return a;
}
} // namespace

bool provvisorio_apri_condo() {
    return !cartella_dati.isEmpty() && QDir(cartella_dati).exists();
}

bool provvisorio_leggi_param(Parametri& rec) {
    auto it = archivio().find(cartella_dati);
    // When nothing was stored for this folder, the caller's record is left as it was.
    if (it == archivio().end()) return false;
    rec = it->second;
    return true;
}

bool provvisorio_scrivi_param(const Parametri& rec) {
    if (!QDir(cartella_dati).exists()) return false;
    archivio()[cartella_dati] = rec;
    return true;
}
