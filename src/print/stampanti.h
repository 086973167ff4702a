#pragma once
// The printers the program can print on: those the system offers and, always,
// a built-in PDF printer that writes into the data folder's Temp folder, so the
// program prints on a machine without any printer.

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

// The name of the built-in PDF printer.
extern const QString STAMPANTE_PDF;

// The system's printers followed by the built-in PDF printer.
QStringList elenco_stampanti();
// The system's default printer, or the PDF printer when the system has none.
QString stampante_predefinita();

// The printer that reports print on when nobody chose one in the printer dialog
// (the default printer until set).
QString stampante_corrente();
// The paper the named printer takes by default, in millimetres as the sheet
// stands upright; A4 for the built-in PDF printer and for a printer that
// names none.
QSizeF carta_stampante(const QString& nome);
void imposta_stampante_corrente(const QString& nome);

// Prepares a printer for the named printer; the PDF printer gets a new file in
// the Temp folder (nuovo_file_pdf), or, without `riserva_file`, only the name
// such a file would have now (the print takes its file with file_pdf_per_stampa).
// False when no such printer exists.
bool configura_stampante(QPrinter& stampante, const QString& nome, bool riserva_file = true);

// The printer dialog, through the user seam: false when it is cancelled, or
// when the file the user named in it to print into is one the program keeps
// (refused with a message, the printer then left as it was before the dialog).
bool dialogo_stampa(QPrinter& stampante, QWidget* padre);

#include "cartelle.h" // cartella_temp()
// A new PDF file in the Temp folder, created empty for the print that takes
// it (a name no other print, of this or another workstation, can take).
QString nuovo_file_pdf();
// The file for a print into the PDF printer's name that a printer dialog
// showed and the user left: that very name, created empty now, or the first
// of its numbered names that is free when another print has taken it since.
QString file_pdf_proposto(const QString& proposto);
// The file for the next print of an automatic PDF printer: `proposto` when it
// is one of ours, still there and not printed into yet, otherwise a new one.
QString file_pdf_per_stampa(const QString& proposto);

// After a print into a PDF file: opens the file with the desktop's viewer and
// tells the user the file's name (and that no viewer opened it, when none did).
// Within a RaccoltaStampe the file is kept for the run's one word instead.
void mostra_file_pdf(const QString& percorso);

// A run that prints several documents (a receipt per instalment paid, a
// document per form copy): while the outermost one lives, what each print
// would say (the file written, or why a document did not print) is kept, and
// said once when it ends, in one box naming every file, each opened as
// mostra_file_pdf opens one. A run of one print says what that print says.
class RaccoltaStampe {
public:
    RaccoltaStampe();
    ~RaccoltaStampe();
    RaccoltaStampe(const RaccoltaStampe&) = delete;
    RaccoltaStampe& operator=(const RaccoltaStampe&) = delete;
};

class QWidget;
// For a document the program draws itself (not through the print component):
// the printer dialog on the printer reports print on, the built-in PDF
// printer's file in Temp when that is the one; true when the user confirmed.
// `prepara` sets the document's paper and pages on the printer before the
// dialog shows them. The PDF printer's file is made only once the dialog is
// confirmed, so the dialog never asks to replace a file of its own: the name
// it proposed, when the user leaves it (file_pdf_proposto), or a new file in
// Temp for a PDF without a name.
bool scegli_stampante_programma(QPrinter& stampante, QWidget* padre,
                                const std::function<void(QPrinter&)>& prepara = {});
// A print that may go into a file. A PDF file is printed into a file that
// has no name yet and only this process holds (ScritturaFile: the printer
// writes to its /proc/self/fd name), checked whole once the painter has
// ended, and only then put in its target's place: a print that fails leaves
// an older file of that name as it was. The printer names its target again when this
// ends. The outcome is said by concludi: the PDF named and opened as
// mostra_file_pdf does, or the failure naming the file and why
// ("Impossibile stampare il documento nel file …: …"); on a system printer a
// failure is "Impossibile stampare il documento".
class ScritturaFile;
class StampaInFile {
public:
    explicit StampaInFile(QPrinter& stampante);
    ~StampaInFile();
    StampaInFile(const StampaInFile&) = delete;
    StampaInFile& operator=(const StampaInFile&) = delete;
    // False when the file may not be written: nothing is to be printed.
    bool pronta() const;
    // After the painter has ended; `riuscita` is what the print itself says.
    bool concludi(bool riuscita);

private:
    QPrinter& stampante_;
    QString file_;
    std::unique_ptr<ScritturaFile> scrittura_;
};
// One whole print through `stampa` (which begins and ends its painter on the
// printer), the outcome said as StampaInFile says it.
bool stampa_su(QPrinter& stampante, const std::function<bool()>& stampa);

// Why the PDF file open at `fd` is not whole (its end, and the
// cross-reference table the end points to, missing or misplaced); empty when it is.
QString verifica_pdf(int fd);

// The font families available for printing, with the names of the fonts that
// are printed through their metric twins ("Courier New" as "Liberation Mono").
QStringList caratteri_stampante();
