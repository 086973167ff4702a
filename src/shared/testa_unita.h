#pragma once
// A unit's leading fields (building, sort key, flat, staircase, floor,
// description), which the lists of dues and receipts show beside each row.
// A unit record is 9 KB (its values in 900 tables, 50 co-owners): a list of
// thousands of rows decodes only these.

#include <QString>
#include <functional>

#include "records/Unita.h"
#include "vmx.h"

// A unit's leading fields alone: what a list of thousands of dues keeps of
// each unit (a whole unit would be 9 KB).
struct TestaUnita {
    QString edificio, chiave_ordinamento, interno, scala, piano, descrizione;
};
TestaUnita testa_di(const Unita& u);

// Reads the unit of key `chiave` from "edi" open in `h` into `u`, its leading
// fields only (the others keep what they held). The statuses, and the record
// that does not match the template refused and reported, as for the whole
// record; the status is left in stato_archivi.
std::int16_t leggi_testa_unita(vmx::Handle h, const QString& chiave, Unita& u);

// Every unit of "edi" open in `h`, its leading fields only, in one pass in key
// order: for many units far cheaper than a lookup each, since a unit record
// overflows its page and each lookup compares whole records on the way down.
// A record that does not match the template is passed over, reported, as a
// lookup of it would fail. The status that ended the pass is left in stato_archivi.
void scorri_teste_unita(vmx::Handle h, const std::function<void(const QString& chiave, Unita& u)>& f);
// Beyond this many units wanted, the pass costs less than a lookup each.
inline constexpr std::size_t unita_da_leggere_insieme = 100;
