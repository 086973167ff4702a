#pragma once
// Dates are typed as "dd/mm/yyyy" in masked fields and stored as "yyyymmdd"
// texts, which compare correctly as plain strings.

#include <QString>

// Gregorian leap year.
bool anno_bisestile(int anno);

// Checks a typed date; a bare mask or a text not starting with a number
// other than 0 is cleared in the caller's text. On a bad date: beep, message,
// false.
bool data_valida(QString& data);
// True when the typed date lies in the current management (bounds included);
// otherwise beep, message, false.
bool data_in_gestione(const QString& data);

// Plain character moves, no checks.
QString data_in_aaaammgg(const QString& data);     // "dd/mm/yyyy" -> "yyyymmdd"
QString aaaammgg_in_ggmmaaaa(const QString& data); // "yyyymmdd"   -> "ddmmyyyy"
QString ggmmaaaa_in_data(const QString& data);     // "ddmmyyyy"   -> "dd/mm/yyyy"
// A stored date as it is shown.
QString aaaammgg_in_data(const QString& data);

// Today as "dd/mm/yyyy": the value taken at start-up, or the clock when unset.
QString oggi();
// The prefill of date fields ("__/__/" and the current year).
QString maschera_anno();
