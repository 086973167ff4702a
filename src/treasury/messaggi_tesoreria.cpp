#include "messaggi_tesoreria.h"

#include <QComboBox>
#include <QWidget>

#include "finestra_struttura.h"
#include "finestra_tesoreria.h"

namespace {
// Of two amount fields, the one that can be typed in.
QWidget* disponibile(QWidget* primo, QWidget* altro) {
    return primo->isEnabled() ? primo : altro;
}
} // namespace

bool nome_non_elencato(const QComboBox* lista) {
    return !lista->currentText().isEmpty() && voce_scelta(lista) < 0;
}

void rifiuta_movimento(EsitoTesoreria esito, const QString& manca, const QString& non_registrato,
                       const CampiMovimento& campi) {
    QWidget* campo = nullptr;
    switch (esito) {
    case EsitoTesoreria::NomeVuoto:
        rifiuta(manca, "Errore");
        campo = campi.scelta;
        break;
    case EsitoTesoreria::NonTrovato:
        rifiuta(non_registrato, "Errore");
        campo = campi.scelta;
        break;
    case EsitoTesoreria::DescrizioneVuota:
        rifiuta("Non è stata inserita nessuna descrizione", "Errore");
        campo = campi.descrizione;
        break;
    case EsitoTesoreria::NessunImporto:
    case EsitoTesoreria::ImportoNegativo:
        rifiuta("Non è stato inserito nessun importo", "Errore");
        campo = disponibile(campi.dare, campi.avere);
        break;
    case EsitoTesoreria::DueImporti:
        rifiuta("E' stato inserito sia un importo in dare che in avere", "Errore");
        campo = disponibile(campi.avere, campi.dare);
        break;
    case EsitoTesoreria::DataRifiutata:
        campo = campi.data;
        break;
    case EsitoTesoreria::TestoNonValido:
        campo = campi.descrizione;
        break;
    default:
        return;
    }
    campo->setFocus();
}
