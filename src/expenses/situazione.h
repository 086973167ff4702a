#pragma once
// The economic situation of the management: what owners and tenants paid in
// (incomes and advances), the credits and the expenses of the whole journal,
// and the surplus or deficit that results, as the lines of a two-sided
// statement. Fund uses count nowhere. Nothing here needs a window.

#include <QStringList>
#include <optional>

#include "valuta.h"

struct Situazione {
    Valuta incassi;   // kinds 5 and 6, "Dare"
    Valuta accrediti; // kinds 7 and 8, "Dare"
    Valuta spese;     // kinds below 5, "Avere"
    Valuta risultato() const { return incassi + accrediti - spese; }
};

// The totals over the whole journal; nothing when it could not be read (reported).
std::optional<Situazione> totali_situazione();
// The statement's lines: six, and three more for a surplus or a deficit.
QStringList righe_situazione(const Situazione& s);
// Both: the lines, or none when the journal could not be read.
QStringList calcola_situazione();
// Printed as every situation is: stampa_situazione (stampa_report.h).
