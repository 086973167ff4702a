// After a refusal the field the message names takes the focus: left on the
// button, a space typed next would press it again, or press "Annulla" and
// lose what was typed.

#include <QAbstractButton>
#include <QPointer>

#include "ambiente.h"
#include "finestre.h"

namespace {

using Rifiuti = AmbienteShell;

struct Caso {
    const char* chiave;
    const char* pulsante;
    const char* messaggio;
    const char* campo; // the control that must hold the focus afterwards
};

} // namespace

// Each window opened as the menu opens it, on a fresh installation, its
// confirming button pressed with nothing typed.
TEST_F(Rifiuti, IlCampoNominatoPrendeIlFuoco) {
    const Caso casi[] = {
        {"e2", "command1", "Non è stata inserito il nominativo", "text1"},        // REGFORN
        {"e3", "command1", "Non è stata inserito il nominativo", "combo1"},       // VARFORN
        {"b6", "command1", "Non è stata inserita l'unità", "combo2"},             // SUBPROP
        {"b8", "command1", "Non è stata inserita l'unità", "combo2"},             // REGCOMP
        {"o5", "command1", "Non è stata inserita la descrizione ", "text1"},      // REGCC
        {"dj2", "command1", "Non è stata inserita la descrizione ", "text1"},     // REGFON
        {"dj4", "command1", "Non è stato inserito nessun fondo", "combo1"},       // REGMOVFO
        {"g1", "command1", "Non è stata inserita la data", "text1"},              // BOLL1
        {"g6", "command1", "Non è stato inserito il modulo di stampa", "Combo2"}, // BOLL7, no template yet
        {"v8", "command1", "Non è stata selezionato il condominio", "combo1"},    // cancella
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.chiave);
        const auto& reg = finestre_registrate();
        ASSERT_TRUE(reg.count(c.chiave) && reg.at(c.chiave));
        QPointer<QWidget> w = reg.at(c.chiave)(nullptr);
        w->show();
        auto* b = w->findChild<QAbstractButton*>(c.pulsante);
        ASSERT_NE(b, nullptr);
        if (c.chiave == QString("v8")) { // nothing chosen in its lists
            for (QComboBox* l : w->findChildren<QComboBox*>())
                l->setCurrentIndex(-1);
        }
        b->setFocus();
        u.messaggi.clear();
        b->click();
        QApplication::processEvents();
        ASSERT_TRUE(w);
        EXPECT_EQ(u.testi(), QStringList{QString::fromUtf8(c.messaggio)});
        ASSERT_NE(w->focusWidget(), nullptr);
        EXPECT_EQ(w->focusWidget()->objectName(), c.campo);
        EXPECT_TRUE(w->focusWidget()->isVisible());
        delete w.data();
    }
}
