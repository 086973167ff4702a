/*
 * Turns lists of movements into printed pages or a spreadsheet. The functions that run a report
 * first read the rows, then pass a builder to su_carta or nel_foglio, which begin the output, let
 * the builder fill it and conclude it; an account or fund that cannot be read therefore stops
 * before any output is begun. The balances arrive already worked out in the rows. The heading and
 * the currency come from the current management's shared state, not from parameters.
 */
#include "stampe_tesoreria.h"

#include "F1Book.h"
#include "Foglio.h"
#include "VSPrinter.h"
#include "archivi.h"
#include "date.h"
#include "carattere_adattato.h"
#include "contesto.h"
#include "formato.h"
#include "righe_tesoreria.h"
#include "stampa_report.h"
#include "utente.h"

namespace {
// Laid over riga_movimento's 76 characters: Dare ends in column 64 and Avere in column 76.
const QString intestazione_fondo = "Data       Descrizione                                      Dare       Avere";

// Writes seven lines, blank ones included. scrivi_righe counts on that number in two places, so a
// line added or removed here must be matched there.
void intestazione(VSPrinter& stampa, const QString& titolo, const QString& colonne) {
    stampa.scrivi(rec_condo.descrizione);
    stampa.scrivi(rec_condo.indirizzo);
    stampa.scrivi(rec_condo.citta);
    stampa.scrivi(QString());
    stampa.scrivi(titolo);
    stampa.scrivi(QString());
    stampa.scrivi(colonne);
}

// The lines under a heading: the carried balance uncounted for pages, each
// movement counted, the heading again on every new page.
template <class Riga, class Intestazione>
void scrivi_righe(VSPrinter& stampa, const std::vector<RigaMovimento>& righe, Riga riga, Intestazione di_nuovo) {
    // The caller has already written the first heading, so the page starts with its seven lines
    // taken.
    int contatore = 7;
    for (const RigaMovimento& r : righe) {
        // Written without the page check, as it comes first, right under the heading; it still
        // takes up a line, so the count goes from 7 to 8.
        if (r.apertura) {
            stampa.scrivi(riga(r));
            ++contatore;
        } else if (scrivi_riga_contata(stampa, riga(r), contatore, 7)) {
            di_nuovo();
        }
    }
}

QString riga_94(const RigaMovimento& r) {
    return riga_stampa(r.data, r.descrizione, r.dare, r.avere, r.saldo);
}

QString riga_76(const RigaMovimento& r) {
    return riga_movimento(r.data, r.descrizione, r.dare, r.avere);
}

// Rows 1 to 3: title and headings, bold Arial 10; the amount headings to the right.
void testata_foglio(F1Book& b, const QString& titolo, const QStringList& colonne) {
    b.imposta_testo(1, 1, titolo);
    // The list counts from 0 and the sheet from 1, so the first heading goes to column 1.
    for (int c = 0; c < colonne.size(); ++c)
        b.imposta_testo(3, c + 1, colonne[c]);
    FontCella font;
    font.nome = "ARIAL";
    font.dimensione = 10;
    font.grassetto = true;
    font.colore = Qt::black;
    b.imposta_font({1, 1, 3, 6}, font);
    // Covers columns 3 to 5 for every report; in a fund's sheet, which has four headings, column 5
    // is just empty.
    b.imposta_allineamento({3, 3, 3, 5}, ALLINEA_DESTRA, false, ALLINEA_MEZZO);
}

// One row per line from row 4: the carried balance on its own side only, the
// movements with both amounts (0 included); the balance in column 5 when asked.
void righe_foglio(F1Book& b, const std::vector<RigaMovimento>& righe, bool con_saldo) {
    // Raised before each row is written, so the first line lands in row 4; with no lines it stays
    // 3, the heading row, and the ranges below still hold.
    int riga = 3;
    for (const RigaMovimento& r : righe) {
        ++riga;
        b.imposta_testo(riga, 1, aaaammgg_in_data(r.data));
        b.imposta_testo(riga, 2, r.descrizione);
        // A carried balance of 100 in Dare leaves the Avere cell empty, while a movement of 100 in
        // Dare gets a 0 in Avere.
        if (!r.apertura || r.dare != Valuta()) b.imposta_numero(riga, 3, r.dare.in_double());
        if (!r.apertura || r.avere != Valuta()) b.imposta_numero(riga, 4, r.avere.in_double());
        if (con_saldo) b.imposta_numero(riga, 5, r.saldo.in_double());
    }
    // Here the point groups the thousands and the comma marks the decimals, the reverse of the
    // patterns given to formatta. With two lines the last is row 5 and the format reaches row 6.
    b.imposta_formato({1, 1, riga + 1, 6}, gestione_in_euro() ? "#.##0,00" : "#.##0");
    // The title in row 1 does not widen column 1.
    b.adatta_colonne({2, 1, riga, 6});
    b.imposta_cella_attiva(1, 1);
    b.seleziona(1, 1, 1, 1);
}

// A null workbook means that no sheet may be filled: `riempi` is not called and the answer is
// false. The hourglass is taken off on both paths, so a return added in between would leave it on.
template <class Riempi> bool nel_foglio(Riempi riempi) {
    utente().clessidra(true);
    F1Book* b = inizia_foglio_report();
    if (b) {
        riempi(*b);
        concludi_foglio_report();
    }
    utente().clessidra(false);
    return b != nullptr;
}

// The same `anteprima` must go to both calls, and the result is the one concludi_stampa gives once
// the builder has written everything.
template <class Scrivi> bool su_carta(bool anteprima, Scrivi scrivi) {
    scrivi(inizia_stampa(anteprima));
    return concludi_stampa(anteprima);
}
} // namespace

