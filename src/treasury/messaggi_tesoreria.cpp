#include "messaggi_tesoreria.h"

#include <QComboBox>
#include <QWidget>

#include "finestra_struttura.h"
#include "finestra_tesoreria.h"

bool nome_non_elencato(const QComboBox* lista) {
    return !lista->currentText().isEmpty() && voce_scelta(lista) < 0;
}

void rifiuta_movimento(EsitoTesoreria esito, const QString& manca, const QString& non_registrato,
                       QWidget* data) {
    switch (esito) {
    case EsitoTesoreria::NomeVuoto:
        rifiuta(manca, "Errore");
        return;
    case EsitoTesoreria::NonTrovato:
        rifiuta(non_registrato, "Errore");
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
