/*
 * Tests receipts printed from a ledger entry (BOLL3), receipts typed by hand (BOLL4) and templates
 * filled for a list of persons. The fixture registers one template under a fixed name, and the
 * window tests pick it by that name, call stampa() and read the pages back as rows of fixed-width
 * text. Those rows show the width of each code, so a change of layout shows up as a shifted
 * column. The two window tests that print also check which fields are emptied afterwards, and the
 * third test checks that a refused print leaves them alone.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>

#include "BOLL3.h"
#include "BOLL4.h"
#include "campo_importo.h"
#include "contesto.h"
#include "moduli_prova.h"
#include "ricevute.h"

namespace test_ricevute_cpp {

using namespace moduli_prova;

class Ricevute : public CondominioTest {
protected:
    // The template is registered before a test body opens a window, so its name can be picked in
    // combo2. The braces hold one string per printed row, which is why the tests index
    // pagine[0][0] to pagine[0][3] in this order: name, reference and description, then the unit's
    // fields, then the two amounts, then the amount in words.
    Ricevute() {
        flag_euro = VALUTA_EURO;
        // A template made for slips: every code of a due and of a unit.
        registra_modulo_prova("Ricevuta",
                              modulo_di_prova({codice("01") + "|" + codice("16") + "|" + codice("19") + "|",
                                               codice("10") + codice("11") + codice("12") + codice("13") +
                                                   codice("14") + codice("15") + codice("16") + "|",
                                               codice("17") + "|" + codice("18") + "|", codice("28")}));
    }
};

// Looks up the entry first through cerca_riferimento and then through the window. The number is
// the ledger key without its leading zeros, so 123 finds "00000123". The entry is a payment
// already settled, and it still has to be found and printed.
TEST_F(Ricevute, RiferimentoTrovatoQualunqueVoceEStampato) {
    Scadenza pagamento;
    pagamento.unita = "01002";
    pagamento.persona = "00051";
    pagamento.data = "20240205";
    pagamento.tipo = TIPO_PAGAMENTO;
    pagamento.saldata = 1;
    pagamento.dare = 300;
    pagamento.descrizione = "Pagamento rata";
    cond.scrivi_scadenza(pagamento, "00000123");

    const RiferimentoTrovato t = cerca_riferimento(123);
    EXPECT_TRUE(t.trovato);
    EXPECT_EQ(t.nominativo, "ROSSI MARIO");
    EXPECT_EQ(t.posizione, "A     2     2");
    EXPECT_EQ(t.importo, "300,00");
    EXPECT_FALSE(cerca_riferimento(124).trovato);
    // One beep in total for the two lookups, and no message: a number that isn't found is
    // signalled by sound alone.
    EXPECT_EQ(u.beep_suonati, 1);
    EXPECT_TRUE(u.testi().isEmpty());

    auto w = apri<BOLL3>("g3");
    EXPECT_TRUE(controllo(w.get(), "Label7")->isHidden());
    controllo<QLineEdit>(w.get(), "text2")->setText("123");
    w->cerca();
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label3")->text(), "ROSSI MARIO");
    EXPECT_EQ(controllo<QLabel>(w.get(), "Label9")->text(), "Pagamento rata");
    controllo<QComboBox>(w.get(), "combo2")->setCurrentText("Ricevuta");
    // Three copies make one document of three pages, not three documents.
    controllo<QComboBox>(w.get(), "Combo3")->setCurrentText("3");
    w->stampa();
    ASSERT_EQ(w->stato().documenti.size(), 1);
    const auto pagine = pagine_stampate(w->stato());
    ASSERT_EQ(pagine.size(), 3u);
    // Code 01 fills 30 columns, 16 fills 7 and 19 fills 40, so 123 is followed by four blanks
    // before the bar.
    EXPECT_EQ(pagine[0][0], QString("ROSSI MARIO").leftJustified(30) + "|123    |" +
                                QString("Pagamento rata").leftJustified(40) + "|");
    EXPECT_EQ(pagine[0][3], QString("trecento,00").leftJustified(80));
    // Once printed, the reference goes back to 0 and the name found is cleared, so the window no
    // longer holds the entry just printed.
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "text2")->text(), "0");
    EXPECT_TRUE(controllo<QLabel>(w.get(), "Label3")->text().isEmpty());
}

// Walks through the conditions for printing in turn: without a name the call returns silently,
// with a name but no template it shows a message, and with both it prints one page. The amount is
// typed at the start and has to survive the first two attempts.
TEST_F(Ricevute, ManualeImportoDigitatoECampiDiUnitaVuoti) {
    auto w = apri<BOLL4>("g4");
    auto* importo = controllo<campo_importo>(w.get(), "text2");
    importo->setText("234,56");
    // No name chosen: nothing happens.
    w->stampa();
    EXPECT_TRUE(u.testi().isEmpty());
    EXPECT_TRUE(w->stato().documenti.isEmpty());
    auto* nomi = controllo<QComboBox>(w.get(), "combo1");
    nomi->setCurrentIndex(nomi->findText("ROSSI MARIO"));
    w->stampa();
    EXPECT_EQ(u.testi(), QStringList{"Non è stato inserito il modulo di stampa"});
    controllo<QComboBox>(w.get(), "combo2")->setCurrentText("Ricevuta");
    controllo<QLineEdit>(w.get(), "text1")->setText("Acconto spese");
    w->stampa();
    const auto pagine = pagine_stampate(w->stato());
    ASSERT_EQ(pagine.size(), 1u);
    // A manual receipt comes from no ledger entry, so the 7 columns of the reference stay blank
    // while the name and the description are filled.
    EXPECT_EQ(pagine[0][0], QString("ROSSI MARIO").leftJustified(30) + "|" + QString(7, ' ') + "|" +
                                QString("Acconto spese").leftJustified(40) + "|");
    // The widths of codes 10 to 16 in order: 20+15+5+5+8+10+7 gives 70 blanks before the bar.
    // Blank fields keep their width, so what follows them on the row doesn't move.
    EXPECT_EQ(pagine[0][1], QString(20 + 15 + 5 + 5 + 8 + 10 + 7, ' ') + "|");
    // The same amount in two forms: code 17 gives it rounded to a whole number in 11 columns
    // (234,56 becomes 235), and code 18 gives it with its cents in 10 columns.
    EXPECT_EQ(pagine[0][2], "        235|    234,56|");
    EXPECT_EQ(pagine[0][3], QString("duecentotrentaquattro,56").leftJustified(80));
    // Ready for the next receipt of the same person.
    EXPECT_TRUE(controllo<QLineEdit>(w.get(), "text1")->text().isEmpty());
    EXPECT_EQ(importo->valore(), Valuta());
    EXPECT_EQ(nomi->currentText(), "ROSSI MARIO");
}

TEST_F(Ricevute, QuelloCheEStatoDigitatoRestaFinoAllaStampa) {
    // The template chosen in the list was deleted since (another
    // workstation): the print is refused, and what was typed stays for
    // another try; once a receipt prints the window is made ready for the next.
    Scadenza rata;
    rata.unita = "01001";
    rata.persona = "00051";
    rata.data = "20240131";
    rata.dare = 120;
    cond.scrivi_scadenza(rata, "00000123");

    auto boll3 = apri<BOLL3>("g3");
    auto* riferimento = controllo<QLineEdit>(boll3.get(), "text2");
    riferimento->setText("123");
    boll3->cerca();
    auto boll4 = apri<BOLL4>("g4");
    auto* nomi = controllo<QComboBox>(boll4.get(), "combo1");
    nomi->setCurrentIndex(nomi->findText("ROSSI MARIO"));
    auto* importo = controllo<campo_importo>(boll4.get(), "text2");
    importo->setText("234,56");
    auto* descrizione = controllo<QLineEdit>(boll4.get(), "text1");
    descrizione->setText("Acconto spese");
    // Pairs each window with its print call and a check on what was typed. The same check is
    // expected true after the refused print and false after the successful one; since it joins its
    // conditions with &&, one cleared field is enough to turn it false. That matters for BOLL4,
    // which keeps the name.
    struct Caso {
        QWidget* finestra;
        std::function<void()> stampa;
        std::function<bool()> digitato_intatto;
    } casi[] = {
        {boll3.get(), [&] { boll3->stampa(); },
         [&] {
             return riferimento->text() == "123" &&
                    controllo<QLabel>(boll3.get(), "Label3")->text() == "ROSSI MARIO";
         }},
        {boll4.get(), [&] { boll4->stampa(); },
         [&] {
             return importo->valore() == Valuta::da_double(234.56) && descrizione->text() == "Acconto spese" &&
                    nomi->currentText() == "ROSSI MARIO";
         }},
    };
    // The choice has to be made while the template is still registered. The deletion that follows
    // then leaves both windows holding a name that no longer exists.
    for (const Caso& c : casi)
        controllo<QComboBox>(c.finestra, "combo2")->setCurrentText("Ricevuta");
    ASSERT_EQ(elimina_modulo("Ricevuta"), 0);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.finestra->objectName().toStdString());
        // Both windows report to the same u, so the messages of the previous step are dropped
        // before each print.
        u.messaggi.clear();
        c.stampa();
        EXPECT_EQ(u.testi(), QStringList{"Il modulo di stampa non risulta registrato"});
        EXPECT_TRUE(c.digitato_intatto());
    }
    // Registered again under the same name but with another layout. The windows are neither
    // reopened nor touched, so this print relies on the choice and the typed values they kept.
    registra_modulo_prova("Ricevuta", modulo_di_prova({codice("01") + codice("18")}));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.finestra->objectName().toStdString());
        u.messaggi.clear();
        c.stampa();
        EXPECT_TRUE(messaggi_senza_stampa(u).isEmpty());
        EXPECT_FALSE(c.digitato_intatto());
    }
}

// Prints one page per person found, in the order of the list: three codes give two pages, with
// 00052 first and 00051 second. The unknown 09999 between them adds a message but doesn't stop the
// run.
TEST_F(Ricevute, ModuliVariSoloPersonaECondominio) {
    registra_modulo_prova("Lettera", modulo_di_prova({"Gentile " + codice("01"), codice("17") + "|",
                                                      codice("27"), codice("20") + "|" + codice("21")}));
    StatoModulo s;
    s.nome_modulo = "Lettera";
    // An empty date mask. Code 20 prints it as 10 blanks, not as underscores.
    s.data_emissione = "__/__/____";
    stampa_modulo_persone(s, {"00052", "09999", "00051"}, campi_modulo_anagrafica);
    EXPECT_EQ(u.testi().size(), 2); // the person not found, then the printer's note
    const auto pagine = pagine_stampate(s);
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[0][0], "Gentile " + QString("BIANCHI ANNA").leftJustified(30));
    // This set of fields has no amount, so code 17 leaves its 11 columns blank.
    EXPECT_EQ(pagine[0][1], QString(11, ' ') + "|");
    // Code 27 gets no value here: the row keeps the text 27] followed by 76 blanks, 79 characters
    // in all.
    EXPECT_EQ(pagine[0][2], "27]" + QString(76, ' '));
    EXPECT_EQ(pagine[0][3], QString(10, ' ') + "|" + QString("Condominio Aurora").leftJustified(40));
    EXPECT_EQ(pagine[1][0].trimmed(), "Gentile ROSSI MARIO");
}

} // namespace test_ricevute_cpp
