#pragma once
// The spreadsheet window "Foglio elettronico": one workbook in a grid with a
// tool bar, the sheet's name field, the zoom list and the border palette.
// There is one such window at a time; reports fill its workbook (see
// inizia_foglio_report) and either leave it shown or hand it to the external
// spreadsheet program.

#include <QMainWindow>
#include <functional>
#include <memory>

#include "F1Book.h"

namespace Ui {
class Foglio;
}
class FoglioVista;

class Foglio : public QMainWindow {
    Q_OBJECT
public:
    explicit Foglio(QWidget* parent = nullptr);
    ~Foglio() override;

    F1Book& libro() { return libro_; }
    FoglioVista* vista() const;
    QString nome() const; // the name field's text
    // The window as the main window holds it (its sub-window), or itself.
    QWidget* contenitore();

    // The three flags of the window.
    int modificato = 0; // 1 once the user changed the sheet; cleared only by "Nuovo"
    int griglia = 1;    // 1 grid lines shown and printed
    int tavolozza = 0;  // 1 border palette shown

    // Tool bar actions by key ("p1".."p19"), as the buttons run them.
    void esegui_pulsante(const QString& chiave);
    // Border palette buttons 0..11.
    void bordo(int indice);

    // Commands of the cell pop-up menu, on the current selection.
    void inserisci_celle(int modo); // 1 right, 2 down, 3 whole rows, 4 whole columns
    void elimina_celle(int modo);
    void adatta_colonne(); // every used column to its contents
    void taglia();
    void copia();
    void incolla();
    // The dialogs, opened modally; the row height or column width dialog reads
    // modo_dimensione_celle, which the caller sets first.
    void apri_dimensione_celle();
    void apri_formato_numero();
    void apri_ordinamento();
    void apri_impostazioni_stampa();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void segna_modifica() { modificato = 1; }
    void focus_al_foglio();
    template <class F> void su_selezione(F f);
    void nuovo();
    void apri();
    void salva();
    void stampa();
    void ordina(bool discendente);
    void scegli_font();
    void colore_sfondo();
    void allinea(int orizzontale);

    std::unique_ptr<Ui::Foglio> ui;
    F1Book libro_;
};

// ---- the one window
Foglio* foglio_aperto(); // the window, or null when there is none
Foglio& foglio();        // the window, created and shown in the main window when missing
// Closes the window, asking about unsaved changes; false when the user keeps it.
// The program's exit calls it and stops when it returns false.
bool chiudi_foglio();

// Minimises and hides the window (creating it), before a report fills it for export.
void nascondi_foglio();
// The export of a filled report sheet to the external program (or the desktop's handler).
void esporta_foglio();
// The export of the "Excel" button, under the name field's text.
void esporta_foglio_con_nome();
// The automatic sum of the cell pop-up menu, on the window's selection.
void somma_automatica();

// Report protocol. A report that offers the spreadsheet calls, with the
// hourglass shown:
//     F1Book* b = inizia_foglio_report();
//     if (!b) return;          // the user kept a sheet with unsaved changes: write nothing
//     ... fill *b ...
//     concludi_foglio_report();
// A sheet the user keeps is never written over, and the user is told that
// the report was not loaded.
F1Book* inizia_foglio_report();
void concludi_foglio_report();
// The first step of inizia_foglio_report, for a window that ends with its
// run (it closes itself) and must stay open when the user keeps the sheet:
// closes the spreadsheet window, asking about unsaved changes; when the user
// keeps it, says that the data were not loaded and returns false.
bool foglio_libero_per_report();

// The file of an export in the data folder's Temp folder: each workstation
// writes its own file (base name, then host and user).
QString file_esportazione(const QString& nome);

// Set by the main window: how a function window is put inside it and shown.
// Without it (tests) the window shows as a top-level window.
extern std::function<void(QWidget* finestra)> ospita_finestra_funzione;
// Set by the main window: the pop-up menu of the sheet's cells.
extern std::function<void()> al_menu_foglio;
