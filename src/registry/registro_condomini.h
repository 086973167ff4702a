#pragma once
// The condominium registry "condo": the list of condominiums, the name and
// free-slot look-ups, the creation of a condominium with its first management
// year, and the change of the current condominium. Every function works on
// the registry handle h_condo, open for the whole run, and reads into records
// of its own: rec_condo changes only where a function says so.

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
// The general data and buildings of a condominium record before it is
// written: a name that is not blank; a simple condominium with 1 to 999
// units; a supercondominium of 2 to 99 buildings, each with a name of at most
// 15 characters and 1 to 999 units. Shows the first refusal's message (with
// the beep where the windows give one) and returns it.
std::optional<CampoCondominio> verifica_condominio(const Condominio& dati);

// Creates a condominium: its registry record at a free slot, its four files,
// and the sixteen files of management "01" with the management record, the
// cash record and the starting counters, all as one atomic action. `dati`
// holds the registry fields as typed (the name is trimmed here, the flags and
// the table number are set here); `gestione` the first management's
// description, period and plan (the rest is set here). The working context is
// left as it is. Refused, with nothing written, when verifica_condominio or
// verifica_gestione refuses the data. Failures and refusals have been shown to
// the user when it returns.
enum class EsitoCreazione { Creato, Rifiutato, RegistroPieno, DescrizioneRegistrata, Fallito };
EsitoCreazione crea_condominio(const Condominio& dati, const Gestione& gestione, QString* codice = nullptr);

// The registry record of a simple condominium with `unita` units, or of a
// supercondominium of the buildings given (name, units), from the typed data.
void imposta_edifici_semplice(Condominio& rec, int unita);
void imposta_edifici_super(Condominio& rec, const std::vector<std::pair<QString, int>>& edifici);

enum class EsitoSalvataggio { Salvato, Rifiutato, NonScritto };
// Rewrites the current condominium's record from `dati` (general data and
// buildings; password and last table number kept) and reads it back into
// rec_condo. Refused, with nothing written, when verifica_condominio refuses
// `dati` or another condominium holds the name ("Descrizione già registrata");
// NonScritto when the rewrite did not land (the user has been told).
EsitoSalvataggio salva_condominio(const Condominio& dati);

// The main window's status text for the current condominium and a management description.
QString testo_stato(const QString& descrizione_gestione);
