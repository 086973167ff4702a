/*
 * Turns the outcome of a movement registration into what the window does: a message with the focus
 * on the field at fault, the focus alone where the check has already spoken, or nothing at all.
 */
#include "messaggi_tesoreria.h"

#include <QComboBox>
#include <QWidget>

#include "finestra_struttura.h"
#include "finestra_tesoreria.h"
#include "fuoco_finestra.h"

namespace {
// Of two amount fields, the one that can be typed in.
QWidget* disponibile(QWidget* primo, QWidget* altro) {
    return primo->isEnabled() ? primo : altro;
}
} // namespace

bool nome_non_elencato(const QComboBox* lista) {
    // Text without a chosen entry means a typed, unknown name; an empty text means nothing was
    // given.
    return !lista->currentText().isEmpty() && voce_scelta(lista) < 0;
}

void rifiuta_movimento(EsitoTesoreria esito, const QString& manca, const QString& non_registrato,
                       const CampiMovimento& campi) {
    QString testo;
    QWidget* campo = nullptr;
    switch (esito) {
    case EsitoTesoreria::NomeVuoto:
        testo = manca;
        campo = campi.scelta;
        break;
    case EsitoTesoreria::NonTrovato:
        testo = non_registrato;
        campo = campi.scelta;
        break;
    case EsitoTesoreria::DescrizioneVuota:
        testo = "Non è stata inserita nessuna descrizione";
        campo = campi.descrizione;
        break;
    // With no usable amount the focus goes to "Dare" first, with two amounts to "Avere" first; if
    // that field is disabled, the other one takes it.
    case EsitoTesoreria::NessunImporto:
    case EsitoTesoreria::ImportoNegativo:
        testo = "Non è stato inserito nessun importo";
        campo = disponibile(campi.dare, campi.avere);
        break;
    case EsitoTesoreria::DueImporti:
        testo = "E' stato inserito sia un importo in dare che in avere";
        campo = disponibile(campi.avere, campi.dare);
        break;
    case EsitoTesoreria::DataRifiutata:
        metti_fuoco(campi.data);
        return;
    case EsitoTesoreria::TestoNonValido:
        metti_fuoco(campi.descrizione);
        return;
    // Outcomes without a case here, such as Fallito and ImportoNonValido, leave the focus where it
    // is and show nothing more.
    default:
        return;
    }
    rifiuta_campo(campi.finestra, testo, campo, "Errore");
}
