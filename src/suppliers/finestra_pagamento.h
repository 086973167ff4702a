#pragma once
// What the two payment windows do alike: the supplier, account and fund
// lists, the choice of the source of the money, the list of open dues, the
// data read from the controls and the refusals.

#include "pagamenti_fornitori.h"
#include "scadenze_fornitori.h"

class QWidget;

// At opening: the lists filled, today's date, "Contanti" chosen.
void prepara_finestra_pagamento(QWidget* finestra);
// The controls of the source chosen (Combo4, combo1F, Label12).
void mostra_fonte(QWidget* finestra);
// The open dues of the supplier chosen, one line each in List1; empty list
// when the text of combo1 names no supplier.
QVector<ScadenzaAperta> elenca_scadenze(QWidget* finestra);
// The supplier chosen in combo1 (only a listed entry); empty otherwise.
QString fornitore_scelto(QWidget* finestra);
// The date, description and source as chosen (only listed accounts and funds).
DatiPagamento dati_pagamento(QWidget* finestra);
// Shows why a payment was refused; nothing for Fatto, Fallito and the silent ones.
void rifiuta_pagamento(QWidget* finestra, EsitoPagamento esito);
// A text in combo1 that names no listed supplier: "Non è stato selezionato
// nessun fornitore", the focus on the list.
void rifiuta_fornitore_non_elencato(QWidget* finestra);
// After a registration: the list emptied, the description cleared, no
// supplier chosen, the focus on combo1.
void pulisci_dopo_pagamento(QWidget* finestra);
