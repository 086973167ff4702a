/*
 * Keeps one program-wide ParametriStampa value, set and returned by copy.
 */
#include "parametri_stampa.h"

namespace {
ParametriStampa attuali;
}

ParametriStampa parametri_stampa() {
    return attuali;
}
void imposta_parametri_stampa(const ParametriStampa& p) {
    attuali = p;
}
