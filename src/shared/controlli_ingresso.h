#pragma once
// The checks a procedure makes on what it is asked to store, so that what a
// window's field filters (digits, decimals, sign, a masked date) holds
// without the window too.

#include <QString>

// Finite, within [minimo, massimo], with at most `decimali` decimals.
bool numero_ammesso(double valore, double minimo, double massimo, int decimali);

// A stored date: eight digits that make a valid date when shown. Anything
// else is refused as data_valida refuses a typed date (beep and message).
bool data_memorizzata_valida(const QString& aaaammgg);

// An amount as wide as an amount field takes it: a finite number of at most
// `cifre_intere` integer digits (14, the widest field, unless the window fixes
// fewer). A procedure refuses anything else with IMPORTO_NON_VALIDO before it
// writes: NaN, infinity or 1e300 would be stored while every balance, taking
// them as currency, stayed as it was. Decimals are each procedure's own rule
// (it rounds them, or keeps the currency's four).
bool importo_ammesso(double importo, int cifre_intere = 14);
extern const QString IMPORTO_NON_VALIDO;
// importo_ammesso, or its refusal shown: a beep and IMPORTO_NON_VALIDO
// (style 48, "Errore"). Call it before the action begins.
bool verifica_importo(double importo, int cifre_intere = 14);

// Whether a building code is one of the current condominium's: "01" to its last.
bool edificio_registrato(const QString& codice);

// Whether the current management registers a supplier, or a bank account, of
// exactly this code (the file opened and closed here unless a caller holds it
// open). When not: a beep and "Il fornitore non risulta registrato" or "Il
// conto corrente non risulta registrato" (style 48, "Errore"); a file that
// cannot be read is reported. A code stored for a supplier or an account that
// does not exist would send its dues and postings nowhere. Call them before
// the action begins.
bool verifica_fornitore(const QString& codice);
bool verifica_conto(const QString& codice);
