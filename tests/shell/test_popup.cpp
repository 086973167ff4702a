/*
 * Checks the pop-up menus from their entries to the effect of each tested command on its target.
 * crea_menu_popup builds the menus, and esegui_voce_popup runs a command from its key, the same
 * text the menu's action carries as object name. Edit commands go to the field with the focus,
 * cell commands to the open spreadsheet, and document commands to whatever DocumentoPopup is
 * registered. With no spreadsheet or document, their commands must do nothing. The menus belong to
 * the main window and must go when it does.
 */
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QTextEdit>

#include "F1Book.h"
#include "Foglio.h"
#include "ambiente.h"
#include "finestra.h"
#include "fogliod1.h"
#include "menu_campi.h"
#include "menu_popup.h"
#include "popup.h"

namespace {
// Flattens a menu to text so that order, separators, captions and command keys are compared in one
// go: an entry reads "Taglia=popa", a separator "-", a submenu "[Inserisci campo]". Submenus are
// not entered; their entries need a call of their own.
QStringList voci(QMenu* m) {
    QStringList l;
    for (QAction* a : m->actions())
        l << (a->isSeparator() ? QString("-")
              : a->menu()      ? "[" + a->text() + "]"
                               : a->text() + "=" + a->objectName());
    return l;
}

// Stands in for the word processor and logs each command as text in order of arrival, so a test
// can check both the arguments and the sequence, such as focus before or after an action.
class DocumentoFinto : public DocumentoPopup {
public:
    QStringList chiamate;
    void inserisci_immagine() override { chiamate << "immagine"; }
    void inserisci_testo() override { chiamate << "testo"; }
    void formato_pagina() override { chiamate << "pagina"; }
    void dai_fuoco() override { chiamate << "fuoco"; }
    void appunti(int c) override { chiamate << QString("appunti %1").arg(c); }
    void seleziona(int i, int l) override { chiamate << QString("seleziona %1 %2").arg(i).arg(l); }
    // Five characters long, which is where the length in "seleziona 0 5" comes from when
    // everything is selected.
    QString testo() const override { return "abcde"; }
    void cerca(int c) override { chiamate << QString("cerca %1").arg(c); }
    void inserisci_campo(const QString& t) override { chiamate << "campo " + t; }
    void invia_a() override { chiamate << "invia"; }
};

class Popup : public AmbienteShell {
protected:
    void SetUp() override {
        AmbienteShell::SetUp();
        // The menus are made afresh for each test, after the base environment is ready.
        crea_menu_popup();
    }
};
} // namespace

TEST_F(Popup, IMenuHannoLeVociDelleTabelle) {
    EXPECT_EQ(voci(PopMenu1()),
              QStringList({"Taglia=popa", "Copia=popb", "Incolla=popc", "-", "Seleziona tutto=popd"}));
    EXPECT_EQ(voci(menu_popup("PopMenu3")),
              QStringList({"Inserisci cella (sposta a destra)=pop3a",
                           "Inserisci cella (sposta in basso)=pop3b", "Inserisci riga=pop3c",
                           "Inserisci colonna=pop3d", "-", "Elimina cella (sposta a sinistra)=pop3e",
                           "Elimina cella (sposta in alto)=pop3f", "Elimina riga=pop3g",
                           "Elimina colonna=pop3h", "-", "Altezza riga=pop3i", "Larghezza colonna=pop3l",
                           "Larghezza colonna automatica=pop3m", "-", "Formato numero=pop3n",
                           "Ordinamento=pop3o", "Somma automatica=pop3p", "-", "Impostazioni stampa=pop3r"}));
    EXPECT_EQ(voci(menu_popup("PopMenu6")),
              QStringList({"Inserisci immagine=pop6b", "Inserisci testo=pop6c", "[Inserisci campo]", "-",
                           "Taglia=pop6d", "Copia=pop6e", "Incolla=pop6f", "Seleziona tutto=pop6g", "-",
                           "Trova=pop6h", "Sostituisci=pop6i", "-", "Formato foglio=pop6l", "-",
                           "Invia a=pop6xx"}));
    EXPECT_EQ(voci(menu_popup("pop6a")),
              QStringList({"Cognome e nome=pop66a", "Indirizzo=pop66c", "Cap=pop66d", "Città=pop66e",
                           "Provincia=pop66f", "Telefono=pop66g", "Cellulare=pop66h", "Fax=pop66i",
                           "Codice fiscale=pop66l"}));
    // The submenu found by name must be the very object hanging from the third entry, not a second
    // copy with the same entries.
    EXPECT_EQ(menu_popup("PopMenu6")->actions()[2]->menu(), menu_popup("pop6a"));
}

