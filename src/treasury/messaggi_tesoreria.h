#pragma once
// The refusals of the two movement registrations, in the words of their windows.

#include <QString>

#include "esito_tesoreria.h"

class QComboBox;
class QWidget;

// Whether the list shows a typed name that is none of its entries: not the
// same as nothing chosen.
bool nome_non_elencato(const QComboBox* lista);

// The fields of a movement window that a refusal may name.
struct CampiMovimento {
    QWidget* finestra;
    QWidget* scelta; // the account or the fund
    QWidget* data;
    QWidget* descrizione;
    QWidget* dare;
    QWidget* avere;
};

// Shows the message of a refused movement (`manca` when no account or fund
// was given, `non_registrato` for a name that is no registered one) with a
// beep and the title "Errore" and puts the focus where the table of refusals
// says, otherwise on the field it names; a refused date (already told) puts
// the focus back on the date. Failures have been told already.
void rifiuta_movimento(EsitoTesoreria esito, const QString& manca, const QString& non_registrato,
                       const CampiMovimento& campi);
