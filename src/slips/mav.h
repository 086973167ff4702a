#pragma once
// The MAV collection file for the bank: fixed records of 120 characters
// (CR LF, code page 1252), a header "IM", seven records per disposition and a
// trailer "EF"; and the list "DISTINTA MAV" of the same instalments.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "motore_modulo.h"
#include "selezione_scadenze.h"

struct DatiMav {
    QString nome_file; // drive, folder and name as typed
    QString sia, abi, cab, supporto;
};

// The instalments of the chosen kind (ordinary budget, one extraordinary
// budget, previous balances) with a non-zero amount, in the ledger's
// unit-and-date order, with their sort keys (name followed by due date).
void seleziona_rate_mav(StatoModulo& s, const SceltaScadenze& scelta);

// Writes the file for the instalments `scadenze` (keys of "sd", in order).
// The file lands whole or not at all: it is written aside and put in place
// once complete (ScritturaFile), so a failure leaves an earlier file of that
// name intact and is said, naming the file and why.
// Refused with a message, writing nothing: a name the program keeps
// (file_scrivibile: any data folder, the settings file, through links); an
// instalment or person that cannot be read (each reported, then named).
// Instalments with a negative amount are left out and named. Returns the
// keys of the dispositions written, in order, or nothing when no file was
// written (`scritto` false).
std::vector<QString> scrivi_file_mav(const DatiMav& dati, const std::vector<QString>& scadenze,
                                     bool* scritto);

// The record lines of a file (without line ends), for what the writer writes.
QStringList righe_mav(const DatiMav& dati, const std::vector<QString>& scadenze);

// Prints "DISTINTA MAV" of the instalments given straight to the printer.
void stampa_distinta_mav(const std::vector<QString>& scadenze);
