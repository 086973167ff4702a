/*
 * Checks a trial allocation of one amount over the units of a condominium, from the bare
 * calculation up to the window that starts it. The fixtures write units, items and building
 * weights to the archives. A request then goes through the validation alone, the run that writes
 * shares into the units' table fields, or the variant that also opens a sheet. Results are read
 * back from the archives, from the open sheet and from a scripted user that records messages and
 * beeps. The last tests drive the same path through the window's controls.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "F1Book.h"
#include "Foglio.h"
#include "RIPVIRT.h"
#include "campo_importo.h"
#include "consuntivo_prova.h"
#include "contesto.h"
#include "finestra.h"
#include "finestre_prova.h"
#include "ripartizione_virtuale.h"
#include "vmx.h"

using namespace consuntivo_prova;
using namespace finestre_prova;

namespace test_ripartizione_virtuale_cpp {

// Tail of the warning for an item whose table is gone; the item's name is put in front of it,
// hence the leading colon. The window shows the same sentence without the prefix when such an item
// is chosen.
const QString TABELLA_MANCANTE = ": La tabella corrispondente non risulta più registrata";

// Does nothing when no sheet is open. The sheet is marked unmodified before its container is
// deleted, in that order because the flag belongs to the sheet being closed.
void chiudi_foglio_virtuale() {
    if (Foglio* f = foglio_aperto()) {
        f->modificato = 0;
        delete f->contenitore();
    }
}

// Three units of 500, 300 and 200 thousandths; the first with a tenant and
// figures of an earlier run in its table fields, and a payment that must stay.
struct Semplice : ConsuntivoProva {
    Semplice() : ConsuntivoProva(dati(2023, 3)) {
        Unita a = unita_base("01", ROSSI, BIANCHI, 500);
        // The four stale figures differ from each other and from every share the tests expect, so
        // a field that a run forgets to overwrite shows up at once.
        a.consuntivo_tabelle_proprietario = 11;
        a.consuntivo_tabelle_inquilino = 12;
        a.consuntivo_tabelle_prec_proprietario = 13;
        a.consuntivo_tabelle_prec_inquilino = 14;
        a.consuntivo_pagato_proprietario = 5;
        unita("01001", a);
        unita("01002", unita_base("01", VERDI, {}, 300));
        unita("01003", unita_base("01", NERI, {}, 200));
        // The 70 is the owner's percentage: of the 500 that the first unit bears on 1000, 350 go
        // to the owner and 150 to the tenant.
        voce("Pulizia", 1, 70);
        // Table 7 is not registered in this fixture, so choosing this item brings up the missing
        // table warning.
        voce("Sparita", 7);
        // An individual item, which the allocation must refuse and the window's list must leave
        // out.
        scrivi_voce("Acqua fredda", 1, VOCE_INDIVIDUALE);
    }
};

// Two buildings weighted 600 and 400 in table 1, one unit each.
struct Super : ConsuntivoProva {
    Super() : ConsuntivoProva(dati_super({1, 1})) {
        unita("01001", unita_base("01", ROSSI, {}, 1000));
        unita("02001", unita_base("02", VERDI, {}, 1000));
        RipartizioneEdificio e1, e2;
        // The weights are filled in for table 7 as well, so a zero result for "Sparita super"
        // cannot be put down to missing weights: only the table itself is absent.
        e1.quote[1] = e1.quote[7] = 600;
        e2.quote[1] = e2.quote[7] = 400;
        scrivi_record(nome_file_condominio("ted"), "01", e1);
        scrivi_record(nome_file_condominio("ted"), "02", e2);
        voce("Pulizia", 1);
        // Same table as "Pulizia" but with supercondominium scope: it is spread over both
        // buildings by their weights, while "Pulizia" needs one building to be chosen.
        voce("Giardino", 1, 100, AMBITO_SUPERCONDOMINIO);
        voce("Sparita super", 7, 100, AMBITO_SUPERCONDOMINIO);
    }
};

// The building is left empty by default, which stands for no choice made; that is valid for a
// simple condominium and for supercondominium items.
RichiestaVirtuale richiesta(double importo, const QString& voce, const QString& edificio = {}) {
    return {Valuta::da_double(importo), voce, edificio};
}

// Records whether an action held the data when each message was shown.
struct UtenteCheGuardaLAzione : UtenteScriptato {
    // One entry per message, in the order shown, so it can be compared side by side with the
    // recorded texts.
    std::vector<bool> in_azione;
    int messaggio(const QString& testo, int stile, const QString& titolo) override {
        // Sampled before the base class handles the message, so the value is the state at the
        // moment of showing. The base call must stay, as it does the recording that testi() and
        // the beep count rely on.
        in_azione.push_back(vmx::VmxInAzione());
        return UtenteScriptato::messaggio(testo, stile, titolo);
    }
};

} // namespace test_ripartizione_virtuale_cpp

using namespace test_ripartizione_virtuale_cpp;

// Both amounts run on the same fixture, so the second pass also proves that shares replace the
// earlier ones instead of adding up: the first owner goes from 350 to -35, not to 315.
TEST(RipartizioneVirtuale, QuoteLasciateNelleUnitaAncheNegative) {
    Semplice c;
    for (double importo : {1000.0, -100.0}) {
        SCOPED_TRACE(importo);
        const auto r = ripartizione_virtuale(richiesta(importo, "Pulizia"));
        ASSERT_TRUE(r);
        // The units' thousandths add up to 1000, so each expected share is its part of 1000 scaled
        // by this factor; for -100 it is -0.1 and 350 becomes -35.
        const double k = importo / 1000;
        const Unita a = c.leggi_unita("01001");
        EXPECT_DOUBLE_EQ(a.consuntivo_tabelle_proprietario, 350 * k);
        EXPECT_DOUBLE_EQ(a.consuntivo_tabelle_inquilino, 150 * k);
        EXPECT_EQ(a.consuntivo_tabelle_prec_proprietario, 0);
        EXPECT_EQ(a.consuntivo_tabelle_prec_inquilino, 0);
        // The payment is not a table field, so it must survive the clearing that precedes each
        // allocation.
        EXPECT_EQ(a.consuntivo_pagato_proprietario, 5);
        // No tenant: the whole share is the owner's.
        EXPECT_DOUBLE_EQ(c.leggi_unita("01002").consuntivo_tabelle_proprietario, 300 * k);
        EXPECT_EQ(c.leggi_unita("01002").consuntivo_tabelle_inquilino, 0);
        EXPECT_DOUBLE_EQ(c.leggi_unita("01003").consuntivo_tabelle_proprietario, 200 * k);
        ASSERT_EQ(r->unita.size(), 3u);
        EXPECT_EQ(r->unita[0].second, a); // what the sheet lists is what was written
    }
    // Checked after both passes: neither the positive nor the negative amount may produce a
    // message.
    EXPECT_TRUE(c.utente.messaggi.empty());
    // Nothing registered anywhere.
    EXPECT_TRUE(chiavi_record(nome_file_gestione("mc")).isEmpty());
    EXPECT_TRUE(chiavi_record(nome_file_gestione("sd")).isEmpty());
}

// Table-driven: each refusal is tried at three levels, validation, run and run with sheet, and all
// must agree. Accepted rows stop at the validation, so they leave the units untouched for the rows
// that follow.
TEST(RipartizioneVirtuale, Rifiuti) {
    struct Caso {
        const char* nome;
        double importo;
        QString voce;
        QString edificio;
        // Picks the fixture the row runs on: true for the two-building one, false for the simple
        // one.
        bool super;
        const char* testo; // nullptr: accepted
        CampoLinea campo;
        bool beep;
    };
    // The row with neither amount nor item fixes the order of the checks: the amount comes first.
    // "Pulizi" shows that a partial name is no match, and "03" that a building code beyond the two
    // existing ones counts as no choice.
    const Caso casi[] = {
        {"importo 0", 0, "Pulizia", "", false, "Non è stato inserito l'importo", CampoLinea::Importo, true},
        {"importo 0 prima della voce", 0, "", "", false, "Non è stato inserito l'importo",
         CampoLinea::Importo, true},
        {"voce vuota", 10, "", "", false, "Non è stata inserita la voce di spesa", CampoLinea::Voce, false},
        {"voce inesistente", 10, "Pulizi", "", false, "Non è stata inserita la voce di spesa",
         CampoLinea::Voce, false},
        {"voce individuale", 10, "Acqua fredda", "", false, "Non è stata inserita la voce di spesa",
         CampoLinea::Voce, false},
        {"semplice senza edificio", 10, "Pulizia", "", false, nullptr, CampoLinea::Nessuno, false},
        {"negativo", -10, "Pulizia", "", false, nullptr, CampoLinea::Nessuno, false},
        {"edificio mancante", 10, "Pulizia", "", true, "Non è stato inserito l'edificio",
         CampoLinea::Edificio, true},
        {"edificio oltre il numero", 10, "Pulizia", "03", true, "Non è stato inserito l'edificio",
         CampoLinea::Edificio, true},
        {"edificio scelto", 10, "Pulizia", "02", true, nullptr, CampoLinea::Nessuno, false},
        {"voce del supercondominio", 10, "Giardino", "", true, nullptr, CampoLinea::Nessuno, false},
    };
    // One fixture per kind, built afresh and released before the next, with the rows of the other
    // kind skipped.
    for (bool super : {false, true}) {
        std::unique_ptr<ConsuntivoProva> c;
        if (super)
            c = std::make_unique<Super>();
        else
            c = std::make_unique<Semplice>();
        // Taken once for all rows; it stays a valid reference because no row of this loop is
        // allowed to write to the units.
        const Unita prima = c->leggi_unita("01001");
        for (const Caso& k : casi) {
            if (k.super != super) continue;
            SCOPED_TRACE(k.nome);
            const auto rifiuto = verifica_ripartizione_virtuale(richiesta(k.importo, k.voce, k.edificio));
            if (!k.testo) {
                EXPECT_FALSE(rifiuto);
                continue;
            }
            ASSERT_TRUE(rifiuto);
            EXPECT_EQ(rifiuto->testo, QString::fromUtf8(k.testo));
            EXPECT_EQ(rifiuto->campo, k.campo);
            // The run refuses alike and writes nothing; its window's run shows the message.
            EXPECT_FALSE(ripartizione_virtuale(richiesta(k.importo, k.voce, k.edificio)));
            EXPECT_EQ(c->leggi_unita("01001"), prima);
            // Reset so that the texts, the first message and the beep count below belong to the
            // next call alone.
            c->utente.messaggi.clear();
            c->utente.beep_suonati = 0;
            EXPECT_FALSE(esegui_ripartizione_virtuale(richiesta(k.importo, k.voce, k.edificio), "x"));
            EXPECT_EQ(c->utente.testi(), QStringList{QString::fromUtf8(k.testo)});
            EXPECT_EQ(c->utente.messaggi.at(0).stile, 48);
            EXPECT_EQ(c->utente.messaggi.at(0).titolo, "Errore");
            EXPECT_EQ(c->utente.beep_suonati, k.beep ? 1 : 0);
            EXPECT_EQ(foglio_aperto(), nullptr);
        }
    }
}

TEST(RipartizioneVirtuale, TabellaMancanteAvvisataPrimaDellAzione) {
    Super c;
    // Stands in for the fixture's user during the first run only, to learn whether data was held
    // at each message.
    UtenteCheGuardaLAzione u;
    imposta_utente(&u);
    // A missing table is a warning, not a refusal: the run still returns a result.
    ASSERT_TRUE(ripartizione_virtuale(richiesta(100, "Sparita super")));
    // The fixture's recorder goes back in place at once, because u is a local object of this test
    // and later messages belong to the fixture.
    imposta_utente(&c.utente);
    // Once per building the allocation visits, none of them while the data is held.
    EXPECT_EQ(u.testi(),
              QStringList({"Sparita super" + TABELLA_MANCANTE, "Sparita super" + TABELLA_MANCANTE}));
    EXPECT_EQ(u.in_azione, std::vector<bool>({false, false}));
    EXPECT_EQ(u.beep_suonati, 2);
    // The units are still cleared, nothing allocated.
    EXPECT_EQ(c.leggi_unita("01001").consuntivo_tabelle_proprietario, 0);
    // A supercondominium item over both buildings by their weights.
    ASSERT_TRUE(ripartizione_virtuale(richiesta(1000, "Giardino")));
    // Each building has a single unit holding all 1000 thousandths and no tenant, so the
    // building's weight is also the owner's share: 1000 * 600 / 1000 = 600.
    EXPECT_EQ(c.leggi_unita("01001").consuntivo_tabelle_proprietario, 600);
    EXPECT_EQ(c.leggi_unita("02001").consuntivo_tabelle_proprietario, 400);
    // A building item on the building chosen; the other building's unit is cleared.
    ASSERT_TRUE(ripartizione_virtuale(richiesta(1000, "Pulizia", "02")));
    EXPECT_EQ(c.leggi_unita("01001").consuntivo_tabelle_proprietario, 0);
    EXPECT_EQ(c.leggi_unita("02001").consuntivo_tabelle_proprietario, 1000);
}

TEST(RipartizioneVirtuale, ScritturaFallitaNonLasciaNulla) {
    Semplice c;
    // A successful run first, so that there are non-zero shares to lose. The failing run with 500
    // would halve them, 350 to 175 for the first owner, and any partial write would be visible in
    // the comparison.
    ASSERT_TRUE(ripartizione_virtuale(richiesta(1000, "Pulizia")));
    const Unita a = c.leggi_unita("01001");
    const Unita b = c.leggi_unita("01002");
    // The third unit's write fails: the first two units keep their earlier shares.
    vmx::VmxGuastoScrittura(3, vmx::VMX_ERRORE_DISCO);
    EXPECT_FALSE(ripartizione_virtuale(richiesta(500, "Pulizia")));
    // Switches the simulated failure off before the units are read back, so that it cannot reach
    // later operations or tests.
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_EQ(c.leggi_unita("01001"), a);
    EXPECT_EQ(c.leggi_unita("01002"), b);
    ASSERT_FALSE(c.utente.messaggi.empty());
    EXPECT_EQ(c.utente.messaggi.back().titolo, "Errore durante operazione sugli archivi");
}

// In the simple sheet each unit takes three rows starting at row 5: unit, owner, tenant. The units
// therefore start at rows 5, 8 and 11, and the closing line falls on row 14.
TEST(FoglioRipartizioneVirtuale, SempliceESupercondominio) {
    {
        Semplice c;
        // After a takeover the incoming owner is named.
        Unita t = c.leggi_unita("01003");
        // The change of owner alters only the name in row 12; the amount stays the unit's whole
        // 200.
        t.subentro_proprietario = 1;
        t.nuovo_proprietario = BIANCHI;
        c.unita("01003", t);
        ASSERT_TRUE(esegui_ripartizione_virtuale(richiesta(1000, "Pulizia"), "Titolo"));
        ASSERT_NE(foglio_aperto(), nullptr);
        const F1Book& f = foglio_aperto()->libro();
        EXPECT_EQ(f.testo(1, 1), "Titolo");
        EXPECT_EQ(f.testo(3, 1), "Unità");
        EXPECT_EQ(f.testo(3, 4), "Interno");
        EXPECT_EQ(f.testo(4, 1), "Proprietario/Inquilino");
        EXPECT_EQ(f.testo(4, 5), "Importo");
        EXPECT_TRUE(f.font(4, 5).grassetto);
        EXPECT_EQ(f.stile(5, 3).alto.stile, 2);
        EXPECT_EQ(f.testo(5, 1), "Appartamento");
        EXPECT_EQ(f.testo(6, 1), "ROSSI MARIO");
        EXPECT_EQ(f.numero(6, 5), 350);
        EXPECT_EQ(f.testo(7, 1), "BIANCHI ANNA");
        EXPECT_EQ(f.numero(7, 5), 150);
        EXPECT_EQ(f.stile(8, 1).alto.stile, 2);
        EXPECT_EQ(f.testo(9, 1), "VERDI LUCA");
        // A unit without tenant keeps its tenant row: empty name, 0.
        EXPECT_EQ(f.testo(10, 1), "");
        EXPECT_EQ(f.tipo(10, 5), Cella::Numero);
        EXPECT_EQ(f.numero(10, 5), 0);
        EXPECT_EQ(f.testo(12, 1), "BIANCHI ANNA");
        EXPECT_EQ(f.numero(12, 5), 200);
        EXPECT_EQ(f.stile(14, 5).alto.stile, 2); // the last unit's line, and no totals under it
        EXPECT_EQ(f.tipo(14, 5), Cella::Vuota);
        EXPECT_EQ(f.tipo(16, 5), Cella::Vuota);
        // The number format follows the currency in force, so the expectation is chosen from the
        // same flag instead of assuming euros.
        EXPECT_EQ(f.formato(6, 5), flag_euro == VALUTA_EURO ? "#.##0,00" : "#.##0");
        EXPECT_EQ(f.riga_attiva(), 1);
        chiudi_foglio_virtuale();
    }
    Super c;
    ASSERT_TRUE(esegui_ripartizione_virtuale(richiesta(1000, "Giardino"), "Titolo"));
    ASSERT_NE(foglio_aperto(), nullptr);
    const F1Book& f = foglio_aperto()->libro();
    // With buildings, a heading row comes before the two column headings, so the first unit starts
    // at row 6 instead of 5 and its owner at 7.
    EXPECT_EQ(f.testo(3, 1), "Edificio 1");
    EXPECT_EQ(f.testo(4, 1), "Unità");
    EXPECT_EQ(f.testo(5, 5), "Importo");
    EXPECT_EQ(f.testo(6, 1), "Appartamento");
    EXPECT_EQ(f.numero(7, 5), 600);
    // Building 2 under its own headings, two rows below the last line.
    EXPECT_EQ(f.testo(10, 1), "Edificio 2");
    EXPECT_EQ(f.testo(11, 2), "Scala");
    EXPECT_EQ(f.testo(12, 1), "Proprietario/Inquilino");
    EXPECT_TRUE(f.font(10, 1).grassetto);
    EXPECT_TRUE(f.font(12, 5).grassetto);
    EXPECT_EQ(f.stile(13, 1).alto.stile, 2);
    EXPECT_EQ(f.testo(14, 1), "VERDI LUCA");
    EXPECT_EQ(f.numero(14, 5), 400);
    chiudi_foglio_virtuale();
}

TEST(FinestraRIPVIRT, CondominioSempliceDalRegistro) {
    Semplice c;
    verifica_controlli("aj9", "Ripartitore virtuale spesa",
                       {{"Label2", "Voce di spesa"},
                        {"combo1", ""},
                        {"Label4", ""},
                        {"Label5", "Tabella"},
                        {"Label6", ""},
                        {"Label7", "Ripartizione"},
                        {"combo2", ""},
                        {"Label9", "Edificio"},
                        {"Combo200", ""},
                        {"text3", ""},
                        {"Label8", "Importo"},
                        {"command1", "OK"},
                        {"Command2", "&Annulla"}});
    auto w = apri<RIPVIRT>("aj9");
    ASSERT_TRUE(w);
    // The window must be shown first: Qt reports a control as not visible while its parent window
    // is hidden, which would make the visibility checks meaningless.
    mostra_finestra_funzione(w.get());
    auto* voci = controllo<QComboBox>(w.get(), "combo1");
    // Ordinary items only.
    EXPECT_EQ(finestre_prova::voci(voci), QStringList({"Pulizia", "Sparita"}));
    EXPECT_FALSE(controllo<QWidget>(w.get(), "combo2")->isVisible());
    EXPECT_FALSE(controllo<QWidget>(w.get(), "Label6")->isVisible());
    EXPECT_TRUE(controllo<QWidget>(w.get(), "Label4")->isVisible());

    // An item registered meanwhile is offered when the list opens.
    c.voce("Luce", 1);
    // Opening the list is what reloads it; it is closed again straight away because only its
    // content matters. The new item lands in alphabetical order.
    voci->showPopup();
    voci->hidePopup();
    EXPECT_EQ(finestre_prova::voci(voci), QStringList({"Luce", "Pulizia", "Sparita"}));

    // The warning comes on choosing the item, before OK is pressed, and the table's description is
    // left empty.
    scegli(voci, "Sparita");
    EXPECT_EQ(c.utente.testi(), QStringList{"La tabella corrispondente non risulta più registrata"});
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label4")->text(), "");
    scegli(voci, "Pulizia");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label4")->text(), "Generale");

    auto* importo = controllo<campo_importo>(w.get(), "text3");
    auto* ok = controllo<QAbstractButton>(w.get(), "command1");
    ok->click();
    EXPECT_EQ(c.utente.testi().last(), "Non è stato inserito l'importo");
    importo->setText("1000");
    // Typed text that matches no item must be refused like an empty choice, even though a valid
    // item was selected just before.
    voci->setEditText("Nessuna");
    ok->click();
    EXPECT_EQ(c.utente.testi().last(), "Non è stata inserita la voce di spesa");
    EXPECT_EQ(foglio_aperto(), nullptr);
    scegli(voci, "Pulizia");
    ok->click();
    ASSERT_NE(foglio_aperto(), nullptr);
    // The sheet's title takes the amount as the field displays it, so it is compared with the
    // field's text and not with the "1000" typed in.
    EXPECT_EQ(foglio_aperto()->libro().testo(1, 1),
              "Ripartizione spesa: Pulizia  Tabella: Generale  Importo: " + importo->text());
    EXPECT_EQ(foglio_aperto()->libro().numero(6, 5), 350);
    EXPECT_TRUE(w->isVisible()); // open for another run
    EXPECT_DOUBLE_EQ(c.leggi_unita("01002").consuntivo_tabelle_proprietario, 300);
    chiudi_foglio_virtuale();
    controllo<QAbstractButton>(w.get(), "Command2")->click();
    EXPECT_FALSE(w->isVisible());
}

TEST(FinestraRIPVIRT, SupercondominioChiedeLEdificio) {
    Super c;
    auto w = apri<RIPVIRT>("aj9");
    ASSERT_TRUE(w);
    mostra_finestra_funzione(w.get());
    auto* voci = controllo<QComboBox>(w.get(), "combo1");
    auto* edifici = controllo<QComboBox>(w.get(), "combo2");
    auto* codici = controllo<QComboBox>(w.get(), "Combo200");
    EXPECT_TRUE(edifici->isVisible());
    EXPECT_FALSE(codici->isVisible());
    EXPECT_EQ(finestre_prova::voci(edifici), QStringList({"Edificio 1", "Edificio 2"}));
    // The hidden list holds the building codes in the same order as the visible names, so the two
    // lists correspond row by row.
    EXPECT_EQ(finestre_prova::voci(codici), QStringList({"01", "02"}));
    controllo<campo_importo>(w.get(), "text3")->setText("1000");

    // The item's scope decides whether a building can be chosen: a supercondominium item disables
    // the list, a building item enables it again.
    scegli(voci, "Giardino");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label6")->text(), "Supercondominio ");
    EXPECT_FALSE(edifici->isEnabled());
    scegli(voci, "Pulizia");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label6")->text(), "Singolo edificio");
    EXPECT_TRUE(edifici->isEnabled());
    controllo<QAbstractButton>(w.get(), "command1")->click();
    EXPECT_EQ(c.utente.testi().last(), "Non è stato inserito l'edificio");
    scegli(edifici, "Edificio 2");
    controllo<QAbstractButton>(w.get(), "command1")->click();
    ASSERT_NE(foglio_aperto(), nullptr);
    EXPECT_EQ(c.leggi_unita("02001").consuntivo_tabelle_proprietario, 1000);
    EXPECT_EQ(c.leggi_unita("01001").consuntivo_tabelle_proprietario, 0);
    chiudi_foglio_virtuale();
    // Delete clears the building choice.
    edifici->setFocus();
    // Sent straight to the list and handled before sendEvent returns, so the event can live on the
    // stack and the selection can be checked right after.
    QKeyEvent canc(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(edifici, &canc);
    EXPECT_EQ(edifici->currentIndex(), -1);
}
