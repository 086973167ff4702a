/*
 * Builds the spreadsheet's and the word processor's context menus from tables of captions and
 * keys, and runs what is chosen in them. riempi_menu ties each action to esegui_voce_popup, which
 * picks a handler by the key's prefix; the spreadsheet and document handlers look up what is open
 * at that moment and do nothing without it. The menus can thus be built before either window
 * exists.
 */
#include "menu_popup.h"

#include <QMdiArea>
#include <QMenu>
#include <map>

#include "Foglio.h"
#include "finestra.h"
#include "fogliod1.h"
#include "popup.h"
#include "utente.h"

namespace {

// The two pointers choose the kind of row: both null a separator, a caption alone the sub-menu,
// both set a command. The caption is tested first.
struct Voce {
    const char* didascalia; // nullptr: separator
    const char* chiave;     // nullptr with a caption: the sub-menu pop6a
};

// Fills one menu and registers it under its name. A table with a sub-menu row needs pop6a to be
// given, since that row sets its title.
void riempi_menu(QMenu* m, const char* nome, std::initializer_list<Voce> voci, QMenu* pop6a = nullptr) {
    m->setObjectName(nome);
    for (const Voce& v : voci) {
        if (!v.didascalia) {
            m->addSeparator();
        } else if (!v.chiave) {
            pop6a->setTitle(QString::fromUtf8(v.didascalia));
            m->addMenu(pop6a);
        } else {
            QAction* a = m->addAction(QString::fromUtf8(v.didascalia));
            const QString k = v.chiave;
            a->setObjectName(k);
            a->setData(k);
            QObject::connect(a, &QAction::triggered, a, [k] { esegui_voce_popup(k); });
        }
    }
    registra_menu_popup(nome, m);
}

// The merge fields of pop6a and their placeholders.
const std::map<QString, QString>& segnaposti() {
    static const std::map<QString, QString> s = {
        {"pop66a", "[Cognome nome]"},
        {"pop66c", "[Indirizzo]"},
        {"pop66d", "[Cap]"},
        {"pop66e", QString::fromUtf8("[Città]")},
        {"pop66f", "[Prov.]"},
        // The merge fills "[Telefono 1]" and "[Telefono 2]": these two items
        // insert exactly those, so that the merged letter receives them.
        {"pop66g", "[Telefono 1]"},
        {"pop66h", "[Telefono 2]"},
        {"pop66i", "[Fax]"},
        {"pop66l", "[Codice fiscale]"}};
    return s;
}

void comando_foglio(const QString& k) {
    Foglio* f = foglio_aperto();
    if (!f) return;
    // The numbers follow the captions: for inserting, 1 shifts right, 2 shifts down, 3 is a row
    // and 4 a column; for deleting, 1 shifts left, 2 shifts up, and 3 and 4 are again row and
    // column.
    static const std::map<QString, int> inserisci = {{"pop3a", 1}, {"pop3b", 2}, {"pop3c", 3}, {"pop3d", 4}};
    static const std::map<QString, int> elimina = {{"pop3e", 1}, {"pop3f", 2}, {"pop3g", 3}, {"pop3h", 4}};
    if (auto it = inserisci.find(k); it != inserisci.end()) return f->inserisci_celle(it->second);
    if (auto it = elimina.find(k); it != elimina.end()) return f->elimina_celle(it->second);
    if (k == "pop3i" || k == "pop3l") {
        // The mode is set before the window opens, 1 for row height and 2 for column width,
        // because both items open the same one.
        modo_dimensione_celle = k == "pop3i" ? 1 : 2;
        return f->apri_dimensione_celle();
    }
    if (k == "pop3m") return f->adatta_colonne();
    if (k == "pop3n") return f->apri_formato_numero();
    if (k == "pop3o") return f->apri_ordinamento();
    if (k == "pop3r") return f->apri_impostazioni_stampa();
    if (k == "pop3p") return somma_automatica();
}

void comando_documento(const QString& k) {
    DocumentoPopup* d = documento_popup();
    if (!d) return; // the word processor is not open
    if (k == "pop6b") return d->inserisci_immagine();
    if (k == "pop6c") return d->inserisci_testo();
    if (k == "pop6l") return d->formato_pagina();
    // 1 cuts, 2 copies and 3 pastes; the document gets the focus before the clipboard command
    // runs.
    static const std::map<QString, int> appunti = {{"pop6d", 1}, {"pop6e", 2}, {"pop6f", 3}};
    if (auto it = appunti.find(k); it != appunti.end()) {
        d->dai_fuoco();
        return d->appunti(it->second);
    }
    // The range runs from the start to the full length; in an empty document it is 0 to 0.
    if (k == "pop6g") return d->seleziona(0, int(d->testo().size()));
    if (k == "pop6h") return d->cerca(1);
    if (k == "pop6i") return d->cerca(2);
    if (k == "pop6xx") return d->invia_a();
    if (auto it = segnaposti().find(k); it != segnaposti().end()) {
        d->inserisci_campo(it->second);
        d->dai_fuoco();
    }
}
} // namespace

