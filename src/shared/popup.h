#pragma once
// The program's context menus as every window reaches them: the edit menu of
// text fields (PopMenu1), and the show procedures of the spreadsheet's and the
// word processor's menus, which the shell builds at start-up.

#include <QString>

class QMenu;
class QWidget;

// The edit menu ("Taglia", "Copia", "Incolla", "Seleziona tutto"), built on first use.
QMenu* PopMenu1();
// Runs an edit command ("popa" cut, "popb" copy, "popc" paste, "popd"
// select all) on the field that holds the input focus.
void comando_modifica(const QString& chiave);

// The menus the shell builds, by name ("PopMenu3", "PopMenu6").
void registra_menu_popup(const QString& nome, QMenu* menu);
QMenu* menu_popup(const QString& nome);

// Show a menu at the mouse pointer, the focused field keeping the focus.
void mostra_menu_modifica();
void mostra_menu_foglio();
void mostra_menu_documento();

// What the word-processor menu needs of the word processor, which registers
// itself while it is open (nullptr: the commands do nothing).
class DocumentoPopup {
public:
    virtual ~DocumentoPopup() = default;
    virtual void inserisci_immagine() = 0; // vxwrite_inserisci_immagine
    virtual void inserisci_testo() = 0;    // Inserisci_testo
    virtual void formato_pagina() = 0;     // vxwrite_dialog1
    virtual void dai_fuoco() = 0;
    virtual void appunti(int codice) = 0; // 1 cut, 2 copy, 3 paste
    virtual void seleziona(int inizio, int lunghezza) = 0;
    virtual QString testo() const = 0;
    virtual void cerca(int codice) = 0; // 1 search, 2 search and replace
    virtual void inserisci_campo(const QString& testo) = 0;
    virtual void invia_a() = 0; // WRITE5, modal
};
void imposta_documento_popup(DocumentoPopup* documento);
DocumentoPopup* documento_popup();
