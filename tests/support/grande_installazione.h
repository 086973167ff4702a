#pragma once
// A large installation for benchmarks: many simple condominiums and one
// supercondominium, each with its persons, units and allocation tables, in the
// current data folder (an InstallazioneProva's).

#include <QString>

struct OpzioniGrandeInstallazione {
    int condomini = 50;     // simple condominiums "001".."050"
    int unita = 300;        // units of each
    int edifici_super = 20; // buildings of the supercondominium, the code after the simple ones
    int unita_per_edificio = 150;
    int tabelle = 20;           // allocation tables of types 1 to 3 per condominium
    int persone_ogni_unita = 2; // an owner for each unit and a tenant every other unit
    // The treasury of condominium "001": the year's cash movements, bank
    // accounts with their movements each, funds with their movements each.
    int movimenti_cassa = 0;
    int conti = 0;
    int movimenti_per_conto = 0;
    int fondi = 0;
    int movimenti_per_fondo = 0;
};

// Writes the registry records and every condominium's files (management "01").
// False when a file could not be written.
bool genera_grande_installazione(const OpzioniGrandeInstallazione& o = {});
// The code of the supercondominium of those options.
QString codice_supercondominio(const OpzioniGrandeInstallazione& o = {});
// Makes a condominium of the installation the current one (codes and rec_condo).
bool scegli_condominio(const QString& codice);
