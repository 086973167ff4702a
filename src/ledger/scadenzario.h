#pragma once
// What the windows and reports of the dues ledger share: the dues line of the cancellation and interest
// lists, one pass that sums payments by the due they refer to, and the units of a run read once each.
//
// Each report keeps its own selection of dues (kinds, settled flag, dates,
// which payments count): they differ on purpose, so there is no shared
// "open dues" test here.

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "archivi.h"
#include "testa_unita.h"
#include "valuta.h"

// The amount patterns of the current management's currency (flag_euro).
QString formato_valuta(const char* lire, const char* euro);

// The caption over a unit choice list, whose items are riga_unita's lines:
// with the building column in a supercondominium.
QString didascalia_unita();

// Heading of the lists of dues of the cancellation and of the interest
// windows, with "Edificio" in a supercondominium.
QString intestazione_elenco_scadenze();
// One line of those lists: date, description (40), amount right-aligned in
// 11, staircase (6), floor (6), internal number (8), the building's name in a
// supercondominium, then 30 blanks and the entry's key, which is always the
// line's last 8 characters. `unita` null: the location stays blank.
QString riga_elenco_scadenze(const Scadenza& s, const TestaUnita* unita, Valuta importo, const QString& chiave);
// The key a line of those lists carries.
inline QString chiave_di_riga(const QString& riga) {
    return riga.right(8);
}

// Sums of the credits (Scadenza.avere) that ledger entries carry towards a due
// (Scadenza.riferimento), by the entry's person and the due's key, gathered
// over the whole ledger in one pass: a due's payments are then found without
// reading the person's entries again. Currency sums are exact, so the order of
// the pass does not change them.
class SommeRiferite {
public:
    void aggiungi(const QString& persona, const QString& riferimento, Valuta importo);
    Valuta somma(const QString& persona, const QString& chiave) const;
    // The same, with the texts as the ledger stores them (UTF-8).
    void aggiungi(std::string_view persona, std::string_view riferimento, Valuta importo);
    Valuta somma(std::string_view persona, std::string_view chiave) const;
    bool vuote() const { return corte_.isEmpty() && lunghe_.empty(); }

private:
    // Codes of up to 8 characters (every person's and every key, in practice)
    // packed into numbers: a whole ledger's payments are summed in a table
    // that allocates nothing per entry. Longer ones as texts.
    struct Coppia {
        quint64 persona, riferimento;
        bool operator==(const Coppia&) const = default;
    };
    friend size_t qHash(const Coppia& c, size_t seme) { return qHashMulti(seme, c.persona, c.riferimento); }
    static bool impacca(std::string_view persona, std::string_view riferimento, Coppia& c);
    static std::string chiave_lunga(std::string_view persona, std::string_view riferimento);
    QHash<Coppia, Valuta> corte_;
    std::unordered_map<std::string, Valuta> lunghe_;
};

// Reads the whole ledger open in `h` in the order of index `indice` (1 the
// date index), from its first entry to a status other than 0, handing each
// entry and its key to `visita`; `visita` returns false to stop. An entry that
// does not decode is reported (segnala_record_illeggibile) and passed over.
// Returns the status that ended the reading (1 at the end of the file).
// `campi`, a mask of records::campi_scelti, decodes only those fields of each
// entry.
std::int16_t scorri_scadenzario(vmx::Handle h, int indice,
                                const std::function<bool(const Scadenza&, const QString& chiave)>& visita,
                                std::uint64_t campi = ~std::uint64_t(0));

// The same pass over the entries as stored, undecoded, for a pass that reads
// a few fields of each in place (records::campi_grezzi); the key as stored.
// When `visita` stops at an entry that does not decode, the entry is reported
// and the pass goes on.
std::int16_t scorri_record_scadenzario(vmx::Handle h, int indice,
                                       const std::function<bool(const vmx::Record&, const std::string& chiave)>& visita);
// The same pass over the entries where the library holds them, copied
// nowhere (valid during the call), for a pass that reads every entry to the
// end: `visita` returns false for an entry that does not decode, which is
// reported, and the pass goes on.
std::int16_t scorri_scadenzario_in_posto(vmx::Handle h, int indice,
                                         const std::function<bool(std::string_view record, const std::string& chiave)>& visita);

// Reads one person's entries of the ledger open in `h` through the
// person-and-date index, in date order, from her first to her last (or until
// `visita` returns false).
void scorri_persona(vmx::Handle h, const QString& persona,
                    const std::function<bool(const Scadenza&, const QString& chiave)>& visita);

// The units of one run, each read from "edi" (open in h_edi) once by its key,
// with only the fields a list of dues shows (leggi_testa_unita).
class UnitaLette {
public:
    // The unit's leading fields, or null when no unit has that key.
    const TestaUnita* unita(const QString& chiave);
    // Reads every unit in one pass, for a run that will ask for many: then a
    // key without a unit costs no lookup either.
    void leggi_tutte();

private:
    bool tutte_ = false;
    // Only the leading fields are kept (a whole unit is 9 KB), each in a
    // place of its own that later reads do not move; null for a key without a unit.
    QHash<QString, std::shared_ptr<const TestaUnita>> lette_;
};

// The unit of a due being listed; a unit that is missing is said (beep and
// "Non è stato trovato il riferimento all'unità immobiliare") and gives null.
const TestaUnita* unita_della_riga(UnitaLette& unita, const QString& chiave);

// The building's name of a unit (Unita.edificio read as a number), for the
// lists of a supercondominium.
QString nome_edificio(const Unita& u);
QString nome_edificio(const TestaUnita& u);
