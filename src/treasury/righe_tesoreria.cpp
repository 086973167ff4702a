/*
 * Builds the treasury's text rows by position: inizio_riga lays down the first 52 characters and
 * accoda_importo appends each amount in a field of fixed width. The currency is read from
 * flag_euro at each call, so the patterns follow the current management. A choice row carries its
 * record key at the end, where chiave_della_riga finds it again.
 */
#include "righe_tesoreria.h"

#include "contesto.h"
#include "date.h"
#include "formato.h"

namespace {
// An amount field of `n` characters, blank for zero.
void accoda_importo(QString& riga, Valuta v, const QString& formato, int n) {
    if (v == Valuta())
        riga.resize(riga.size() + n, ' ');
    else
        accoda_a_destra(riga, formatta(v, formato), n);
}
} // namespace

bool gestione_in_euro() {
    return flag_euro == VALUTA_EURO;
}

// Dare, Avere and Saldo end in columns 66, 80 and 94, where riga_stampa's amounts end: 52, then 14
// for each.
const QString intestazione_colonne_stampa =
    "Data       Descrizione                                        Dare         Avere         Saldo";

QString formato_importi() {
    static const QString euro = "###,##0.00", lire = "###,###,###";
    return gestione_in_euro() ? euro : lire;
}

QString formato_saldi() {
    static const QString euro = "###,##0.00", lire = "###,###,##0";
    return gestione_in_euro() ? euro : lire;
}

QString formato_stampa() {
    static const QString euro = "#,###,##0.00", lire = "#,###,###,###";
    return gestione_in_euro() ? euro : lire;
}

namespace {
// Date, a blank and the description in 41 characters, with room for the amounts after them.
QString inizio_riga(const QString& aaaammgg, const QString& descrizione) {
    QString riga;
    riga.reserve(100);
    riga += aaaammgg_in_data(aaaammgg);
    riga += ' ';
    riga += QStringView(descrizione).left(41);
    // Pads to 41 whatever the length: 15 characters get 26 blanks, while 60 are cut above and get
    // none, min keeping the count from going negative.
    riga.resize(riga.size() + 41 - std::min<qsizetype>(41, descrizione.size()), ' ');
    return riga;
}
} // namespace

QString riga_movimento(const QString& aaaammgg, const QString& descrizione, Valuta dare, Valuta avere) {
    QString riga = inizio_riga(aaaammgg, descrizione);
    accoda_importo(riga, dare, formato_importi(), 12);
    accoda_importo(riga, avere, formato_importi(), 12);
    return riga;
}

QString riga_scelta(const QString& aaaammgg, const QString& descrizione, Valuta dare, Valuta avere,
                    const QString& chiave) {
    return riga_movimento(aaaammgg, descrizione, dare, avere) + QString(8, ' ') + chiave;
}

QString chiave_della_riga(const QString& riga) {
    // Goes by position, so nothing may follow the key; a shorter key comes back whole, the blanks
    // before it trimmed.
    return riga.right(8).trimmed();
}

QString riga_stampa(const QString& aaaammgg, const QString& descrizione, Valuta dare, Valuta avere,
                    Valuta saldo) {
    QString riga = inizio_riga(aaaammgg, descrizione);
    const QString formato = formato_stampa();
    accoda_importo(riga, dare, formato, 14);
    accoda_importo(riga, avere, formato, 14);
    accoda_importo(riga, saldo, formato, 14);
    return riga;
}
