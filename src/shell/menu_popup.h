#pragma once
// The context menus the main window builds at start-up (the edit menu, the
// spreadsheet's cell menu, the word processor's menu and its merge fields)
// and the one handler that runs their commands by item key.

#include <QString>

// Builds PopMenu1, PopMenu3, PopMenu6 and pop6a, in this order.
void crea_menu_popup();
// Runs the command of a pop-up item key; an unknown key does nothing.
void esegui_voce_popup(const QString& chiave);

// What the cell menu needs of the spreadsheet window.
class FoglioPopup {
public:
    virtual ~FoglioPopup() = default;
    virtual void inserisci_celle(int modo) = 0; // 1 right, 2 down, 3 rows, 4 columns
    virtual void elimina_celle(int modo) = 0;
    virtual int ultima_riga() = 0;
    virtual int ultima_colonna() = 0;
    virtual void adatta_larghezza(int r1, int c1, int r2, int c2, bool adatta) = 0;
    // Selection number 0; false when it cannot be read.
    virtual bool selezione(int& r1, int& c1, int& r2, int& c2) = 0;
    virtual QString riferimento_selezione() = 0;
    // False when the sheet refuses the cell or the formula.
    virtual bool scrivi_formula(int riga, int colonna, const QString& formula) = 0;
    // Opens one of the cell dialogs modally: "fogliod1" (with the size mode),
    // "fogliod2", "fogliod3", "FOGLIO2".
    virtual void apri_dialogo(const QString& nome, int modo_dimensione) = 0;
};
// The open spreadsheet window as the menu sees it (nullptr when none).
FoglioPopup* foglio_popup();
void imposta_foglio_popup(FoglioPopup* foglio);

// The automatic sum on the spreadsheet's selection.
void somma_automatica(FoglioPopup& foglio);
