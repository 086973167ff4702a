/*
 * Prints one supplier's account as fixed-width text lines and returns its balance.
 * stampa_estratto_conto_fornitore writes the heading, then scorri_fornitore hands it the records,
 * which riga_estratto_conto turns into rows while the balance adds up; totale_estratto_conto words
 * the end.
 */
#include "estratto_conto_fornitore.h"

#include "VSPrinter.h"
#include "archivi.h"
#include "carattere_adattato.h"
#include "contesto.h"
#include "date.h"
#include "formato.h"
#include "scadenze_fornitori.h"
#include "stampa_report.h"

namespace estratto_conto_fornitore_cpp {
void colonna(QString& riga, double valore) {
    // Zero fills its 12 characters with blanks, so the next column stays in place.
    if (valore == 0)
        riga += QString(12, ' ');
    else
        accoda_a_destra(riga, formatta(valore, flag_euro == 1 ? "###,##0.00" : "###,###,###"), 12);
}
} // namespace estratto_conto_fornitore_cpp

QString riga_estratto_conto(const QString& data, const QString& descrizione, double dare, double avere) {
    // Cut as well as padded to 40: with a ten-character date the row is 10 + 1 + 40 + 12 + 12 =
    // 75.
    QString riga = aaaammgg_in_data(data) + " " + descrizione.leftJustified(40, ' ', true);
    estratto_conto_fornitore_cpp::colonna(riga, dare);
    estratto_conto_fornitore_cpp::colonna(riga, avere);
    return riga;
}

QString totale_estratto_conto(Valuta saldo) {
    // The balance is dare less avere: 100 against 250 gives -150, printed as a credit of 150.
    return (saldo < Valuta() ? QStringLiteral("Totale a credito: ") : QStringLiteral("Totale a debito: ")) +
           formatta(saldo.assoluto(), flag_euro == 1 ? "###,##0.00" : "###,###,##0");
}

Valuta stampa_estratto_conto_fornitore(VSPrinter& s, const QString& fornitore, const QString& nome,
                                       const QString& fino_a) {
    const QStringList testata = {
        rec_condo.descrizione,
        rec_condo.indirizzo,
        rec_condo.citta,
        "",
        "",
        "ESTRATTO CONTO: " + nome,
        "",
        "",
        "Data       Descrizione                                     Dare       Avere  "};
    // Descriptions are cut to their column: no line is wider than the heading's.
    adatta_dimensione_a_righe(s, testata, righe_pagina_report());
    for (const QString& t : testata)
        s.scrivi(t);
    // The nine lines of testata, already written.
    int contatore = 9;
    Valuta saldo;
    scorri_fornitore(fornitore, [&](const QString&, const ScadenzaFornitore& r) {
        // The index orders a payment in full by its due's date: a later one is skipped, not an end.
        if (r.data > fino_a) return true;
        // Printed and added together, so the total covers just the rows shown.
        scrivi_riga_contata(s, riga_estratto_conto(r.data, r.descrizione, r.dare, r.avere), contatore);
        saldo += Valuta::da_double(r.dare) - Valuta::da_double(r.avere);
        return true;
    });
    s.scrivi("");
    s.scrivi(totale_estratto_conto(saldo));
    return saldo;
}