TEST_F(Popup, IMenuFinisconoConLaFinestraPrincipale) {
    auto* principale = new QMainWindow;
    auto* area = new QMdiArea;
    principale->setCentralWidget(area);
    imposta_area_finestre(area);
    // The fixture has built the menus already, but before this main window was registered.
    // Building them again gives them the new window as parent.
    crea_menu_popup();
    // QPointer turns null when its menu is destroyed, so deletion can be checked without touching
    // freed memory.
    QPointer<QMenu> celle = menu_popup("PopMenu3"), documento = menu_popup("PopMenu6"),
                    campi = menu_popup("pop6a");
    EXPECT_EQ(celle->parentWidget(), principale);
    EXPECT_EQ(documento->parentWidget(), principale);
    // The field menu hangs from the document menu and not from the window, so deleting the
    // document menu takes it along.
    EXPECT_EQ(campi->parentWidget(), documento);
    // A second start replaces the menus: none is left behind.
    crea_menu_popup();
    EXPECT_TRUE(celle.isNull());
    EXPECT_TRUE(documento.isNull());
    EXPECT_TRUE(campi.isNull());
    imposta_area_finestre(nullptr);
    delete principale;
    // The lookup must forget menus that died with their parent and return null, not a pointer to a
    // destroyed menu.
    EXPECT_EQ(menu_popup("PopMenu3"), nullptr);
    EXPECT_EQ(menu_popup("pop6a"), nullptr);
}

// Each row starts from "abcdefg" with a clipboard and a selection. Start 2, length 3 selects
// "cde": cutting leaves "abfg" and puts "cde" on the clipboard. Cutting or copying with nothing
// selected empties the clipboard, and pasting an empty clipboard still removes the selection, so
// "bc" goes and "adefg" remains.
TEST_F(Popup, IComandiDiModificaAgisconoSulCampoConIlFuoco) {
    struct Caso {
        const char* chiave;
        QString appunti_prima;
        int sel_inizio, sel_lunghezza;
        QString testo_dopo, appunti_dopo, selezione_dopo;
    } casi[] = {
        {"popa", "x", 2, 3, "abfg", "cde", ""},     {"popa", "x", 2, 0, "abcdefg", "", ""},
        {"popb", "x", 1, 2, "abcdefg", "bc", "bc"}, {"popb", "x", 3, 0, "abcdefg", "", ""},
        {"popc", "XY", 1, 2, "aXYdefg", "XY", ""},  {"popc", "XY", 7, 0, "abcdefgXY", "XY", ""},
        {"popc", "", 1, 2, "adefg", "", ""},        {"popd", "x", 2, 1, "abcdefg", "x", "abcdefg"},
    };
    QWidget finestra;
    auto* campo = new QLineEdit(&finestra);
    auto* altro = new QLineEdit(&finestra);
    finestra.show();
    for (const auto& c : casi) {
        campo->setText("abcdefg");
        altro->setText("non toccare");
        campo->setSelection(c.sel_inizio, c.sel_lunghezza);
        // Without a selection the caret decides where a paste lands: at 7, the end of the text,
        // "XY" gives "abcdefgXY".
        if (c.sel_lunghezza == 0) campo->setCursorPosition(c.sel_inizio);
        QApplication::clipboard()->setText(c.appunti_prima);
        campo->setFocus();
        QApplication::setActiveWindow(&finestra);
        // The commands find their target through the focus, so there is no point in going on if
        // the field did not get it.
        ASSERT_EQ(QApplication::focusWidget(), campo);
        esegui_voce_popup(c.chiave);
        EXPECT_EQ(campo->text(), c.testo_dopo) << c.chiave;
        EXPECT_EQ(QApplication::clipboard()->text(), c.appunti_dopo) << c.chiave;
        EXPECT_EQ(campo->selectedText(), c.selezione_dopo) << c.chiave;
        // The second field shares the window but lacks the focus, and no command may reach it.
        EXPECT_EQ(altro->text(), "non toccare");
    }
}

