#pragma once
// Number patterns and fixed-width fields of windows and reports.
//
// formatta() reads the program's patterns, where "," groups thousands and "."
// marks the decimals ("###,###,##0", "###,##0.00", "00000000"), and writes
// Italian separators: 1.234.567 and 1.234,56. "#" is an optional digit (so
// "###,###,###" leaves zero blank), "0" a required one; halves round away
// from zero. Spreadsheet cells use Italian patterns ("#.##0,00"): for those,
// formatta_foglio().

#include <QString>

class Valuta;

QString formatta(double valore, const QString& pattern);
QString formatta(const Valuta& valore, const QString& pattern);

// Italian cell pattern ("#.##0,00", "0,0", "general") to the program's
// notation ("#,##0.00", "0.0", "general"); also the notation of XLSX formats.
QString foglio_in_programma(const QString& pattern);
QString formatta_foglio(double valore, const QString& pattern);

// A text right-aligned in a field of n characters. A longer text is never cut:
// a figure that does not fit is returned whole.
QString allinea_destra(const QString& testo, int n);

// Appends an amount right-aligned in a field of n characters to a line being
// built. When it does not fit, it takes blanks from the end of the line (one
// blank is always left before it), so it still ends at the field's last
// column; only when there are not enough blanks does it push the rest of the
// line to the right. Amounts that fit are placed exactly as allinea_destra.
void accoda_a_destra(QString& riga, const QString& testo, int n);
