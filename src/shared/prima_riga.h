#pragma once
// The one-line text files the program keeps and reads of its own accord ("www"
// in the data folder, a year's "…BK.DAT", the settings file "rr"): another
// user of a shared folder may put anything at those names, so each is read as
// a working file of the program (vmx_file_lavoro.h): opened without following
// a link and without waiting, read only when it is a regular file no larger
// than the program writes it.

#include <QString>

#include <cstddef>

#include "vmx_file_lavoro.h"

struct PrimaRiga {
    vmx::EsitoLettura esito = vmx::EsitoLettura::Assente;
    QString riga;   // the first line, without its line end, when read
    QString natura; // what stands there instead of a file ("una FIFO dell'utente carlo" …), when it is not
                    // read for that
    QString chi_toglie; // then, who can remove it ("Può toglierlo …")
};
PrimaRiga prima_riga(const QString& percorso, std::size_t massimo);

// "www" and "…BK.DAT" hold a name or a date: the restore takes no larger one.
inline constexpr std::size_t MISURA_MASSIMA_RIGA = 4096;
