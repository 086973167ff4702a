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

// The arguments as the application left them (Qt's own options taken away),
// the program's name first: an option the program does not know, or one
// whose folder is missing, is refused on the standard error with the list
// of options, and the status to end with is returned; nullopt to go on.
std::optional<int> rifiuta_opzioni_sconosciute(const QStringList& argomenti);
