/*
 * Exercises the registering, recalling and deleting of extraordinary budgets, partly by calling
 * the functions and partly by driving the REGSTRA and ANNSTRA windows through controls found by
 * name. Tests seed the archive with helper writers, act, then read back records, deadlines and
 * message texts to see both what changed and what did not. A refused or failed operation must
 * leave the stored data, and the lines held by the window, as they were. Simulated write failures
 * are switched on just before the operation and off again before the checks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "campo_data.h"
#include "campo_importo.h"

#include "ANNSTRA.h"
#include "REGSTRA.h"
#include "finestre_prova.h"
#include "straordinari_prova.h"

using namespace finestre_prova;

namespace test_registro_straordinari_cpp {
const QString definitivo_msg =
    "Il bilancio straordinario inserito è stato generato in modo definitivo e non può essere modificato";

LineaPreventivo linea(const QString& voce, double importo) {
    LineaPreventivo l;
    l.voce = voce;
    l.importo = Valuta::da_double(importo);
    return l;
}

class RegistroStraordinari : public StraordinariTest {};
} // namespace test_registro_straordinari_cpp

using namespace test_registro_straordinari_cpp;

// The checks on a new line run in a fixed order: row limit, item, amount. The third case shows it:
// with 20 rows and an empty item the answer is the row limit, not the missing item.
TEST_F(RegistroStraordinari, RifiutiDellaRigaInOrdine) {
    struct CasoRiga {
        QString voce;
        double importo;
        int righe;
        QString messaggio; // empty: accepted
        CampoLinea campo;
        bool beep;
    };
    // Acqua fredda has text but is not among the items the window offers, and is answered like an
    // empty one. Zero counts as a missing amount, while -50 passes, so the rule is "not zero" and
    // not "positive".
    const CasoRiga casi[] = {
        {"Pulizia", 100, 19, "", CampoLinea::Nessuno, false},
        {"Pulizia", 100, 20, "Non si possono registrare più di 20 voci", CampoLinea::Nessuno, true},
        {"", 100, 20, "Non si possono registrare più di 20 voci", CampoLinea::Nessuno, true},
        {"", 100, 0, "Non è stata inserita la voce di spesa", CampoLinea::Voce, false},
        {"Acqua fredda", 100, 0, "Non è stata inserita la voce di spesa", CampoLinea::Voce, false},
        {"Pulizia", 0, 0, "Non è stato inserito l'importo", CampoLinea::Importo, false},
        {"Pulizia", -50, 0, "", CampoLinea::Nessuno, false},
    };
    for (const auto& c : casi) {
        NuovaLinea n;
        n.voce = c.voce;
        n.importo = Valuta::da_double(c.importo);
        const auto r = verifica_linea_straordinaria(n, c.righe);
        // An empty expected text means an accepted line, for which no value is returned; the code
        // below would read through an empty optional.
        if (c.messaggio.isEmpty()) {
            EXPECT_FALSE(r.has_value()) << c.voce.toStdString() << c.righe;
            continue;
        }
        ASSERT_TRUE(r.has_value()) << c.messaggio.toStdString();
        EXPECT_EQ(r->testo, c.messaggio);
        EXPECT_EQ(r->campo, c.campo);
        EXPECT_EQ(r->beep, c.beep);
    }
}

// Fills the list past its limit through the window, then registers it. The amounts run from 1 to
// 21, so the value in a row tells which insertion it came from.
TEST_F(RegistroStraordinari, FinestraVentiRigheLaVentunesimaRifiutata) {
    auto w = apri<REGSTRA>("bmf1");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Registrazione bilancio straordinario");
    for (auto [nome, testo] : {std::pair{"command1", "&Inserisci"},
                               {"Command2", "&Elimina riga"},
                               {"Command3", "&Registra"},
                               {"command4", "&Annulla"},
                               {"Label1", "Descrizione"},
                               {"Label2", "Voce di spesa"},
                               {"Label4", "Importo"}})
        EXPECT_EQ(testo_di(controllo(w.get(), nome)), testo) << nome;
    // The window has not been shown, so isVisible would be false for every child; isHidden tells
    // those hidden on purpose.
    EXPECT_TRUE(controllo<QComboBox>(w.get(), "combo2")->isHidden()); // a simple condominium
    EXPECT_TRUE(controllo<QTableView>(w.get(), "TDBGrid1")->isColumnHidden(4));
    EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "combo1")), QStringList({"Ascensore", "Pulizia"}));
    for (int i = 1; i <= 21; ++i) {
        controllo<QComboBox>(w.get(), "combo1")->setEditText("Pulizia");
        controllo<campo_importo>(w.get(), "text2")->imposta_valore(Valuta::intero(i));
        controllo<QPushButton>(w.get(), "command1")->click();
    }
    // The 21st click gives one message and adds no row: the last row still shows 20,00 and not
    // 21,00.
    EXPECT_EQ(w->linee().size(), 20u);
    EXPECT_EQ(u.testi(), QStringList({"Non si possono registrare più di 20 voci"}));
    EXPECT_EQ(controllo<QTableView>(w.get(), "TDBGrid1")->model()->rowCount(), 20);
    EXPECT_EQ(controllo<QTableView>(w.get(), "TDBGrid1")->model()->index(19, 1).data().toString(), "20,00");
    EXPECT_EQ(controllo<QTableView>(w.get(), "TDBGrid1")->model()->index(0, 2).data().toString(), "Generale");

    // Registra without a name, then with one: the record holds the 20 lines, slot 20 empty.
    controllo<QPushButton>(w.get(), "Command3")->click();
    // The message about the limit of 20 is still in the list, hence last().
    EXPECT_EQ(u.testi().last(), "Non è stata inserita la descrizione");
    controllo<QComboBox>(w.get(), "Combo3")->setEditText("Tetto");
    controllo<QPushButton>(w.get(), "Command3")->click();
    const BilancioStraordinario b = leggi_bilancio_prova("Tetto");
    EXPECT_EQ(b.importi[19], 20);
    EXPECT_EQ(b.importi[20], 0);
    EXPECT_TRUE(b.voci[20].isEmpty());
}

// An empty list has its own result, Vuoto, apart from Rifiutato: no message and no record.
TEST_F(RegistroStraordinari, RegistraSenzaRigheSilenzioso) {
    EXPECT_EQ(registra_bilancio_straordinario("Tetto", {}), EsitoRegistroStraordinario::Vuoto);
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_FALSE(esiste_bilancio_prova("Tetto"));
}

// Follows a name from typing to the archive: it is cut to 29 characters, stripped of the blanks
// around it to make the key, and matched whole when recalled.
TEST_F(RegistroStraordinari, NomiTagliatiERichiamatiEsatti) {
    // 30 typed characters: 29 kept, in the field and in the record.
    const QString trenta = QString(29, 'A') + "B";
    EXPECT_EQ(nome_bilancio_straordinario(trenta), QString(29, 'A'));
    auto w = apri<REGSTRA>("bmf1");
    controllo<QComboBox>(w.get(), "Combo3")->lineEdit()->setText(trenta);
    EXPECT_EQ(controllo<QComboBox>(w.get(), "Combo3")->currentText(), QString(29, 'A'));

    EXPECT_EQ(registra_bilancio_straordinario(" Tetto ", {linea("Pulizia", 300)}),
              EsitoRegistroStraordinario::Registrato);
    EXPECT_TRUE(esiste_bilancio_prova("Tetto"));
    EXPECT_FALSE(esiste_bilancio_prova(" Tetto "));
    EXPECT_EQ(registra_bilancio_straordinario("Tetto nuovo", {linea("Ascensore", 900)}),
              EsitoRegistroStraordinario::Registrato);
    // " Tetto" recalls "Tetto"; "Tetto" does not recall "Tetto nuovo"; "Tett" recalls nothing.
    const auto a = richiama_bilancio_straordinario(" Tetto");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->size(), 1u);
    EXPECT_EQ((*a)[0].voce, "Pulizia");
    EXPECT_EQ((*a)[0].importo, Valuta::intero(300));
    EXPECT_FALSE(richiama_bilancio_straordinario("Tett"));
    EXPECT_EQ(nomi_bilanci_straordinari(), QStringList({"Tetto", "Tetto nuovo"}));
}

// Registering over an existing budget replaces the whole record instead of merging into it, so the
// old plan of 3 instalments, the rounding and the reserve fields must not survive.
TEST_F(RegistroStraordinari, RegistraAzzeraPianoERiserve) {
    scrivi_bilancio_prova("Tetto", {{"Pulizia", 100}});
    BilancioStraordinario vecchio = leggi_bilancio_prova("Tetto");
    vecchio.numero_rate = 3;
    vecchio.rate_uguali = 1;
    vecchio.arrotondamento = 1;
    vecchio.riserva_1 = "x";
    vecchio.riserva_2 = 7;
    // Written straight to the archive, since registering through the function would not keep the
    // plan and reserve values this test starts from.
    scrivi_record(nome_file_gestione("bs"), "Tetto", vecchio);
    // A shared buffer holding another record's values lends them nothing.
    rec_bs_w = vecchio;
    EXPECT_EQ(registra_bilancio_straordinario("Tetto", {linea("Ascensore", 50), linea("Pulizia", 25)}),
              EsitoRegistroStraordinario::Registrato);
    // Begins as a default record; whatever is not set here is expected at its default in the
    // archive too.
    BilancioStraordinario atteso;
    atteso.nome = "Tetto";
    atteso.voci[0] = "Ascensore";
    atteso.importi[0] = 50;
    atteso.voci[1] = "Pulizia";
    atteso.importi[1] = 25;
    EXPECT_EQ(leggi_bilancio_prova("Tetto"), atteso);
}

// A definitive budget can be recalled and shown, but not registered again.
TEST_F(RegistroStraordinari, DefinitivoRichiamatoMaNonRegistrato) {
    scrivi_bilancio_prova("Tetto", {{"Pulizia", 100}, {"Ascensore", 40}}, 1);
    auto w = apri<REGSTRA>("bmf1");
    w->show();
    // Qt reports a focus widget only while one of its windows is active, so the focus check
    // further down depends on this call.
    QApplication::setActiveWindow(w.get());
    EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "Combo3")), QStringList({"Tetto"}));
    controllo<QComboBox>(w.get(), "Combo3")->setEditText("Tetto");
    // setEditText does not emit editingFinished, which Qt sends on Enter or when the focus leaves,
    // so the test emits it to trigger the recall.
    emit controllo<QComboBox>(w.get(), "Combo3")->lineEdit()->editingFinished();
    ASSERT_EQ(w->linee().size(), 2u);
    EXPECT_EQ(controllo<QTableView>(w.get(), "TDBGrid1")->model()->index(1, 0).data().toString(),
              "Ascensore");
    // Clicked, as the mouse does: the button takes the focus first.
    controllo<QPushButton>(w.get(), "Command3")->setFocus(Qt::MouseFocusReason);
    controllo<QPushButton>(w.get(), "Command3")->click();
    EXPECT_EQ(u.testi(), QStringList({definitivo_msg}));
    EXPECT_EQ(u.beep_suonati, 1);
    EXPECT_TRUE(w->isVisible());
    // The name is at fault: the focus goes back to it.
    QApplication::processEvents();
    auto* nome = controllo<QComboBox>(w.get(), "Combo3");
    // An editable combo box may hold the focus itself or leave it to its line edit; either counts.
    EXPECT_TRUE(QApplication::focusWidget() == nome || nome->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(w->linee().size(), 2u);
    EXPECT_EQ(leggi_bilancio_prova("Tetto").definitivo, 1);
}

// Leaving the name field recalls a stored budget, but a name without a record must not clear the
// lines already entered.
TEST_F(RegistroStraordinari, NomeNuovoTieneLeRigheMostrate) {
    auto w = apri<REGSTRA>("bmf1");
    controllo<QComboBox>(w.get(), "combo1")->setEditText("Pulizia");
    controllo<campo_importo>(w.get(), "text2")->imposta_valore(Valuta::intero(80));
    controllo<QPushButton>(w.get(), "command1")->click();
    controllo<QComboBox>(w.get(), "Combo3")->setEditText("Facciata");
    emit controllo<QComboBox>(w.get(), "Combo3")->lineEdit()->editingFinished();
    EXPECT_EQ(controllo<QTableView>(w.get(), "TDBGrid1")->model()->rowCount(), 1);
    EXPECT_EQ(w->linee().size(), 1u);
}

// When the write fails nothing is registered, and the window stays open with its line so that the
// work entered is not lost.
TEST_F(RegistroStraordinari, RegistrazioneFallitaTieneLaFinestra) {
    auto w = apri<REGSTRA>("bmf1");
    w->show();
    controllo<QComboBox>(w.get(), "combo1")->setEditText("Pulizia");
    controllo<campo_importo>(w.get(), "text2")->imposta_valore(Valuta::intero(80));
    controllo<QPushButton>(w.get(), "command1")->click();
    controllo<QComboBox>(w.get(), "Combo3")->setEditText("Tetto");
    // Set only after the window is open and the line inserted, so that the failure falls on the
    // registering.
    vmx::VmxGuastoScrittura(1, 14);
    controllo<QPushButton>(w.get(), "Command3")->click();
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_FALSE(esiste_bilancio_prova("Tetto"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->linee().size(), 1u);
    EXPECT_TRUE(u.testi().contains("Errore durante operazione sugli archivi") || !u.messaggi.empty());
}

// Deleting a definitive budget removes its instalments and nothing else. Of four deadlines, the
// two instalments of Tetto must go, whatever their saldata; the one of Tetto nuovo must stay, and
// so must the payment that names Tetto.
TEST_F(RegistroStraordinari, AnnullamentoTogliLeRateDiQuelNome) {
    scrivi_bilancio_prova("Tetto", {{"Pulizia", 100}}, 1);
    // This name begins with Tetto, so matching by prefix would take its instalment too.
    scrivi_bilancio_prova("Tetto nuovo", {{"Pulizia", 100}}, 1);
    const QString u1 = chiave_unita("01", 1);
    const QString pag = p.scrivi_scadenza(u1, "00051", "20240131", TIPO_RATA_STRAORDINARIO, 1, 50, 0, 1);
    Scadenza s = p.leggi_scadenza(pag);
    s.bilancio = "Tetto";
    // Passing the key rewrites the same deadline, now with the budget name; the calls below
    // without a key create new ones and return their keys.
    p.scrivi_scadenza(s, pag);
    Scadenza aperta = s;
    aperta.saldata = 0;
    const QString k2 = p.scrivi_scadenza(aperta);
    Scadenza altra = s;
    altra.bilancio = "Tetto nuovo";
    const QString k3 = p.scrivi_scadenza(altra);
    Scadenza pagamento = s;
    pagamento.tipo = TIPO_PAGAMENTO;
    const QString k4 = p.scrivi_scadenza(pagamento);

    auto w = apri<ANNSTRA>("bmf5");
    EXPECT_EQ(w->windowTitle(), "Annullamento bilancio straordinario");
    EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "combo2")), QStringList({"Tetto", "Tetto nuovo"}));
    scegli(controllo<QComboBox>(w.get(), "combo2"), "Tetto");
    // With the answer 7 the budget is left alone. No answer is set before the second click, and
    // there the deletion goes ahead.
    u.risposte = {7};
    controllo<QPushButton>(w.get(), "command1")->click();
    EXPECT_TRUE(esiste_bilancio_prova("Tetto"));
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo, "Il bilancio straordinario è stato generato in modo definitivo. Verranno "
                                   "cancellate anche tutte le scadenze generate. Confermare l'operazione.");
    EXPECT_EQ(u.messaggi[0].stile, 292);
    EXPECT_EQ(u.messaggi[0].titolo, "Attenzione");

    controllo<QPushButton>(w.get(), "command1")->click();
    EXPECT_FALSE(esiste_bilancio_prova("Tetto"));
    EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "combo2")), QStringList({"Tetto nuovo"}));
    QStringList chiavi;
    for (const auto& [k, x] : scadenze_prova())
        chiavi << k;
    EXPECT_EQ(chiavi, QStringList({k3, k4}));
    (void)k2;
}

// For a budget that is not definitive the question is shorter and the deadlines are left alone,
// even one with its name and the instalment type.
TEST_F(RegistroStraordinari, AnnullamentoNonDefinitivoLasciaLeScadenze) {
    scrivi_bilancio_prova("Tetto", {{"Pulizia", 100}});
    Scadenza s;
    s.tipo = TIPO_RATA_STRAORDINARIO;
    s.bilancio = "Tetto";
    p.scrivi_scadenza(s);
    EXPECT_EQ(annulla_bilancio_straordinario("Tetto"), EsitoAnnullamentoStraordinario::Eliminato);
    EXPECT_EQ(u.testi(), QStringList({"Cancellare il bilancio straordinario?"}));
    EXPECT_FALSE(esiste_bilancio_prova("Tetto"));
    EXPECT_EQ(scadenze_prova().size(), 1u);
}

// Deletion is all or nothing: after one failed write the budget and both instalments are still
// there.
TEST_F(RegistroStraordinari, AnnullamentoFallitoNonTogliNiente) {
    scrivi_bilancio_prova("Tetto", {{"Pulizia", 100}}, 1);
    Scadenza s;
    s.tipo = TIPO_RATA_STRAORDINARIO;
    s.bilancio = "Tetto";
    p.scrivi_scadenza(s);
    p.scrivi_scadenza(s);
    vmx::VmxGuastoScrittura(2, 14); // the first instalment's deletion
    EXPECT_EQ(annulla_bilancio_straordinario("Tetto"), EsitoAnnullamentoStraordinario::Errore);
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_TRUE(esiste_bilancio_prova("Tetto"));
    EXPECT_EQ(scadenze_prova().size(), 2u);
}

namespace test_registro_straordinari_cpp {

// The register refuses, without a window, lines the window never lets
// through: more than the record holds (never cut to 20 without a word), an
// amount that is no amount, a total past what a record keeps, a building that
// is not the condominium's. Nothing is written.
TEST_F(RegistroStraordinari, LineeRifiutateSenzaScrivere) {
    auto con_edificio = [](LineaPreventivo l, const QString& e) {
        l.edificio = e;
        return l;
    };
    // nome only labels a failed check. The two amounts of 2e11 are accepted one by one and refused
    // for their sum, 4e11.
    struct Caso {
        const char* nome;
        std::vector<LineaPreventivo> linee;
        QString messaggio;
    } casi[] = {
        {"21 lines", std::vector<LineaPreventivo>(21, linea("Pulizia", 10)),
         "Non si possono registrare più di 20 voci"},
        {"15 digits", {linea("Pulizia", 10), linea("Pulizia", 1e14)}, "L'importo inserito non è valido"},
        {"out of range",
         {[] {
             LineaPreventivo l = linea("Pulizia", 0);
             l.importo = Valuta::fuori_scala();
             return l;
         }()},
         "L'importo inserito non è valido"},
        {"a total past what a record keeps",
         {linea("Pulizia", 2e11), linea("Ascensore", 2e11)},
         "Il totale degli importi supera il limite ammesso"},
        {"no such building", {con_edificio(linea("Pulizia", 10), "07")}, "L'edificio non risulta registrato"},
    };
    for (const auto& caso : casi) {
        // The whole list of texts is compared below, so the message of the previous case has to go
        // first.
        u.messaggi.clear();
        EXPECT_EQ(registra_bilancio_straordinario("Tetto", caso.linee), EsitoRegistroStraordinario::Rifiutato)
            << caso.nome;
        EXPECT_EQ(u.testi(), QStringList{caso.messaggio}) << caso.nome;
        EXPECT_FALSE(esiste_bilancio_prova("Tetto")) << caso.nome;
    }
}

} // namespace test_registro_straordinari_cpp
