#pragma once
// The allocation tables a grid shows as columns: the unit values and the
// building view show the tables of types 1 to 3, the buildings' weights every
// table but the meter ones. One type and one reader for every grid of tables.

#include <QString>
#include <cstdint>
#include <vector>

struct TabellaMostrata {
    int numero = 0; // position in Unita::valori_tabelle and RipartizioneEdificio::quote
    QString descrizione;
};

// Tables of types 1 to 3: the only ones with a value per unit.
bool tabella_con_valori(std::int16_t tipo);

// The tables whose type `mostra` accepts, in number order (numbers 1 to 900
// only); opens and closes "tab". A file that cannot be opened gives none.
std::vector<TabellaMostrata> tabelle_mostrate(bool (*mostra)(std::int16_t tipo) = tabella_con_valori);

// Column width in twips of a table's column: 140 for each character of its trimmed name.
int larghezza_colonna_tabella(const QString& descrizione);
