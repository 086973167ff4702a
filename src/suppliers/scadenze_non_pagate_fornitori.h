#pragma once
// The supplier dues still open between two dates, each with what remains to
// pay after its partial payments, on screen, on paper and in the sheet.

#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

#include "records/ScadenzaFornitore.h"
#include "valuta.h"

class F1Book;
class VSPrinter;

// Whether `p` is a partial payment of the due of supplier `fornitore` whose
// key has the numeric value `numero` (dates and kind are not looked at).
bool pagamento_parziale_di(const ScadenzaFornitore& p, const QString& fornitore, qint64 numero);
// The sum of the partial payments of the due `chiave` of supplier `fornitore`,
// through the supplier's index.
Valuta somma_pagamenti_parziali(const QString& fornitore, const QString& chiave);
// Every partial payment summed in one pass of "sf", by supplier and due number.
using PagamentiParziali = QHash<QPair<QString, qint64>, Valuta>;
PagamentiParziali pagamenti_parziali_per_scadenza();

struct ScadenzaNonPagata {
    QString chiave;
    QString data; // "yyyymmdd"
    QString fornitore;
    QString nominativo; // empty when the supplier is no longer registered
    QString descrizione;
    Valuta residuo;
};
struct ElencoScadenzeNonPagate {
    QVector<ScadenzaNonPagata> righe;
    Valuta totale; // with its sign
};
// The open dues dated from `dal` to `al` ("yyyymmdd", both included) in the
// order of the date index, each less its partial payments; a due paid off
// is left out, an overpaid one listed with its sign.
ElencoScadenzeNonPagate scadenze_non_pagate_fornitori(const QString& dal, const QString& al);

// The residual in the currency's row mask; the total with its sign.
QString importo_scadenza_non_pagata(Valuta v);
QString totale_scadenze_non_pagate(Valuta v);
// A printed line: date, blank, name in 31, residual ending at column 54, blank, description.
QString riga_scadenza_non_pagata(const ScadenzaNonPagata& s);
// The print: seven heading lines again on every page, the rows, an empty line and "Totale: ".
void stampa_scadenze_non_pagate(VSPrinter& stampa, const ElencoScadenzeNonPagate& elenco);
// The grid's cells as texts, the header row first.
QVector<QStringList> celle_scadenze_non_pagate(const ElencoScadenzeNonPagate& elenco);
// The cells into the sheet (row r, column c from 1), widths fitted, A1 active.
void carica_scadenze_nel_foglio(F1Book& foglio, const QVector<QStringList>& celle);
