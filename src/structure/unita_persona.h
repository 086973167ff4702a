#pragma once
// The units of the current management in which a person appears: owner,
// tenant, incoming owner or tenant of a takeover, or co-owner.

#include <QStringList>

struct Unita;

// Whether the unit names the code in any of those roles.
bool unita_nomina_persona(const Unita& u, const QString& codice);

// One line per matching unit, in building and unit order: the unit line (with
// the building's name in a supercondominium), 30 blanks and the unit key.
// Units that cannot be read are left out.
QStringList unita_della_persona(const QString& codice);
