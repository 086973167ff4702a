#pragma once
// The register of owners and tenants of the current management (file "pp"):
// the procedures behind the windows that register, change, delete and list
// persons. Each opens the files it needs and closes them before it returns.

#include <QString>
#include <QVector>

#include "records/Persona.h"

// A person as the choice lists show it: the name (the name index's key) and
// the code (the primary key), in name order.
struct VocePersona {
    QString nominativo;
    QString codice;
};
QVector<VocePersona> elenco_persone();

// Whether a person of the current management is registered under exactly this
// name, leading and trailing blanks removed (a longer name that begins with it
// does not count).
bool nominativo_registrato(const QString& nome);

// The person registered under exactly this name; false when there is none.
bool leggi_persona(const QString& nome, Persona& persona, QString* codice = nullptr);

enum class EsitoPersona {
    Fatto,
    NomeVuoto,      // the name is empty, or no person is chosen
    GiaRegistrato,  // another person holds the name
    NonTrovata,     // the chosen person is not in the file
    InUso,          // a unit, the ledger or the journal names the person
    TestoNonValido, // a field holds a control character (told)
    Fallito,        // a data-file failure: nothing was written, the user has been told
};

// Adds a person under the next number of the counter "conto" (five digits),
// skipping the codes already taken. Only the ten shown fields of `dati` are
// taken; the name is stored trimmed and checked again under the counter's lock.
// The counter and the person land together or not at all.
EsitoPersona registra_persona(const Persona& dati, QString* codice = nullptr);

// Rewrites the person chosen by `nome_scelto` with the ten shown fields of
// `dati`, keeping every other field as read.
EsitoPersona varia_persona(const QString& nome_scelto, const Persona& dati);

// Whether a unit of the current management names the person (owner, tenant,
// incoming owner or tenant, co-owner), or a ledger entry or journal movement
// holds its code.
bool persona_in_uso(const QString& codice);

// Deletes the person unless it is in use. The question to the user comes before.
EsitoPersona annulla_persona(const QString& codice);
