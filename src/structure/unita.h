#pragma once
// The units of a building as the registration of a building's units keeps
// them: the unit key, the sort key, loading a building's rows and saving them.

#include <QString>
#include <functional>
#include <vector>

struct Unita;

// Building "01".."99" from its position in the condominium's record.
QString codice_edificio(int numero);
// Building code followed by the unit number "001".."999".
QString chiave_unita(const QString& edificio, int numero);
// Building code, staircase filled to 5, floor filled to 5, internal number as typed.
QString chiave_ordinamento(const QString& edificio, const QString& scala, const QString& piano,
                           const QString& interno);

// A unit in a choice list: its line and its key.
struct VoceUnita {
    QString testo;
    QString chiave;
};
// Units 1..n of a building that have a record, in number order, each with
// its unit line (the building's name in front when one is given). Opens and
// closes "edi".
std::vector<VoceUnita> voci_unita_edificio(const QString& edificio, int n,
                                           const QString* nome_edificio = nullptr);
// Units 1..n of every building 1..numero_edifici of the current condominium
// that have a record, in key order (building, then number), from one pass over
// the open "edi": f(unit, key, building number). A keyed read of another file
// made inside f is cheap, the pass still reading; key by key, each read of a
// unit would be a search of its own. `campi`, a mask of records::campi_scelti,
// decodes only those fields of each unit (the building's always): a unit is
// 9 KB, mostly its values per table.
void scorri_unita_condominio(const std::function<void(const Unita&, const QString&, int)>& f,
                             std::uint64_t campi = ~std::uint64_t(0));
// Reads one unit by key; opens and closes "edi". False when it is not there.
bool leggi_unita(const QString& chiave, Unita& u);

// One row of the building's grid: what the user sees and types. The codes
// are those of the list entries chosen for owner and tenant, when chosen
// from the list; a typed name has none.
struct RigaUnita {
    QString descrizione;
    QString scala;
    QString piano;
    QString interno;
    QString proprietario;
    QString inquilino;
    QString persone;
    QString codice_proprietario;
    QString codice_inquilino;
};

// The rows of units 1..n of a building; a unit without a record gives an empty
// row. Opens and closes "edi" and "pp".
std::vector<RigaUnita> carica_unita_edificio(const QString& edificio, int n);

// The record written for a row: `letto` is the record of the same key when it
// exists (its fields kept as the rule says), null for a new unit.
Unita componi_unita(const QString& edificio, const RigaUnita& riga, const QString& codice_proprietario,
                    const QString& codice_inquilino, const Unita* letto);

struct EsitoRegistrazioneUnita {
    bool registrato = false;
    // Where the user must look when the registration was refused: row
    // (0-based) and grid column (1 description, 5 owner, 6 tenant); -1 when
    // the refusal concerns no cell (a data-file failure).
    int riga = -1;
    int colonna = -1;
};

// Saves every row of a building as one action: checks descriptions and owners
// (first failing row, description before owner), then that every name is
// registered, then writes all units or none. Shows the messages itself.
EsitoRegistrazioneUnita registra_unita_edificio(const QString& edificio, const std::vector<RigaUnita>& righe);
