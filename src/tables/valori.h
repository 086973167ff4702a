#pragma once
// The units' values in the tables of types 1 to 3, building by building, and
// the buildings' weights in the tables of a supercondominium.

#include <QString>
#include <vector>

#include "ModelloGriglia.h"

// The tables the buildings carry weights in (every type but meters), in number
// order; the unit values are entered in tabelle_mostrate() (types 1 to 3).
std::vector<TabellaMostrata> tabelle_pesi();

// The grid of the unit values: columns unit number, description, staircase, floor, internal number.
void prepara_griglia_valori(ModelloGriglia& m);
// Loads the units 1..n of the building (code "01".."99") into the grid.
void carica_edificio(ModelloGriglia& m, const QString& edificio, int n,
                     const std::vector<TabellaMostrata>& tabelle);
// Writes the grid's values into the building's units as one action; an emptied
// cell is saved as 0; every other field of a unit keeps what the file holds.
// Refused, with nothing written, for a building that is not one of the
// condominium's (a beep), rows beyond its unit count (a beep), a column whose
// table is no longer registered with unit values, or a value that is not a
// finite number of at least 0 (each with its message).
bool registra_valori(const ModelloGriglia& m, const QString& edificio);

// The grid of the building weights: column "Edificio", then the tables.
void prepara_griglia_pesi(ModelloGriglia& m);
// Loads buildings 1..numero_edifici of the current condominium.
void carica_pesi(ModelloGriglia& m, const std::vector<TabellaMostrata>& tabelle);
// Rewrites every building's record whole from the grid, as one action. Refused
// like registra_valori: more rows than buildings, a table no longer registered
// (or a meter table), a weight that is not a finite number of at least 0.
bool registra_pesi(const ModelloGriglia& m);
