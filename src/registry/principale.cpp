#include "principale.h"

#include <cstdlib>

#if __has_include("finestra.h")
#include "finestra.h"
void mostra_stato_condominio(const QString& testo) {
    imposta_stato_condominio(testo);
}
void abilita_ripartizione_supercondominio(bool disponibile) {
    imposta_voce_menu("c4", disponibile);
}
#else
// Without the main window's helpers there is no main window to write to.
void mostra_stato_condominio(const QString&) {}
void abilita_ripartizione_supercondominio(bool) {}
#endif

std::function<void()> termina_programma = [] { std::exit(0); };
