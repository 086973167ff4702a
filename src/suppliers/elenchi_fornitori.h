#pragma once
// The supplier lists: every supplier with the columns chosen, on paper or in
// the spreadsheet, and the suppliers whose yearly turnover passes a threshold.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include "gestioni.h"
#include "records/Fornitore.h"
#include "valuta.h"

class F1Book;
class VSPrinter;

// The nine columns of the list, in their fixed order (Check1 to Check9).
constexpr int colonne_elenco_fornitori = 9;
// The printed heading line of the ticked columns (`scelte[i]` for column i).
QString intestazione_elenco_fornitori(const bool (&scelte)[colonne_elenco_fornitori]);
// A supplier's printed line.
QString riga_elenco_fornitori(const Fornitore& f, const bool (&scelte)[colonne_elenco_fornitori]);
// Every supplier in name order.
QVector<Fornitore> fornitori_in_ordine();
// The printed list: the seven-line heading again on every page.
void scrivi_elenco_fornitori(VSPrinter& stampa, const QVector<Fornitore>& fornitori,
                             const bool (&scelte)[colonne_elenco_fornitori]);
// The list in the sheet: title, headings in row 3, a row per supplier from row 4.
void riempi_foglio_elenco_fornitori(F1Book& b, const QVector<Fornitore>& fornitori,
                                    const bool (&scelte)[colonne_elenco_fornitori]);

// The management years of the current condominium that have files, in code
// order; `esclusa` left out.
QVector<VoceGestione> gestioni_del_condominio(const QString& esclusa = {});

// What is owed to each supplier in calendar year `anno` (the "avere" of every
// record of "sf" dated in it), by supplier code: the current management's
// "sf", and another management's (`altra`, its code) when given. False when
// the other management's "sf" cannot be opened.
bool fatturato_per_fornitore(const QString& anno, const QString& altra, QMap<QString, Valuta>& fatturato);

struct RigaFatturato {
    Fornitore fornitore;
    Valuta fatturato;
};
// The suppliers in name order whose turnover is strictly greater than `soglia`.
QVector<RigaFatturato> fornitori_oltre_soglia(const QMap<QString, Valuta>& fatturato, Valuta soglia);
void riempi_foglio_fatturato(F1Book& b, const QVector<RigaFatturato>& righe);
