#pragma once
// The printers the program can print on: those the system offers and, always,
// a built-in PDF printer that writes into the data folder's Temp folder, so the
// program prints on a machine without any printer.

#include <QString>
#include <QStringList>

class QPrinter;

// The name of the built-in PDF printer.
extern const QString STAMPANTE_PDF;

// The system's printers followed by the built-in PDF printer.
QStringList elenco_stampanti();
// The system's default printer, or the PDF printer when the system has none.
QString stampante_predefinita();

// The printer that reports print on when nobody chose one in the printer dialog
// (the default printer until set).
QString stampante_corrente();
void imposta_stampante_corrente(const QString& nome);

// Prepares a printer for the named printer; the PDF printer gets a new file in
// the Temp folder. False when no such printer exists.
bool configura_stampante(QPrinter& stampante, const QString& nome);

#include "cartelle.h" // cartella_temp()
// A path for a new PDF file in the Temp folder that no file uses yet.
QString nuovo_file_pdf();

// After a print into a PDF file: opens the file with the desktop's viewer and
// tells the user the file's name (and that no viewer opened it, when none did).
void mostra_file_pdf(const QString& percorso);

// The font families available for printing, with the names of the fonts that
// are printed through their metric twins ("Courier New" as "Liberation Mono").
QStringList caratteri_stampante();
