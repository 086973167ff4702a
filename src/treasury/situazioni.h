#pragma once
// The balance situations: every account, every fund, and the cash worked out
// from the cash book with the funds beside it, as the rows of text their
// windows list and print.

#include <QStringList>

#include "stampa_report.h"

class VSPrinter;

// One row per account (or fund) in name order: the name in 31 characters and
// the balance, carried plus running, in 12; then the hyphens and the total.
QStringList righe_situazione_conti();
QStringList righe_situazione_fondi();

// The cash: carried balance, receipts and payments of the whole book, the cash
// in hand; then each fund whose own balance is not zero, and, when one is
// listed, the hyphens and the cash plus the funds.
QStringList calcola_situazione_cassa();

// Their print: scrivi_situazione / stampa_situazione (stampa_report.h).
