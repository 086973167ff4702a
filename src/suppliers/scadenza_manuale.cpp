/*
 * Prepares the fields shared by the windows for a supplier's due entered by hand, and checks them
 * before a write. prepara_scadenza_manuale must run first: it fills the names and the hidden codes
 * that fornitore_da_registrare later matches.
 */
#include "scadenza_manuale.h"

#include <QCompleter>

#include "finestra.h"
#include "finestra_pagamento.h"
#include "finestra_tesoreria.h"
#include "fornitori.h"
#include "fuoco_rifiuti.h"
#include "utente.h"

void prepara_scadenza_manuale(const CampiScadenzaManuale& c) {
    c.codici->setVisible(false);
    prepara_tesoreria(c.finestra);
    prepara_importo(c.importo, true);
    c.fornitore->completer()->setCompletionMode(QCompleter::InlineCompletion);
    c.fornitore->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    QWidget* finestra = c.finestra;
    // The window pointer is captured by value, since the `c` reference may no longer be valid when
    // the button is clicked.
    QObject::connect(c.annulla, &QPushButton::clicked, finestra, [finestra] { chiudi_finestra(finestra); });
    riempi_scelta_fornitori(c.fornitore, c.codici);
}

QString fornitore_da_registrare(const CampiScadenzaManuale& c) {
    if (c.fornitore->currentText().isEmpty()) return {};
    // Leaving the date field is completed here, so its check has run before the amount is looked
    // at.
    if (!c.data->concludi_uscita() || !importi_validi({c.importo})) return {};
    if (c.importo->valore().decimillesimi() == 0) return {};
    const QString fornitore = codice_scelto(c.fornitore, c.codici);
    // A typed text that names no listed supplier is no supplier.
    if (fornitore.isEmpty()) rifiuta_fornitore_non_elencato(c.finestra);
    return fornitore;
}

void messaggio_descrizione_mancante(QWidget* finestra, QWidget* descrizione) {
    const QString testo = "Non è stata inserita la descrizione";
    messaggio(testo, 48, "Errore");
    fuoco_dopo_rifiuto(finestra, testo, descrizione);
}
