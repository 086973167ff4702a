#pragma once
// The index rebuild of the current condominium's and management year's data
// files and of three installation-wide files, through the index library
// (libreria_indici.h), with one result line per file.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The 23 rows, in order: base name and scope (0 the year, 1 the condominium,
// 2 the installation).
struct RigaRicostruzione {
    const char* base;
    int ambito;
};
const std::vector<RigaRicostruzione>& tabella_ricostruzione();

// The name handed to the index library: the data folder, the codes the scope
// needs, the base name and ".isd".
QString nome_file_ricostruzione(const QString& cartella, const QString& condominio, const QString& gestione,
                                const RigaRicostruzione& riga);

struct EsitoRicostruzione {
    QStringList righe; // the lines of the list, in order
    int errori = 0;
    bool unita = false; // the units' file ("edi") had a bad result text
};

// The file steps over every row: the main procedure (a map step before each
// rebuild but the registry's first, one more attempt on status 1 or 4) or the
// reduced one (one rebuild per row, no map). Each line is also handed to
// `riga` as it is made. Touches no shared state: a worker thread may run it.
EsitoRicostruzione ricostruisci_righe(const QString& cartella, const QString& condominio,
                                      const QString& gestione, bool ridotta,
                                      const std::function<void(const QString&)>& riga = {});

// The closing message of a run, with its beep when there were errors.
void messaggio_ricostruzione(const EsitoRicostruzione& esito);

// The whole run of the window: registry and counters file closed, the rows
// rebuilt off the user-interface thread, the closing message, the files
// reopened and the working record read again. `riga` gets each line on the
// user-interface thread.
EsitoRicostruzione ricostruisci_indici(const std::function<void(const QString&)>& riga = {});
// The same through the reduced procedure, with its pause before the message.
EsitoRicostruzione ricostruisci_indici_senza_mappa(const std::function<void(const QString&)>& riga = {});

// The reduced procedure's pause before its message, in ms (tests set 0).
extern int pausa_ricostruzione_ms;
