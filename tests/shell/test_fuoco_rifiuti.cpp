// Every refusal of the table of focus, provoked in its window opened as the
// menu opens it, leaves the focus where the table says: on the control it
// names, or where it was when the refusal came. A row without its
// provocation here fails, so the table cannot grow untested.

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <functional>

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

#include "finestre.h"
#include "fuoco_rifiuti.h"
#include "scadenzario_prova.h"
#include "tabelle_prova.h"

namespace {

QWidget* controllo(QWidget* w, const char* nome) {
    QWidget* c = w->findChild<QWidget*>(nome);
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

// Presses a button as a click does: the button takes the focus first.
QWidget* premi(QWidget* w, const char* nome) {
    auto* b = qobject_cast<QAbstractButton*>(controllo(w, nome));
    if (!b) return nullptr;
    b->setFocus(Qt::MouseFocusReason);
    b->click();
    QApplication::processEvents();
    return b;
}

void scrivi(QWidget* w, const char* nome, const QString& testo) {
    QWidget* c = controllo(w, nome);
    c->setFocus(Qt::TabFocusReason);
    if (auto* l = qobject_cast<QLineEdit*>(c)) l->setText(testo);
    QApplication::processEvents();
}

// Leaves a field by Tab, as a user does; the control that then holds the focus.
QWidget* esci(QWidget* w, const char* nome) {
    QWidget* c = controllo(w, nome);
    c->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    c->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    return QApplication::focusWidget();
}

// The data a window is opened on: by default a condominium of three units
// with two tables and two items (TabelleProva); a row that needs more makes
// its own layer.
using Dati = std::function<std::unique_ptr<CondominioProva>()>;
std::unique_ptr<CondominioProva> tabelle() {
    return std::make_unique<TabelleProva>();
}

struct Provocazione {
    const char* chiave;    // the menu key of the window
    const char* messaggio; // the refusal, as shown
    // Leads the window to the refusal; returns the control that held the
    // focus when it came ("where it was").
    std::function<QWidget*(QWidget* finestra)> provoca;
    Dati dati = tabelle;
};

// The interest window with a person of the ledger layer chosen and the first
// of her dues clicked.
void scegli_dovuta(QWidget* w) {
    auto* nomi = w->findChild<QComboBox*>("combo1");
    nomi->setCurrentIndex(nomi->findText("ROSSI MARIO"));
    emit nomi->activated(nomi->currentIndex());
    auto* dovute = w->findChild<QListWidget*>("List1");
    dovute->setCurrentRow(0);
    emit dovute->itemClicked(dovute->item(0));
}

const std::vector<Provocazione>& provocazioni() {
    static const std::vector<Provocazione> p = {
        // Shared services: the spreadsheet and its dialogs, the message box, the preview.

        // The shell: start-up, the parameters.

        // Condominiums and management years.

        // Buildings, units, owners and tenants.

        // Allocation tables and expense items.
        {"c1", "Non è stata inserita la descrizione della tabella",
         [](QWidget* w) { return premi(w, "command1"); }},
        {"c1", "Non sono stati inseriti i dati della tabella mista",
         [](QWidget* w) {
             scrivi(w, "text1", "Acqua");
             premi(w, "Option6");
             return premi(w, "command1");
         }},
        {"c1", "Tabella già registrata",
         [](QWidget* w) {
             scrivi(w, "text1", "Scale");
             premi(w, "Option1");
             premi(w, "command1");
             scrivi(w, "text1", "Scale");
             return esci(w, "text1");
         }},

        // The ordinary budget.

        // The dues ledger, on the ledger layer's persons and dues.
        {"h12", "Non è stata selezionata nessuna scadenza",
         [](QWidget* w) {
             auto* nomi = w->findChild<QComboBox*>("combo1");
             nomi->setCurrentIndex(nomi->findText("ROSSI MARIO"));
             emit nomi->activated(nomi->currentIndex());
             return premi(w, "command1");
         },
         [] { return std::make_unique<ScadenzarioProva>(); }},
        {"h12", "Non è stata inserita la voce di spesa",
         [](QWidget* w) {
             scegli_dovuta(w);
             return premi(w, "command1");
         },
         [] { return std::make_unique<ScadenzarioProva>(); }},
        // Registering twice: the due's amount was cleared by the first.
        {"h12", "Non è stato inserito l'importo",
         [](QWidget* w) {
             scegli_dovuta(w);
             w->findChild<QComboBox*>("combo2")->setEditText("Acqua fredda");
             scrivi(w, "text1", "31/08/2024");
             premi(w, "command1");
             return premi(w, "command1");
         },
         [] { return std::make_unique<ScadenzarioProva>(); }},
        {"h13", "La data della prima rata è minore della data della seconda rata",
         [](QWidget* w) {
             scrivi(w, "text1", "30/04/2024");
             scrivi(w, "text1BIS", "31/01/2024");
             scrivi(w, "text2", "Rata ridotta");
             return premi(w, "command1");
         },
         [] { return std::make_unique<ScadenzarioProva>(); }},

        // Slips, receipts and MAV.

        // Expenses and the journal.

        // Incomes and credits.

        // Final accounts, consolidation, statistics.

        // Cash book, bank accounts and funds.

        // Suppliers, their dues and payments, withholding tax.

        // Extraordinary budgets.

        // Metered consumption and water bills.

        // Documents and office tools.

        // Archive maintenance.
    };
    return p;
}

} // namespace

TEST(FuocoRifiuti, OgniRifiutoDellaTabellaLasciaIlFuocoDoveDice) {
    std::vector<const RigaFuocoRifiuto*> provate;
    for (const Provocazione& p : provocazioni()) {
        SCOPED_TRACE(std::string(p.chiave) + " " + p.messaggio);
        const std::unique_ptr<CondominioProva> dati = p.dati();
        UtenteDiProva& u = dati->utente;
        const auto& reg = finestre_registrate();
        ASSERT_TRUE(reg.count(p.chiave) && reg.at(p.chiave));
        QPointer<QWidget> w = reg.at(p.chiave)(nullptr);
        w->show();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        u.messaggi.clear();
        QWidget* prima = p.provoca(w);
        ASSERT_TRUE(w);
        ASSERT_FALSE(u.messaggi.empty());
        const QString testo = u.messaggi.back().testo;
        EXPECT_EQ(testo.toStdString(), p.messaggio) << u.testi().join(" | ").toStdString();
        const RigaFuocoRifiuto* r = fuoco_del_rifiuto(w->objectName(), testo);
        ASSERT_NE(r, nullptr) << "no row of the table for this refusal";
        provate.push_back(r);
        QWidget* ora = w->focusWidget();
        if (r->fuoco.isEmpty()) {
            EXPECT_EQ(ora, prima) << (ora ? ora->objectName().toStdString() : "nothing");
        } else {
            ASSERT_NE(ora, nullptr);
            EXPECT_EQ(ora->objectName(), r->fuoco);
            EXPECT_TRUE(ora->isVisible());
        }
        delete w.data();
    }
    for (const RigaFuocoRifiuto& r : tabella_fuoco_rifiuti())
        EXPECT_NE(std::find(provate.begin(), provate.end(), &r), provate.end())
            << "not provoked here: " << r.finestra.toStdString() << " " << r.messaggio.toStdString();
}
