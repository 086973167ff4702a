#pragma once
// The co-owners of a unit: up to 50 person codes in Unita::comproprietari,
// entries 1 to 50, packed from entry 1.

#include <QString>
#include <QStringList>

constexpr int MAX_COMPROPRIETARI = 50;

// A line of the co-owners list as loaded from the unit (name, 32 blanks, code)
// and as added by the user (name, 40 blanks, code).
QString riga_comproprietario_letta(const QString& nome, const QString& codice);
QString riga_comproprietario_aggiunta(const QString& nome, const QString& codice);
// The code is the last 5 characters; the name part the first 40, trimmed.
QString codice_da_riga(const QString& riga);
QString nome_da_riga(const QString& riga);

// The lines of the unit's co-owners whose person is still registered, in
// entry order. Opens and closes "edi" and "pp".
QStringList righe_comproprietari(const QString& chiave_unita);

// Writes the codes into entries 1.. of the unit (the rest emptied), every
// other field as read now. False, with nothing written, when the unit cannot
// be read or the write fails; the user has been told. Refused first, with the
// window's message, for no unit, more than 50 codes, a code given twice or a
// code of no registered person (deleted meanwhile at another workstation, say).
bool registra_comproprietari(const QString& chiave_unita, const QStringList& codici);
