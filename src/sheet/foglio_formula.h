#pragma once
// Cell references and the formulas of the spreadsheet: numbers, references
// ("B3", "$B$3"), ranges inside functions ("A1:C4"), + - * / and brackets,
// and the functions SUM, AVERAGE, MIN, MAX and COUNT (names in any case:
// the sheet's own autosum writes "Sum(A1:A5)").

#include <QString>
#include <functional>
#include <optional>

// "A" for 1, "Z" for 26, "AA" for 27 ...
QString nome_colonna(int colonna);
// "B3" for row 3, column 2.
QString riferimento_cella(int riga, int colonna);
// Reads "B3" or "$B$3"; false when the text is not a single reference.
bool leggi_riferimento(const QString& testo, int& riga, int& colonna);

struct RisultatoFormula {
    bool ok = false;
    double valore = 0;
    QString errore; // "#DIV/0!", "#RIF!", "#NOME?" ... when !ok
};

// The value of a cell as a formula sees it: numbers count, texts and empty cells do not.
struct ValoreCella {
    bool numero = false;
    double valore = 0;
    bool errore = false;
};
using LettoreCelle = std::function<ValoreCella(int riga, int colonna)>;

// Checks a formula (written without "="); false for a syntax error.
bool formula_valida(const QString& formula);
RisultatoFormula calcola_formula(const QString& formula, const LettoreCelle& leggi);

// Rewrites every reference of a formula: `sposta` gets each corner (row,
// column, and what it is: a single reference, or the first or last corner of
// a range) and returns its new place, or nothing when the cell is gone (the
// reference becomes "#RIF!", as does a range whose corners cross).
enum class Angolo { Singolo, Inizio, Fine };
using SpostaRiferimento =
    std::function<std::optional<std::pair<int, int>>(int riga, int colonna, Angolo angolo)>;
QString trasforma_riferimenti(const QString& formula, const SpostaRiferimento& sposta);
// The same formula moved by (dr, dc) as a paste does: "$" parts stay put.
QString sposta_formula(const QString& formula, int dr, int dc);
