#include "stampa_report.h"

#include "ANTEP.h"
#include "VSPrinter.h"
#include "contesto.h"
#include "parametri_stampa.h"
#include "utente.h"

VSPrinter& inizia_stampa(bool anteprima) {
    utente().clessidra(true);
    VSPrinter& stampa = ANTEP::istanza()->componente();
    stampa.imposta_margine_alto(QString::number(margine_alto_mm) + "mm");
    stampa.imposta_margine_sinistro(QString::number(margine_sinistro_mm) + "mm");
    stampa.imposta_orientamento(parametri_stampa().orientamento_stampa);
    stampa.imposta_anteprima(anteprima);
    stampa.azione(VSPrinter::NUOVO_DOCUMENTO);
    stampa.imposta_carattere(font_stampa);
    stampa.imposta_dimensione(dimensione_font);
    stampa.imposta_grassetto(false);
    return stampa;
}

bool scrivi_riga_contata(VSPrinter& stampa, const QString& testo, int& contatore, int ripresa) {
    stampa.scrivi(testo);
    ++contatore;
    if (contatore <= righe_stampa) return false;
    stampa.azione(VSPrinter::NUOVA_PAGINA);
    contatore = ripresa;
    return true;
}

bool concludi_stampa(bool anteprima) {
    ANTEP* finestra = ANTEP::istanza();
    const bool stampato = finestra->componente().azione(VSPrinter::FINE_DOCUMENTO);
    utente().clessidra(false);
    if (anteprima) {
        utente().modale(*finestra);
        // However the modal loop ended, the document goes with the window.
        ANTEP::scarica();
    } else
        finestra->componente().imposta_anteprima(false);
    return stampato;
}
