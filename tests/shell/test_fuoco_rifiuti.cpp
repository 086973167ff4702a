// Every refusal of the table of focus, provoked in its window opened as the
// menu opens it, leaves the focus where the table says: on the control it
// names, or where it was when the refusal came. A row without its
// provocation here fails, so the table cannot grow untested.

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTableView>
#include <QTableWidget>
#include <functional>

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

#include "finestre.h"
#include "finestre_prova.h"
#include "fornitori_prova.h"
#include "fuoco_rifiuti.h"
#include "record_prova.h"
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
    QWidget* dopo = c->nextInFocusChain();
    while (dopo != c && !((dopo->focusPolicy() & Qt::TabFocus) && dopo->isVisible() && dopo->isEnabled()))
        dopo = dopo->nextInFocusChain();
    dopo->setFocus(Qt::TabFocusReason);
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

// A supercondominium of three buildings typed in a registry window, their
// names and counts in its building list (an empty name or count left empty).
void scrivi_tre_edifici(QWidget* w, const QStringList& nomi, const QStringList& unita) {
    premi(w, "Option2");
    scrivi(w, "text10", "3");
    esci(w, "text10");
    auto* lista = qobject_cast<QTableWidget*>(controllo(w, "TDBGrid1"));
    for (int r = 0; r < 3; ++r) {
        lista->setItem(r, 1, new QTableWidgetItem(nomi.value(r)));
        lista->setItem(r, 2, new QTableWidgetItem(unita.value(r)));
    }
}
// The same, then "&Registra".
QWidget* tre_edifici(QWidget* w, const QStringList& nomi, const QStringList& unita) {
    scrivi_tre_edifici(w, nomi, unita);
    return premi(w, "command1");
}
const QStringList UNITA_OK = {"4", "5", "6"};
const QStringList NOMI_OK = {"Scala A", "Scala B", "Scala C"};

// A period typed in the new-condominium or next-year window, ending the day it starts.
void periodo_di_un_giorno(QWidget* w, const char* descrizione) {
    scrivi(w, descrizione, "Gestione 2025");
    scrivi(w, "DataInizio", "01/01/2025");
    scrivi(w, "DataFine", "01/01/2025");
}

