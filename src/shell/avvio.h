#pragma once
// The start-up and exit procedures that need no window, so that tests call
// them one by one; the main window runs them in order.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "cartelle.h"

class QWidget;

// Sets cartella_programma and cartella_impostazioni (cartelle.h).
void imposta_cartelle_programma();

// The memory a window's lists free is kept for the next opening instead of
// being handed back to the system: a list of a year's dues or units takes
// megabytes at each opening, and memory handed back and taken again is
// cleared page by page each time (a third of a 5,000-unit list's opening).
// What the program holds stays its largest use so far.
void tieni_memoria_liberata();

extern int backup_richiesto; // 1 when the exit's backup proposal was accepted
extern QString file_guida;   // the program's documentation, opened by F1 and the help links

// "rr": the file read (settings folder first, then beside the program) and
// the one written.
QString percorso_rr_lettura();
QString percorso_rr_scrittura();
// The first line of "rr", or nothing when it is missing or unreadable.
std::optional<QString> leggi_rr();
// Writes "rr" as one line ending with CR LF; false when it could not, with
// the reason in `motivo`.
bool scrivi_rr(const QString& riga, QString* motivo = nullptr);
// The data folder an "rr" line names: missing, empty or "mono" (exactly) give
// the program's folder; any other line is used unchanged.
QString cartella_da_rr(const std::optional<QString>& riga);

// Qt's own texts (the standard print, file, colour and font dialogs, the
// standard buttons) in Italian, as the program's; false when the translation
// files are not installed (the dialogs then stay in English).
bool carica_traduzioni_qt();

void imposta_date(const QDate& oggi);
QString leggi_versione_windows();
// The data folder's own folders ("Temp", "Immagini", "Verbali"), made inside
// the folder held open when missing; what stands at one of those names and
// is not a folder (a link too) is reported and left.
void crea_cartelle();
// Copies the print settings of rec_param into the globals, replacing values
// that would make unusable pages (the same replacements the parameters window saves).
void copia_impostazioni_stampa();

// The printer check: false when there is no printer (the message is shown and
// the program must end). May switch font_stampa to "Courier New".
bool controllo_stampante(const std::optional<QStringList>& font);

// Closes the two files kept open and writes "www" (when it cannot, the user
// is told which file and why).
void chiusura_programma();
