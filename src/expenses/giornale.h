#pragma once
// What the journal and expense views show: the journal of the current
// management read in date order, as text rows, and the registered expenses
// with their item, table and supplier and their total. Each function opens the
// files it reads and closes them before it returns.

#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "archivi.h"
#include "date.h"
#include "valuta.h"

class F1Book;

// Reads the journal, open in h_mc, in the order of its date index from the
// first movement dated on or after `dalla` ("yyyymmdd"; empty: the first),
// handing f each movement and its key; f may return false to stop. True when
// the journal was read to its end (or f stopped). A read that fails is
// reported (operation 5, archive 27, `posizione`) and gives false: what was
// read is then no result to show.
template <class F> bool scorri_giornale(const QString& dalla, std::int16_t posizione, F&& f) {
    QString ci, cp;
    for (int op = 0;; op = 2) {
        const std::int16_t st = VmxGet(h_mc, 1, op, op == 0 ? dalla : QString(), ci, cp, rec_mc);
        if (st == vmx::VMX_NON_TROVATO) break;
        if (st != vmx::VMX_OK) {
            errore_archivi(5, 27, posizione);
            return false;
        }
        if constexpr (std::is_same_v<decltype(f(rec_mc, cp)), bool>) {
            if (!f(rec_mc, cp)) break;
        } else {
            f(rec_mc, cp);
        }
    }
    stato_archivi = vmx::VMX_OK;
    return true;
}

// A movement's fields as a pass reads them in place, at their places in
// Movimento's field list.
using CampiDelMovimento = std::array<records::CampoGrezzo, 24>;
// Reads the journal, open in h_mc, once in its own order (of keys, which the
// file keeps its records in: through the date index each record is a seek),
// each movement in place: `visita` is handed the fields of the mask `campi`
// (records::campi_scelti<Movimento>) and the movement's key as stored, so that
// a list keeping few movements makes texts only of those it keeps. True when
// the journal was read to its end; a read that fails is reported (operation
// 5, archive 27, `posizione`) and gives false, as scorri_giornale; a movement
// that does not match its layout is reported and passed over, as there.
bool scorri_giornale_in_parte(
    std::uint64_t campi, std::int16_t posizione,
    const std::function<void(const CampiDelMovimento&, const std::string& chiave)>& visita);
// Puts the rows such a pass kept, in its order, into the order of the
// journal's date index; `date` holds each row's date as stored.
template <class Riga>
void in_ordine_del_giornale(std::vector<Riga>& righe, const std::vector<std::string>& date) {
    const std::vector<std::size_t> ordine =
        in_ordine_di_data(date.size(), [&](std::size_t i) { return std::string_view(date[i]); });
    std::vector<Riga> ordinate;
    ordinate.reserve(righe.size());
    for (std::size_t i : ordine)
        ordinate.push_back(std::move(righe[i]));
    righe = std::move(ordinate);
}

// The name of each expense item's table, by the item's code, from the items
// of "spe" open in h_spe: read once for a list of thousands of movements. An
// item whose table is gone names none.
QHash<QString, QString> tabelle_delle_voci();

// The label of a journal movement's kind; empty for a kind no window registers.
QString etichetta_tipo(std::int16_t tipo);
// An amount of the views: "###,###,###" in lire, "###,##0.00" in euro; zero is empty.
QString importo_giornale(double importo);
// The total of the expense view: as above, but 0 shows "0,00" in euro.
QString totale_spese(Valuta totale);

struct RigaGiornale {
    QString data; // "yyyymmdd"
    QString descrizione;
    double dare = 0;
    double avere = 0;
    std::int16_t tipo = 0;
    QString chiave; // the movement's key
};

// Every movement dated on or after `dalla_data` ("yyyymmdd"), in the order of
// the date index, to the end of the journal. A journal that cannot be read is
// reported (at `posizione`) and gives no rows.
std::vector<RigaGiornale> carica_giornale(const QString& dalla_data, std::int16_t posizione = 8540);

struct RigaSpesa {
    QString data; // "yyyymmdd"
    QString descrizione;
    double importo = 0;
    QString voce;
    QString tabella; // the item's table, "(Spesa individuale)" for individual expenses
    QString fornitore;
};

struct ElencoSpese {
    std::vector<RigaSpesa> righe;
    Valuta totale;
};

// The expenses of the management (movement kinds below 5 with a credit amount),
// in date order, with the sum of their amounts.
ElencoSpese carica_spese();

// The list as a sheet: title, headings in row 3, one row per expense from row
// 4, the total under the amounts.
void scrivi_foglio_spese(F1Book& foglio, const ElencoSpese& spese);
// Reads the expenses afresh and hands them to the spreadsheet (shown, or sent
// to the external program when the parameters ask for it). False when the user
// kept a sheet with unsaved changes.
bool carica_spese_nel_foglio();
