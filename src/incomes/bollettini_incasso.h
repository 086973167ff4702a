#pragma once
// The slips printed at an income, straight to the printer through a template
// of the file "modulo": the reference income's slip of the paid entry, and the
// manual income's receipt of each paid instalment. A person (or unit) that
// cannot be read is reported and prints blank: the income is registered, so
// its slip is printed all the same, never with another person's address.

#include <QString>
#include <QStringList>

#include "incassi.h"
#include "motore_modulo.h"

// Whether the template chosen for an income's slip can be used, checked
// before anything is written: "Non è stato inserito il modulo di stampa" for
// none, "Il modulo di stampa non risulta registrato" for a name no template
// bears (both shown here).
bool modulo_incasso_valido(const QString& nome);

// The slip of the entry `chiave` just paid, every copy of s.copie in one
// document; "[20]" prints the income date as typed (`data`).
void stampa_bollettino_incasso(StatoModulo& s, const QString& chiave, const QString& data);

// The receipt of one instalment paid by a manual income, as a document of its
// own: the person's and condominium's codes, the unit's and due's codes blank,
// the amount paid, the instalment's description, the income date.
void stampa_ricevuta_incasso(StatoModulo& s, const QString& persona, double importo, const QString& descrizione,
                             const QString& data);

// The manual income with its receipts: each entry of `chiavi`, in that order,
// paid as registra_incassi_selezionati pays it but as an action of its own,
// committed before its receipt prints. A data-file failure stops the run
// (`registrati` false; what was paid before it stays paid, with its receipt);
// entries settled or deleted meanwhile are skipped and named at the end.
EsitoIncassiSelezionati registra_incassi_con_ricevute(StatoModulo& s, const QStringList& chiavi,
                                                      const QString& data, const QString& nominativo,
                                                      const QString& conto);
