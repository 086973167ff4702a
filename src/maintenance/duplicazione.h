#pragma once
// Duplicating the current condominium and its current management year into a
// free registry slot, the year becoming the new condominium's year "01".
// Each database is copied from a consistent image under a hidden name,
// checked, and renamed into place; only then is the slot written, in the
// registry action that checks it is still free and the name still unused.
// A failed copy registers nothing and leaves no file behind.

#include <QString>

enum class EsitoDuplicazione { Duplicato, RegistroPieno, DescrizioneRegistrata, Fallito };

// Shows its own messages but the closing "Operazione effettuata". The working
// context stays on the current condominium; `codice` gets the new slot.
EsitoDuplicazione duplica_condominio(const QString& descrizione, QString* codice = nullptr);
