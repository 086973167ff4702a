#pragma once
// Supplier payments: dues paid in full (each marked paid, with a payment
// record naming it) or one due paid in part (a payment record that leaves the
// due open), posted to the cash book, a bank account or a fund. Each
// registration is one atomic action: the dues, the payment records, the
// counters, the movements and the balances land together or not at all.

#include <QString>
#include <QStringList>

#include "valuta.h"

// Where the money comes from.
enum class FontePagamento { Contanti, Conto, Fondo };

struct DatiPagamento {
    QString data; // "dd/mm/yyyy" as typed; any valid date
    QString descrizione;
    FontePagamento fonte = FontePagamento::Contanti;
    QString conto; // the account's code, paying through an account
    QString fondo; // the fund's name, paying from a fund
};

enum class EsitoPagamento {
    Fatto,
    NessunFornitore,    // no supplier chosen (nothing shown)
    NienteDaPagare,     // nothing selected, or a selection adding up to 0 (nothing shown)
    NessunImporto,      // "Non è stato inserito l'importo"
    ImportoNegativo,    // "L'importo non può essere negativo": it would raise the cash and the bank
    ImportoNonValido,   // not an amount the field takes (IMPORTO_NON_VALIDO)
    DataRifiutata,      // the date check told
    NessunConto,        // "Non è stato inserito il conto corrente"
    ContoNonRegistrato, // "Il conto corrente non risulta registrato" (told)
    NessunFondo,        // "Non è stato inserito il fondo"
    DescrizioneVuota,   // "Non è stata inserita la descrizione del pagamento"
    TestoNonValido,     // the description holds a control character (TESTO_NON_VALIDO told)
    NessunaScadenza,    // "Non è stata selezionata nessuna scadenza"
    ScadenzaNonAperta,  // every due chosen was paid or deleted meanwhile: nothing written
    Fallito,            // a data-file failure: nothing written, the user has been told
};

// The amount of a partial payment, checked by the window and the procedure
// alike: an amount of the field, not 0, not negative.
EsitoPagamento controlla_importo_pagamento(double importo);

// What a payment in full came to.
struct EsitoPagamentoFornitore {
    EsitoPagamento esito = EsitoPagamento::Fallito;
    QStringList pagate;  // the dues paid, in the order given
    QStringList saltate; // dues no longer open when read inside the action
    Valuta totale;       // what was paid and posted
};

// Pays in full the dues of `fornitore` whose keys are given (in list order).
// `totale_scelto` is the total the window shows for the selection: at 0
// nothing happens. Inside the action each due is read again: one gone, paid
// meanwhile or no longer of the supplier is passed over and named in
// `saltate`, and the postings take the total actually paid. Per due: the due
// marked paid, a payment record under an "sf" number and, unless from a fund,
// a cash movement under an "mca" number; then one bank movement ("mcc") or
// one fund movement ("mfo") for the total.
EsitoPagamentoFornitore registra_pagamento_fornitore(const QString& fornitore, const QStringList& scadenze,
                                                     Valuta totale_scelto, const DatiPagamento& dati);

// Pays `importo` on the due `scadenza` of `fornitore` without changing the due.
// Takes an "mca", an "mcc" and an "sf" number whatever the source; the payment
// record keeps the keys of its cash and bank movements. A due no longer open
// is refused (ScadenzaNonAperta). `chiave`: the payment record's key.
EsitoPagamento registra_pagamento_parziale(const QString& fornitore, const QString& scadenza, double importo,
                                           const DatiPagamento& dati, QString* chiave = nullptr);