void scrivi_movimenti_conto(VSPrinter& stampa, const QString& nome_conto, const std::vector<RigaMovimento>& righe) {
    // The name is cut to 30 characters, which keeps the title at 56 at most, well inside the 94 of
    // the rows.
    const QString titolo = "MOVIMENTI CONTO CORRENTE: " + nome_conto.left(30);
    // Set before the first line is written, and measured on the column heading because it is as
    // wide as a full row.
    adatta_dimensione_a_riga(stampa, intestazione_colonne_stampa, righe_pagina_report());
    intestazione(stampa, titolo, intestazione_colonne_stampa);
    scrivi_righe(stampa, righe, riga_94, [&] { intestazione(stampa, titolo, intestazione_colonne_stampa); });
}

void scrivi_giornale_cassa(VSPrinter& stampa, const std::vector<RigaMovimento>& righe) {
    adatta_dimensione_a_riga(stampa, intestazione_colonne_stampa, righe_pagina_report());
    intestazione(stampa, QString(30, ' ') + "    GIORNALE CASSA      ", intestazione_colonne_stampa);
    // The following pages have a title of their own.
    scrivi_righe(stampa, righe, riga_94, [&] {
        intestazione(stampa, QString(20, ' ') + "MOVIMENTI CASSA CONTANTE ", intestazione_colonne_stampa);
    });
}

void scrivi_movimenti_fondo(VSPrinter& stampa, const QString& nome_fondo, const std::vector<RigaMovimento>& righe) {
    const QString titolo = "MOVIMENTI FONDO: " + nome_fondo;
    adatta_dimensione_a_riga(stampa, intestazione_fondo, righe_pagina_report());
    intestazione(stampa, titolo, intestazione_fondo);
    scrivi_righe(stampa, righe, riga_76, [&] { intestazione(stampa, titolo, intestazione_fondo); });
    // The balance runs from row to row, so the last row's is the closing one; a fund with no rows
    // closes at zero. It is printed here because the 76-character rows have no balance column.
    const Valuta saldo = righe.empty() ? Valuta() : righe.back().saldo;
    stampa.scrivi(QString());
    stampa.scrivi("Saldo: " + formatta(saldo, gestione_in_euro() ? "###,##0.00" : "###,###,###"));
}

void riempi_foglio_movimenti_conto(F1Book& b, const QString& nome_conto, const std::vector<RigaMovimento>& righe) {
    testata_foglio(b, "MOVIMENTI CONTO CORRENTE: " + nome_conto.left(30),
                   {"Data", "Descrizione", "Dare", "Avere", "Saldo"});
    righe_foglio(b, righe, true);
}

void riempi_foglio_giornale_cassa(F1Book& b, const std::vector<RigaMovimento>& righe) {
    testata_foglio(b, "GIORNALE CASSA", {"Data", "Descrizione", "Dare", "Avere", "Saldo"});
    righe_foglio(b, righe, true);
}

void riempi_foglio_movimenti_fondo(F1Book& b, const QString& nome_fondo, const std::vector<RigaMovimento>& righe) {
    testata_foglio(b, "MOVIMENTI FONDO: " + nome_fondo, {"Data", "Descrizione", "Dare", "Avere"});
    // No balance column: the flag has to agree with the four headings above, or column 5 would
    // hold figures under no title.
    righe_foglio(b, righe, false);
}

bool stampa_movimenti_conto(const QString& codice, const QString& nome_conto, const Periodo& periodo,
                            bool anteprima) {
    const auto righe = righe_conto(codice, periodo);
    // Only a failed reading stops here: an empty list is still a value, and prints the heading
    // alone.
    if (!righe) return false;
    return su_carta(anteprima, [&](VSPrinter& s) { scrivi_movimenti_conto(s, nome_conto, *righe); });
}

bool carica_foglio_movimenti(const QString& codice, const QString& nome_conto, const Periodo& periodo) {
    const auto righe = righe_conto(codice, periodo);
    if (!righe) return false;
    return nel_foglio([&](F1Book& b) { riempi_foglio_movimenti_conto(b, nome_conto, *righe); });
}

bool stampa_giornale_cassa(const Periodo& periodo, bool anteprima) {
    // The cash rows come as a plain list with no failure to test, so the report goes on in any
    // case; 2301 is the position handed on for error reports.
    const auto righe = righe_cassa(periodo, 2301);
    return su_carta(anteprima, [&](VSPrinter& s) { scrivi_giornale_cassa(s, righe); });
}

bool carica_foglio_giornale_cassa(const Periodo& periodo) {
    const auto righe = righe_cassa(periodo, 2301);
    return nel_foglio([&](F1Book& b) { riempi_foglio_giornale_cassa(b, righe); });
}

bool stampa_movimenti_fondo(const QString& nome_fondo, bool anteprima) {
    // A fund is reported whole: no period is taken, unlike the account and the cash.
    const auto righe = righe_fondo(nome_fondo);
    if (!righe) return false;
    return su_carta(anteprima, [&](VSPrinter& s) { scrivi_movimenti_fondo(s, nome_fondo, *righe); });
}

bool carica_foglio_movimenti_fondo(const QString& nome_fondo) {
    const auto righe = righe_fondo(nome_fondo);
    if (!righe) return false;
    return nel_foglio([&](F1Book& b) { riempi_foglio_movimenti_fondo(b, nome_fondo, *righe); });
}
