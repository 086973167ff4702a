#include "carattere_adattato.h"

#include <QString>

#include "VSPrinter.h"

void adatta_dimensione_a_riga(VSPrinter& stampa, const QString& riga) {
    while (stampa.dimensione() > 6 && stampa.larghezza_testo(riga) > stampa.larghezza_riga())
        stampa.imposta_dimensione(stampa.dimensione() - 0.5);
}
