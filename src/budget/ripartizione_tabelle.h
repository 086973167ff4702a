#pragma once
// The detailed allocation print by table: for every unit its value in each
// allocation table (meter tables aside) and the owner's and tenant's share of
// the budget lines charged to that table, the unit's total and, on request,
// the previous year's balances; under the units each table's total. Tables
// whose total is zero leave the sheet.
//
// The unit fields 30 to 37 are its working storage: after a run the first two
// hold the shares of the last table listed and the other six are 0.

#include <QString>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "records/records.h"
#include "valuta.h"

class F1Book;

// The listed tables: every table but the meter ones, in key order.
struct TabellaElencata {
    QString chiave; // "001".."900"
    QString descrizione;
};

// The previous-year balances of a unit: kinds 7 and 17 for the owner, 8 and 18
// for the tenant; with a takeover split, the outgoing persons' part apart.
struct SaldoPrecedente {
    Valuta proprietario;
    Valuta inquilino;
    Valuta proprietario_uscente;
    Valuta inquilino_uscente;
};
// Whether a counted entry belongs to the outgoing person of its role (the
// takeover split); without one every entry is the unit's current person's.
using SaldoDelPrecedente = std::function<bool(const Scadenza& s, bool proprietario)>;
// The value of a unit in a listed table, as its value cell shows it: "##0.000"
// of its value in the table (for a mixed table, in its rest table, whatever
// that table's type), "##0" of its persons for a persons table.
QString valore_in_tabella(const Unita& u, int numero, const Tabella& t);
// The same for a whole sheet, each distinct value formatted once (the units
// of a building share most of their values).
class TestiValoriTabelle {
public:
    const QString& testo(const Unita& u, int numero, const Tabella& t);

private:
    std::unordered_map<std::uint64_t, QString> valori_, persone_;
};
// The number format of an area, given to the cells a report wrote there: the
// sheet keeps a format per cell, and the area's empty cells (most of a sheet of
// thousands of units) would cost far more memory and time than the report itself.
struct Intervallo;
void formato_celle_scritte(F1Book& f, const Intervallo& area, const QString& formato);

// Every unit's balances, from one scan of the open h_sd in unit order.
std::map<QString, SaldoPrecedente> saldi_precedenti(const SaldoDelPrecedente& del_precedente = {});

// Progress of a run: value and maximum (n tables × the counter "bp" + 10).
using AvanzamentoRipartizione = std::function<void(int valore, int massimo)>;

// The run into an empty sheet, as one action over the units' working fields.
// False when the unit writes did not land (the user has been told); the sheet
// is then left empty.
bool ripartizione_per_tabelle(F1Book& foglio, bool saldo, const AvanzamentoRipartizione& avanzamento = {});

// The run of "OK", through the spreadsheet window.
void stampa_ripartizione_tabelle(bool saldo, const AvanzamentoRipartizione& avanzamento = {});
