#include "righe_tesoreria.h"

#include "contesto.h"
#include "date.h"
#include "formato.h"

namespace {
// An amount field of `n` characters, blank for zero.
void accoda_importo(QString& riga, Valuta v, const QString& formato, int n) {
    if (v == Valuta())
        riga += QString(n, ' ');
    else
        accoda_a_destra(riga, formatta(v, formato), n);
}
} // namespace

bool gestione_in_euro() {
    return flag_euro == VALUTA_EURO;
}

const QString intestazione_colonne_stampa =
    "Data       Descrizione                                        Dare         Avere         Saldo";

QString formato_importi() {
    return gestione_in_euro() ? "###,##0.00" : "###,###,###";
}

QString formato_saldi() {
    return gestione_in_euro() ? "###,##0.00" : "###,###,##0";
}

QString formato_stampa() {
    return gestione_in_euro() ? "#,###,##0.00" : "#,###,###,###";
}

QString data_mostrata(const QString& aaaammgg) {
    return ggmmaaaa_in_data(aaaammgg_in_ggmmaaaa(aaaammgg));
}

QString descrizione_41(const QString& descrizione) {
    return descrizione.left(41).leftJustified(41, ' ');
}

QString riga_movimento(const QString& aaaammgg, const QString& descrizione, Valuta dare, Valuta avere) {
    QString riga = data_mostrata(aaaammgg) + ' ' + descrizione_41(descrizione);
    accoda_importo(riga, dare, formato_importi(), 12);
    accoda_importo(riga, avere, formato_importi(), 12);
    return riga;
}

QString riga_scelta(const QString& aaaammgg, const QString& descrizione, Valuta dare, Valuta avere,
                    const QString& chiave) {
    return riga_movimento(aaaammgg, descrizione, dare, avere) + QString(8, ' ') + chiave;
}

QString chiave_della_riga(const QString& riga) {
    return riga.right(8).trimmed();
}

QString riga_stampa(const QString& aaaammgg, const QString& descrizione, Valuta dare, Valuta avere,
                    Valuta saldo) {
    QString riga = data_mostrata(aaaammgg) + ' ' + descrizione_41(descrizione);
    const QString formato = formato_stampa();
    accoda_importo(riga, dare, formato, 14);
    accoda_importo(riga, avere, formato, 14);
    accoda_importo(riga, saldo, formato, 14);
    return riga;
}
