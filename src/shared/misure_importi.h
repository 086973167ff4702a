#pragma once
// How many digits each window's amount fields take, in lire and in euro: one
// table for the whole program, applied by each window as it opens. An amount
// field a window's own data sizes differently stands here with its own size;
// every other takes nine whole lire, or six euro digits and two decimals.

#include <span>

class QWidget;

struct CifreImporto {
    int intere;   // digits before the comma
    int decimali; // digits after it
};

struct MisuraImporto {
    const char* finestra; // the window's class
    const char* campo;    // the amount field's name
    CifreImporto lire;
    CifreImporto euro;
    int intere_negative = -1; // digits of a negative amount, where fewer; -1 as many
};

std::span<const MisuraImporto> misure_importi();

// Sizes the window's amount fields for the current management's currency.
void applica_misure_importi(QWidget* finestra);
