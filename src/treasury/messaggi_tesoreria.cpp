#include "messaggi_tesoreria.h"

#include <QWidget>

#include "finestra_tesoreria.h"

void rifiuta_movimento(EsitoTesoreria esito, const QString& manca, QWidget* data) {
    switch (esito) {
    case EsitoTesoreria::NomeVuoto:
        rifiuta(manca, "Errore");
        return;
    case EsitoTesoreria::DescrizioneVuota:
        rifiuta("Non è stata inserita nessuna descrizione", "Errore");
        return;
    case EsitoTesoreria::NessunImporto:
    case EsitoTesoreria::ImportoNegativo:
        rifiuta("Non è stato inserito nessun importo", "Errore");
        return;
    case EsitoTesoreria::DueImporti:
        rifiuta("E' stato inserito sia un importo in dare che in avere", "Errore");
        return;
    case EsitoTesoreria::DataRifiutata:
        data->setFocus();
        return;
    default:
        return;
    }
}
