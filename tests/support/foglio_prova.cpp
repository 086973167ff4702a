/*
 * Fills a sheet from top to bottom in one pass: title, headings, data rows with a subtotal after
 * each 25, then number formats and the italic font over whole columns. A running row index stays
 * apart from the data row count, because subtotals take rows of their own. The varied values come
 * from a small generator with a fixed seed, so the order of the draws is part of the result.
 */
#include "foglio_prova.h"

#include <QString>
#include <QStringList>

#include "F1Book.h"

void riempi_foglio_prova(F1Book& b, int righe) {
    static const QStringList nomi = {"Rossi Mario",        "Bianchi Anna Maria", "Esposito Giuseppe",
                                     "Russo",              "Ferrari Lucia",      "Romano Francesco Paolo",
                                     "Colombo Giulia",     "Ricci",              "Marino Antonio",
                                     "Greco Elisabetta"};
    constexpr int colonne = 12;
    b.imposta_testo(1, 1, "Riepilogo delle spese per unità immobiliare");
    b.imposta_font({1, 1, 1, 1}, FontCella{"Arial", 14, true});
    b.imposta_allineamento({1, 1, 1, colonne}, ALLINEA_FRA_CELLE);
    static const char* titoli[colonne] = {"Data",   "Condomino", "Codice", "Quota",   "Acconti", "Saldo",
                                           "Interessi", "Millesimi", "Unità", "Note", "Scala", "Totale"};
    for (int c = 1; c <= colonne; ++c)
        b.imposta_testo(2, c, titoli[c - 1]);
    b.imposta_grassetto({2, 1, 2, colonne}, true);
    b.imposta_allineamento({2, 1, 2, colonne}, ALLINEA_CENTRO);
    b.imposta_bordi({2, 1, 2, colonne}, 1, -1, -1, -1, 1);

    unsigned seme = 12345;
    // Adding, removing or reordering a call changes each value drawn after it. The multiplication
    // wraps, which is well defined for unsigned numbers.
    auto caso = [&seme](unsigned n) {
        seme = seme * 1103515245u + 12345u;
        return (seme >> 16) % n;
    };
    int r = 3;
    for (int i = 1; i <= righe; ++i, ++r) {
        // Days stop at 28, so the date exists in any month: i = 27 gives 28/04/2025.
        b.imposta_testo(r, 1, QString("%1/%2/2025").arg(1 + i % 28, 2, 10, QChar('0')).arg(1 + i % 12, 2, 10, QChar('0')));
        b.imposta_testo(r, 2, nomi[int(caso(unsigned(nomi.size())))] + (i % 7 ? QString() : " (inquilino)"));
        b.imposta_testo(r, 3, QString("U%1").arg(i % 400, 4, 10, QChar('0')));
        for (int c = 4; c <= 9; ++c) {
            // On each 97th row column 6 takes -0.0 without drawing. Column 8 draws twice and keeps
            // the second value.
            const double v = i % 97 == 0 && c == 6 ? -0.0 : (double(caso(2000000)) - 300000) / 100;
            b.imposta_numero(r, c, c == 8 ? double(caso(1000)) : v);
        }
        b.imposta_testo(r, 10, i % 3 ? QString("Nota %1").arg(i % 50) : QString("Conguaglio anno precedente"));
        b.imposta_numero(r, 11, double(1 + i % 4));
        b.imposta_numero(r, 12, double(caso(5000000)) / 100);
        // The subtotal takes the next row: data row 25 stands on row 27, its subtotal on 28, data
        // row 26 on 29.
        if (i % 25 == 0) {
            ++r;
            b.imposta_testo(r, 1, QString("Totale gruppo %1").arg(i / 25));
            b.imposta_allineamento({r, 1, r, 3}, ALLINEA_FRA_CELLE);
            for (int c = 4; c <= 7; ++c)
                b.imposta_numero(r, c, double(caso(90000000)) / 100);
            b.imposta_grassetto({r, 1, r, colonne}, true);
            b.imposta_bordi({r, 1, r, colonne}, -1, -1, -1, 1, -1);
        }
    }
    // The loop leaves r one past the last row written, be it data or subtotal.
    const int ultima = r - 1;
    b.imposta_formato({3, 4, ultima, 7}, "#.##0,00");
    b.imposta_formato({3, 8, ultima, 9}, "#.##0");
    b.imposta_formato({3, 12, ultima, 12}, "#.##0,00");
    b.imposta_font({3, 10, ultima, 10}, FontCella{"Times New Roman", 9, false, true});
}
