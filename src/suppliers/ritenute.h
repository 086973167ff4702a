#pragma once
// The withholding-tax register of the condominium (file "mra", spanning its
// management years): the tax and the amount paid computed from what is typed,
// registrations added and deleted, the cancellation list.

#include <QString>
#include <QStringList>

#include "valuta.h"

// The tax on `imponibile` at `aliquota` per cent, rounded half up to the whole
// lira (`valuta` VALUTA_LIRE) or to the cent (VALUTA_EURO), and the amount
// paid: imponibile + non_soggetto - tax, in double precision.
struct CalcoloRitenuta {
    Valuta ritenuta;
    double corrisposto = 0;
};
CalcoloRitenuta arrotonda_ritenuta(double imponibile, double non_soggetto, double aliquota, int valuta);

struct DatiRitenuta {
    QString data; // "dd/mm/yyyy" as typed; any valid date
    double imponibile = 0;
    double non_soggetto = 0;
    double aliquota = 0;
    QString causale;
};

enum class EsitoRitenuta {
    Fatto,
    Niente,        // no supplier, or a tax or amount paid of 0: nothing happens, nothing shown
    DataRifiutata, // the date check told
    Rifiutata,     // an amount or the rate not as the window's fields take them, or a supplier not registered
                   // (told)
    NonTrovata,    // the registration to delete is gone
    Fallito,       // a data-file failure: nothing written, the user has been told
};

// The amounts and the rate as the registration window's fields take them:
// amounts not below zero with six integer digits in euro and nine in lire,
// the rate from 0 to 99,99 with two decimals. Shows the refusal (a beep and
// its message); true when they pass.
bool verifica_dati_ritenuta(const DatiRitenuta& dati);

// Adds a registration of supplier `fornitore`, the tax and the amount paid
// computed by arrotonda_ritenuta in the management's currency; refused when
// verifica_dati_ritenuta refuses or the supplier is not registered. Its number is
// past the counter "mra" and past the register's highest key (the register
// spans years while each year has its counter); a number taken meanwhile is
// passed over for the next one. Counter and registration land together.
EsitoRitenuta registra_ritenuta(const QString& fornitore, const DatiRitenuta& dati,
                                QString* chiave = nullptr);

// The cancellation list from `dal` ("yyyymmdd") on, in date order: the date,
// a blank, the supplier's name in 30, the tax right-aligned in 13, 30 blanks
// and the registration's key.
QStringList righe_ritenute(const QString& dal);
// Deletes the registration of this key.
EsitoRitenuta annulla_ritenuta(const QString& chiave);
