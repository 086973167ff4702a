/*
 * Tests the payment slips from the choice of due entries to the printed pages. Entries are written
 * to the test condominium, a selection fills the StatoModulo with their keys, and printing turns
 * them into documents through a named template, which the helpers read back as lines of text. Two
 * tests drive the windows BOLL1 and BOLL8 instead, running stampa() with something missing and
 * comparing the messages collected in u. Those messages pile up between runs, so they are cleared
 * before a new group is checked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>

#include "BOLL1.h"
#include "BOLL8.h"
#include "DataModulo.h"
#include "bollettini.h"
#include "campo_data.h"
#include "contesto.h"
#include "date.h"
#include "moduli_prova.h"
#include "selezione_scadenze.h"

namespace test_bollettini_cpp {

using namespace moduli_prova;

// Every test starts with two people and two templates but no entries of these people; each test
// writes its own, so the expected keys are known.
class Bollettini : public CondominioTest {
protected:
    Bollettini() {
        flag_euro = VALUTA_EURO;
        // One name in capitals and one in small letters, because the name order under test puts
        // capitals first: ZETA comes before alfa.
        zeta = cond.persona("ZETA ZENO");
        alfa = cond.persona("alfa aldo");
        registra_modulo_prova("Nome", modulo_di_prova({codice("01") + codice("16") + codice("15")}));
        // Three rows, but [50] grows into one line per entry and [51] gives the total, so a page
        // has two lines more than its entries.
        registra_modulo_prova("Riepilogo", modulo_di_prova({codice("01"), codice("50"), codice("51")}));
    }

    // Writes one entry and returns its key, which the tests compare with the selection or with the
    // printed reference.
    QString scadenza(const QString& unita, const QString& persona, const QString& data, std::int16_t tipo,
                     double dare, const QString& descrizione = "Rata", std::int16_t saldata = 0,
                     const QString& riferimento = "*") {
        Scadenza s;
        s.unita = unita;
        s.persona = persona;
        s.data = data;
        // "*" means the reference date equals the due date; any other argument is stored as given,
        // so a test can also leave it out.
        s.data_riferimento = riferimento == "*" ? data : riferimento;
        s.tipo = tipo;
        s.dare = dare;
        s.descrizione = descrizione;
        s.saldata = saldata;
        return cond.scrivi_scadenza(s);
    }

    // The first line of each page printed last: name, reference and date.
    QStringList prime_righe(StatoModulo& s) {
        QStringList r;
        // value(0) yields an empty string for a page without lines, and simplified() removes the
        // blanks that codice() adds after each code.
        for (const QStringList& p : pagine_stampate(s))
            r << p.value(0).simplified();
        return r;
    }

    QString zeta, alfa;
};

// Of the eight entries five are printed: the one with nothing owed, the payment and the
// extraordinary instalment drop out, while the settled one stays. z1b is written before z1a, so
// only the unit, 01001 before 01003, can explain their order; z2 comes last for ZETA because the
// date counts before the unit.
TEST_F(Bollettini, OrdineNominativoMaiuscoleInnanziEUnitaAParita) {
    const QString a1 = scadenza("01003", alfa, "20240131", TIPO_RATA_PREVENTIVO, 10);
    const QString z2 = scadenza("01002", zeta, "20240430", TIPO_RATA_PREVENTIVO, 10);
    const QString z1b = scadenza("01003", zeta, "20240131", TIPO_RATA_PREVENTIVO, 10);
    const QString z1a = scadenza("01001", zeta, "20240131", TIPO_RATA_PREVENTIVO, 10);
    scadenza("01001", zeta, "20240131", TIPO_RATA_PREVENTIVO, 0); // nothing owed
    const QString saldata = scadenza("01001", alfa, "20240430", TIPO_RATA_PREVENTIVO, 5, "Rata", 1);
    scadenza("01001", alfa, "20240131", TIPO_PAGAMENTO, 10);
    scadenza("01001", alfa, "20240131", TIPO_RATA_STRAORDINARIO, 10);

    StatoModulo s;
    s.nome_modulo = "Nome";
    SceltaScadenze tutte;
    tutte.tutte_le_rate = true;
    stampa_bollettini(s, tutte, true, false, {});
    // The slip prints the key as a number, without leading zeros.
    auto rif = [](const QString& k) { return QString::number(k.toInt()); };
    EXPECT_EQ(prime_righe(s),
              (QStringList{"ZETA ZENO " + rif(z1a) + " 31/01/2024", "ZETA ZENO " + rif(z1b) + " 31/01/2024",
                           "ZETA ZENO " + rif(z2) + " 30/04/2024", "alfa aldo " + rif(a1) + " 31/01/2024",
                           "alfa aldo " + rif(saldata) + " 30/04/2024"}));

    // In unit order, one instalment date only.
    SceltaScadenze gennaio;
    // tutte_le_rate stays unset here, so the date filters and both April entries go. a1 and z1b
    // share unit 01003 and the date, and alfa now precedes ZETA, the reverse of the name order.
    gennaio.data = "20240131";
    stampa_bollettini(s, gennaio, false, false, {});
    EXPECT_EQ(prime_righe(s),
              (QStringList{"ZETA ZENO " + rif(z1a) + " 31/01/2024", "alfa aldo " + rif(a1) + " 31/01/2024",
                           "ZETA ZENO " + rif(z1b) + " 31/01/2024"}));
}

TEST_F(Bollettini, SpeseIndividualiPerDescrizioneSenzaSpaziNeMaiuscole) {
    const QString k = scadenza("01001", zeta, "20240315", TIPO_ADDEBITO_INDIVIDUALE, 40, "Pulizia scale ");
    // Same description but one day later, so only the date can exclude it.
    scadenza("01002", zeta, "20240316", TIPO_ADDEBITO_INDIVIDUALE, 40, "Pulizia scale");
    SceltaScadenze scelta;
    scelta.genere = GenereScadenze::Individuali;
    scelta.descrizione = "  pulizia SCALE";
    scelta.data = "20240315";
    StatoModulo s;
    // Called without printing, to look at the selected keys and their sort keys, which are the
    // name followed by the date.
    seleziona_scadenze(s, scelta);
    EXPECT_EQ(s.scadenze_selezionate, std::vector<QString>{k});
    EXPECT_EQ(s.chiavi_ordinamento, std::vector<QString>{"ZETA ZENO20240315"});
}

TEST_F(Bollettini, FinestraControlliInOrdine) {
    auto w = apri<BOLL1>("g1");
    w->show();
    QApplication::setActiveWindow(w.get());
    EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "combo2")), (QStringList{"Nome", "Riepilogo"}));
    EXPECT_EQ(controllo<QComboBox>(w.get(), "Combo3")->currentText(), "1");
    EXPECT_FALSE(controllo(w.get(), "text2")->isEnabled());
    for (const char* scelto : {"Option1", "Option6", "Option8", "Option10", "Option11"})
        EXPECT_TRUE(controllo<QRadioButton>(w.get(), scelto)->isChecked()) << scelto;
    EXPECT_TRUE(controllo(w.get(), "text1")->isEnabled());
    // Extraordinary, only one date, no date and no budget: the date first.
    controllo<QRadioButton>(w.get(), "Option2")->setChecked(true);
    // Option2 swaps the two fields: text2 becomes usable and text1 is disabled.
    EXPECT_TRUE(controllo(w.get(), "text2")->isEnabled());
    EXPECT_FALSE(controllo(w.get(), "text1")->isEnabled());
    // Each run stops at the first thing missing and shows one message. The choices made between
    // runs lift one requirement at a time, so four runs give exactly four messages in this order.
    w->stampa();
    controllo<QRadioButton>(w.get(), "Option7")->setChecked(true);
    w->stampa();
    controllo<QRadioButton>(w.get(), "Option3")->setChecked(true);
    controllo<QLineEdit>(w.get(), "text4")->setText("15/03/2024");
    w->stampa();
    controllo<QRadioButton>(w.get(), "Option1")->setChecked(true);
    controllo<QRadioButton>(w.get(), "option5")->setChecked(true);
    // With Option1 and option5 neither date, budget nor description is asked for, which leaves the
    // template as the only thing missing.
    w->stampa();
    EXPECT_EQ(u.testi(),
              (QStringList{"Non è stata inserita la data", "Non è stato inserito il bilancio straordinario",
                           "Non è stata inserita la descrizione", "Non è stato scelto il modulo"}));

    // One slip per person needs "[50]".
    u.messaggi.clear();
    scadenza("01001", zeta, "20240131", TIPO_RATA_PREVENTIVO, 10);
    controllo<QComboBox>(w.get(), "combo2")->setCurrentText("Nome");
    // This box asks for one slip per person, which "Nome" cannot print as it lacks [50].
    controllo<QCheckBox>(w.get(), "check2")->setChecked(true);
    w->stampa();
    EXPECT_EQ(u.testi(),
              QStringList{"Il modulo di stampa selezionato non include il codice [50] indispensabile "
                          "per la stampa di più scadenze dello stesso nominativo"});
    EXPECT_TRUE(w->stato().documenti.isEmpty());
    // The refusal leaves the focus on the template list, where the choice has to be changed.
    EXPECT_EQ(w->focusWidget(), controllo(w.get(), "combo2"));

    controllo<QComboBox>(w.get(), "combo2")->setCurrentText("Riepilogo");
    w->stampa();
    ASSERT_EQ(w->stato().documenti.size(), 1);
    EXPECT_EQ(w->stato().stampa().numero_pagine(), 1);
    EXPECT_EQ(w->focusWidget(), controllo(w.get(), "Command2"));

    // The issue date takes no prefill on entry; emptied and left, it is today.
    auto* emissione = controllo<campo_data>(w.get(), "text6");
    emissione->clear();
    // The event is sent straight to the field, so its entry handling runs without a real change of
    // focus.
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(emissione, &entra);
    EXPECT_EQ(emissione->testo(), "__/__/____");
    // verifica() is what writes today's date into the empty field, so it has to run before the
    // text is compared.
    EXPECT_TRUE(emissione->verifica());
    EXPECT_EQ(emissione->testo(), oggi());
}

TEST_F(Bollettini, RiepilogoDelPeriodoEstremiInclusi) {
    // Three entries of ZETA belong to March, two of them on its first and last day. The others
    // carry amounts that would spoil the total of 60,50 if one slipped in.
    const QString primo = scadenza("01001", zeta, "20240301", TIPO_RATA_PREVENTIVO, 10.5);
    scadenza("01001", zeta, "20240229", TIPO_RATA_PREVENTIVO, 99); // the day before
    const QString saldata = scadenza("01002", zeta, "20240315", TIPO_SCADENZA_MANUALE, 20, "Spese", 1);
    const QString ultimo = scadenza("01003", zeta, "20240331", TIPO_RATA_STRAORDINARIO, 30);
    scadenza("01003", zeta, "20240401", TIPO_RATA_PREVENTIVO, 99); // the day after
    scadenza("01001", zeta, "20240310", TIPO_PAGAMENTO, 0);        // a payment
    scadenza("01001", zeta, "20240310", TIPO_SALDO_PREC_PROPRIETARIO + TIPO_ASSORBITO, 60);
    // The due date lies inside the period, yet the entry is left out: without a reference date it
    // does not count.
    scadenza("01001", zeta, "20240310", TIPO_RATA_PREVENTIVO, 60, "Rata", 0, ""); // no reference date
    scadenza("01001", alfa, "20240320", TIPO_RATA_PREVENTIVO, 7);

    StatoModulo s;
    // The selection covers the current person only, which is why the entry of alfa is missing from
    // it.
    s.nominativo_corrente = zeta;
    seleziona_scadenze_periodo(s, "20240301", "20240331");
    EXPECT_EQ(s.scadenze_selezionate, (std::vector<QString>{primo, saldata, ultimo}));
    // Ends in reverse order select nothing, and the keys of the previous selection are dropped.
    seleziona_scadenze_periodo(s, "20240331", "20240301");
    EXPECT_TRUE(s.scadenze_selezionate.empty());

    s.nome_modulo = "Riepilogo";
    s.copie = "2";
    stampa_riepilogo_periodo(s, "20240301", "20240331", codici_persone_per_nome());
    const auto pagine = pagine_stampate(s);
    // Name order: ROSSI, ZETA (capitals), then alfa; ROSSI has nothing.
    ASSERT_EQ(pagine.size(), 4u);
    // The name, three entries and the total, 10,50 + 20 + 30 = 60,50. With two copies each
    // person's page comes twice in a row, so pages 0 and 1 are ZETA and 2 and 3 are alfa.
    EXPECT_EQ(pagine[0].size(), 5);
    EXPECT_EQ(pagine[0][0].trimmed(), "ZETA ZENO");
    EXPECT_EQ(pagine[0][4], "     60,50");
    EXPECT_EQ(pagine[1], pagine[0]);
    EXPECT_EQ(pagine[2][0].trimmed(), "alfa aldo");
    // With a single entry the total moves up to the third line.
    EXPECT_EQ(pagine[3][2], "      7,00");

    // Nothing in the period: nothing printed.
    s.documenti.clear();
    stampa_riepilogo_periodo(s, "20250101", "20250131", codici_persone_per_nome());
    EXPECT_TRUE(s.documenti.isEmpty());
}

TEST_F(Bollettini, FinestraRiepilogoDateEModulo) {
    auto w = apri<BOLL8>("g2a");
    auto* dal = controllo<DataModulo>(w.get(), "text1");
    auto* al = controllo<DataModulo>(w.get(), "text2");
    EXPECT_EQ(dal->testo(), "__/__/____");
    w->show();
    QApplication::setActiveWindow(w.get());
    // The focus is first moved away from the date, so finding it there afterwards shows that
    // stampa() put it back.
    controllo(w.get(), "command1")->setFocus(Qt::MouseFocusReason);
    w->stampa();
    EXPECT_EQ(u.testi(), QStringList{"La data inserita non è valida"});
    // Back in the field, which shows the prefill again.
    EXPECT_EQ(w->focusWidget(), dal);
    EXPECT_EQ(dal->testo(), maschera_anno());
    dal->setText("01/03/2024");
    al->setText("31/03/2024");
    u.messaggi.clear();
    w->stampa();
    EXPECT_EQ(u.testi(), QStringList{"Non è stato scelto il modulo"});
    u.messaggi.clear();
    controllo<QComboBox>(w.get(), "combo2")->setCurrentText("Nome");
    w->stampa();
    EXPECT_EQ(u.testi().size(), 1);
    EXPECT_TRUE(u.testi()[0].contains("[50]"));
    EXPECT_EQ(w->focusWidget(), controllo(w.get(), "combo2"));
    // Dated on the first day of the period, so the last run has something to print; an empty
    // period would give no document.
    scadenza("01001", zeta, "20240301", TIPO_RATA_PREVENTIVO, 10.5);
    controllo<QComboBox>(w.get(), "combo2")->setCurrentText("Riepilogo");
    w->stampa();
    EXPECT_EQ(w->stato().documenti.size(), 1);
}

} // namespace test_bollettini_cpp
