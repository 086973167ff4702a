#pragma once
// The ordinary budget's lines: reading them from "bp", the list the
// registration window keeps (with the item's category, table and scope), the
// recall of the previous year's budget and the save.

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <vector>

#include "archivi.h"
#include "valuta.h"

// At most this many lines in a budget.
constexpr int MASSIMO_RIGHE_PREVENTIVO = 1000;

// The key of line i: "00000" upward.
QString chiave_riga_preventivo(int i);

// The lines of the open file `h` from "00000" upward, stopping at the first
// key that is not there (or after `massimo` lines, when given). A failed read
// ends the lines as the end of the budget does.
std::vector<RigaPreventivo> leggi_righe_preventivo(vmx::Handle h, int massimo = -1);

// Runs the open procedures given, in order; true when every one of them
// opened its file (a failure has been reported by the procedure itself).
bool apri_tutti(std::initializer_list<void (*)()> aperture);

// Reads the management record "1" (opening and closing "ges"); a failed read
// is reported with operation 5, archive 5 and `posizione`.
bool leggi_gestione(Gestione& g, std::int16_t posizione);
// Whether the current year's budget has its line "00000" (opens and closes "bp").
bool preventivo_registrato();

// A line of the registration window.
struct LineaPreventivo {
    QString categoria;
    QString voce; // the item's key
    QString descrizione;
    Valuta importo;
    QString tabella;      // the description of the item's table
    QString ripartizione; // "Singolo edificio" or "Supercondominio "
    QString nome_edificio;
    QString edificio; // "01".."99", or empty
};

// The ordinary items (VOCE_ORDINARIA) in the order of their description.
QStringList voci_ordinarie();

// The scope texts of the list.
QString testo_ambito(std::int16_t ambito);

// What the window shows of an item: its category, its table's name and its
// scope text. Reads "spe" and "tab" (opening and closing them).
struct DatiVoceLinea {
    bool trovata = false;
    VoceSpesa voce;
    bool tabella_trovata = false;
    QString tabella;
    QString ripartizione;
};
DatiVoceLinea dati_voce_linea(const QString& voce);

// The window's lines from stored lines: each item and table read, with the
// messages of a missing item ("La spesa … non risulta più registrata") and of
// a missing table ("Una tabella non risulta più registrata"); such a line is
// listed with blank columns. With `in_euro` every amount is converted from lire.
std::vector<LineaPreventivo> linee_da_righe(const std::vector<RigaPreventivo>& righe, bool in_euro);

// The current year's saved budget as the window lists it.
std::vector<LineaPreventivo> carica_preventivo();

// "R&ichiama": asks, then reads the previous management's budget (converted
// from lire when this year is in euro and that one was in lire). nullopt when
// the user said no or there is no previous budget (the user has been told).
std::optional<std::vector<LineaPreventivo>> richiama_preventivo();

// "&Inserisci": the checks in order; the refusal's message and the field the
// focus goes to.
enum class CampoLinea { Nessuno, Descrizione, Voce, Importo, Edificio };
struct RifiutoLinea {
    QString testo;
    CampoLinea campo = CampoLinea::Nessuno;
    bool beep = false;
};
struct NuovaLinea {
    QString descrizione;
    QString voce;
    Valuta importo;
    bool edificio_richiesto = false; // a supercondominium line whose item is of building scope
    QString nome_edificio;
    QString edificio;
    Valuta totale; // the amounts of the lines already listed
};
// `righe` is the number of lines already listed. An item text that names no
// ordinary item is refused as an empty item; then the amount, the total and
// the building as verifica_importo_linea checks them.
std::optional<RifiutoLinea> verifica_linea(const NuovaLinea& n, int righe);
// What a saved line must pass as well as a new one (a recalled line may name
// an item removed since, or hold an amount that rounds to nothing): an amount
// the field takes, a total with it that stays an amount a record keeps
// exactly (Valuta::registrabile), a building that is the condominium's.
std::optional<RifiutoLinea> verifica_importo_linea(const NuovaLinea& n);
// "Non si possono registrare più di N voci".
RifiutoLinea troppe_righe(int massimo);
// The refusal's beep (when it has one) and message, titled "Errore".
void mostra_rifiuto_linea(const RifiutoLinea& r);
// The lines a procedure is asked to save: at most `massimo` of them, each
// passing verifica_importo_linea with the total of those before it. The first
// refusal is shown; true when every line passes.
bool verifica_linee(const std::vector<LineaPreventivo>& linee, int massimo);
// The line to append (its item read, with the message of a missing table).
LineaPreventivo componi_linea(const NuovaLinea& n);

// The sum of the amounts.
Valuta totale_preventivo(const std::vector<LineaPreventivo>& linee);
// An amount as the list and the total show it: "###,##0.00" in euro, "###,###,##0" in lire.
QString testo_importo_preventivo(Valuta importo);

// "&Registra": nothing with no lines; refused (the message shown) for a line
// that verifica_linee refuses and once the budget has been generated
// definitively; otherwise the saved lines are replaced by these as one action.
enum class EsitoRegistrazionePreventivo { Vuoto, Rifiutato, Definitivo, Registrato, Errore };
EsitoRegistrazionePreventivo registra_preventivo(const std::vector<LineaPreventivo>& linee);

// The message of a budget generated definitively, shown with `stile` and `titolo`.
void messaggio_preventivo_definitivo(int stile, const QString& titolo);
