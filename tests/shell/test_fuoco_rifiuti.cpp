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
#include "finestre_prova.h"
#include "fornitori_prova.h"
#include "fuoco_rifiuti.h"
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
// The year of the suppliers' layer: the bank account "Banca Alfa", the fund
// "Fondo riserva", the suppliers "ALFA SRL" and "BETA SNC".
std::unique_ptr<CondominioProva> fornitori() {
    return std::make_unique<FornitoriProva>();
}
// The same with a second account, "Banca Beta".
std::unique_ptr<CondominioProva> due_conti() {
    auto f = std::make_unique<FornitoriProva>();
    registra_conto_prova("Banca Beta");
    return f;
}
// The same with a due of 100 owed to "ALFA SRL".
std::unique_ptr<CondominioProva> una_scadenza() {
    auto f = std::make_unique<FornitoriProva>();
    scadenza_fornitore_prova(f->codici_fornitori[0], 100);
    return f;
}

void scegli(QWidget* w, const char* lista, const char* voce) {
    finestre_prova::scegli(w->findChild<QComboBox*>(lista), voce);
    QApplication::processEvents();
}

// A supplier chosen in a payment window and its first due selected.
void scegli_scadenza(QWidget* w) {
    scegli(w, "combo1", "ALFA SRL");
    w->findChild<QListWidget*>("List1")->item(0)->setSelected(true);
    QApplication::processEvents();
}

struct Provocazione {
    const char* chiave;    // the menu key of the window
    const char* messaggio; // the refusal, as shown
    // Leads the window to the refusal; returns the control that held the
    // focus when it came ("where it was").
    std::function<QWidget*(QWidget* finestra)> provoca;
    Dati dati = tabelle;
};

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

        // The dues ledger.

        // Slips, receipts and MAV.
        {"p1", "Non è stata inserita la lunghezza del modulo",
         [](QWidget* w) {
             w->findChild<QComboBox*>("combo1")->setEditText("Ricevuta");
             scrivi(w, "text2", "60");
             scrivi(w, "text3", "2");
             premi(w, "Option2");
             return premi(w, "command1");
         }},
        {"p1", "Il modulo risulta già registrato con lo stesso nome. Vuoi sovrascrivere?",
         [](QWidget* w) {
             // Saved once, then typed again under the same name.
             for (int volta = 0; volta < 2; ++volta) {
                 w->findChild<QComboBox*>("combo1")->setEditText("Ricevuta");
                 scrivi(w, "text2", "60");
                 scrivi(w, "text3", "2");
                 if (volta == 0) premi(w, "command1");
             }
             dynamic_cast<UtenteScriptato&>(utente()).risposte = {7};
             return premi(w, "command1");
         }},
        {"g7", "Non è stato inserito il nome del file",
         [](QWidget* w) {
             premi(w, "Option5");
             return premi(w, "command1");
         }},

        // Expenses and the journal.

        // Incomes and credits.

        // Final accounts, consolidation, statistics.

        // Cash book, bank accounts and funds.
        {"o1", "Non è stato inserito nessun conto corrente", [](QWidget* w) { return premi(w, "command1"); },
         fornitori},
        {"o1", "Non è stata inserita nessuna descrizione",
         [](QWidget* w) {
             scegli(w, "combo1", "Banca Alfa");
             scrivi(w, "text2", "");
             return premi(w, "command1");
         },
         fornitori},
        {"o1", "Non è stato inserito nessun importo",
         [](QWidget* w) {
             scegli(w, "combo1", "Banca Alfa");
             return premi(w, "command1");
         },
         fornitori},
        {"o1", "E' stato inserito sia un importo in dare che in avere",
         [](QWidget* w) {
             scegli(w, "combo1", "Banca Alfa");
             scrivi(w, "text3", "100");
             premi(w, "Option2");
             scrivi(w, "text4", "30");
             return premi(w, "command1");
         },
         fornitori},
        {"o5", "Conto corrente già registrato",
         [](QWidget* w) {
             scrivi(w, "text1", "Banca Alfa");
             return esci(w, "text1");
         },
         fornitori},
        {"o7", "Conto corrente già registrato",
         [](QWidget* w) {
             scegli(w, "combo1", "Banca Beta");
             scrivi(w, "text1", "Banca Alfa");
             return esci(w, "text1");
         },
         due_conti},
        {"dj2", "Fondo già registrato",
         [](QWidget* w) {
             scrivi(w, "text1", "Fondo riserva");
             return esci(w, "text1");
         },
         fornitori},

        // Suppliers, their dues and payments, withholding tax.
        {"e2", "Nominativo già registrato",
         [](QWidget* w) {
             scrivi(w, "text1", "ALFA SRL");
             return esci(w, "text1");
         },
         fornitori},
        {"e3", "Nominativo già registrato",
         [](QWidget* w) {
             scegli(w, "combo1", "BETA SNC");
             scrivi(w, "text1", "ALFA SRL");
             return esci(w, "text1");
         },
         fornitori},
        {"e13", "Non è stata inserita la descrizione",
         [](QWidget* w) {
             scegli(w, "combo1", "ALFA SRL");
             scrivi(w, "text1", "10/01/2024");
             scrivi(w, "text3", "50");
             return premi(w, "command1");
         },
         fornitori},
        {"e9", "Non è stato inserito il conto corrente",
         [](QWidget* w) {
             scegli_scadenza(w);
             premi(w, "Option2");
             return premi(w, "command1");
         },
         una_scadenza},
        {"e9", "Non è stata inserita la descrizione del pagamento",
         [](QWidget* w) {
             scegli_scadenza(w);
             scrivi(w, "text4", "");
             return premi(w, "command1");
         },
         una_scadenza},
        {"e10", "Non è stato inserito il conto corrente",
         [](QWidget* w) {
             scegli_scadenza(w);
             scrivi(w, "text2", "30");
             premi(w, "Option2");
             return premi(w, "command1");
         },
         una_scadenza},
        {"e10", "Non è stata inserita la descrizione del pagamento",
         [](QWidget* w) {
             scegli_scadenza(w);
             scrivi(w, "text2", "30");
             scrivi(w, "text4", "");
             return premi(w, "command1");
         },
         una_scadenza},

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
