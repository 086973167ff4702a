#pragma once
// The condominium registry "condo": the list of condominiums, the name and
// free-slot look-ups, the checks and the rewrite of a registry record, the
// status text of the current condominium. Every function works on the
// registry handle h_condo, open for the whole run, and reads into records of
// its own: rec_condo changes only where a function says so. The management
// years and the creation of a condominium build on it.

#include <QString>
#include <optional>
#include <vector>

#include "archivi.h"

struct VoceCondominio {
    QString codice;      // "001".."999"
    QString descrizione; // the name as registered
};

// The registered condominiums in the order of the name index; slots without a
// name (never used, or released) are not listed.
std::vector<VoceCondominio> elenca_condomini();

// Reads a slot by its code into `rec`; false (rec unchanged) when it cannot.
bool leggi_condominio(const QString& codice, Condominio& rec);

// Whether another condominium than `escluso` (a code, or empty) is registered
// under the name, both compared without blanks at either end and without
// regard to letter case: names equal but for case could not be told apart.
bool descrizione_registrata(const QString& descrizione, const QString& escluso = {});

// The slot a new condominium takes: the first never used, otherwise the first
// no longer in use; a slot whose data files still exist is passed over, so a
// creation never meets files it did not make. Empty when the registry is full.
QString trova_slot_libero();

// Where a refused condominium record points, for a window to show the field:
// the name (page "Generalità"), the number of units or buildings (the page and
// the field), the page alone, or the building rows.
enum class CampoCondominio { Descrizione, Numero, Generalita, Edifici };
struct RifiutoCondominio {
    CampoCondominio campo;
    QString messaggio; // as shown
};
// The general data and buildings of a condominium record before it is
// written: a name that is not blank; a simple condominium with 1 to 999
// units; a supercondominium of 2 to 99 buildings, each with a name of at most
// 15 characters and 1 to 999 units. Shows the first refusal's message (with
// the beep where the windows give one) and returns it.
std::optional<RifiutoCondominio> verifica_condominio(const Condominio& dati);

// The registry record of a simple condominium with `unita` units, or of a
// supercondominium of the buildings given (name, units), from the typed data.
void imposta_edifici_semplice(Condominio& rec, int unita);
void imposta_edifici_super(Condominio& rec, const std::vector<std::pair<QString, int>>& edifici);
// The buildings of `dati` as stored, into `rec`: a simple condominium always
// has the one building "Edificio unico"; a supercondominium its rows and
// nothing beyond them.
void normalizza_edifici(const Condominio& dati, Condominio& rec);

enum class EsitoSalvataggio { Salvato, Rifiutato, NonScritto };
// Rewrites the current condominium's record from `dati` (general data and
// buildings; password and last table number kept) and reads it back into
// rec_condo. Refused, with nothing written, when verifica_condominio refuses
// `dati` or another condominium holds the name ("Descrizione già registrata");
// NonScritto when the rewrite did not land (the user has been told).
EsitoSalvataggio salva_condominio(const Condominio& dati);

// The main window's status text for the current condominium and a management description.
QString testo_stato(const QString& descrizione_gestione);
