#pragma once
// The condominium as a tree: the condominium, its buildings (supercondominium),
// staircases, floors and units with the names of their owner and tenant.

#include <QString>
#include <vector>

struct Unita;
class NomiPersone;

// Pictures of the nodes.
enum FiguraNodo { FIGURA_UNITA = 1, FIGURA_CASA = 2, FIGURA_SCALA = 7, FIGURA_PIANO = 8 };

struct NodoStruttura {
    QString chiave;
    QString testo;
    int figura = FIGURA_CASA;
    std::vector<NodoStruttura> figli;
};

// Owner's name, then "/" and the tenant's name when there is one; the incoming
// person in place of the current one once a takeover is registered.
QString nomi_unita(const Unita& u, NomiPersone& nomi);

// Builds the tree of the current condominium (rec_condo) from one scan of
// "edi" by its sort key; opens and closes "edi" and "pp". Children of every
// node but the root are in alphabetical order of their texts.
NodoStruttura struttura_condominio();
