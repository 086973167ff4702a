#pragma once
// The payment of an owner's or tenant's ledger entry: in full (an income,
// which settles it) or in part (an advance, which leaves it open). One
// registration writes the payment entry, the journal movement that keeps its
// keys, the cash posting and, with a bank account, the bank posting, and for
// an income settles the entry: all of it as one atomic action, so that an
// entry can never be settled without its payment nor paid twice.
//
// No window is needed: the income windows read their controls into Incasso
// and act on the outcome.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "archivi.h"
#include "archivio_aperto.h"
#include "valuta.h"

// Whether an entry can be paid by these windows: something owed (kind 8 or
// less, `dare` not zero) and still open. Payments, credits and previous-year
// balances absorbed into the instalments are not.
bool scadenza_incassabile(const Scadenza& s);

// The ledger key of a slip's reference: eight digits ("00000057").
QString chiave_riferimento(qint64 riferimento);

enum class EsitoRiferimento {
    Nessuno,     // reference 0: nothing happens
    NonTrovato,  // unknown, or not an entry these windows pay: a beep, no message
    GiaPagata,   // "La scadenza risulta già pagata" shown
    Illeggibile, // the entry is there but cannot be read: reported
    Trovato,
};

// What the reference lookup shows of the entry it found.
struct Riferimento {
    EsitoRiferimento esito = EsitoRiferimento::Nessuno;
    QString chiave;
    Scadenza scadenza;
    QString nominativo; // empty when the person is gone (reported)
    QString unita;      // staircase, floor, internal number; empty when the unit is gone (reported)
    QString edificio;   // the building's name in a supercondominium
    QString importo;    // the entry's `dare` as the windows show amounts
};

// Looks up the ledger entry of a slip's reference and shows its messages.
// In a namespace of its own: the receipts' lookup of the same name accepts
// any entry and shows other messages.
namespace incassi {
Riferimento cerca_riferimento(qint64 riferimento);
}

// An amount as the income windows show it: "###,###,###" in lire (zero is
// empty), "#,###,##0.00" in euro.
QString importo_incasso(double importo);

struct Incasso {
    QString chiave;         // the paid entry's key in "sd"
    QString data;           // "dd/mm/yyyy"
    QString descrizione;    // the journal, cash and bank movements' text
    std::int16_t tipo = MOV_INCASSO;
    // MOV_INCASSO pays the entry's whole `dare` as read inside the action and
    // settles it; MOV_INCASSO_ACCONTO pays `importo`, gives the payment entry
    // the description above and the marker `acconto` 1 and leaves the entry open.
    double importo = 0;
    QString conto;          // bank account code; empty for cash only
};

enum class EsitoIncasso {
    Registrato,
    NonTrovata, // the entry is gone, or is none these windows pay: nothing written (the user has been told)
    GiaPagata,  // settled meanwhile, or no longer open for an advance: nothing written, the user told
    Fallito,    // refused input or a data-file failure: nothing written, the user told
};

struct RisultatoIncasso {
    EsitoIncasso esito = EsitoIncasso::Fallito;
    double importo = 0;  // what was paid
    QString movimento;   // the journal movement's key
    QString pagamento;   // the payment entry's key
    QString cassa;       // the cash movement's key
    QString banca;       // the bank movement's key; empty without an account
    Scadenza dovuta;     // the paid entry as read inside the action
};

// Registers one payment. The date must be valid (any date), an advance's
// amount one the field takes, the account registered: refused otherwise, with
// the message, before anything is held (Fallito). Joins the caller's atomic action (several payments as
// one action) or runs one of its own. Opens the six files it writes unless the
// caller holds them open; a caller with an action of its own must open them
// (ArchiviIncasso) before the action begins. With `avvisa` false a refused
// entry is not shown: the caller names it (the manual windows skip and list).
RisultatoIncasso registra_incasso(const Incasso& incasso, bool avvisa = true);

// An advance of `importo` on the open entry `chiave`: the payment entry with
// the typed description and the marker `acconto` 1, a journal movement of kind
// MOV_INCASSO_ACCONTO, the cash and bank postings; the entry itself is not
// written. An amount that is not above zero is refused ("Non è stato inserito
// l'importo"): a negative advance would be a charge posted as a receipt.
RisultatoIncasso registra_acconto(const QString& chiave, const QString& data, double importo,
                                  const QString& descrizione, const QString& conto);

// The files of a registration, open from before the caller's action to after
// it; files a caller up the stack holds open stay as they are.
class ArchiviIncasso {
public:
    bool aperti() const { return sd_.ok() && mc_.ok() && cas_.ok() && mca_.ok() && cc_.ok() && mcc_.ok(); }

private:
    ArchivioAperto cas_{h_cas, apri_cas, chiudi_cas};
    ArchivioAperto mca_{h_mca, apri_mca, chiudi_mca};
    ArchivioAperto sd_{h_sd, apri_sd, chiudi_sd};
    ArchivioAperto mc_{h_mc, apri_mc, chiudi_mc};
    ArchivioAperto cc_{h_cc, apri_cc, chiudi_cc};
    ArchivioAperto mcc_{h_mcc, apri_mcc, chiudi_mcc};
};

// ------------------------------------------------------ a person's open entries
// One line of the lists of a person's open entries: date, description in 40,
// the amount ending in column 62 (whole, however long), staircase, floor,
// internal number, the building's name in a supercondominium, 30 blanks and
// the entry's key as the last eight characters.
struct ScadenzaIncassabile {
    QString chiave;
    Scadenza scadenza;
    QString riga;
    Valuta importo;
};

// The person's entries that can be paid (scadenza_incassabile), oldest first
// by index 3. A unit that is gone is reported once per line and the line kept.
std::vector<ScadenzaIncassabile> carica_scadenze_aperte(const QString& persona);
// The key a list line ends with.
QString chiave_riga_incasso(const QString& riga);
// The lists' headings, the first with the manual income's three leading
// blanks, the second with the advance's one.
QString intestazione_incassi(bool supercondominio, int rientro);
// A total as the lists show it: "###,###,##0" in lire, "###,##0.00" in euro.
QString totale_incassi(Valuta totale);

// An entry of a selection that was not paid, and why.
struct IncassoSaltato {
    QString chiave;
    EsitoIncasso esito;
};
struct EsitoIncassiSelezionati {
    bool registrati = false; // false: a data-file failure, nothing of the selection landed (the user told)
    std::vector<RisultatoIncasso> pagati;
    std::vector<IncassoSaltato> saltati;
};

// Pays in full every entry of `chiavi`, in that order, as one atomic action:
// each one as registra_incasso does, with the movements' text "Incasso "
// followed by the first 30 characters of `nominativo`, trimmed. An entry
// settled or deleted meanwhile is skipped and named to the user after the action.
EsitoIncassiSelezionati registra_incassi_selezionati(const QStringList& chiavi, const QString& data,
                                                     const QString& nominativo, const QString& conto);
// The movements' text of a manual income.
QString descrizione_incasso_manuale(const QString& nominativo);
// Names to the user the entries of a selection that were not paid.
void avvisa_incassi_saltati(const std::vector<IncassoSaltato>& saltati);
