#include "parametri_stampa.h"

#include "archivi.h"

// The parameter record read at start-up (and saved by the parameters window)
// is the one source of these values.
ParametriStampa parametri_stampa() {
    return {rec_param.orientamento_stampa, rec_param.zoom_anteprima, rec_param.stile_sfondo};
}

void imposta_parametri_stampa(const ParametriStampa& p) {
    rec_param.orientamento_stampa = p.orientamento_stampa;
    rec_param.zoom_anteprima = p.zoom_anteprima;
    rec_param.stile_sfondo = p.stile_sfondo;
}
