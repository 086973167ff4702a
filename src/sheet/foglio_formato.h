#pragma once
// Number formats of the spreadsheet. The sheet takes and returns them with the
// Italian separators ("#.##0,00": point for thousands, comma for decimals);
// workbook files keep them with the English ones ("#,##0.00").

#include <QString>

// The sheet's general format (also what an empty format means).
inline const QString FORMATO_GENERALE = QStringLiteral("general");

// The text of a number under an Italian format: "#.##0,00" gives "1.234,50".
// Sections ";" (positive;negative;zero), "%", quoted literals and the "0"/"#"
// placeholders are honoured; an unknown or empty format shows the general form.
QString formatta_numero_foglio(double valore, const QString& formato);

// Italian format <-> the format code of a workbook file (separators swapped
// outside quoted literals; "general" <-> "General").
QString formato_per_file(const QString& formato_italiano);
QString formato_da_file(const QString& codice_file);

// A number the user typed with Italian separators ("1.234,5", "-3", "12,5%");
// false when the text is not a number.
bool leggi_numero_italiano(const QString& testo, double& valore);
