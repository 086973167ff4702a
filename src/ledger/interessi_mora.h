#pragma once
// Late-payment interest on one open due: the person's dues up to a date, the
// interest on a year of 360 days, and its registration as a ledger charge with
// its journal movement.

#include <QString>
#include <QStringList>
#include <optional>

#include "valuta.h"

// The person's dues that interest may be charged on, one line each in date
// order (the line layout of the cancellation list): kinds 1 to 8, unsettled,
// with a debit, dated on or before `limite` ("dd/mm/yyyy"). A due whose unit
// is missing: beep and "Non è stato trovato il riferimento all'unità
// immobiliare" (its line shows no location). Opens and closes "sd" and "edi".
QStringList elenca_scadenze(const QString& persona, const QString& limite);

// Interest from the due's date to `fino` (both "dd/mm/yyyy"): whole days
// between them (negative when `fino` comes first) × rate ÷ 360 × amount ÷ 100,
// in double precision, unrounded. Nothing when a date cannot be read.
std::optional<double> calcola_interessi(const QString& data_scadenza, const QString& fino, double tasso,
                                        double importo);

// The names of the individual expense items (kind 1), in name order. Opens
// and closes "spe".
QStringList carica_voci_individuali();

// The interest to register: the amount as currency cut to the whole lira or
// to the cent, downward (a negative interest moves away from zero).
Valuta interessi_da_registrare(double importo);

struct DatiInteressiMora {
    QString nominativo;          // the text of "Nominativo"
    QString fino;                // "Fino alla data", "dd/mm/yyyy"
    QString scadenza;            // the chosen due's key; empty when no line is chosen
    double importo_scadenza = 0; // "Importo scadenza"
    double interessi = 0;        // "Importo interessi"
    QString descrizione_contabile;
    QString descrizione_scadenza;
    QString voce; // "Voce di spesa"
};

enum class EsitoInteressi {
    Registrati,
    SenzaNominativo, // nothing at all happens
    Data,
    Scadenza,         // no due chosen, or the due is gone
    Importo,          // the due chosen has no amount
    ImportoNonValido, // an amount the currency cannot hold
    DescrizioneContabile,
    DescrizioneScadenza,
    Voce,   // empty, or not an individual item
    Fallita // a data-file failure: nothing written, the user has been told
};

// The message a refusal shows (empty where the check shows its own, or none).
QString rifiuto_interessi(EsitoInteressi esito);

// Checks in the window's order (messages shown here), then, as one action,
// the charge of kind 3 in "sd" under the next number of "sd" and the journal
// movement of kind 3 in "mc" under the next number of "mc", pointing to it;
// both with the duplicate-key rule. Keys of the charge and the movement in
// `chiave_scadenza` and `chiave_movimento` when registered.
EsitoInteressi registra_interessi_mora(const DatiInteressiMora& d, QString* chiave_scadenza = nullptr,
                                       QString* chiave_movimento = nullptr);
