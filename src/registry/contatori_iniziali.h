#pragma once
// The counters a new management year starts with, written in this order.

#include <QString>
#include <vector>

#include "vmx.h"

struct ContatoreIniziale {
    QString nome;
    std::int32_t valore;
};

// A new condominium: all 0 but "conto" at 50, so its first person is 00051.
std::vector<ContatoreIniziale> contatori_nuovo_condominio();
// The next year: "conto" and "mra" from the current year's values plus 100
// and 200, the rest 0.
std::vector<ContatoreIniziale> contatori_nuova_gestione(std::int32_t conto, std::int32_t mra);

// Writes them into an open counters file, each reported with its position;
// false at the first failed write.
bool scrivi_contatori_iniziali(vmx::Handle h, const std::vector<ContatoreIniziale>& contatori);
