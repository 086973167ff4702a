#pragma once
// Expense and credit items: the checks that make an item valid, the record
// built from a window's choices, registration, change, the use check and the
// deletion; the item list and the copy of another condominium's tables and items.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "records/VoceSpesa.h"
#include "tabelle.h"
#include "valuta.h"

// The item kind from the two check boxes.
std::int16_t tipo_voce(bool individuale, bool accredito);

// What a window holds of an item.
struct DatiVoce {
    QString descrizione;
    QString categoria;
    QString tabella; // the chosen table's key, empty for none
    bool supercondominio = false;
    bool individuale = false;
    bool accredito = false;
    Valuta percentuale_proprietario;
    Valuta percentuale_inquilino;
    bool secondo_data_registrazione = false;
};

// Which control a refusal sends the focus to.
enum class FuocoRifiuto { Nessuno, Categoria, Tabella };
struct RifiutoVoce {
    int passo = 0; // 1 to 7, in the order the checks are made
    QString testo; // empty for step 1: the beep alone
    QString titolo;
    FuocoRifiuto fuoco = FuocoRifiuto::Nessuno;
    bool togli_tabella = false; // step 3 clears the table choice
};
// The seven checks in order; nullopt when the item may be written. A chosen
// table that is no longer registered counts as no table; each share lies in
// 0 to 100 and the two make 100.
std::optional<RifiutoVoce> verifica_voce(const DatiVoce& d);
// Beep and message of a refusal (step 1 beeps alone).
void mostra_rifiuto_voce(const RifiutoVoce& r);
// What a window would hold for a stored item; nullopt when a share is not a
// finite number.
std::optional<DatiVoce> dati_della_voce(const VoceSpesa& v);

// The record as the windows write it (the scope is forced to one building
// outside a supercondominium, read from rec_condo).
VoceSpesa costruisci_voce(const DatiVoce& d);

// The categories offered: the non-empty entries of the parameters, in order.
QStringList categorie_voci();
// Every item's description, in description order.
QStringList elenco_voci();
// Whether an item has exactly this description (trimmed).
bool voce_gia_registrata(const QString& descrizione);
// Reads one item by its exact description.
std::optional<VoceSpesa> leggi_voce(const QString& descrizione);

enum class EsitoVoce { Registrata, Rifiutata, GiaRegistrata, Errore };
// Adds a new item (the key must be free). Refused, with the window's message
// and nothing written, when verifica_voce refuses the item as a window would
// hold it.
EsitoVoce registra_voce(const VoceSpesa& v);
// Rewrites a registered item, with the same checks.
EsitoVoce modifica_voce(const VoceSpesa& v);

enum class UsoVoce { Libera, Usata, NonVerificabile };
// Whether any management year of the condominium names the item in its
// journal, budget lines or extraordinary budgets.
UsoVoce uso_voce(const QString& descrizione);
// Deletes an item unless something names it (VOCE_IN_USO shown); false when
// nothing was deleted, also for an item that is no longer there.
bool elimina_voce(const QString& descrizione);
extern const QString VOCE_IN_USO;

// ---------------------------------------------------------------- list
struct RigaVoce {
    QString categoria, descrizione, tabella;
    double percentuale_proprietario = 0, percentuale_inquilino = 0;
    QString ripartizione;
};
// Every item by category, then description.
std::vector<RigaVoce> righe_elenco_voci();
// Sorts by the "Tabella" text, keeping the present order among equal texts.
void ordina_per_tabella(std::vector<RigaVoce>& righe);
// The text a cell of the list shows, columns 1 to 6.
QString testo_cella_voce(const RigaVoce& r, int colonna);
// The spreadsheet export: row 1 the headings, row 2 empty, the items from row 3;
// each row holds columns 1 to 6.
std::vector<QStringList> righe_foglio_voci(const std::vector<RigaVoce>& righe);
// Fills a sheet with that export: bold headings, the shares right-aligned,
// columns fitted, A1 the active cell.
class F1Book;
void scrivi_foglio_voci(F1Book& b, const std::vector<RigaVoce>& righe);

// ---------------------------------------------------------------- copy
struct CondominioCopiabile {
    QString codice, descrizione;
};
// The registry's condominiums by name, but the current one.
std::vector<CondominioCopiabile> condomini_copiabili();

enum class EsitoCopia { Copiata, TabelleGiaRegistrate, OrigineNonApribile, Errore };
// Copies every item and table of the condominium `origine` into the current
// one, which must have no table, as one action; the table counter becomes the
// highest copied number plus one, but never goes down. A code that names no
// other active condominium of the registry is refused with a beep.
EsitoCopia copia_tabelle_e_voci(const QString& origine);
