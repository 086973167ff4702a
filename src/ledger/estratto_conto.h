#pragma once
// The statement of account: every ledger entry of one person, or of the owner
// side or the tenant side of one unit, up to a date, with the balance.

#include <QString>
#include <QStringList>

#include "valuta.h"

enum class LatoEstratto { Nominativo, Proprietario, Inquilino };

struct EstrattoConto {
    QStringList righe; // one printed line per entry, in index order
    Valuta saldo;      // debits less credits
};

// The statement's lines and balance: `codice` a person's code (Nominativo) or
// a unit's key, `limite` the last date taken ("yyyymmdd"). Kinds 1 to 8; a
// unit's side takes roles 1 and 3 (owner) or 2 and 4 (tenant). Opens and
// closes "sd" (and "edi" for a person's statement).
EstrattoConto estratto_conto(LatoEstratto lato, const QString& codice, const QString& limite);

// "Totale a debito: " or, below zero, "Totale a credito: " and the absolute balance.
QString riga_totale_estratto(Valuta saldo);

// The three statements as printed documents: heading, title (the person's
// name, or the caption over the unit list and the unit's text), the lines
// counted from 9 against righe_stampa, and the total. With `anteprima` the
// preview is shown modally, otherwise the document goes to the printer.
// `limite` is "yyyymmdd". False when printing failed (the user has been told).
bool stampa_estratto_nominativo(const QString& codice, const QString& nome, const QString& limite,
                                bool anteprima);
bool stampa_estratto_proprietario(const QString& chiave_unita, const QString& didascalia,
                                  const QString& testo_unita, const QString& limite, bool anteprima);
bool stampa_estratto_inquilino(const QString& chiave_unita, const QString& didascalia,
                               const QString& testo_unita, const QString& limite, bool anteprima);
