#pragma once
// Number patterns and fixed-width fields of windows and reports.
//
// formatta() is the one formatter of numbers: it reads the program's patterns,
// where "," groups thousands and "." marks the decimals ("###,###,##0",
// "###,##0.00", "00000000"), and the spreadsheet's Italian ones, where "."
// groups and "," marks the decimals ("#.##0,00", "#.##0", "0,00"), and
// always writes Italian separators: 1.234.567 and 1.234,56.
//
// - Which separator marks the decimals: with both in the pattern, the last
//   one; a separator written twice groups; one written once groups when it
//   stands between a "#" and exactly three placeholders at the end ("###,##0",
//   "#.###"), otherwise it marks the decimals ("##0.000", "0,000").
// - "#" is an optional digit (so "###,###,###" leaves zero blank), "0" a
//   required one; the decimal digits are rounded half away from zero on the
//   decimal the value shows (15 significant digits of a double, so 2.675 gives
//   2,68; a currency amount exactly).
// - Sections "positive;negative;zero", "%" (the value times 100), quoted or
//   escaped literals, and group separators after the last digit (thousands
//   scaling) are honoured; a negative that rounds to nothing has no sign.
// - Date and time patterns ("dd/mm/yyyy", "d mmm yy", "hh:mm:ss", "AM/PM")
//   read the value as the spreadsheets' serial date: day 1 is 1 January 1900,
//   the fraction the time of day; names of months and days are Italian.
// - "general" or an empty pattern gives up to ten significant digits; a value
//   that is not finite, or an amount beyond the currency's range, gives "#NUM!".

#include <QString>

class Valuta;

QString formatta(double valore, const QString& pattern);
// True for the general format: "general" (any case, or "generale") or empty.
bool pattern_generale(const QString& pattern);
// True for a date or time pattern ("dd/mm/yyyy", "h:mm", "d mmmm yyyy"),
// whose "." and "," are plain text rather than separators.
bool pattern_data(const QString& pattern);
QString formatta(const Valuta& valore, const QString& pattern);

// A text right-aligned in a field of n characters. A longer text is never cut:
// a figure that does not fit is returned whole.
QString allinea_destra(const QString& testo, int n);

// Appends an amount right-aligned in a field of n characters to a line being
// built. When it does not fit, it takes blanks from the end of the line (one
// blank is always left before it), so it still ends at the field's last
// column; only when there are not enough blanks does it push the rest of the
// line to the right. Amounts that fit are placed exactly as allinea_destra.
void accoda_a_destra(QString& riga, const QString& testo, int n);
