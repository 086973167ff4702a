#pragma once
// The condominium registry "condo": the list of condominiums, the name and
// free-slot look-ups, the creation of a condominium with its first management
// year, and the change of the current condominium. Every function works on
// the registry handle h_condo, open for the whole run, and reads into records
// of its own: rec_condo changes only where a function says so.

#include <QString>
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
// under the name, both compared without blanks at either end.
bool descrizione_registrata(const QString& descrizione, const QString& escluso = {});

// The slot a new condominium takes: the first never used, otherwise the first
// no longer in use; a slot whose data files still exist is passed over, so a
// creation never meets files it did not make. Empty when the registry is full.
QString trova_slot_libero();

// Creates a condominium: its registry record at a free slot, its four files,
// and the sixteen files of management "01" with the management record, the
// cash record and the starting counters, all as one atomic action. `dati`
// holds the registry fields as typed (the name is trimmed here, the flags and
// the table number are set here); `gestione` the first management's
// description, period and plan (the rest is set here). The working context is
// left as it is. Failures have been shown to the user when it returns.
enum class EsitoCreazione { Creato, RegistroPieno, DescrizioneRegistrata, Fallito };
EsitoCreazione crea_condominio(const Condominio& dati, const Gestione& gestione, QString* codice = nullptr);

// The registry record of a simple condominium with `unita` units, or of a
// supercondominium of the buildings given (name, units), from the typed data.
void imposta_edifici_semplice(Condominio& rec, int unita);
void imposta_edifici_super(Condominio& rec, const std::vector<std::pair<QString, int>>& edifici);

// Rewrites the current condominium's record from `dati` (general data and
// buildings; password and last table number kept), reads it back into
// rec_condo and returns whether the rewrite landed.
bool salva_condominio(const Condominio& dati);

// The main window's status text for the current condominium and a management description.
QString testo_stato(const QString& descrizione_gestione);
