#pragma once
// A person's account on the card: every ledger entry of the person up to a
// day, whatever the unit and the role, with the unit of each entry.

#include <QString>
#include <QVector>

#include "valuta.h"

struct RigaEstratto {
    QString data; // "yyyymmdd"
    QString descrizione;
    double dare = 0;
    double avere = 0;
    // The entry's unit; empty when the unit cannot be read.
    QString unita, scala, piano, interno, edificio;
};

struct EstrattoPersona {
    QVector<RigaEstratto> righe;
    Valuta totale; // owed when 0 or more, a credit below 0
};

// Entries of kinds 1 to 8 dated up to `fino_a` ("yyyymmdd", included), in date order.
EstrattoPersona estratto_persona(const QString& codice, const QString& fino_a);

// "Totale a debito:" or "Totale a credito:".
QString didascalia_totale(const Valuta& totale);
// The total's absolute value in the currency's format.
QString testo_totale(const Valuta& totale, int valuta);
// A "Dare" or "Avere" cell: empty for exactly 0.
QString testo_importo_estratto(double importo, int valuta);
