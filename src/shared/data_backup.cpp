#include "data_backup.h"

#include "archivi.h"
#include "contesto.h"
#include "file_programma.h"
#include "prima_riga.h"

QDate data_bk_dat(const QString& testo) {
    const QString t = testo.trimmed();
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(t, formato);
        if (d.isValid()) return d;
    }
    return {};
}

QString percorso_bk_dat(const QString& condominio, const QString& gestione) {
    return nome_file(condominio, gestione, "BK.DAT");
}

QString percorso_bk_dat() {
    return percorso_bk_dat(codice_condominio, codice_gestione);
}

std::optional<qint64> eta_backup(QString* riga) {
    // Anything but a regular file of a date's size reads as no backup made.
    const PrimaRiga r = prima_riga(percorso_bk_dat(), MISURA_MASSIMA_RIGA);
    if (r.esito != vmx::EsitoLettura::Letto) return std::nullopt;
    if (riga) *riga = r.riga;
    const QDate fatto = data_bk_dat(r.riga), oggi = data_bk_dat(data_oggi);
    if (!fatto.isValid() || !oggi.isValid()) return std::nullopt;
    return fatto.daysTo(oggi);
}

bool scrivi_data_backup(const QString& condominio, const QString& gestione, const QDate& data,
                        QString* motivo) {
    if (!data.isValid()) {
        if (motivo) *motivo = QStringLiteral("la data non è valida");
        return false;
    }
    // Written whole or not at all, each write and the disk's flush checked: a
    // half-written date would read as never made.
    return scrivi_file_programma(percorso_bk_dat(condominio, gestione),
                                 (data.toString("dd/MM/yyyy") + "\r\n").toUtf8(), motivo);
}
