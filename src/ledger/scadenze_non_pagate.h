#pragma once
// The unpaid-dues list: the dues of a period not yet paid, each with what is
// still owed on it, shown in a grid, printed for a period or a single day,
// or loaded into the spreadsheet.

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "records/Scadenza.h"
#include "scadenzario.h"
#include "valuta.h"

class F1Book;

// The payments of the ledger (kind 4 with a credit) summed by the payer and
// the due each pays, gathered in the same pass that finds the dues.
class PagamentiScadenze {
public:
    // Takes an entry of the ledger; only payments count.
    void considera(const Scadenza& s);
    // The same from the entry's fields as the ledger stores them.
    void considera(std::int16_t tipo, double avere, std::string_view persona, std::string_view riferimento);
    // What the person has paid on the due with that key: payments in full and
    // advances alike; another person's payment naming the due does not count.
    Valuta importo_pagato_scadenza(const QString& persona, const QString& chiave) const;
    Valuta importo_pagato_scadenza(std::string_view persona, std::string_view chiave) const;

private:
    SommeRiferite pagati_;
};

// The due's debit less what its person has paid on it (negative when paid more).
Valuta residuo_scadenza(double dare, std::string_view persona, std::string_view chiave,
                        const PagamentiScadenze& pagamenti);

struct RigaScadenzaNonPagata {
    QString data;       // "dd/mm/yyyy"
    QString nominativo; // empty when the person is not found
    Valuta residuo;
    QString descrizione;
    bool unita_trovata = false;
    QString unita, scala, piano, interno, edificio;
};

struct ScadenzeNonPagate {
    std::vector<RigaScadenzaNonPagata> righe; // in the order of the date index
    Valuta totale;                            // with its sign
};

// The same list as the grid holds it: each row names its texts by their place
// in tables of the list's own, each text made once. Tens of thousands of rows
// then hold no text of their own, whose copying and freeing cost as much as
// reading the ledger. The tables hold only texts some row shows.
struct TestiScadenzeNonPagate {
    struct Unita {
        QString unita, scala, piano, interno, edificio;
    };
    struct Riga {
        Valuta residuo;
        std::uint32_t data = 0, nominativo = 0, descrizione = 0;
        std::uint32_t chiave_unita = 0; // its unit's key, by its place in chiavi_unita
    };
    // A key's unit not read yet (unita_di_chiave).
    static constexpr std::int32_t da_leggere = -2;

    std::vector<Riga> righe; // in the order of the date index
    std::vector<QString> date, nominativi, descrizioni;
    // The rows' unit keys, and each key's unit by its place in `unita`: -1
    // when no unit has that key, da_leggere before it is read.
    std::vector<QString> chiavi_unita;
    std::vector<std::int32_t> unita_di_chiave;
    std::vector<Unita> unita;
    Valuta totale;
    // The units' file the rows' keys name: a later reading of units reads
    // nothing from another condominium's or year's.
    QString file_unita;
    // Equal texts of different units (staircases, floors) held as one: the
    // grid measures a text held again only once.
    QHash<QString, QString> testi_uguali;

    RigaScadenzaNonPagata riga(std::size_t i) const;
    // Row i's unit; null when no unit has its key, or it is not read yet.
    const Unita* unita_della_riga(std::size_t i) const;
    // Reads the units of rows da..a not read yet, the units' file opened and
    // closed around: each by a lookup, or all in one pass when many.
    void leggi_unita(std::size_t da, std::size_t a);
};

// The dues dated from `dal` to `al` ("yyyymmdd", both included), of kinds 1 to
// 8, with a debit and not settled, whose residual is not zero. The ledger is
// read once, in the order of its date index. Opens and closes "sd", "edi" and "pp".
ScadenzeNonPagate scadenze_non_pagate(const QString& dal, const QString& al);
// The same list, as the grid holds it. Without `con_unita` no unit is read:
// the grid reads those of the rows it shows (leggi_unita).
TestiScadenzeNonPagate testi_scadenze_non_pagate(const QString& dal, const QString& al, bool con_unita = true);

// The headings of the grid's and the sheet's columns (intestazione_griglia_scadenze):
// "Edificio" ninth in a supercondominium.
QStringList intestazioni_scadenze();

// Patterns: a residual on a row or line, and the total.
QString formato_residuo();
QString formato_totale_scadenze();

// The printed lists: `stampa_scadenze_periodo` in date order,
// `stampa_scadenze_giorno` (the two dates equal; `giorno` as typed) sorted by
// name; both count their lines against righe_stampa and repeat the heading
// on every new page. False when printing failed (the user has been told).
bool stampa_scadenze_periodo(const QString& dal, const QString& al, bool anteprima);
bool stampa_scadenze_giorno(const QString& giorno, bool anteprima);

// Fills a sheet with the list (title, headings, rows, total) and its formats.
void scrivi_foglio_scadenze(F1Book& b, const ScadenzeNonPagate& elenco);
// The list in a new sheet of the spreadsheet, shown or handed to the
// external program as the parameters say. False when the user kept a sheet
// with unsaved changes (nothing written).
bool carica_foglio_scadenze(const QString& dal, const QString& al);
