/*
 * Copies the building grid's headings, cells and totals into the sheet as text, then sets fonts,
 * alignment, borders and column widths. Empty cells and totals are not written.
 */
#include "foglio_edificio.h"

#include "F1Book.h"
#include "vista_edificio.h"

void carica_edificio_nel_foglio(F1Book& f, const ModelloEdificio& m, int colonne) {
    const int C = colonne;
    const int N = m.rowCount();
    for (int c = 0; c < C; ++c)
        f.imposta_testo(1, c + 1, m.intestazione(c));
    for (int c = 0; c < C; ++c)
        for (int r = 0; r < N; ++r) {
            // Model positions count from 0 and sheet positions from 1: with 10 units, the rows
            // fill 3 to 12 and the totals go in row 13.
            const QString t = m.testo(r, c);
            if (!t.isEmpty()) f.imposta_testo(r + 3, c + 1, t);
        }
    for (int c = 0; c < C; ++c) {
        const QString t = m.piede(c);
        if (!t.isEmpty()) f.imposta_testo(N + 3, c + 1, t);
    }
    FontCella grassetto;
    grassetto.nome = "ARIAL";
    grassetto.dimensione = 10;
    grassetto.grassetto = true;
    grassetto.colore = QColor(0, 0, 0);
    f.imposta_font({1, 1, 1, C + 1}, grassetto);
    f.imposta_allineamento({3, 7, N + 4, C + 1}, ALLINEA_DESTRA, false, ALLINEA_MEZZO, 0);
    // Colour value 4 is red 4, green 0, blue 0: a near black.
    if (C >= 7) f.imposta_bordi({N + 3, 7, N + 3, C}, -1, -1, -1, 2, -1, 0, {}, {}, {}, QColor(4, 0, 0));
    f.adatta_colonne({1, 1, N + 5, C});
    f.imposta_cella_attiva(1, 1);
    f.seleziona(1, 1, 1, 1);
}
