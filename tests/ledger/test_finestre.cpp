// Every window of the ledger is registered under its menu key, with its
// caption and the controls its users and the other windows rely on.

#include <QAbstractButton>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "aiuti_scadenzario.h"
#include "finestra.h"
#include "finestre.h"
#include "scadenzario_prova.h"

// Each row of the table drives one window: the key finds its factory, the factory builds the
// window without showing it, and the title, controls and button captions are then compared with
// the row. A window whose caption or control name changes needs its row changed here too.
TEST(FinestreScadenzario, RegistrateConDidascalieEControlli) {
    ScadenzarioProva cond;
    struct CasoFinestra {
        const char* chiave;
        const char* titolo;
        // Only the presence of these names is checked, and case counts: one window has "Combo100",
        // another "combo100".
        QStringList controlli;
        QStringList pulsanti; // name=caption
    } casi[] = {
        {"h6",
         "Stampa estratto conto",
         {"Option1", "Option2", "Option3", "Option4", "Label1", "combo1", "Combo100", "Label13", "combo2",
          "Combo200", "Label3", "text2", "Check1"},
         {"Option1=Nominativo", "Option2=Unità immobiliare", "Option3=Proprietario", "Option4=Inquilino",
          "Check1=Anteprima di stampa", "command1=OK", "Command2=&Annulla"}},
        {"h7",
         "Stampa lettera di sollecito pagamenti",
         {"combo1", "Combo100", "Label3", "text2", "Label2", "text3", "Label1", "Testo_1", "Testo_12"},
         {"Option1=Singolo condomino:", "Option2=Generale", "Check1=Anteprima di stampa",
          "check2=Stampa   riferimento unità", "command1=OK", "Command2=&Annulla"}},
        {"h8",
         "Registrazione manuale saldo precedente gestione",
         {"text1", "text2", "combo1", "Combo100", "Label13", "Label2", "Label4", "Label6", "Label7", "text3"},
         {"Option1=Proprietario", "Option2=Inquilino", "command1=&Registra", "Command2=&Annulla"}},
        {"h9",
         "Registrazione manuale scadenza",
         {"text1", "text2", "combo1", "Combo100", "Label13", "Label2", "Label4", "Label6", "Label7",
          "Label20", "Label40", "Label60", "Label70", "Label8", "Label9", "text3"},
         {"Option1=Proprietario", "Option2=Inquilino", "Option3= ", "Option4= ", "command1=&Registra",
          "Command2=&Annulla"}},
        {"h10",
         "Annullamento scadenza",
         {"combo1", "combo100", "Label4", "Label1", "List1"},
         {"command1=&Elimina", "Command2=&Annulla"}},
        {"h10a",
         "Situazione condòmini morosi",
         {"Label1", "text1", "Label11", "List1", "Label2", "Label20", "combo1"},
         {"command1=OK", "Command2=&Stampa", "Command3=&Annulla"}},
        {"h11",
         "Scadenze non pagate",
         {"Label1", "text1", "Label3", "text2", "Grid1", "Label2", "Label20"},
         {"Check1=Anteprima di stampa", "command1=Carica nel foglio", "Command2=&Stampa",
          "Command3=&Annulla"}},
        {"h12",
         "Registrazione interessi di mora",
         {"combo1", "Combo100", "text5", "List1", "Label1", "text6", "text1", "text2", "combo2", "text3",
          "text4", "text10", "Label9"},
         {"command1=&Registra", "Command2=&Annulla"}},
        {"h13",
         "Inserimento credito precedente gestione nella rata del bilancio preventivo",
         {"Label3", "text1", "text1BIS", "text2", "Text3"},
         {"command1=OK", "Command2=&Annulla"}},
        {"h16",
         "Situazione generale condòmini morosi",
         {"Label1", "text1", "Label11", "List1", "Label2", "Label20", "combo1"},
         {"command1=OK", "Command2=&Stampa", "Command3=&Annulla"}},
    };
    const auto& reg = finestre_registrate();
    for (const auto& c : casi) {
        const auto it = reg.find(c.chiave);
        // An empty factory under a present key stops the test too, since the next line calls it.
        ASSERT_TRUE(it != reg.end() && it->second) << c.chiave;
        std::unique_ptr<QWidget> w(it->second(nullptr));
        // The unique_ptr owns the window; were closing to delete it as well, it would be destroyed
        // twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titolo)) << c.chiave;
        for (const QString& n : c.controlli)
            EXPECT_NE(w->findChild<QWidget*>(n), nullptr) << c.chiave << " " << n.toStdString();
        for (const QString& p : c.pulsanti) {
            // The name ends at the first '=' and the caption is all that follows, so "Option3= "
            // expects a caption of one blank and "command1=&Registra" keeps its '&'.
            const QString nome = p.section('=', 0, 0), testo = p.section('=', 1);
            // The base class lets one lookup serve push buttons, radio buttons and check boxes.
            auto* b = w->findChild<QAbstractButton*>(nome);
            ASSERT_NE(b, nullptr) << c.chiave << " " << nome.toStdString();
            EXPECT_EQ(b->text(), testo) << c.chiave << " " << nome.toStdString();
        }
    }
    // Building the windows, even with no data chosen in them, must raise no message.
    EXPECT_TRUE(cond.utente.messaggi.empty()) << cond.utente.testi().join('|').toStdString();
}

