// After a refusal of the supplier windows the focus goes back to the field
// at fault, bringing its tab page forward.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "aiuti_tesoreria.h"
#include "fornitori_prova.h"

TEST_F(FornitoriTest, RifiutiDeiFornitoriColFuocoSulCampo) {
    const QString alfa = forn.codici_fornitori[0];
    scadenza_fornitore_prova(alfa, 100);
    const auto scegli_alfa = [](QWidget* f) { scegli_voce(figlio<QComboBox>(f, "combo1"), 0); };
    verifica_fuoco_dopo_rifiuti(
        u, {
               // The name stands on the tab "Anagrafica", the birth date on "Dati per r.a.".
               {"e2", "Non è stata inserito il nominativo",
                [](QWidget* f) {
                    figlio<QTabWidget>(f, "TabPro1")->setCurrentIndex(2);
                    premi(f, "command1");
                },
                "text1"},
               {"e2", "La data inserita non è valida",
                [](QWidget* f) {
                    figlio<QLineEdit>(f, "text1")->setText("GAMMA SPA");
                    figlio<QLineEdit>(f, "text201")->setText("12/05");
                    premi(f, "command1");
                },
                "text201"},
               // A supplier named by a due: the list, for another choice.
               {"e4", "Il fornitore selezionato non si può eliminare",
                [&](QWidget* f) {
                    scegli_alfa(f);
                    premi(f, "command1");
                },
                "combo1"},
               // A payment from a fund with none chosen: the fund list.
               {"e9", "Non è stato inserito il fondo",
                [&](QWidget* f) {
                    scegli_alfa(f);
                    figlio<QListWidget>(f, "List1")->item(0)->setSelected(true);
                    premi(f, "Option3");
                    premi(f, "command1");
                },
                "combo1F"},
               // A part payment without its amount, or without its due.
               {"e10", "Non è stato inserito l'importo",
                [&](QWidget* f) {
                    scegli_alfa(f);
                    premi(f, "command1");
                },
                "text2"},
               {"e10", "Non è stata selezionata nessuna scadenza",
                [&](QWidget* f) {
                    scegli_alfa(f);
                    figlio<QLineEdit>(f, "text2")->setText("30");
                    premi(f, "command1");
                },
                "List1"},
           });
}
