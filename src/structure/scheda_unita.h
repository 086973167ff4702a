#pragma once
#include "estratto_persona.h"
// The unit card: the list of every unit of the condominium, what the current
// management knows of one unit, and the owner's and tenant's statements of
// account up to today.

#include <QString>
#include <QStringList>
#include <vector>

#include "records/Unita.h"
#include "unita.h"
#include "valuta.h"

// Units 1..count of every building, in building and unit order, those found;
// the building's name in front for a supercondominium. Opens and closes "edi".
std::vector<VoceUnita> elenco_unita_condominio();

struct PersonaScheda {
    QString nome;
    QString telefono;
    QString telefono2;
};

struct SchedaUnita {
    bool letta = false;
    Unita unita;
    PersonaScheda proprietario, inquilino, nuovo_proprietario, nuovo_inquilino;
    QString data_subentro_proprietario; // "dd/mm/yyyy", only with an incoming owner shown
    QString data_subentro_inquilino;
    QStringList comproprietari; // name, 32 blanks, code
    // Persons named by the unit but no longer registered, one for each
    // (owner, tenant, incoming owner, incoming tenant), in that order.
    int non_trovati = 0;
};

// Reads the unit and its persons. Opens and closes "edi" and "pp".
SchedaUnita leggi_scheda_unita(const QString& chiave_unita);

struct RigaEstrattoUnita {
    QString data;
    QString descrizione;
    QString dare;
    QString avere;
};

struct EstrattoUnita {
    std::vector<RigaEstrattoUnita> righe;
    Valuta totale;
};

// The unit's ledger entries up to `oggi` ("yyyymmdd"), kinds 1 to 8, split
// between owner and tenant by role; a unit without tenant takes every entry
// on the owner's side. Opens and closes "sd".
void estratti_conto(const QString& chiave_unita, bool con_inquilino, const QString& oggi,
                    EstrattoUnita& proprietario, EstrattoUnita& inquilino);

// The totals' caption and amount are the person card's (estratto_persona.h).
