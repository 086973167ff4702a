#include "carattere_adattato.h"

#include <QString>
#include <algorithm>

#include "VSPrinter.h"

namespace {

// Smaller than 7 points a report reads better on landscape paper; nothing prints smaller than 6.
constexpr double DIMENSIONE_MINIMA_VERTICALE = 7;
constexpr double DIMENSIONE_MINIMA = 6;

// Steps down from `dimensione` to the largest size (not below the floor) at
// which the line fits across and a page holds `righe` lines.
double dimensione_che_entra(VSPrinter& stampa, const QString& riga, double dimensione, int righe) {
    stampa.imposta_dimensione(dimensione);
    while (stampa.dimensione() > DIMENSIONE_MINIMA &&
           (stampa.larghezza_testo(riga) > stampa.larghezza_riga() || stampa.righe_per_pagina() < righe))
        stampa.imposta_dimensione(stampa.dimensione() - 0.5);
    return stampa.dimensione();
}

} // namespace

void adatta_dimensione_a_riga(VSPrinter& stampa, const QString& riga, int righe_pagina) {
    const double iniziale = stampa.dimensione();
    const double verticale = dimensione_che_entra(stampa, riga, iniziale, 0);
    // Turning the paper is only possible while nothing stands on it.
    const bool vuoto = stampa.numero_pagine() == 1 && stampa.pagine().front().righe.empty();
    if (verticale >= DIMENSIONE_MINIMA_VERTICALE || stampa.orientamento() == 1 || !vuoto) return;
    // Landscape paper holds fewer lines: a page keeps those of the portrait page.
    stampa.imposta_dimensione(iniziale);
    const int righe = righe_pagina > 0 ? std::min(righe_pagina, stampa.righe_per_pagina()) : 0;
    stampa.imposta_orientamento(1);
    const double orizzontale = dimensione_che_entra(stampa, riga, iniziale, righe);
    if (orizzontale > verticale) return;
    stampa.imposta_orientamento(0);
    stampa.imposta_dimensione(verticale);
}

void adatta_dimensione_a_righe(VSPrinter& stampa, const QStringList& righe, int righe_pagina) {
    // Widths grow with the size alike, so the widest line at one size is the widest at every size.
    const QString* piu_larga = nullptr;
    double larghezza = -1;
    for (const QString& r : righe)
        if (const double l = stampa.larghezza_testo(r); l > larghezza) {
            larghezza = l;
            piu_larga = &r;
        }
    adatta_dimensione_a_riga(stampa, piu_larga ? *piu_larga : QString(), righe_pagina);
}
