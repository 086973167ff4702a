#pragma once
// The expense registrations of the current management: an expense allocated
// later by table (registra_spesa), an individual expense of one unit
// (registra_spesa_individuale) and the same individual expense for many units
// (registra_spesa_collettiva). Each checks its input in a fixed order, showing
// the message of the first failing check, then writes the whole registration
// as one atomic action under the lock of the counter "mc": the journal
// movement, the supplier's due and payment, the cash and bank postings and the
// owner's and tenant's charges, every key kept in the movement so that the
// registration can be cancelled. On a data-file failure nothing of it remains,
// counters included, and the user has been shown the data-file error box.
//
// No window is needed: the windows read their controls into these structures
// and act on the outcome.

#include <QString>
#include <QStringList>

#include "addebiti.h"
#include "valuta.h"

enum class Pagamento { NonPagato, Contanti, ContoCorrente };

// The field a refused registration points the user to.
enum class CampoSpesa {
    Nessuno, // registered, nothing to register, or a data-file failure
    Data,
    Importo,
    Voce,
    Conto,
    Edificio,
    Descrizione,
    DescrizionePagamento,
    Unita,
    Fornitore,
};

struct EsitoSpesa {
    bool registrata = false;
    CampoSpesa campo = CampoSpesa::Nessuno;
    // The refusal shown, where the registration showed its own (the window
    // finds by it where the focus goes).
    QString rifiuto;
    // The journal keys the registration landed under, in order.
    QStringList movimenti;
};

struct Spesa {
    // As typed, "dd/mm/yyyy". The bare or prefilled mask is replaced by today
    // here, and the caller's field shows that date afterwards.
    QString data;
    QString voce; // the item's description, its key
    QString descrizione;
    Valuta importo;
    QString fornitore; // supplier code, empty for none
    // In a supercondominium: the building code "01".."99" and whether the
    // item's scope asks for one (what "Ripartizione" shows).
    QString edificio;
    bool edificio_richiesto = false;
    Pagamento pagamento = Pagamento::NonPagato;
    QString descrizione_pagamento;
    QString conto; // bank account code, with Pagamento::ContoCorrente
};

// An expense allocated later by the table of its item (movement kind 1). The
// item must be an ordinary one, a building named one of the condominium's, the
// supplier and the account registered, the amount one the field takes.
EsitoSpesa registra_spesa(Spesa& spesa);

// An expense of one unit charged to the persons chosen for it (movement kind
// 3). `spesa.edificio` is not used: the building is the unit's. `persone` are
// the persons shown when the unit was chosen (persone_alla_data): a tenant not
// shown is no tenant; an owner not shown refuses the registration. The unit,
// the item (an individual one), the supplier and the account must be
// registered.
EsitoSpesa registra_spesa_individuale(Spesa& spesa, const QString& unita, const PersoneUnita& persone);

// The same individual expense of `spesa.importo` for each of `unita` (unit
// keys, in order), paid in cash (movement kind 4); each unit's persons are
// chosen at the registration's date. With no unit or a zero amount nothing
// happens and nothing is shown. Supplier, building and payment fields are not used.
EsitoSpesa registra_spesa_collettiva(Spesa& spesa, const QStringList& unita);

// The description of table `numero` (key "000"); false when it cannot be read.
bool leggi_descrizione_tabella(int numero, QString& descrizione);

// What "Ripartizione" shows for an item in a supercondominium: "Singolo
// edificio" or "Supercondominio " (with its blank).
QString testo_ripartizione(std::int16_t ambito);