void crea_menu_popup() {
    PopMenu1();
    // The main window owns its menus, so they end with it; menus built by an
    // earlier start give way to the new ones instead of being left behind.
    QWidget* principale = area_finestre() ? area_finestre()->window() : nullptr;
    // setParent with the parent alone would strip the window type from the flags, and the menu
    // would stop being a pop-up; passing the current flags keeps it one.
    if (principale) PopMenu1()->setParent(principale, PopMenu1()->windowFlags());
    // pop6a is not in the list: it is a child of PopMenu6 and is deleted with it.
    for (const char* nome : {"PopMenu3", "PopMenu6"})
        delete menu_popup(nome);
    riempi_menu(new QMenu(principale), "PopMenu3",
                {{"Inserisci cella (sposta a destra)", "pop3a"},
                 {"Inserisci cella (sposta in basso)", "pop3b"},
                 {"Inserisci riga", "pop3c"},
                 {"Inserisci colonna", "pop3d"},
                 {nullptr, nullptr},
                 {"Elimina cella (sposta a sinistra)", "pop3e"},
                 {"Elimina cella (sposta in alto)", "pop3f"},
                 {"Elimina riga", "pop3g"},
                 {"Elimina colonna", "pop3h"},
                 {nullptr, nullptr},
                 {"Altezza riga", "pop3i"},
                 {"Larghezza colonna", "pop3l"},
                 {"Larghezza colonna automatica", "pop3m"},
                 {nullptr, nullptr},
                 {"Formato numero", "pop3n"},
                 {"Ordinamento", "pop3o"},
                 {"Somma automatica", "pop3p"},
                 {nullptr, nullptr},
                 {"Impostazioni stampa", "pop3r"}});
    // pop6a is created after the item that names it, as the menu component
    // allows; the menu that shows it owns it.
    QMenu* pop6 = new QMenu(principale);
    auto* pop6a = new QMenu(pop6);
    riempi_menu(pop6, "PopMenu6",
                {{"Inserisci immagine", "pop6b"},
                 {"Inserisci testo", "pop6c"},
                 {"Inserisci campo", nullptr},
                 {nullptr, nullptr},
                 {"Taglia", "pop6d"},
                 {"Copia", "pop6e"},
                 {"Incolla", "pop6f"},
                 {"Seleziona tutto", "pop6g"},
                 {nullptr, nullptr},
                 {"Trova", "pop6h"},
                 {"Sostituisci", "pop6i"},
                 {nullptr, nullptr},
                 {"Formato foglio", "pop6l"},
                 {nullptr, nullptr},
                 {"Invia a", "pop6xx"}},
                pop6a);
    // pop6a was attached while still empty; a menu shows the actions it has when opened, so
    // filling it now is enough.
    riempi_menu(pop6a, "pop6a",
                {{"Cognome e nome", "pop66a"},
                 {"Indirizzo", "pop66c"},
                 {"Cap", "pop66d"},
                 {"Città", "pop66e"},
                 {"Provincia", "pop66f"},
                 {"Telefono", "pop66g"},
                 {"Cellulare", "pop66h"},
                 {"Fax", "pop66i"},
                 {"Codice fiscale", "pop66l"}});
}

// The merge-field keys need no branch of their own: pop66a also begins with pop6, so it reaches
// comando_documento. The keys popa to popd match neither prefix and are named in full.
void esegui_voce_popup(const QString& chiave) {
    if (chiave.startsWith("pop3"))
        comando_foglio(chiave);
    else if (chiave.startsWith("pop6"))
        comando_documento(chiave);
    else if (chiave == "popa" || chiave == "popb" || chiave == "popc" || chiave == "popd")
        comando_modifica(chiave);
}