// The steps build on each other: popd selects the whole text, popa cuts that selection to the
// clipboard, and popc brings it back from there.
TEST_F(Popup, IComandiDiModificaValgonoAncheNeiTestiLunghi) {
    QTextEdit testo;
    testo.setPlainText("riga uno");
    testo.show();
    testo.setFocus();
    QApplication::setActiveWindow(&testo);
    esegui_voce_popup("popd");
    EXPECT_EQ(testo.textCursor().selectedText(), "riga uno");
    esegui_voce_popup("popa");
    EXPECT_EQ(testo.toPlainText(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "riga uno");
    esegui_voce_popup("popc");
    EXPECT_EQ(testo.toPlainText(), "riga uno");
}

TEST_F(Popup, IlClicDestroMostraIlMenuConIlCampoAFuoco) {
    // A window named as one of the program's, with a field the table gives the
    // edit menu and one it does not.
    QWidget finestra;
    // The table is looked up by the names of window and field, so a plain QWidget with these names
    // is enough to stand for the real window.
    finestra.setObjectName("REGTAB");
    auto* campo = new QLineEdit(&finestra);
    campo->setObjectName("text1");
    auto* altro = new QLineEdit(&finestra);
    altro->setObjectName("text9");
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    // The focus starts on the other field, so finding it on campo afterwards shows that the right
    // click moved it. The edit commands need that, as they act on the focused field.
    altro->setFocus();
    QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(2, 2), campo->mapToGlobal(QPoint(2, 2)));
    EXPECT_TRUE(QApplication::sendEvent(campo, &clic));
    // sendEvent has returned and the menu is still open, so it is shown without waiting for a
    // choice.
    EXPECT_TRUE(PopMenu1()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), campo);
    PopMenu1()->hide();
    // A field the table leaves out keeps the toolkit's own menu.
    EXPECT_EQ(campo_con_menu_modifica(altro), nullptr);
    EXPECT_EQ(campo_con_menu_modifica(campo), campo);
}

TEST_F(Popup, IComandiDelleCelleAgisconoSulFoglioAperto) {
    esegui_voce_popup("pop3c"); // no spreadsheet open: nothing happens
    Foglio& f = foglio();
    F1Book& b = f.libro();
    for (int c = 1; c <= 3; ++c)
        b.imposta_numero(1, c, c);
    b.seleziona(1, 1, 1, 3);
    // Triggered through the menu's own action, which also covers the link from the entry to its
    // command; the calls below go straight to the command by key.
    menu_popup("PopMenu3")->findChild<QAction*>("pop3p")->trigger();
    // Cells A1 to C1 hold 1, 2 and 3, and the sum lands in the first cell right of the selection,
    // D1.
    EXPECT_EQ(b.formula(1, 4), "Sum(A1:C1)");
    b.seleziona(1, 1, 1, 1);
    esegui_voce_popup("pop3c"); // a whole row above the selection
    // The inserted row pushes the formula from row 1 to row 2, and its references follow from
    // A1:C1 to A2:C2. A1 is now empty and reads as 0.
    EXPECT_EQ(b.formula(2, 4), "Sum(A2:C2)");
    EXPECT_EQ(b.numero(1, 1), 0);
    esegui_voce_popup("pop3g");
    // Deleting the inserted row brings the numbers back up, so B1 holds its 2 again.
    EXPECT_EQ(b.numero(1, 2), 2);
    esegui_voce_popup("pop3l");
    // Column width and row height share one dialog, fogliod1, and this global tells it which to
    // set: 2 for the width, 1 for the height. Hence the name appears twice in the list of dialogs
    // below.
    EXPECT_EQ(modo_dimensione_celle, 2);
    esegui_voce_popup("pop3i");
    EXPECT_EQ(modo_dimensione_celle, 1);
    esegui_voce_popup("pop3n");
    esegui_voce_popup("pop3o");
    esegui_voce_popup("pop3r");
    EXPECT_EQ(u.modali, QStringList({"fogliod1", "fogliod1", "fogliod2", "fogliod3", "FOGLIO2"}));
    f.modificato = 0;
    chiudi_foglio();
}

TEST_F(Popup, IComandiDelDocumentoAgisconoSullElaboratoreDiTesti) {
    esegui_voce_popup("pop6d"); // no word processor open: nothing happens
    DocumentoFinto d;
    imposta_documento_popup(&d);
    // The last key, pop6a, names the submenu and not a command, so it must add nothing to the log.
    for (const char* k : {"pop6b", "pop6c", "pop6d", "pop6e", "pop6f", "pop6g", "pop6h", "pop6i", "pop6l",
                          "pop6xx", "pop66a", "pop66e", "pop66g", "pop66h", "pop6a"})
        esegui_voce_popup(k);
    // The document is a local object, so it is unregistered before it goes out of scope.
    imposta_documento_popup(nullptr);
    // Clipboard commands give the document the focus first and then act, while field commands
    // insert first and return the focus afterwards. The inserted text is not the caption:
    // "Cellulare", key pop66h, inserts "[Telefono 2]".
    EXPECT_EQ(d.chiamate, QStringList({"immagine",      "testo",
                                       "fuoco",         "appunti 1",
                                       "fuoco",         "appunti 2",
                                       "fuoco",         "appunti 3",
                                       "seleziona 0 5", "cerca 1",
                                       "cerca 2",       "pagina",
                                       "invia",         "campo [Cognome nome]",
                                       "fuoco",         "campo [Città]",
                                       "fuoco",         "campo [Telefono 1]",
                                       "fuoco",         "campo [Telefono 2]",
                                       "fuoco"}));
}
