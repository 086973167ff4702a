#pragma once
// Takeovers of owners and tenants: the takeover fields of a unit and the
// hand-over of the outgoing person's open ordinary-budget instalments dated on
// or after the takeover date.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "records/Scadenza.h"

struct Unita;

enum class LatoSubentro { Proprietario, Inquilino };

// The role of the outgoing person's instalments and the one they take.
std::int16_t ruolo_uscente(LatoSubentro lato);
std::int16_t ruolo_entrante(LatoSubentro lato);
// The unit's outgoing person on that side (owner or tenant).
QString persona_uscente(LatoSubentro lato, const Unita& u);

struct RataOfferta {
    QString chiave;
    Scadenza rata;
};

// Whether an entry may be handed over: an unsettled ordinary instalment of
// the unit, of the outgoing person in the outgoing role, dated on or after
// the takeover date ("yyyymmdd").
bool rata_cedibile(LatoSubentro lato, const Scadenza& s, const QString& chiave_unita, const QString& uscente,
                   const QString& data_subentro);

// What a takeover's registration checks first, in the window's order: a
// unit, an incoming person who is registered, a valid date ("yyyymmdd") in
// the management period, and for a tenant's takeover a unit with a tenant.
// Shows the refusal's message and returns the field it concerns.
enum class CampoSubentro { Unita, Persona, Data };
std::optional<CampoSubentro> verifica_subentro(LatoSubentro lato, const QString& chiave_unita,
                                               const QString& nuovo, const QString& data_subentro);

// Registers the takeover on the unit (flag, date "yyyymmdd", incoming code) as
// one action and gives back the outgoing person. Refused by verifica_subentro,
// or not written when the unit cannot be read or written (the user has been
// told); nothing is written then.
enum class EsitoSubentro { Registrato, Rifiutato, NonScritto };
EsitoSubentro registra_subentro(LatoSubentro lato, const QString& chiave_unita, const QString& nuovo,
                                const QString& data_subentro, QString& uscente);

// The instalments offered for the hand-over, in date order. Opens and closes "sd".
std::vector<RataOfferta> rate_da_cedere(LatoSubentro lato, const QString& chiave_unita,
                                        const QString& uscente, const QString& data_subentro);

// A row of the instalments list: date, amount right-aligned in 12, five
// blanks, the ledger key.
QString riga_rata(const RataOfferta& r);

struct EsitoCessione {
    bool registrato = false;
    int cedute = 0;
    // Entries no longer offered when read again (settled or changed meanwhile,
    // perhaps at another workstation): left as they are.
    QStringList cambiate;
};

// Hands the chosen instalments to the incoming person as one action. Each
// entry is read again and handed over only while it still may be. Refused,
// with nothing handed over, when the incoming person is not registered.
EsitoCessione cedi_rate(LatoSubentro lato, const QString& chiave_unita, const QString& uscente,
                        const QString& data_subentro, const QString& nuovo, const QStringList& chiavi);

// Clears the takeover fields of that side; the ledger is left as it is.
bool cancella_subentro(LatoSubentro lato, const QString& chiave_unita);
