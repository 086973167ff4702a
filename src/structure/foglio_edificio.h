#pragma once
// The building view copied into a spreadsheet: headings in row 1, row 2
// empty, one row per unit from row 3, the totals under them.

class F1Book;
class ModelloEdificio;

// `colonne` is the number of grid columns to copy (all of the model's once a
// building has been shown).
void carica_edificio_nel_foglio(F1Book& foglio, const ModelloEdificio& m, int colonne);
