#pragma once
// The refusals of the two movement registrations, in the words of their windows.

#include <QString>

#include "esito_tesoreria.h"

class QWidget;

// The fields of a movement window that a refusal may name.
struct CampiMovimento {
    QWidget* scelta; // the account or the fund
    QWidget* data;
    QWidget* descrizione;
    QWidget* dare;
    QWidget* avere;
};

// Shows the message of a refused movement (`manca` for a missing account or
// fund) with a beep and the title "Errore" and puts the focus on the field it
// names; a refused date (already told) puts the focus back on the date.
// Failures have been told already.
void rifiuta_movimento(EsitoTesoreria esito, const QString& manca, const CampiMovimento& campi);
