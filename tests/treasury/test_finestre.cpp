// Every treasury window is registered under its menu key, with its caption and
// its named controls.

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "aiuti_tesoreria.h"
#include "finestre.h"
#include "finestre_prova.h"

// Builds the treasury windows through the registry that maps a menu key to a function creating the
// window, then checks them from outside by the names of their controls. The first test compares
// captions, controls and label texts with tables; the second registers an account and a fund and
// types into the lists of the windows that use them. Windows are made without a parent, so the
// test that creates one must also destroy it.
class FinestreTesoreria : public TesoreriaTest {
protected:
    FinestreTesoreria() : TesoreriaTest(tesoreria_in_lire()) {}
};

TEST_F(FinestreTesoreria, OgniFinestraColSuoTitoloEISuoiControlli) {
    // A list names the controls a window must have and is not a full inventory: "Label2" of dj5 is
    // checked further down without being listed here. Upper and lower case count in the names, as
    // in "command1" beside "Command2".
    finestre_prova::verifica_finestre({
        {"o1",
         "Registrazione movimenti conto corrente",
         false,
         {"combo1", "Combo100", "Option1", "Option2", "text1", "text2", "text3", "text4", "command1",
          "Command2"}},
        {"o2", "Movimenti conto corrente", false, {"Label1", "combo1", "Combo100", "Grid1"}},
        {"o3",
         "Stampa movimenti conto corrente",
         false,
         {"Label3", "combo1", "Combo100", "Label1", "text1", "Label2", "text2", "Check1", "Check3",
          "command1", "Command2"}},
        {"o4",
         "Annullamento movimenti conto corrente",
         true,
         {"combo1", "Combo100", "List1", "command1", "Command2"}},
        {"o5",
         "Registrazione conto corrente",
         false,
         {"TabPro1", "text1", "text2", "text3", "text4", "text5", "text6", "text7", "text8", "text9",
          "text10", "RichTextBox1", "command1", "Command2"}},
        {"o6", "Conto corrente", false, {"combo1", "TabPro1", "RichTextBox1"}},
        {"o7",
         "Variazione dati conto corrente",
         false,
         {"combo1", "Combo100", "TabPro1", "text1", "text10", "command1", "Command2"}},
        {"o8", "Cancellazione conto corrente", true, {"combo1", "command1", "Command2"}},
        {"o9", "Situazione conti correnti", false, {"Label1", "List1", "command1", "Command3"}},
        {"dj2", "Registrazione fondo", false, {"text1", "text2", "command1", "Command2"}},
        {"dj3", "Variazione fondo", false, {"combo1", "text2", "command1", "Command3", "Command2"}},
        {"dj4",
         "Registrazione movimenti fondi",
         false,
         {"combo1", "text1", "text2", "text3", "text4", "command1", "Command2"}},
        {"dj5",
         "Movimenti fondo",
         false,
         {"combo1", "List1", "Label11", "Label7", "Label8", "Label9", "Label10"}},
        {"dj6", "Stampa movimenti fondi", false, {"combo1", "Check1", "Check3", "command1", "Command2"}},
        {"dj7",
         "Annullamento movimenti fondo",
         false,
         {"combo1", "Label11", "List1", "command1", "Command2"}},
        {"dj9", "Situazione fondi", false, {"Label1", "List1", "command1", "Command3"}},
        {"ej1", "Movimenti cassa", false, {"Grid1"}},
        {"ej2",
         "Stampa giornale cassa",
         false,
         {"text1", "text2", "Check1", "Check3", "command1", "Command2"}},
        {"ej3", "Saldo cassa precedente gestione", false, {"Label1", "text1", "command1", "Command2"}},
        {"ej4", "Situazione cassa", false, {"List1", "command1", "Command2", "Command3"}},
        {"ej5", "Annullamento movimenti cassa", true, {"Label11", "List1", "command1", "Command2"}},
    });
    // Captions as the program shows them.
    finestre_prova::verifica_didascalie({
        {"o1", "Option1", "Versamento"},
        {"o1", "Option2", "Prelevamento"},
        {"o1", "command1", "&Registra"},
        {"o1", "Command2", "&Annulla"},
        {"o3", "Check1", "Anteprima di stampa"},
        {"o3", "Check3", "Carica dati nel foglio elettronico"},
        {"o4", "command1", "&Elimina"},
        {"o8", "command1", "OK"},
        {"o9", "command1", "&Stampa"},
        {"dj3", "Command3", "&Elimina"},
        {"ej4", "Command2", "Aggi&orna"},
        {"ej4", "Command3", "&Annulla"},
        {"ej2", "command1", "OK"},
    });
    // Label texts are compared whole, runs of blanks included, because several of them are column
    // headings. In that of ej5, "Descrizione" starts at the twelfth place, just after the room for
    // a ten-character date and a blank.
    struct CasoEtichetta {
        const char* chiave;
        const char* controllo;
        QString testo;
    } etichette[] = {
        {"o9", "Label1", "Conto corrente                        Saldo"},
        {"dj9", "Label1", "Fondo                                 Saldo"},
        {"ej5", "Label11", "Data       Descrizione                                      Dare       Avere"},
        {"o3", "Label1", "Dalla data:"},
        {"dj5", "Label2", "Saldo prec.:"},
    };
    for (const auto& e : etichette) {
        // at() throws for a key that is not registered, so a missing window fails the test instead
        // of calling an empty function. The unique_ptr destroys each window before the next one is
        // built.
        std::unique_ptr<QWidget> w(finestre_registrate().at(e.chiave)(nullptr));
        auto* l = w->findChild<QLabel*>(e.controllo);
        // findChild gives null when no label has that name; stopping here keeps the next line from
        // reading through it.
        ASSERT_NE(l, nullptr) << e.chiave << " " << e.controllo;
        EXPECT_EQ(l->text(), e.testo) << e.chiave;
    }
}

// A name typed into a list of accounts or funds and confirmed with Return is
// not added to the list: it is no account or fund, and has no code beside it.
TEST_F(FinestreTesoreria, UnNomeDigitatoNonEntraNellElenco) {
    // One account and one fund, registered before any window is built, so that each list holds
    // exactly one entry whether the window works on accounts or on funds.
    registra_conto_prova("Banca Alfa");
    registra_fondo_prova("Fondo riserva");
    for (const char* chiave : {"o1", "o3", "o7", "dj3", "dj4", "dj6"}) {
        SCOPED_TRACE(chiave);
        std::unique_ptr<QWidget> w(finestre_registrate().at(chiave)(nullptr));
        auto* lista = figlio<QComboBox>(w.get(), "combo1");
        // A combo box that is not editable has no line edit, and the calls below would go through
        // a null pointer.
        ASSERT_TRUE(lista->isEditable());
        const QStringList prima = voci(lista);
        // The single entry proves that the list was filled; two empty lists would also compare
        // equal at the end.
        ASSERT_EQ(prima.size(), 1);
        // The text matches neither registered name, so it cannot pass for an entry already there.
        lista->lineEdit()->setText("Banca Nessuna");
        // Return is the key that matters: by default an editable QComboBox adds the typed text as
        // a new entry when it is pressed, which here would make two entries out of one.
        QTest::keyClick(lista->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(voci(lista), prima);
    }
}
