#pragma once
// The what-if allocation: an amount that is registered nowhere, divided among
// the units by an ordinary item's table and between owner and tenant by its
// percentages, then listed in the spreadsheet unit by unit. The shares stay in
// the units' table fields (consuntivo_tabelle_proprietario and _inquilino,
// the two outgoing persons' fields at 0), which every final-accounts run
// clears before it fills them.
//
//     if (auto r = verifica_ripartizione_virtuale(richiesta)) ...   // refused: message, focus
//     esegui_ripartizione_virtuale(richiesta, titolo);             // allocation, then the sheet

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "records/records.h"
#include "righe_preventivo.h"
#include "ripartizione.h"
#include "valuta.h"

class F1Book;

struct RichiestaVirtuale {
    Valuta importo;
    QString voce;
    QString edificio; // "01".."99" as chosen; empty when none
};

// The checks of "OK" in order: an amount of exactly 0 ("Non è stato inserito
// l'importo", with a beep; a negative amount passes), no ordinary item of that
// description ("Non è stata inserita la voce di spesa": an empty text, or one
// that names no ordinary item), no building for an item of one building's
// scope in a supercondominium ("Non è stato inserito l'edificio", with a
// beep). Reads the item (opening and closing "spe").
std::optional<RifiutoLinea> verifica_ripartizione_virtuale(const RichiestaVirtuale& r);
// The refusal's beep and message (style 48, "Errore").
void mostra_rifiuto_virtuale(const RifiutoLinea& r);

// The allocated units, in key order, as they were written.
struct RisultatoVirtuale {
    Condominio condominio;
    std::vector<std::pair<QString, Unita>> unita;

    RisultatoVirtuale() = default;
    RisultatoVirtuale(const RisultatoVirtuale&) = default;
    RisultatoVirtuale(RisultatoVirtuale&&) = default;
    RisultatoVirtuale& operator=(const RisultatoVirtuale&) = default;
    RisultatoVirtuale& operator=(RisultatoVirtuale&&) = default;
    ~RisultatoVirtuale() { restituisci_unita(std::move(unita)); }
};

// The allocation: refused (nullopt, nothing written) as verifica_ripartizione_virtuale
// refuses; the item's name & ": La tabella corrispondente non risulta più
// registrata" once per building the allocation visits when its table is
// missing, before anything is held; then, as one action, the four table
// fields of every unit cleared and the amount allocated, each unit written
// once. nullopt when nothing landed (the user has been told).
std::optional<RisultatoVirtuale> ripartizione_virtuale(const RichiestaVirtuale& r);

// Into an empty sheet: `titolo` in A1, the headings (per building in a
// supercondominium), for every unit its line, the owner's row and the
// tenant's row (the incoming person after a takeover) with their shares, a
// line under each unit; the currency's number format, fitted columns, A1
// active. Names are read from the open "pp".
void foglio_ripartizione_virtuale(F1Book& foglio, const QString& titolo, const RisultatoVirtuale& r);

// The run of "OK": the allocation, then the sheet. False when refused or
// when nothing landed.
bool esegui_ripartizione_virtuale(const RichiestaVirtuale& r, const QString& titolo);
