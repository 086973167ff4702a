#pragma once
// The fixed-width text lines of the treasury's lists and prints, and the
// amount formats of the current management's currency. Amounts are written
// right-aligned into their fields; one that does not fit is written whole and
// still ends in its field's column (accoda_a_destra).

#include <QString>

#include "valuta.h"

// Whether the current management keeps its amounts in euro (else lire).
bool gestione_in_euro();

// Columns of the movement lists and choice lines: "###,###,###" / "###,##0.00".
QString formato_importi();
// Balances on screen: "###,###,##0" / "###,##0.00" (zero shows as 0).
QString formato_saldi();
// Amounts and balances on paper: "#,###,###,###" / "#,###,##0.00".
QString formato_stampa();

// A movement in 76 characters: date, a blank, the description in 41, then
// "Dare" and "Avere" each in 12 characters (blank when zero).
QString riga_movimento(const QString& aaaammgg, const QString& descrizione, Valuta dare, Valuta avere);
// The choice line of a cancellation list: the movement's 76 characters, eight
// blanks and its eight-digit key, always last.
QString riga_scelta(const QString& aaaammgg, const QString& descrizione, Valuta dare, Valuta avere,
                    const QString& chiave);
// The key a choice line ends with (empty for a line without one).
QString chiave_della_riga(const QString& riga);

// A printed movement in 94 characters: date, a blank, the description in 41,
// then money in, money out and the balance each in 14 characters; zero money
// in or out and a zero balance are left blank.
QString riga_stampa(const QString& aaaammgg, const QString& descrizione, Valuta dare, Valuta avere,
                    Valuta saldo);
// The heading over those columns (94 characters).
extern const QString intestazione_colonne_stampa;
