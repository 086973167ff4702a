#pragma once
// The print templates of slips, receipts and free forms (file "modulo", one
// record per template keyed by its name) and the field codes a template row
// may hold.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "records/records.h"

constexpr std::int16_t MODULO_FOGLIO_SINGOLO = 1;
constexpr std::int16_t MODULO_CONTINUO = 2;
constexpr std::int16_t ORIENTAMENTO_VERTICALE = 1;
constexpr std::int16_t ORIENTAMENTO_ORIZZONTALE = 2;
// The editor's bounds.
constexpr int COLONNE_MASSIME = 150;
constexpr int RIGHE_MODULO = 200;

// A field code as the editor offers it: "01" for "[01]", its label and the
// columns it reserves in a row.
struct CodiceModulo {
    const char* codice;
    const char* etichetta;
    int larghezza;
};
// The 30 codes in code order, "01" to "28", "50", "51".
const std::vector<CodiceModulo>& codici_modulo();
// An entry of the editor's code lists: the label padded to 45, a blank, the
// code (columns 47 to 50), a blank and the width in brackets ("(30)").
QString voce_codice(const CodiceModulo& c);
// What inserting the entry's code appends to a row: the code read back from
// columns 47 to 50 and, for a width above 4, blanks up to the width.
QString inserimento_codice(const QString& voce);

// The names of every template, in key order (the file is opened for the call).
QStringList nomi_moduli();
// The template stored under exactly `nome`; false (rec unchanged) when there
// is none. Reports nothing: a missing name is an ordinary outcome.
bool leggi_modulo(const QString& nome, Modulo& rec);
// Writes the template under the first 40 characters of `nome` (created or
// replaced); the data-file error is reported. True when it landed.
bool registra_modulo(const QString& nome, const Modulo& rec);
// Deletes the template of that name: 0 deleted, 1 no such template, another
// status when the delete failed (the caller reports it).
std::int16_t elimina_modulo(const QString& nome);
// Whether a row 1 to Modulo.righe holds "[50]".
bool modulo_con_elenco(const Modulo& m);
