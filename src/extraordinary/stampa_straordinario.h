#pragma once
// The prints of an extraordinary budget: its lines grouped by expense category
// or by allocation table, with subtotals and a total, on paper or in a sheet;
// and the sheet of its allocation per unit.

#include <QString>
#include <optional>
#include <vector>

#include "bilanci_straordinari.h"
#include "ripartizione_unita.h"
#include "stampa_preventivo.h"

namespace straordinari {

// The rows of the budget named (slots with an item, in slot order), each with
// its item's category and its table's name, sorted by category and item, or
// by table and item (ordinades). A missing item or table is told and leaves
// its column empty. nullopt when no budget has that name (nothing produced).
std::optional<std::vector<RigaStampaPreventivo>> carica_righe_per_categoria(const QString& nome);
std::optional<std::vector<RigaStampaPreventivo>> carica_righe_per_tabella(const QString& nome);

// An extraordinary budget's layout of the budget prints (stampa_per_categoria
// and the others of the ordinary budget): the address, the management period
// and the heading (`intestazione`, centred on column 40) first, then the
// groups by each line's item, with no item subtotals, and the total in bold; a
// new page with the address and the heading when the count exceeds
// righe_stampa. In a sheet: title and heading, groups with their subtotals
// under a top border, "Totale", the currency's number format.
SchemaStampaPreventivo schema_straordinario(const QString& intestazione, bool per_categoria);

// "OK" of the print: "Nessun bilancio straordinario selezionato" without a
// name; a name that is no budget produces nothing; otherwise the chosen output.
void stampa_bilancio_straordinario(const QString& nome, bool per_categoria, bool anteprima, bool foglio,
                                   const QString& intestazione);

// The heading the print window proposes for a budget.
QString intestazione_straordinario(const QString& nome);

// The sheet of the allocation per unit: title, the ticked columns per
// building, one row per unit (the incoming persons' names after a takeover),
// one instalment of each share for a budget of equal instalments.
SchemaRipartizioneUnita schema_ripartizione_straordinaria(const BilancioStraordinario& b,
                                                          const QString& nome);
// "OK" of the allocation print: nothing without a name or for a name that is
// no budget; otherwise the allocation, then the sheet.
void stampa_ripartizione_straordinaria(const QString& nome, const ColonneRipartizione& colonne);

} // namespace straordinari
