#pragma once
// Which dues of the ledger a slip run prints: by kind and date (the slips
// from dues and the MAV file), one person's by the same rule, or one
// person's of a period (the summary slip). Each window passes its choices as
// plain values.

#include <QString>
#include <QStringList>

#include "motore_modulo.h"

enum class GenereScadenze {
    Preventivo = 1,      // ordinary-budget instalments (kind 1)
    Straordinario = 2,   // one extraordinary budget's instalments (kind 2)
    Individuali = 3,     // individual charges of one description and date (kind 3)
    SaldoPrecedente = 4, // previous year's balances (kinds 7 and 8)
};

struct SceltaScadenze {
    GenereScadenze genere = GenereScadenze::Preventivo;
    bool tutte_le_rate = false; // "Tutte le rate"; otherwise only the dues of `data`
    QString data;               // "yyyymmdd"
    QString bilancio;           // the extraordinary budget, as chosen
    QString descrizione;        // the individual charge, compared trimmed and in capitals
};

// The rule: a non-zero amount owed, the chosen kind and its further tests.
// Settled dues pass like open ones.
bool scadenza_scelta(const Scadenza& s, const SceltaScadenze& scelta);

// Every due of the ledger that passes, in the unit-and-date order, with its
// sort key (the person's name followed by the due date).
void seleziona_scadenze(StatoModulo& s, const SceltaScadenze& scelta);
// The dues of the person in nominativo_corrente that pass, in date order.
void seleziona_scadenze_nominativo(StatoModulo& s, const SceltaScadenze& scelta);
// The entries of the person in nominativo_corrente with an amount owed, a
// kind below 9 and a reference date from `dal` to `al` ("yyyymmdd", both
// included), settled or not, in date order.
void seleziona_scadenze_periodo(StatoModulo& s, const QString& dal, const QString& al);
// The selection in ascending order of its sort keys (character codes), equal
// keys in the order they were selected.
void ordina_scadenze(StatoModulo& s);

// The codes of every person in the order of the name index.
QStringList codici_persone_per_nome();
// The names and codes of every person in that order.
void persone_per_nome(QStringList& nomi, QStringList& codici);
