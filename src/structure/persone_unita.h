#pragma once
// The persons of a unit at a date, takeovers counted, and the split of an
// amount between its owner and tenant by an owner percentage: what every
// registration that charges or credits a unit's owner and tenant asks first.

#include <QString>

#include "valuta.h"

struct Unita;

// The persons of a unit at a date. A code is kept only when its person could
// be read: an empty tenant code means no tenant (also one no longer registered).
struct PersoneUnita {
    QString proprietario;
    QString nome_proprietario;
    QString inquilino;
    QString nome_inquilino;
    // A person the unit names for a side at the date could not be read (the
    // message has been shown): that side's code is empty all the same.
    bool mancante = false;

    bool con_inquilino() const { return !inquilino.isEmpty(); }
};

// The owner and tenant of `u` at `data` ("yyyymmdd"): a takeover dated on or
// before the date gives the incoming person, a later one the outgoing. Each
// person is read from "pp", which must be open; one that cannot be read gives
// a beep and "Il nominativo non risulta più registrato" and stays empty. Ask
// it before an atomic action begins: it may show a message.
PersoneUnita persone_alla_data(const Unita& u, const QString& data);
// The same for the unit of that key, opening and closing "edi" and "pp"; a
// unit that cannot be read gives nobody.
PersoneUnita persone_alla_data(const QString& chiave_unita, const QString& data);

struct QuoteAddebito {
    Valuta proprietario;
    Valuta inquilino;
};

// The owner's share of `importo` at `percentuale` per cent, rounded down (also
// below zero) to the currency's decimals (`decimali`, 0 in lire, 2 in euro),
// and the tenant's share, the rest. Without a tenant the owner takes the whole
// amount. Computed in exact decimal: 1,13 at 100 % is 1,13 and 0.
QuoteAddebito quota_proprietario(Valuta importo, double percentuale, bool con_inquilino,
                                 int decimali = decimali_gestione());
