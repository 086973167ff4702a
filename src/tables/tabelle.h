#pragma once
// Allocation tables: the list, the registration under the condominium's table
// counter, the use check and the deletion. Every function opens the data files
// it needs and closes them before it returns.

#include <QString>
#include <cstdint>
#include <vector>

// Highest table number: the position in Unita::valori_tabelle and RipartizioneEdificio::quote.
constexpr int NUMERO_MASSIMO_TABELLE = 900;

struct VoceTabella {
    QString chiave; // "001".."900"
    QString descrizione;
    std::int16_t tipo = 0;
    int numero() const { return chiave.toInt(); }
};

// A refusal to show: beep, then the message (an empty text means the beep alone).
struct Rifiuto {
    QString testo;
    QString titolo;
};
void mostra_rifiuto(const Rifiuto& r);
// Deleting a table that an expense item names (or that cannot be proved free).
extern const Rifiuto TABELLA_IN_USO;

// The type's text in the table list (type 5 reads "Contatori" there).
QString testo_tipo_tabella(int tipo);

// Every table, in description order (or in key order).
std::vector<VoceTabella> elenco_tabelle();
std::vector<VoceTabella> elenco_tabelle_per_numero();

// A table whose name, trimmed, equals the given one trimmed.
bool tabella_gia_registrata(const QString& descrizione);

struct NuovaTabella {
    QString descrizione;
    std::int16_t tipo = 1;
    double percentuale_fissa = 0; // mixed table only
    QString tabella_resto;        // mixed table only: the linked table's key
};

// The checks of the registration, in order; empty when the table may be
// registered: a name that is not blank nor registered, a type 1 to 6, and
// for a mixed table a fixed share above 0 and at most 99 with two decimals
// and a registered linked table of any type.
std::vector<Rifiuto> verifica_tabella(const NuovaTabella& t);
// Registers the table under ultima_tabella + 1 as one action (counter and table
// land together or not at all). Returns the new key, or empty when nothing was
// written: refused by verifica_tabella (its first refusal shown), or a
// failure (the user has been told by the data-file error report).
QString registra_tabella(const NuovaTabella& t);

enum class UsoTabella { Libera, Usata, NonVerificabile };
// Whether an expense item names the table; NonVerificabile when the item file
// could not be read to its end.
UsoTabella uso_tabella(int numero);
// Deletes one table record unless an expense item names it (checked again
// inside the deletion: TABELLA_IN_USO is shown); false when nothing was
// deleted, also for a table that is no longer there.
bool elimina_tabella(const QString& chiave);

// The third column of the table list for a mixed table.
QString testo_tabella_mista(double percentuale_fissa, const QString& descrizione_resto);
// The rows of the table list: description, type, mixed-table text.
struct RigaElencoTabelle {
    QString descrizione, tipo, mista;
};
std::vector<RigaElencoTabelle> righe_elenco_tabelle();
