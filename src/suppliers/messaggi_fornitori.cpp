#include "messaggi_fornitori.h"

#include <QComboBox>
#include <QLineEdit>

#include "archivi.h"
#include "campi_fornitore.h"
#include "finestra_tesoreria.h"

void rifiuta_fornitore(QWidget* f, EsitoFornitore esito) {
    switch (esito) {
    case EsitoFornitore::NomeVuoto: {
        // No supplier chosen (the list of VARFORN): the list; otherwise the name.
        auto* lista = f->findChild<QComboBox*>("combo1");
        QWidget* campo = lista && lista->currentText().isEmpty() ? static_cast<QWidget*>(lista)
                                                                 : f->findChild<QLineEdit*>("text1");
        mostra_anagrafica_fornitore(f);
        rifiuta_campo(f, "Non è stata inserito il nominativo", campo);
        return;
    }
    case EsitoFornitore::GiaRegistrato:
        mostra_anagrafica_fornitore(f);
        rifiuta_campo(f, "Nominativo già registrato", f->findChild<QLineEdit*>("text1"));
        return;
    case EsitoFornitore::DataNonValida:
        rifiuta_campo(f, "La data inserita non è valida", f->findChild<QLineEdit*>("text201"), "Errore");
        return;
    case EsitoFornitore::NonTrovato:
        // Deleted meanwhile from another workstation: nothing is written.
        stato_archivi = vmx::VMX_NON_TROVATO;
        errore_archivi(5, 10, 1152);
        return;
    case EsitoFornitore::InUso:
        // The supplier list takes the focus, for another choice.
        rifiuta_campo(f, "Il fornitore selezionato non si può eliminare", f->findChild<QComboBox*>("combo1"),
                      "Attenzione");
        return;
    case EsitoFornitore::Fatto:
    case EsitoFornitore::Fallito:
    case EsitoFornitore::TestoNonValido: // told by the check
        return;
    }
}
