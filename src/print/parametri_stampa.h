#pragma once
// The parameter-record values that the print component and the preview read,
// reached through one function so their source can change in one place.

#include <QString>
#include <cstdint>

struct ParametriStampa {
    std::int16_t orientamento_stampa = 0; // 0 portrait, 1 landscape
    QString zoom_anteprima = "100";       // the preview's zoom in per cent, as text
    std::int16_t stile_sfondo = 0;        // 0 no texture, 1 to 3 a texture
};

ParametriStampa parametri_stampa();
void imposta_parametri_stampa(const ParametriStampa& p);
