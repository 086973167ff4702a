/*
 * Forwards status text and menu state to the window helpers; program ending stays replaceable.
 */
#include "principale.h"

#include <cstdlib>

void mostra_stato_condominio(const QString& testo) {
    imposta_stato_condominio(testo);
}
void abilita_ripartizione_supercondominio(bool disponibile) {
    imposta_voce_menu("c4", disponibile);
}
std::function<void()> termina_programma = [] { std::exit(0); };
