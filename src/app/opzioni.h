#pragma once
// The program's command-line options: those it knows, the list "--help"
// prints, and the refusal of any other.

#include <QStringList>
#include <optional>

// The options, one a line, with what each does.
QString testo_opzioni();

// "--help" among the raw arguments: it needs no display, so it is answered
// before anything starts.
bool chiede_aiuto(int argc, char** argv);
// Prints the options on the standard output; the program's exit status (0).
int mostra_opzioni();

// The raw arguments, the program's name first, checked before anything
// starts (a refusal must not wait on a display that may not be there): the
// toolkit's own options and their values are passed over, as the toolkit
// takes them; an option the program does not know, or one whose folder is
// missing, is refused on the standard error with the list of options, and
// the status to end with is returned; nullopt to go on.
std::optional<int> rifiuta_opzioni_sconosciute(const QStringList& argomenti);
std::optional<int> rifiuta_opzioni_sconosciute(int argc, char** argv);
// The arguments without the toolkit's options and their values.
QStringList argomenti_del_programma(const QStringList& argomenti);
