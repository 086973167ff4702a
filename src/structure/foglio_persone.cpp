/*
 * Writes rows of text into a sheet from its top left cell, in two layouts, and leaves that cell
 * active. The copy functions run the same writers on the report sheet, between its start and its
 * conclusion.
 */
#include "foglio_persone.h"

#include "F1Book.h"
#include "Foglio.h"

namespace {
// Returns the length of the longest row, since rows may differ: a title can hold one cell while
// the headings below hold several.
int scrivi_righe(F1Book& b, const QVector<QStringList>& righe) {
    int colonne = 0;
    for (int r = 0; r < righe.size(); ++r) {
        colonne = std::max(colonne, int(righe[r].size()));
        for (int c = 0; c < righe[r].size(); ++c)
            b.imposta_testo(r + 1, c + 1, righe[r][c]);
    }
    return colonne;
}

void attiva_inizio(F1Book& b) {
    b.imposta_cella_attiva(1, 1);
    b.seleziona(1, 1, 1, 1);
}

// A null sheet means the report could not start, so nothing is written and the concluding step is
// skipped.
template <class F> bool nel_foglio(F riempi) {
    F1Book* b = inizia_foglio_report();
    if (!b) return false;
    riempi(*b);
    concludi_foglio_report();
    return true;
}
} // namespace

void scrivi_nominativi(F1Book& b, const QVector<QStringList>& righe) {
    scrivi_righe(b, righe);
    if (!righe.isEmpty()) b.adatta_colonne({1, 1, int(righe.size()), 13});
    attiva_inizio(b);
}

void scrivi_elenco_condomini(F1Book& b, const QVector<QStringList>& righe) {
    // At least one column, so that the font range stays valid when there are no rows.
    const int colonne = std::max(1, scrivi_righe(b, righe));
    FontCella font;
    font.nome = "ARIAL";
    font.dimensione = 10;
    font.grassetto = true;
    b.imposta_font({1, 1, 3, colonne}, font);
    // The title in row 1 does not widen column 1.
    if (righe.size() >= 2) b.adatta_colonne({2, 1, int(righe.size()), colonne});
    attiva_inizio(b);
}

bool copia_nominativi_nel_foglio(const QVector<QStringList>& righe) {
    return nel_foglio([&](F1Book& b) { scrivi_nominativi(b, righe); });
}

bool carica_elenco_condomini_nel_foglio(const QVector<QStringList>& righe) {
    return nel_foglio([&](F1Book& b) { scrivi_elenco_condomini(b, righe); });
}
