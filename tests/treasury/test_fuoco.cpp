// After a refusal of the treasury's windows the focus goes back to the field
// at fault, bringing its tab page forward; where nothing is refused, it stays.

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "aiuti_tesoreria.h"
#include "fornitori_prova.h"

TEST_F(FornitoriTest, RifiutiDellaTesoreriaColFuocoSulCampo) {
    versa(forn.codici_conti[0], 100);
    muovi_fondo("Fondo riserva", 50, 0);
    const auto note_davanti = [](QWidget* f) { figlio<QTabWidget>(f, "TabPro1")->setCurrentIndex(1); };
    verifica_fuoco_dopo_rifiuti(
        u, {
               // The name stands on the tab "Dati", behind the notes.
               {"o5", "Non è stata inserita la descrizione ",
                [&](QWidget* f) {
                    note_davanti(f);
                    premi(f, "command1");
                },
                "text1"},
               {"o7", "Non è stata inserita la descrizione ",
                [&](QWidget* f) {
                    scegli_voce(figlio<QComboBox>(f, "combo1"), 0);
                    figlio<QLineEdit>(f, "text1")->clear();
                    note_davanti(f);
                    premi(f, "command1");
                },
                "text1"},
               // An account or a fund with movements: the list, for another choice.
               {"o8", "Il conto corrente non può essere cancellato perchè già movimentato",
                [](QWidget* f) {
                    scegli_voce(figlio<QComboBox>(f, "combo1"), 0);
                    premi(f, "command1");
                },
                "combo1"},
               {"dj3", "Il fondo non può essere eliminato perchè è stato movimentato",
                [](QWidget* f) {
                    scegli_voce(figlio<QComboBox>(f, "combo1"), 0);
                    premi(f, "Command3");
                },
                "combo1"},
               // A fund movement without an amount: the amount to type.
               {"dj4", "Non è stato inserito nessun importo",
                [](QWidget* f) {
                    scegli_voce(figlio<QComboBox>(f, "combo1"), 0);
                    figlio<QLineEdit>(f, "text2")->setText("Versamento");
                    premi(f, "command1");
                },
                "text3"},
               // A report with no account chosen does nothing.
               {"o3", "", [](QWidget* f) { premi(f, "command1"); }, "command1"},
           });
    // The fund's refusal comes without a beep, the account's with one.
    EXPECT_EQ(u.beep_suonati, 4);
}
