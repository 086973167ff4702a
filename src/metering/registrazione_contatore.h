#pragma once
// The registration of a metered expense, the work of "&Registra" in both the
// meter window and the water window: for every row with an amount a journal
// movement and the person's individual charge, naming each other; for every
// row whose reading was typed, the new reading in the unit; once for the
// total, the supplier's due and payment and the cash and bank postings.
// Everything runs as one atomic action: all of it lands, or nothing does and
// the user has been told.

#include <QString>
#include <functional>
#include <vector>

#include "righe_contatore.h"
#include "spese.h"

struct SpesaContatore {
    QString data; // as typed; the bare mask becomes today, and the caller's field shows it
    QString voce; // the item's key (the text of the item list)
    QString descrizione;
    QString fornitore; // supplier code, empty for none
    Pagamento pagamento = Pagamento::NonPagato;
    QString descrizione_pagamento;
    QString conto; // bank account code, with Pagamento::ContoCorrente; refused when empty
};

struct OpzioniRegistrazioneContatore {
    // The water window: the amount is the bill total, negative consumptions
    // are refused, the tariff is stored before the zero test (by `salva_tariffa`)
    // and the user confirms before anything is written.
    bool acqua = false;
    std::function<void()> salva_tariffa;
};

// The checks in order, then the records. `esito.campo` names the field at
// fault; CampoSpesa::Importo for a negative amount or consumption. Nothing is
// registered (and nothing shown) when the total is 0.
EsitoSpesa registra_spesa_contatore(SpesaContatore& spesa, const std::vector<RigaContatore>& righe,
                                    const OpzioniRegistrazioneContatore& opzioni = {});
