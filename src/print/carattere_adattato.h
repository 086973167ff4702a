#pragma once
// Reports laid out in fixed columns keep each line on one line of paper.

#include <QStringList>

class QString;
class VSPrinter;

// Fits a report to the paper, before its first line is written: the print
// font steps down by half points while `riga`, the report's widest line, is
// wider than a line of the page. Where portrait paper would take it below 7
// points the document turns to landscape paper, where it steps down the same
// way and also until a page holds as many lines as the portrait page did
// (`righe_pagina` at most: the lines a page of the report carries, 0 for a
// report that counts none). A document already on landscape paper only steps
// down; a document with lines written in it keeps its orientation. The size
// never goes below 6 points.
void adatta_dimensione_a_riga(VSPrinter& stampa, const QString& riga, int righe_pagina = 0);
// The same for the widest of the report's lines, measured in the print font.
void adatta_dimensione_a_righe(VSPrinter& stampa, const QStringList& righe, int righe_pagina = 0);
