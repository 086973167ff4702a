#pragma once
// Reports laid out in fixed columns keep each line on one line of paper.

class QString;
class VSPrinter;

// Steps the print font's size down by half points (not below 6) while `riga`,
// the widest line of the report, is wider than a line of the page.
void adatta_dimensione_a_riga(VSPrinter& stampa, const QString& riga);
