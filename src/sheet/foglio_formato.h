#pragma once
// Number formats of the spreadsheet. The sheet takes and returns them with the
// Italian separators ("#.##0,00": point for thousands, comma for decimals);
// workbook files keep them with the English ones ("#,##0.00").

#include <QString>

class QFontMetricsF;

// The sheet's general format (also what an empty format means).
inline const QString FORMATO_GENERALE = QStringLiteral("general");

// A cell's number is shown by formatta() of formato.h, the one formatter of
// every pattern.

// Why the sheet cannot apply a number format the user typed, in words to
// follow "Il formato ... non è valido: "; empty when it can. What the
// formatter shows right is taken, colours and padding that it leaves out
// included; refused are what it would show wrong or as plain text: an open
// quote or bracket, a code in brackets it does not know or a condition, more
// than four sections, a first section with no digits or date to show,
// scientific notation, fractions, and "@" outside the text section.
QString motivo_formato_non_applicabile(const QString& formato);

// Italian format <-> the format code of a workbook file (separators swapped
// outside quoted literals; "general" <-> "General").
QString formato_per_file(const QString& formato_italiano);
QString formato_da_file(const QString& codice_file);

// A number the user typed with Italian separators ("1.234,5", "-3", "12,5%");
// false when the text is not a number (a dot out of its thousands place, as
// in "1.23" or "1234.567", makes it a text).
bool leggi_numero_italiano(const QString& testo, double& valore);

// A number shown in a cell of the given width (in the metrics' units): the
// text itself when it fits, otherwise as many "#" as the width holds, as every
// spreadsheet does; a number is never cut to another-looking figure.
QString numero_nella_colonna(const QString& testo, double larghezza, const QFontMetricsF& fm);
