#pragma once
// The page dialog's measures: centimetres typed with a decimal comma or point,
// held in twips (567 to the centimetre), and the paper sizes it offers.

#include <QString>
#include <array>
#include <cstdint>

// Replaces the first "," of the text by "." in the text itself and returns the
// number the text begins with (blanks ignored, reading stops at the first
// character that cannot continue the number; no number gives 0).
double valore_decimale(QString& testo);
// Centimetres as text to twips: × 567, rounded to the nearest whole number
// with halves to the even neighbour, within the 32-bit range.
std::int32_t cm_in_twip(const QString& testo);
// Twips to centimetres as "###0.00" with a decimal comma.
QString twip_in_cm(float twip);

struct FormatoCarta {
    const char* nome;
    std::int32_t larghezza; // twips; 0 for "Personalizzato"
    std::int32_t altezza;
};
// "A4", "A5", "B5", "Lettera", "Legale", "Personalizzato", in this order.
const std::array<FormatoCarta, 6>& formati_carta();
constexpr int FORMATO_PERSONALIZZATO = 5;

// Whether the six boxes (centimetres) make a page "OK" may confirm: each
// margin above 0 and not beyond the paper across or down, the width above 0
// with twice it within 32 767 twips, the height above 0 and within 32 767.
bool valida_formato_pagina(const QString& sinistro, const QString& superiore, const QString& destro,
                           const QString& inferiore, const QString& altezza, const QString& larghezza);

// The position of the first paper size within 4 twips of the width and height
// typed, or "Personalizzato".
int riconosci_formato_carta(const QString& larghezza, const QString& altezza);
