#pragma once
// Address labels: the sheet layout and its ".eti" files, the label texts built
// from persons and suppliers, and the run that lays labels out sheet by sheet
// on the print component. All of it works without the window.

#include <QString>
#include <QStringList>
#include <vector>

class VSPrinter;
struct Fornitore;
struct Persona;

// Sheet heights in twips of the choices 1 ("A4"), 2 ("11 pollici"), 3 ("12 pollici").
inline constexpr double ALTEZZA_A4_TWIP = 16839.9;
inline constexpr double ALTEZZA_11_POLLICI_TWIP = 15840;
inline constexpr double ALTEZZA_12_POLLICI_TWIP = 17280;
// Millimetres to twips as the labels measure them (not the exact 56.6929).
inline constexpr double TWIP_PER_MM = 56.7;
// The most labels one list run makes.
inline constexpr int MASSIMO_ETICHETTE = 20000;

struct LayoutEtichette {
    int foglio = 1;            // 1 A4, 2 eleven inches, 3 twelve inches, 4 custom height
    double altezza_foglio = 0; // mm, the custom height
    int colonne = 0;
    int righe = 0;
    double larghezza = 0; // mm, one label
    double altezza = 0;   // mm, one label
    double margine_sinistro = 0;
    double margine_alto = 0;
    QString carattere = "Courier New";
    double dimensione = 10;
    bool grassetto = false;
    bool corsivo = false;
    bool barrato = false;
    bool sottolineato = false;
    int allineamento = 6;                  // 0 to 8, see TabellaStampa
    QStringList testo{"", "", "", "", ""}; // the five typed lines
};

// The height in twips of the chosen sheet.
double altezza_foglio_twip(const LayoutEtichette& l);

// Writes the 20 lines of a layout (CR LF, code page 1252) beside the file and
// puts them in its place whole (ScritturaFile), so a failed save leaves the
// old file whole. False, writing nothing, for a file the program keeps
// (giudica_file); `motivo` says why.
bool salva_layout_eti(const QString& percorso, const LayoutEtichette& l, QString* motivo = nullptr);

// Applies a layout file line by line onto `l`, stopping silently at the first
// line that is missing or not readable; the lines before it stay applied.
// Returns how many lines were applied (0, with `motivo`, when the file is not
// read: a FIFO, a link to a device, a folder, a file larger than a layout).
int carica_layout_eti(const QString& percorso, LayoutEtichette& l, QString* motivo = nullptr);

// A label's lines joined by carriage returns.
QString unisci_righe_etichetta(const QStringList& righe);
// The three lines of an address label: name; address; postal code, city, province.
QString testo_etichetta(const Persona& p);
QString testo_etichetta(const Fornitore& f);

// A row of the suppliers' list: name, address (31 columns each), city (50),
// and the code as the last five characters; over-long fields are cut so the
// code stays last.
QString riga_fornitore(const Fornitore& f, const QString& codice);
// The columns of those rows that hold text: the name, the address and the
// city as the supplier registry takes it (at most 25 characters).
constexpr int COLONNE_VISIBILI_FORNITORE = 31 + 31 + 25;
// Every supplier of the current management, in name order (opens and closes "ff").
QStringList carica_fornitori();

// The labels of the chosen owners' and tenants' codes, each `per_nominativo`
// times in a row. A person missing from the file gives the data-file error
// box (reading, archive 7, position 7801) and no label.
QStringList prepara_etichette_nominativi(const QStringList& codici, int per_nominativo);
// The same for suppliers; a missing one is skipped silently.
QStringList prepara_etichette_fornitori(const QStringList& codici, int per_nominativo);

// Prepares the print component for a layout: output, font, sheet height,
// margins. `anteprima` keeps the document on screen instead of printing it.
void imposta_foglio_etichette(VSPrinter& p, const LayoutEtichette& l, bool anteprima);
// Lays the labels out, one table per sheet, a new page between sheets, and
// ends the document (which prints it unless the component is in preview).
// Nothing to lay out (no rows or columns) writes nothing and returns false.
bool stampa_etichette(VSPrinter& p, const LayoutEtichette& l, const QStringList& etichette);
// The one-sheet preview: every cell holds the typed label, borders on.
void anteprima_etichette(VSPrinter& p, const LayoutEtichette& l);
