#pragma once
// What the three cancellation dialogs of the supplier menu do alike: a
// supplier chosen in combo1 lists its records in List1, each row ending with
// the record's key; "&Elimina" asks, cancels the selected one and lists again.

#include <QString>
#include <QStringList>

#include "annullamenti_fornitori.h"

class QDialog;

struct AnnullamentoFornitore {
    QStringList (*elenca)(const QString& fornitore);
    EsitoAnnullamentoFornitore (*annulla)(const QString& chiave);
    QString domanda; // asked before the cancellation (style 292)
};

// Connects combo1, command1 and Command2 of `finestra` and fills the suppliers.
void prepara_annullamento(QDialog* finestra, const AnnullamentoFornitore& come);
// The list of the supplier chosen, emptied when none is.
void elenca_annullabili(QDialog* finestra, const AnnullamentoFornitore& come);
// "&Elimina": nothing without a supplier or a selected row; "SI" cancels.
void annulla_selezionato(QDialog* finestra, const AnnullamentoFornitore& come);
