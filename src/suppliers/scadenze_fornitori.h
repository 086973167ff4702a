#pragma once
// A supplier's records in "sf" (dues, payments, carried balances): the manual
// due, the open dues the payment windows list, and the supplier's account.

#include <QString>
#include <QVector>
#include <functional>

#include "records/ScadenzaFornitore.h"
#include "valuta.h"

// A due as typed in its window.
struct DatiScadenza {
    QString data; // "dd/mm/yyyy"
    QString descrizione;
    double importo = 0;
};

enum class EsitoScadenza {
    Fatto,
    NessunFornitore,  // no supplier chosen (nothing shown)
    NessunImporto,    // an amount of 0 (nothing shown)
    DataRifiutata,    // not valid or outside the management (the date check told)
    DescrizioneVuota, // "Non è stata inserita la descrizione"
    Rifiutato,        // an amount that is no amount of the field, or a supplier not registered (told)
    Fallito,          // a data-file failure: nothing written, the user has been told
};

// Adds a manual due (kind SF_RATA_MANUALE) of supplier `fornitore` under the
// next "sf" number, in one action with the counter. The checks run in the
// window's order; the date is checked against the management here too, the
// amount against the field and the supplier against the register.
EsitoScadenza registra_scadenza_fornitore(const QString& fornitore, const DatiScadenza& dati,
                                          QString* chiave = nullptr);

// Every record of the supplier in the order of its supplier-and-date index
// (its key and record), while `per_ogni` answers true; opens "sf" unless open.
void scorri_fornitore(const QString& fornitore,
                      const std::function<bool(const QString&, const ScadenzaFornitore&)>& per_ogni);

// Whether a record is an open due: unpaid, with something owed, whatever its kind.
bool scadenza_aperta(const ScadenzaFornitore& s);

struct ScadenzaAperta {
    QString chiave;
    ScadenzaFornitore scadenza;
};
// The open dues of a supplier in the order of its date index, as many as there are.
QVector<ScadenzaAperta> scadenze_aperte(const QString& fornitore);
// The line of a due in the payment lists: the date, a blank, the description
// padded to 40, the amount right-aligned in 11 ("###,###,###" in lire,
// "#,###,##0.00" in euro), 30 blanks and the due's key.
QString riga_scadenza(const ScadenzaAperta& s);

// One line of a supplier's account.
struct RigaContoFornitore {
    QString data; // "yyyymmdd"
    QString descrizione;
    double dare = 0;
    double avere = 0;
};
struct ContoFornitore {
    QVector<RigaContoFornitore> righe;
    Valuta saldo; // dare less avere
};
// Every record of the supplier in date order, up to `fino_a` ("yyyymmdd",
// included) when given.
ContoFornitore conto_fornitore(const QString& fornitore, const QString& fino_a = {});
