#include "messaggi_fornitori.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "archivi.h"
#include "campi_fornitore.h"
#include "finestra_tesoreria.h"

void rifiuta_fornitore(QWidget* f, EsitoFornitore esito) {
    switch (esito) {
    case EsitoFornitore::NomeVuoto: {
        rifiuta("Non è stata inserito il nominativo");
        mostra_anagrafica_fornitore(f);
        // No supplier chosen (the list of VARFORN): the list; otherwise the name.
        auto* lista = f->findChild<QComboBox*>("combo1");
        QWidget* campo = lista && lista->currentText().isEmpty() ? static_cast<QWidget*>(lista)
                                                                 : f->findChild<QLineEdit*>("text1");
        if (campo) campo->setFocus();
        return;
    }
    case EsitoFornitore::GiaRegistrato:
        rifiuta("Nominativo già registrato");
        mostra_anagrafica_fornitore(f);
        if (auto* nome = f->findChild<QLineEdit*>("text1")) nome->setFocus();
        return;
    case EsitoFornitore::DataNonValida:
        rifiuta("La data inserita non è valida", "Errore");
        if (auto* tab = f->findChild<QTabWidget*>("TabPro1")) tab->setCurrentIndex(2);
        if (auto* data = f->findChild<QLineEdit*>("text201")) data->setFocus();
        return;
    case EsitoFornitore::NonTrovato:
        // Deleted meanwhile from another workstation: nothing is written.
        stato_archivi = vmx::VMX_NON_TROVATO;
        errore_archivi(5, 10, 1152);
        return;
    case EsitoFornitore::InUso:
        rifiuta("Il fornitore selezionato non si può eliminare", "Attenzione");
        return;
    case EsitoFornitore::Fatto:
    case EsitoFornitore::Fallito:
    case EsitoFornitore::TestoNonValido: // told by the check
        return;
    }
}
