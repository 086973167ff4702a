#pragma once
// Manual dues and credits (kind 5) and previous-year balances (kinds 7 and 8)
// registered by hand for the owner or tenant of one unit.

#include <QString>
#include <array>

#include "records/Scadenza.h"

// Which of the two registrations: the manual due of REGSCAD2 or the
// previous-year balance of REGSCAD.
enum class GenereScadenza { Manuale, SaldoPrecedente };

// The persons a registration offers for one unit, by row: 0 the owner
// ("Proprietario", Option1), 1 the tenant ("Inquilino", Option2), 2 and 3 the
// outgoing owner and tenant of a takeover (REGSCAD2's column "Precedente",
// Option3 and Option4). A row without a person has empty name and code.
struct PersoneOfferte {
    std::array<QString, 4> nomi;
    std::array<QString, 4> codici;
};

// Reads the unit and looks up its persons as the registration offers them:
// REGSCAD2 the current ones (the incoming ones after a takeover) and the
// outgoing ones, REGSCAD the unit's owner and tenant whatever the takeovers.
// A person no longer registered: beep and "Il nominativo non risulta più
// registrato", and that row stays empty. Opens and closes "edi" and "pp".
PersoneOfferte persone_offerte(const QString& chiave_unita, GenereScadenza genere);

struct DatiScadenzaManuale {
    GenereScadenza genere = GenereScadenza::Manuale;
    QString data; // as typed, "dd/mm/yyyy"
    QString descrizione;
    QString unita;      // the chosen unit's key; empty when none is chosen
    int riga = 0;       // 0..3 as in PersoneOfferte
    QString persona;    // the chosen row's hidden code
    double importo = 0; // positive a debit, negative a credit
};

// What a registration came to; on a refusal, the field it concerns.
enum class EsitoScadenzaManuale {
    Registrata,
    Data,          // not valid, or outside the management
    Importo,       // zero, or no amount the field takes
    Descrizione,   // empty
    Unita,         // no unit chosen, or no longer registered
    Persona,       // the row has no person, or she is no longer registered
    NonConfermata, // REGSCAD: "NO" to the duplicate question
    Fallita        // a data-file failure: nothing written, the user has been told
};

// The entry of Scadenza that a registration writes (key apart).
Scadenza componi_scadenza_manuale(const DatiScadenzaManuale& d);

// Whether a previous-year balance of that kind (7 or 8, not yet absorbed) is
// already on the unit's ledger. Through the unit index: only the unit's
// entries are read. `h_sd` must be open.
bool saldo_precedente_registrato(const QString& chiave_unita, std::int16_t tipo);

// Checks the data in the windows' order (messages shown here), asks the
// duplicate question for a previous-year balance, then takes the number of
// "sd" and adds the entry as one action, with the duplicate-key rule. The
// entry's key in `chiave` when registered.
EsitoScadenzaManuale registra_scadenza_manuale(const DatiScadenzaManuale& d, QString* chiave = nullptr);
