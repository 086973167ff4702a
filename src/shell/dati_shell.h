#pragma once
// The shell's few touches on the data files and the printer, one function
// each, so that the data-file layer and the print component are reached from
// this one place.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "archivi.h"

// Opens the registry for the whole run and reads the parameters, its
// failure already reported: a data-file error, or a restore under way at
// another workstation (which holds the files until it ends), or a cause
// said in a box of its own (Detto: a restore another account must settle,
// a registry another account put there). No restore begins at another
// workstation until both are read.
// Occupato: another process held the registry past the wait, said in one
// box naming it and who holds it.
enum class EsitoRegistro { Aperto, NonAperto, RipristinoAltrove, Occupato, Detto };
// `ripristino_da_rifare`, when given, gets whether a restore of the data
// folder must be made again (completa_ripristino_interrotto).
EsitoRegistro apri_registro(bool* ripristino_da_rifare = nullptr);
// For tests: called once the registry is open, before the parameters are read.
extern std::function<void()> dopo_apertura_registro;
// Closes the registry and the counters file at the exit, each reported.
void chiudi_archivi_uscita();
// The current condominium's name, as the choice read it.
QString descrizione_condominio_corrente();
// The fonts of the current printer, or nothing when no printer can be queried.
std::optional<QStringList> font_stampante();
