#pragma once
// The steps every printed report shares: set the print component up, count the
// body lines against righe_stampa, and end with the preview or the printer.

#include <QString>
#include <QStringList>

class VSPrinter;

// Hourglass pointer; margins from margine_alto_mm and margine_sinistro_mm, the
// orientation of the parameters, preview mode when asked, a new document and the
// print font. Returns the preview's component, which the report writes into.
VSPrinter& inizia_stampa(bool anteprima);

// Writes one line and adds 1 to the counter; when the counter then exceeds
// righe_stampa a new page starts and the counter becomes `ripresa`. True when a
// page was started (a report that repeats its heading writes it then).
bool scrivi_riga_contata(VSPrinter& stampa, const QString& testo, int& contatore, int ripresa = 2);
// The most lines a page of such a report carries: those counted up to
// righe_stampa, the one that passes it, and a closing blank and total line.
int righe_pagina_report();

// Ends the document and restores the pointer; with the preview asked for, shows
// it modally and returns when the user closes it; otherwise the document has gone
// to the printer and preview mode is switched off. False when printing failed
// (the user has been told).
bool concludi_stampa(bool anteprima);

// A situation statement (cash, accounts, funds, the economic situation): the
// condominium's name and address, the management's period, today's date, then
// the rows as they stand.
void scrivi_situazione(VSPrinter& stampa, const QStringList& righe);
// The same straight to the printer; false when printing failed.
bool stampa_situazione(const QStringList& righe);