// The meter window with its item chosen, a price of 1, a date inside the
// year and the first unit's readings typed (the previous one unlocked first
// when given).
QWidget* letture_contatore(QWidget* w, int precedente, int attuale) {
    auto* voce = qobject_cast<QComboBox*>(controllo(w, "combo1"));
    const int i = voce->findText("Acqua fredda");
    voce->setCurrentIndex(i);
    emit voce->activated(i);
    scrivi(w, "text3", "1");
    esci(w, "text3");
    scrivi(w, "text1", "15/03/2024");
    auto* griglia = qobject_cast<QTableView*>(controllo(w, "TDBGrid1"));
    QAbstractItemModel* m = griglia->model();
    if (precedente) {
        premi(w, "command4");
        m->setData(m->index(0, 6), QString::number(precedente));
    }
    m->setData(m->index(0, 7), QString::number(attuale));
    return w;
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
        {"a2", "La data di fine gestione è minore della data di inizio gestione ",
         [](QWidget* w) {
             scrivi(w, "text1", "Condominio Borea");
             scrivi(w, "text10", "8");
             periodo_di_un_giorno(w, "text500");
             return premi(w, "command1");
         }},
        // A supercondominium: its building list takes the focus to take what
        // is typed in it, and gives it back once its rows pass.
        {"a2", "La data di fine gestione è minore della data di inizio gestione ",
         [](QWidget* w) {
             scrivi(w, "text1", "Condominio Borea");
             scrivi_tre_edifici(w, NOMI_OK, UNITA_OK);
             periodo_di_un_giorno(w, "text500");
             return premi(w, "command1");
         }},
        {"b9", "La data di fine gestione è minore della data di inizio gestione ",
         [](QWidget* w) {
             scrivi(w, "text2", "01/01/2024");
             return premi(w, "command1");
         }},
        {"b9",
         "La somma delle percentuali delle rate dei preventivi inserite manualmente non è uguale a 100%",
         [](QWidget* w) {
             scrivi(w, "Perc_4", "24");
             return premi(w, "command1");
         },
         [] {
             auto d = tabelle();
             Gestione g = record_di<Gestione>(nome_file_gestione("ges"), "1");
             g.rate_manuali = 1;
             for (int i = 1; i <= 4; ++i)
                 g.percentuali_rate[std::size_t(i)] = 25;
             scrivi_record(nome_file_gestione("ges"), "1", g);
             return d;
         }},
        {"a3", "La data di fine gestione è minore della data di inizio gestione ",
         [](QWidget* w) {
             periodo_di_un_giorno(w, "text500");
             return premi(w, "command1");
         }},
        {"a2", "Non è stata inserita la descrizione di tutti gli edifici ",
         [](QWidget* w) {
             scrivi(w, "text1", "Condominio Borea");
             return tre_edifici(w, {"Scala A", "", "Scala C"}, UNITA_OK);
         }},
        {"a2", "La descrizione degli edifici deve essere di massimo 15 caratteri ",
         [](QWidget* w) {
             scrivi(w, "text1", "Condominio Borea");
             return tre_edifici(w, {"Scala A", "Scala B", "Scala C nord est"}, UNITA_OK);
         }},
        {"a2", "Non è stato inserito il numero delle unità immobiliari di tutti gli edifici ",
         [](QWidget* w) {
             scrivi(w, "text1", "Condominio Borea");
             return tre_edifici(w, NOMI_OK, {"4", "0", "6"});
         }},
        {"a2", "Descrizione già registrata",
         [](QWidget* w) {
             scrivi(w, "text1", "Condominio Aurora");
             return esci(w, "text1");
         }},
        {"b2", "Non è stata inserita la descrizione di tutti gli edifici ",
         [](QWidget* w) {
             return tre_edifici(w, {"", "Scala B", "Scala C"}, UNITA_OK);
         }},
        {"b2", "La descrizione degli edifici deve essere di massimo 15 caratteri ",
         [](QWidget* w) {
             return tre_edifici(w, {"Scala A nord est", "Scala B", "Scala C"}, UNITA_OK);
         }},
        {"b2", "Non è stato inserito il numero delle unità immobiliari di tutti gli edifici ",
         [](QWidget* w) {
             return tre_edifici(w, NOMI_OK, {"4", "5", ""});
         }},
        {"b2", "Descrizione già registrata",
         [](QWidget* w) {
             scrivi(w, "text1", "Condominio Borea");
             return esci(w, "text1");
         },
         [] {
             auto d = tabelle();
             d->altro_condominio("Condominio Borea");
             return d;
         }},

        // Buildings, units, owners and tenants.
        {"h1", "Non è stata inserito il nominativo",
         [](QWidget* w) {
             scrivi(w, "text1", "   ");
             return premi(w, "command1");
         }},
        {"h2", "Non è stata inserito il nominativo", [](QWidget* w) { return premi(w, "command1"); }},
        {"h2", "Non è stata inserito il nominativo",
         [](QWidget* w) {
             // A person chosen, the name emptied.
             auto* nomi = qobject_cast<QComboBox*>(controllo(w, "combo1"));
             EXPECT_GT(nomi->count(), 0);
             nomi->setCurrentIndex(0);
             emit nomi->activated(0);
             scrivi(w, "text1", "");
             return premi(w, "command1");
         }},

        // Allocation tables and expense items.
        {"c1", "Non è stata inserita la descrizione della tabella",
         [](QWidget* w) { return premi(w, "command1"); }},
        {"c1", "Non sono stati inseriti i dati della tabella mista",
         [](QWidget* w) {
             scrivi(w, "text1", "Scale mista");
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
        {"aj5", "Non possono essere registrati importi negativi",
         [](QWidget* w) {
             letture_contatore(w, 10, 5);
             scrivi(w, "text2", "Acqua");
             return premi(w, "command1");
         }},
        {"aj5", "Non è stato inserito il conto corrente",
         [](QWidget* w) {
             letture_contatore(w, 0, 5);
             scrivi(w, "text2", "Acqua");
             premi(w, "Option3");
             return premi(w, "command1");
         }},
        {"aj5", "Non è stata inserita la descrizione",
         [](QWidget* w) {
             letture_contatore(w, 0, 5);
             return premi(w, "command1");
         }},
        {"aj5", "Non è stata inserita la descrizione del pagamento",
         [](QWidget* w) {
             letture_contatore(w, 0, 5);
             scrivi(w, "text2", "Acqua");
             premi(w, "Option2");
             scrivi(w, "text4", "");
             return premi(w, "command1");
         }},
        {"aj5", "Non è stata inserita la voce di spesa",
         [](QWidget* w) {
             letture_contatore(w, 0, 5);
             scrivi(w, "text2", "Acqua");
             auto* voce = qobject_cast<QComboBox*>(controllo(w, "combo1"));
             voce->setCurrentIndex(-1);
             voce->setEditText(QString());
             return premi(w, "command1");
         }},

        // Documents and office tools.

        // Archive maintenance.
        {"v11",
         "Nel nome del file di backup non è possibile utilizzare i seguenti caratteri:  . * ? < > / | \"",
         [](QWidget* w) {
             scrivi(w, "text1", "Backup 2024.1");
             return premi(w, "command1");
         }},
        {"v9", "Descrizione già registrata",
         [](QWidget* w) {
             scrivi(w, "text1", "Condominio Aurora");
             return esci(w, "text1");
         }},
        {"v9", "Non è stata inserita la descrizione",
         [](QWidget* w) {
             scrivi(w, "text1", "");
             return premi(w, "command1");
         }},
        {"v10", "La nuova password e la conferma password non sono uguali",
         [](QWidget* w) {
             esci(w, "text1");
             scrivi(w, "text2", "nuova");
             scrivi(w, "text3", "Nuova");
             return premi(w, "command1");
         }},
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
            // Where the next key lands: a control the user sees.
            if (ora) EXPECT_TRUE(ora->isVisible()) << ora->objectName().toStdString();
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
