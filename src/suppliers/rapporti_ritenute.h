#pragma once
// The reports of the withholding-tax register: the list from a date with its
// total, the yearly summary per supplier and the yearly certificate. Each
// reads the register once, whatever the number of suppliers.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include "records/Fornitore.h"
#include "valuta.h"

class F1Book;
class VSPrinter;

// ------------------------------------------------------------ the list
// The eight cells of each registration dated `dal` ("yyyymmdd") or later, in
// date order, as the grid shows them, and the total of the tax.
struct ElencoRitenute {
    QVector<QStringList> righe;
    Valuta totale;
};
ElencoRitenute elenco_ritenute(const QString& dal);
// The grid's headings.
QStringList intestazioni_elenco_ritenute();
// Copies the grid's texts (headings first) into the sheet as texts.
void riempi_foglio_elenco_ritenute(F1Book& b, const QVector<QStringList>& righe);

// ------------------------------------------------------------ the summary
struct RiepilogoFornitore {
    Fornitore fornitore;
    Valuta corrisposto, non_soggetto, imponibile, ritenuta;
};
// One entry per supplier of `codici` (in that order) whose tax in calendar
// year `anno` (the first four characters of the date) is not 0.
QVector<RiepilogoFornitore> riepilogo_ritenute(const QString& anno, const QStringList& codici);
// Headings in row 1, a row per supplier from row 3, the totals right after.
// "Lordo corrisposto" is the gross: the amount subject plus the amount not
// subject. The amount paid is net of the tax, and under that heading would
// understate every supplier's gross in the yearly declaration.
void riempi_foglio_riepilogo(F1Book& b, const QVector<RiepilogoFornitore>& righe);

// ------------------------------------------------------------ the certificate
struct RigaCertificato {
    QString data; // "dd/mm/yyyy"
    QString causale;
    Valuta imponibile;
    double aliquota = 0;
    Valuta ritenuta, non_soggetto, corrisposto;
};
// Every registration of calendar year `anno`, by supplier code, in date order.
QMap<QString, QVector<RigaCertificato>> registrazioni_dell_anno(const QString& anno);
// The 99-column line of a registration, and of the totals of `righe`.
QString riga_certificato(const RigaCertificato& r);
QString riga_totali_certificato(const QVector<RigaCertificato>& righe);
// One certificate: the condominium, the supplier, the rows, the totals and the five notes.
void scrivi_certificato(VSPrinter& stampa, const Fornitore& fornitore, const QVector<RigaCertificato>& righe,
                        const QStringList& note);
// The certificates of the suppliers of `codici` (in that order) with
// registrations in year `anno`, one document of them all, each from a page of
// its own: one preview, or one print. False when none had any or printing failed.
bool stampa_certificati(const QStringList& codici, const QString& anno, const QStringList& note,
                        bool anteprima);
