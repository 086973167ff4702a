#pragma once
// The menu bar's content: every menu, sub-menu and entry, and for each item
// the window it opens, how it is shown and whether it is guarded.

#include <vector>

enum class TipoVoce { Comando = 0, Separatore = 1, Genitore = 2 };

struct VoceBarra {
    TipoVoce tipo;
    const char* didascalia; // with its "&" access letter
    const char* chiave;     // items only
    const char* sottomenu;  // parent entries only: the sub-menu they open
    const char* finestra;   // items only: the window's name
    bool modale;            // shown modally as a top-level window
    bool guardata;          // opened only when no other window is visible
};

struct MenuBarra {
    const char* chiave;
    const char* didascalia; // empty for a sub-menu
    bool sottomenu;
    std::vector<VoceBarra> voci;
};

const std::vector<MenuBarra>& tabella_menu();
// The entry of an item key, or nullptr.
const VoceBarra* voce_di(const char* chiave);
