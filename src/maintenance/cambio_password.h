#pragma once
// The current condominium's password, in the registry's stored form (the
// salted hash that the password prompt reads, password.h).

#include <QString>

// Whether the present password typed opens the fields of the new one: always
// when the condominium has none; never for an empty text when it has one;
// otherwise when the text (without blanks at either end, case counting) is it.
bool password_attuale_accettata(const QString& digitata, const QString& memorizzata);

// Stores the new password (blanks only, or nothing: removes it) in the current
// condominium's slot, read afresh, in one action; rec_condo holds the slot as
// stored afterwards. False when the write did not land (the user has been told).
bool salva_password(const QString& nuova);
