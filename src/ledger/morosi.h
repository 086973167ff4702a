#pragma once
// The debtors lists: the persons whose ledger balance up to a date is a debt,
// of the current management year (SITMOR) or of every condominium in its
// latest year (SITMOR2), with the total, and their print.

#include <QHash>
#include <QString>
#include <QStringList>

#include "valuta.h"
#include "vmx.h"

// A person's balance up to `limite` ("yyyymmdd") on the ledger open in `h`:
// debits less credits of her entries of kinds 1 to 8 whose reference date is
// not after the limit; payments carry no reference date, so every payment
// counts. Reads the person's entries through the person-and-date index.
Valuta saldo_alla_data(vmx::Handle h, const QString& persona, const QString& limite);
// The balances of every person of the ledger open in `h`, by the same rule,
// in one reading of the whole ledger; false when the reading failed.
bool saldi_alla_data(vmx::Handle h, const QString& limite, QHash<QString, Valuta>& saldi);

// The hidden list of SITMOR: each person's name (as the name index gives it),
// 40 blanks and the code. Opens and closes "pp".
QStringList voci_persone_morosi();
// The hidden list of SITMOR2: each condominium of the registry in name order,
// 30 blanks and its code (slots not in use left out).
QStringList voci_condomini_morosi();

struct ElencoMorosi {
    QStringList righe;
    Valuta totale;
    // SITMOR2: the condominiums whose latest year could not be read (its
    // persons file or its ledger would not open, or a reading failed).
    QStringList non_letti;
};

// SITMOR: a line per person of `voci` (in their order) whose balance is above
// zero: the name in 30 characters and the balance "#,##0.00" in 11. The
// ledger is opened once.
ElencoMorosi elenca_morosi(const QStringList& voci, const QString& limite);
// SITMOR2: for each condominium of `voci`, its latest year's persons in name
// order: name in 31, condominium in 40, balance in 11.
ElencoMorosi elenca_morosi_generale(const QStringList& voci, const QString& limite);

// The amount pattern of both lists, in lire as in euro.
inline const char* formato_morosi() {
    return "#,##0.00";
}

// Prints a list straight to the printer: heading, "ELENCO CONDOMINI MOROSI
// FINO ALLA DATA: " and `data` (the cutoff the list was computed to), the
// column heading, the lines and "Totale: " with `totale`. With no line:
// "Nessun dato da stampare" and nothing printed.
bool stampa_morosi(const QString& data, const QString& intestazione, const QStringList& righe,
                   const QString& totale);
