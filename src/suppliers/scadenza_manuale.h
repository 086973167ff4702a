#pragma once
// What the two windows that enter a supplier's due by hand share (the due of
// the year and the balance carried from the previous management): the same
// fields, the same checks before a write and the same end of a write.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "campo_data.h"
#include "campo_importo.h"

struct CampiScadenzaManuale {
    QWidget* finestra = nullptr;
    QComboBox* fornitore = nullptr; // the suppliers' names
    QComboBox* codici = nullptr;    // hidden: each name's code
    campo_data* data = nullptr;
    QLineEdit* descrizione = nullptr;
    campo_importo* importo = nullptr;
    QPushButton* annulla = nullptr;
};

// The look and the lists: the treasury windows' keys, an amount that may be
// negative, the suppliers listed with inline completion of any case, "Annulla" closing.
void prepara_scadenza_manuale(const CampiScadenzaManuale& c);

// The supplier's code when the fields make a due to write; empty when not (no
// supplier, a date or amount refused, a zero amount, or a typed name that
// names no listed supplier, which is told).
QString fornitore_da_registrare(const CampiScadenzaManuale& c);

// "Non è stata inserita la descrizione", then the focus on the description
// (or where the table of refusals puts it).
void messaggio_descrizione_mancante(QWidget* finestra, QWidget* descrizione);

// After a write: done clears the description and the amount for the next due;
// a date refused goes back to it; an empty description is told; otherwise
// nothing was written and the inputs stay.
template <class Esito> void concludi_scadenza_manuale(const CampiScadenzaManuale& c, Esito esito) {
    switch (esito) {
    case Esito::Fatto:
        c.descrizione->clear();
        c.importo->imposta_valore(0.0);
        c.fornitore->setFocus();
        return;
    case Esito::DataRifiutata:
        c.data->setFocus();
        return;
    case Esito::DescrizioneVuota:
        messaggio_descrizione_mancante(c.finestra, c.descrizione);
        return;
    default:
        return;
    }
}