// The lists of dues of the interest and of the cancellation windows carry each
// due's key past the columns they show: filling them, in the frame the program
// gives each window, shows every column whole (a building's name included),
// keeps the keys out of sight and leaves the window as wide as it was.
TEST(FinestreScadenzario, LeChiaviDelleScadenzeRestanoNascoste) {
    // The second pass repeats the checks on two named buildings, whose names make the rows longer.
    // The archive and the window area are built afresh in each pass.
    for (const bool super : {false, true}) {
        DatiScadenzarioProva dati;
        if (super) dati.tabelle.condominio = supercondominio({{"Palazzina Nord", 3}, {"Torre", 2}});
        ScadenzarioProva cond(dati);
        QMdiArea area;
        area.resize(1400, 900);
        area.show();
        imposta_area_finestre(&area);
        for (const char* chiave : {"h12", "h10"}) {
            SCOPED_TRACE(std::string(chiave) + (super ? " supercondominio" : ""));
            // Both windows call their name box "combo1" and their list "List1", so the same steps
            // fit either.
            QWidget* w = finestre_registrate().at(chiave)(nullptr);
            // A function window in its sub-window, a dialog on its own.
            QWidget* cornice = w;
            if (auto* d = qobject_cast<QDialog*>(w)) {
                colloca_dialogo(d);
                d->show();
            } else {
                cornice = mostra_finestra_funzione(w);
            }
            ASSERT_NE(cornice, nullptr);
            // Pending layout and resize events are handled first, so that the width taken next is
            // the settled one.
            QApplication::processEvents();
            const int larga = cornice->width();
            auto* nomi = controllo<QComboBox>(w, "combo1");
            scegli_voce(nomi, nomi->findText("ROSSI MARIO"));
            QApplication::processEvents();
            auto* lista = controllo<QListWidget>(w, "List1");
            // With an empty list the loop below would check nothing and still pass.
            ASSERT_GT(lista->count(), 0);
            EXPECT_EQ(cornice->width(), larga);
            const QFontMetrics fm = lista->fontMetrics();
            // The viewport is the part of the list where rows are drawn, without its frame or a
            // vertical scroll bar.
            const int visibile = lista->viewport()->width();
            for (const QString& riga : righe_di(lista)) {
                // Before the 30 blanks: the columns; after them: the key.
                EXPECT_LE(fm.horizontalAdvance(riga.chopped(38)), visibile) << riga.toStdString();
                // A row ends with 30 blanks and a key of 8 characters. Dropping 38 leaves the
                // columns, which must fit; dropping 8 leaves columns and blanks, which must
                // overrun the view so that the key starts beyond its edge. In a row of 100
                // characters these are the first 62 and the first 92.
                EXPECT_GT(fm.horizontalAdvance(riga.chopped(8)), visibile) << riga.toStdString();
            }
            if (super) EXPECT_TRUE(righe_di(lista).first().contains("Palazzina Nord"));
            // The frame takes the window inside it along; for a dialog the two are the same
            // object, so one delete serves both cases.
            delete cornice;
        }
        // The area is local to this pass, so it is withdrawn before it is destroyed.
        imposta_area_finestre(nullptr);
    }
}
