#pragma once
// The detailed final accounts by table: the year's journal booked as the
// summary statement books it, but the expenses allocated by table one table at
// a time, so that the sheet gives every table a pair of columns (each unit's
// value in it, each person's share of its expenses), then the individual
// expenses, the total expenses, the payments, the credits and the balance.

#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "ripartizione_consuntivo.h"

class F1Book;

// A run's results: the units as written (their table fields holding the last
// listed table's shares), their previous balances and names, the listed
// tables and, per table, the share of every person row in the row rule's order.
struct DatiConsuntivoDettagliato {
    DatiConsuntivo dati;
    bool subentro = true;
    std::vector<TabellaElencata> tabelle;
    std::map<int, Tabella> registro; // the tables by number
    std::vector<std::vector<double>> quote;
};

// The listed tables: every table of the open "tab" but the meter ones, in key order.
std::vector<TabellaElencata> elenca_tabelle(const std::map<int, Tabella>& tabelle);

// Per listed table: clears the four table-expense fields of every unit,
// allocates that table's expenses (a partition of `spese` by their item's
// table, made once) and keeps the shares of every person row. The units end
// holding the last table's shares.
void ripartisci_tabelle(Ripartizione& r, DatiConsuntivoDettagliato& d, const std::vector<Movimento>& spese,
                        VociMovimenti& voci,
                        const std::function<void()>& passo = {});

// Fills an empty sheet: title, headings, unit blocks, each non-empty table's
// pair of columns, individual expenses, totals, balances, lines, formats and
// widths. A table whose share cells are all 0 gets no columns, as if they had
// been deleted from the sheet afterwards.
void foglio_consuntivo_dettagliato(F1Book& foglio, const DatiConsuntivoDettagliato& d);

// The run without the sheet: the messages, then one action that books the
// journal, allocates table by table and writes every unit once; nullopt when
// nothing was written (the user has been told).
std::optional<DatiConsuntivoDettagliato> calcola_consuntivo_dettagliato(bool subentro,
                                                                        const AvanzamentoConsuntivo& avanzamento = {});

// The run of "OK": the messages, one action that books the journal, allocates
// table by table and writes every unit once, then the sheet through the
// spreadsheet window. False when nothing was written (the user has been told).
bool esegui_consuntivo_dettagliato(bool subentro, const AvanzamentoConsuntivo& avanzamento = {});
