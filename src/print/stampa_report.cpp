/*
 * Runs a report on the preview window's one shared print component, whether it ends on screen or
 * on the printer. A report calls inizia_stampa, writes through the reference it returns, then
 * calls concludi_stampa, which ends the document and undoes the hourglass. Between the two,
 * scrivi_riga_contata breaks pages by a counter the caller keeps.
 */
#include "stampa_report.h"

#include "ANTEP.h"
#include "VSPrinter.h"
#include "carattere_adattato.h"
#include "contesto.h"
#include "date.h"
#include "parametri_stampa.h"
#include "utente.h"

VSPrinter& inizia_stampa(bool anteprima) {
    utente().clessidra(true);
    VSPrinter& stampa = ANTEP::istanza()->componente();
    stampa.imposta_margine_alto(QString::number(margine_alto_mm) + "mm");
    stampa.imposta_margine_sinistro(QString::number(margine_sinistro_mm) + "mm");
    // Orientation applies from the next document and the top margin from the next page, so both
    // are set before NUOVO_DOCUMENTO.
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
    // Checked after writing: with righe_stampa at 60, the line counted 61 still lands on the old
    // page; restarting at 2, the next page takes 59 more.
    if (contatore <= righe_stampa) return false;
    stampa.azione(VSPrinter::NUOVA_PAGINA);
    contatore = ripresa;
    return true;
}

int righe_pagina_report() {
    return righe_stampa + 3;
}

bool concludi_stampa(bool anteprima) {
    ANTEP* finestra = ANTEP::istanza();
    const bool stampato = finestra->componente().azione(VSPrinter::FINE_DOCUMENTO);
    // Restored before the modal preview, or the hourglass would stay while the user reads.
    utente().clessidra(false);
    if (anteprima) {
        utente().modale(*finestra);
        // However the modal loop ended, the document goes with the window.
        ANTEP::scarica();
    } else
        finestra->componente().imposta_anteprima(false);
    return stampato;
}

void scrivi_situazione(VSPrinter& stampa, const QStringList& righe) {
    // Must precede the first scrivi, since the paper can turn to landscape only while the page is
    // empty.
    adatta_dimensione_a_righe(stampa, QStringList(righe)
                                          << rec_condo.descrizione << rec_condo.indirizzo << rec_condo.citta);
    stampa.scrivi(rec_condo.descrizione);
    stampa.scrivi(rec_condo.indirizzo);
    stampa.scrivi(rec_condo.citta);
    stampa.scrivi(QString());
    stampa.scrivi("Gestione dal " + aaaammgg_in_data(inizio_gestione) + " al " + aaaammgg_in_data(fine_gestione));
    stampa.scrivi(QString());
    stampa.scrivi(QString());
    stampa.scrivi("Data: " + oggi());
    stampa.scrivi(QString());
    stampa.scrivi(QString());
    for (const QString& r : righe)
        stampa.scrivi(r);
}

bool stampa_situazione(const QStringList& righe) {
    scrivi_situazione(inizia_stampa(false), righe);
    return concludi_stampa(false);
}
