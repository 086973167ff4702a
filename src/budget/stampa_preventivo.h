#pragma once
// The budget print: every budget line with its amount, grouped by category
// and item or by allocation table, with subtotals and a grand total, on paper
// (fixed-pitch lines, page breaks counted against righe_stampa) or in a sheet.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class F1Book;
class VSPrinter;
struct Gestione;
struct Tabella;
struct VoceSpesa;

struct RigaStampaPreventivo {
    QString categoria;
    QString voce;
    QString descrizione;
    QString tabella;
    double importo = 0;
};

// What tells one budget's report from another's; the layout itself is shared
// (the ordinary budget and the extraordinary ones print through it).
struct SchemaStampaPreventivo {
    // The heading text, centred on column 40 on paper.
    QString intestazione;
    // The text of each line under its group: its own description, or its item's code.
    QString RigaStampaPreventivo::*dettaglio = &RigaStampaPreventivo::descrizione;
    // By category: an item heading and an item subtotal within each category.
    bool subtotali_voce = true;
    // On paper, the line (and a blank one) between the address and the heading of the first page only.
    std::optional<QString> riga_periodo;
    // The body count the first page starts from; continuation pages start from 7.
    int contatore_iniziale = 7;
    // On paper, the text the grand total's amount follows.
    QString etichetta_totale = QStringLiteral("Totale");
    // The sheet's first rows (the first in bold); the groups start below a blank row.
    QStringList titoli_foglio;
};

// The rows of the budget, read from "bp" with their item's category and
// table (messages for a missing item or table; such a line is listed with
// blank columns) and sorted: by category, item and description, or by table
// and description, each part compared on its own (ordinades). nullopt when the
// budget has no line "00000" ("Nessun bilancio preventivo registrato" shown).
std::optional<std::vector<RigaStampaPreventivo>> carica_righe_per_categoria();
std::optional<std::vector<RigaStampaPreventivo>> carica_righe_per_tabella();

// Fills each row's category and table from its item ("spe", then "tab", read
// into `spesa` and `tabella`): a missing item is told and leaves both empty, a
// missing table is told and leaves its name empty. Both files closed after.
void completa_righe_stampa(std::vector<RigaStampaPreventivo>& righe, VoceSpesa& spesa, Tabella& tabella);
// Sorts by category, item and detail, or by table and detail (ordinades).
void ordina_righe_stampa(std::vector<RigaStampaPreventivo>& righe, bool per_categoria,
                         QString RigaStampaPreventivo::*dettaglio);

// The shared layout: the report by category or by table, on paper into a
// document already started, or into an empty sheet.
void stampa_righe_preventivo(VSPrinter& stampa, const std::vector<RigaStampaPreventivo>& righe,
                             bool per_categoria, const SchemaStampaPreventivo& schema);
void foglio_righe_preventivo(F1Book& foglio, const std::vector<RigaStampaPreventivo>& righe,
                             bool per_categoria, const SchemaStampaPreventivo& schema);
// The loaded rows into the spreadsheet window (`foglio`) or the print
// component (through the preview when `anteprima`, else straight to the printer).
void produci_stampa_preventivo(const std::vector<RigaStampaPreventivo>& righe, bool per_categoria,
                               bool anteprima, bool foglio, const SchemaStampaPreventivo& schema);

// The heading text the window starts with: "Bilancio preventivo dal dd/mm/yyyy al dd/mm/yyyy".
QString intestazione_preventivo(const Gestione& g);
// The heading line: the text as typed, centred on column 40 by the length of
// its trimmed text (halves to the even number of blanks).
QString riga_intestazione_preventivo(const QString& testo);
// An amount in its 12-character field: "####,##0.00" in euro, "###,###,##0" in lire.
QString testo_importo_stampa(double importo);

// What makes a budget's layout from the heading typed and the order chosen:
// the ordinary budget's (schema_preventivo) or an extraordinary one's.
using SchemaBilancio = SchemaStampaPreventivo (*)(const QString& intestazione, bool per_categoria);
// The ordinary budget's own layout: its heading alone, each line's description.
SchemaStampaPreventivo schema_preventivo(const QString& intestazione, bool per_categoria);

// The printed reports into a document already started (inizia_stampa), in
// the layout `schema` makes: heading, groups, subtotals, "Totale"; a new page
// with the heading again when the body's count exceeds righe_stampa. The
// document is not ended here.
void stampa_per_categoria(VSPrinter& stampa, const std::vector<RigaStampaPreventivo>& righe,
                          const QString& intestazione, SchemaBilancio schema = schema_preventivo);
void stampa_per_tabella(VSPrinter& stampa, const std::vector<RigaStampaPreventivo>& righe,
                        const QString& intestazione, SchemaBilancio schema = schema_preventivo);

// The sheet reports into an empty sheet, in the layout `schema` makes: title,
// groups with their subtotals under a top border, "Totale", the number format
// of the year's currency, fitted columns, A1 active.
void foglio_per_categoria(F1Book& foglio, const std::vector<RigaStampaPreventivo>& righe,
                          const QString& intestazione, SchemaBilancio schema = schema_preventivo);
void foglio_per_tabella(F1Book& foglio, const std::vector<RigaStampaPreventivo>& righe,
                        const QString& intestazione, SchemaBilancio schema = schema_preventivo);

// The run of "OK": no budget gives "Nessun bilancio preventivo registrato";
// otherwise the rows are loaded and the chosen report produced, into the
// spreadsheet window (`foglio`) or the print component (through the preview
// when `anteprima`, else straight to the printer).
void stampa_bilancio_preventivo(bool per_categoria, bool anteprima, bool foglio, const QString& intestazione);

// The bold heading font of the budget sheets: "ARIAL" 10, bold.
struct FontCella;
FontCella font_titolo_foglio();
// The number format of the budget sheets: "#.##0,00" in euro, "#.##0" in lire.
QString formato_foglio_preventivo();
