/*
 * Drives the template window "p1" (REGMOD2) and the ruler window "p2" (TRACMOD) through their
 * named controls, and reads the results back from the archives or the preview. In REGMOD2 one line
 * edit, RTESTA, shows one row at a time: moving Spin1 puts away the row on show and brings up
 * another, and registra() stores all the rows under the name in combo1. The tests follow that
 * cycle through saving, reloading, copying, refusals and failed writes. The ruler lines come from
 * righe_tracciato(), tested directly before its window prints them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <tuple>

#include "ANTEP.h"
#include "REGMOD2.h"
#include "Spinner.h"
#include "TRACMOD.h"
#include "archivi.h"
#include "lettori_file.h"
#include "moduli_prova.h"
#include "tracciato.h"

namespace test_finestre_moduli_cpp {

using namespace moduli_prova;

class FinestreModuli : public CondominioTest {
protected:
    FinestreModuli() { rec_param.dimensione_carattere = 10; }

    // A code entry of the list in code order.
    QString voce(QWidget* w, const char* codice) {
        // List2 is searched because its texts have a fixed shape: the label fills 45 places, a
        // blank follows, and the bracketed code takes offsets 46 to 49.
        auto* l = controllo<QListWidget>(w, "List2");
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().mid(46, 4) == QString("[") + codice + "]") return l->item(i)->text();
        // A code not in the list fails the test by name, and the empty text lets the caller run on
        // to its own checks.
        ADD_FAILURE() << codice;
        return {};
    }
    void scrivi(QWidget* w, const char* nome, const QString& testo) {
        auto* e = controllo<QLineEdit>(w, nome);
        // setText() does not pass through a line edit's validator as typed keys do, so a test can
        // put in values that typing might not allow.
        e->setText(testo);
    }
};

TEST_F(FinestreModuli, ControlliConNomiETesti) {
    // The spelling of the names mixes upper and lower case, and the other tests look the controls
    // up by these same names.
    verifica_controlli({"p1",
                        "Registrazione modulo",
                        {{"combo1", ""},
                         {"List1", ""},
                         {"List2", ""},
                         {"CSCmdBtn1", ""},
                         {"text2", ""},
                         {"text3", ""},
                         {"Option1", "Foglio singolo"},
                         {"Option2", "Modulo continuo"},
                         {"text1", ""},
                         {"Option3", "Orizzontale"},
                         {"Option4", "Verticale"},
                         {"vsViewPort1", ""},
                         {"Lab1", ""},
                         {"LAB2", ""},
                         {"RTESTA", ""},
                         {"Label1", "1"},
                         {"Spin1", ""},
                         {"combo2", ""},
                         {"Check1", ""},
                         {"Label6", "Lunghezza cm."},
                         {"command1", "&Registra"},
                         {"command4", "&Elimina"},
                         {"command6", "A&nteprima"},
                         {"Command2", "&Annulla"}}});
    verifica_controlli({"p2",
                        "Stampa tracciato per modulo",
                        {{"Text1", ""}, {"text2", ""}, {"command1", "OK"}, {"Command2", "&Annulla"}}});
}

TEST_F(FinestreModuli, ApertiraElenchiEInserimentoDeiCodici) {
    // Recorded before the window opens, since combo1 is expected to hold the template's name
    // straight after opening.
    registra_modulo_prova("Bollettino", modulo_di_prova({"x"}));
    auto w = apri<REGMOD2>("p1");
    EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "combo1")), QStringList{"Bollettino"});
    auto* l1 = controllo<QListWidget>(w.get(), "List1");
    auto* l2 = controllo<QListWidget>(w.get(), "List2");
    // Both lists carry the same 30 codes, List1 in label order and List2 in code order; one is
    // hidden while the other shows.
    ASSERT_EQ(l1->count(), 30);
    ASSERT_EQ(l2->count(), 30);
    EXPECT_EQ(l2->item(0)->text(), QString("Cognome e nome (condòmino)").leftJustified(45) + " [01] (30)");
    EXPECT_EQ(l2->item(29)->text().mid(46), "[51] (10)");
    EXPECT_EQ(l1->item(0)->text().left(2), "C."); // sorted by label
    EXPECT_TRUE(l2->isHidden());
    EXPECT_FALSE(controllo(w.get(), "text1")->isEnabled());
    EXPECT_EQ(controllo<QComboBox>(w.get(), "combo2")->count(), 65);

    auto* riga = controllo<QLineEdit>(w.get(), "RTESTA");
    // An inserted code is filled with blanks up to its printed width, so what follows stands where
    // it will print: [01] is 30 wide, hence 4 characters and 26 blanks, and [50] is 99 wide, hence
    // 4 and 95. [05] gets no filling.
    w->inserisci_codice(voce(w.get(), "05"));
    EXPECT_EQ(riga->text(), "[05]");
    w->inserisci_codice(voce(w.get(), "01"));
    EXPECT_EQ(riga->text(), "[05][01]" + QString(26, ' '));
    w->inserisci_codice(voce(w.get(), "50"));
    EXPECT_EQ(riga->text(), "[05][01]" + QString(26, ' ') + "[50]" + QString(95, ' '));
    EXPECT_EQ(w->testo_riga(1), riga->text());

    controllo<QAbstractButton>(w.get(), "CSCmdBtn1")->click();
    EXPECT_TRUE(l1->isHidden());
    EXPECT_FALSE(l2->isHidden());
}

TEST_F(FinestreModuli, RegistraRicaricaESovrascrive) {
    auto w = apri<REGMOD2>("p1");
    auto* nome = controllo<QComboBox>(w.get(), "combo1");
    nome->setEditText("Ricevuta");
    scrivi(w.get(), "text2", "60");
    scrivi(w.get(), "text3", "2");
    controllo<QRadioButton>(w.get(), "Option2")->setChecked(true);
    // A continuous form needs a length, and a zero counts as none: the save stops with a message
    // and nothing is stored.
    scrivi(w.get(), "text1", "0");
    w->registra();
    EXPECT_EQ(u.testi(), QStringList{"Non è stata inserita la lunghezza del modulo"});
    EXPECT_TRUE(nomi_moduli().isEmpty());

    scrivi(w.get(), "text1", "10,2");
    controllo<QLineEdit>(w.get(), "RTESTA")->setText("Riga uno");
    // The maximum is set directly because text3 got its value without losing the focus;
    // OgniRigaCominciaAllaColonnaUno sends the FocusOut events instead.
    controllo<Spinner>(w.get(), "Spin1")->imposta_massimo(2);
    // Moving to row 2 has to put "Riga uno" away as row 1 before RTESTA is written again;
    // otherwise the first text would be lost.
    controllo<Spinner>(w.get(), "Spin1")->imposta_valore(2);
    controllo<QLineEdit>(w.get(), "RTESTA")->setText("Riga due");
    // The bold mark belongs to the row on show, so with the spinner at 2 it ends in grassetto[2].
    controllo<QCheckBox>(w.get(), "Check1")->setChecked(true);
    w->registra();
    Modulo m;
    ASSERT_TRUE(leggi_modulo("Ricevuta", m));
    EXPECT_EQ(m.colonne, 60);
    EXPECT_EQ(m.righe, 2);
    EXPECT_EQ(m.tipo, MODULO_CONTINUO);
    EXPECT_DOUBLE_EQ(m.lunghezza, 10.2);
    EXPECT_EQ(m.orientamento, ORIENTAMENTO_ORIZZONTALE);
    EXPECT_EQ(m.testo[1], "Riga uno");
    EXPECT_EQ(m.testo[2], "Riga due");
    // Rows are numbered from 1, and one past the two asked for is stored as a single blank, not as
    // an empty text.
    EXPECT_EQ(m.testo[3], " ");
    EXPECT_EQ(m.grassetto[2], 1);
    EXPECT_EQ(voci(nome), QStringList{"Ricevuta"});
    // A successful save empties the form, which is why the name has to be entered again before
    // loading.
    EXPECT_TRUE(nome->currentText().isEmpty());
    EXPECT_TRUE(controllo<QLineEdit>(w.get(), "RTESTA")->text().isEmpty());

    // Loaded again, then saved over itself: answering NO writes nothing.
    nome->setEditText("Ricevuta");
    w->carica_modulo();
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "RTESTA")->text(), "Riga uno");
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "text1")->text(), "10,2");
    controllo<QLineEdit>(w.get(), "RTESTA")->setText("Cambiata");
    // 7 is the answer No to the question about overwriting.
    u.risposte = {7};
    w->registra();
    EXPECT_EQ(u.testi().last(), "Il modulo risulta già registrato con lo stesso nome. Vuoi sovrascrivere?");
    ASSERT_TRUE(leggi_modulo("Ricevuta", m));
    EXPECT_EQ(m.testo[1], "Riga uno");
    // Refusing keeps the edited row in the window, so the same text can then be saved under
    // another name.
    EXPECT_EQ(w->testo_riga(1), "Cambiata");

    // Under a new name: a copy, which joins the list; the first stays.
    nome->setEditText("Copia");
    w->registra();
    ASSERT_TRUE(leggi_modulo("Copia", m));
    EXPECT_EQ(m.testo[1], "Cambiata");
    ASSERT_TRUE(leggi_modulo("Ricevuta", m));
    EXPECT_EQ(m.testo[1], "Riga uno");
    // The new name goes to the end of the list; the names are not put in alphabetical order.
    EXPECT_EQ(voci(nome), (QStringList{"Ricevuta", "Copia"}));
}

// Each refusal of "&Registra" beeps, writes nothing and puts the focus in
// the field to mend: the name, the columns, the rows. Too many columns or
// rows are refused here too, as a click may follow the typing at once.
TEST_F(FinestreModuli, RifiutiDelRegistraMettonoIlFuocoNelCampo) {
    struct Caso {
        const char *nome, *colonne, *righe, *campo;
    };
    // Each case has a single wrong value, and campo names the control that must get the focus. 151
    // and 51 are one above the limits of 150 columns and 50 rows.
    const Caso casi[] = {
        {"", "60", "2", "combo1"},       {"Ricevuta", "", "2", "text2"},    {"Ricevuta", "151", "2", "text2"},
        {"Ricevuta", "60", "", "text3"}, {"Ricevuta", "60", "51", "text3"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.campo);
        // A new window for each case, so that no text or focus is left over from the case before.
        auto w = apri<REGMOD2>("p1");
        w->show();
        // focusWidget() answers for the active window, so the window is shown and made active
        // before the focus is tested.
        QApplication::setActiveWindow(w.get());
        controllo<QComboBox>(w.get(), "combo1")->setEditText(c.nome);
        scrivi(w.get(), "text2", c.colonne);
        scrivi(w.get(), "text3", c.righe);
        auto* registra = controllo<QPushButton>(w.get(), "command1");
        // The focus starts on the button, as after a click; finding it in the field afterwards
        // proves that registra() moved it.
        registra->setFocus();
        const int beep = u.beep_suonati;
        w->registra();
        EXPECT_EQ(u.beep_suonati, beep + 1);
        EXPECT_TRUE(u.testi().isEmpty());
        EXPECT_TRUE(nomi_moduli().isEmpty());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        const QWidget* fuoco = QApplication::focusWidget();
        // An editable combo box contains a line edit of its own; if the focus is on that, the
        // combo box is the control to compare.
        if (fuoco->parentWidget() && qobject_cast<QComboBox*>(fuoco->parentWidget()))
            fuoco = fuoco->parentWidget();
        EXPECT_EQ(fuoco->objectName(), c.campo);
    }
    // The length field takes two digits and one decimal, the counts whole
    // numbers, the rows none above 50.
    auto w = apri<REGMOD2>("p1");
    w->show();
    for (auto [campo, testo, atteso] :
         {std::tuple{"text1", "123", "12"}, std::tuple{"text1", "9,75", "9,7"},
          std::tuple{"text2", "1a5", "15"}, std::tuple{"text3", "345", "34"}, std::tuple{"text3", "60", "6"},
          std::tuple{"text3", "51", "5"}, std::tuple{"text3", "50", "50"}, std::tuple{"text3", "07", "07"}}) {
        auto* e = controllo<QLineEdit>(w.get(), campo);
        // text1 is disabled when the window opens, and a disabled field would take no keys.
        e->setEnabled(true);
        e->clear();
        // Keys arrive one at a time and each is judged against the text so far. For "60" the 6 is
        // taken and the 0 refused, as 60 is above 50; for "1a5" the letter is dropped and the 5
        // still goes in.
        QTest::keyClicks(e, testo);
        EXPECT_EQ(e->text(), atteso) << campo << " " << testo;
    }
}

TEST_F(FinestreModuli, RegistrazioneFallitaTieneLeRigheEDeleteFallitoDetto) {
    auto w = apri<REGMOD2>("p1");
    auto* nome = controllo<QComboBox>(w.get(), "combo1");
    nome->setEditText("Guasto");
    scrivi(w.get(), "text2", "40");
    scrivi(w.get(), "text3", "1");
    controllo<QLineEdit>(w.get(), "RTESTA")->setText("Da non perdere");
    // A disk error is set for the write, then cleared with (0, 0) before the checks, so that
    // reading the archives is not affected.
    vmx::VmxGuastoScrittura(1, vmx::VMX_ERRORE_DISCO);
    w->registra();
    vmx::VmxGuastoScrittura(0, 0);
    EXPECT_FALSE(u.testi().isEmpty());
    EXPECT_TRUE(nomi_moduli().isEmpty());
    EXPECT_TRUE(voci(nome).isEmpty());
    // After a failed save the form must not be emptied: the row and the name stay, ready for
    // another try.
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "RTESTA")->text(), "Da non perdere");
    EXPECT_EQ(nome->currentText(), "Guasto");

    // A name that no template has: confirmed, nothing reported, cleared.
    u.messaggi.clear();
    w->elimina();
    EXPECT_EQ(u.testi(), QStringList{"Conferma cancellazione del modulo selezionato"});
    EXPECT_TRUE(controllo<QLineEdit>(w.get(), "RTESTA")->text().isEmpty());

    // Recorded before the error is set, or the template to delete would never reach the archive.
    registra_modulo_prova("Resta", modulo_di_prova({"x"}));
    nome->setEditText("Resta");
    u.messaggi.clear();
    vmx::VmxGuastoScrittura(1, vmx::VMX_ERRORE_DISCO);
    w->elimina();
    vmx::VmxGuastoScrittura(0, 0);
    // At least two messages: the question, then the failure; the template must still be there.
    EXPECT_GE(u.testi().size(), 2);
    EXPECT_TRUE(nomi_moduli().contains("Resta"));
}

// Every row typed starts at column 1, under the ruler's 1, and takes the
// whole column count: an empty row shows empty although it is kept (and
// stored) as a single blank, and a code inserted there lands at column 1.
TEST_F(FinestreModuli, OgniRigaCominciaAllaColonnaUno) {
    auto w = apri<REGMOD2>("p1");
    w->show();
    controllo<QComboBox>(w.get(), "combo1")->setEditText("Allineato");
    scrivi(w.get(), "text2", "10");
    scrivi(w.get(), "text3", "4");
    // The FocusOut events are sent by hand so that the window takes up the 10 columns and 4 rows
    // just entered.
    for (const char* campo : {"text2", "text3"}) {
        QFocusEvent fuori(QEvent::FocusOut);
        QApplication::sendEvent(controllo<QLineEdit>(w.get(), campo), &fuori);
    }
    auto* riga = controllo<QLineEdit>(w.get(), "RTESTA");
    auto* selettore = controllo<Spinner>(w.get(), "Spin1");
    for (int r = 1; r <= 3; ++r) {
        selettore->imposta_valore(r);
        EXPECT_EQ(riga->text(), "") << r;
        riga->setFocus();
        // The click falls in the middle of an empty field, which leaves the cursor at the start.
        // Were the stored blank shown, the cursor would land after it and the text would begin at
        // column 2.
        QTest::mouseClick(riga, Qt::LeftButton, {}, QPoint(riga->width() / 2, riga->height() / 2));
        if (r < 3)
            QTest::keyClicks(riga, "ABCDEFGHIJK");
        else
            w->inserisci_codice(voce(w.get(), "05"));
    }
    selettore->imposta_valore(2);
    // Eleven letters were typed in a row of 10 columns: the K is refused.
    EXPECT_EQ(riga->text(), "ABCDEFGHIJ");
    w->registra();
    Modulo m;
    ASSERT_TRUE(leggi_modulo("Allineato", m));
    EXPECT_EQ(m.testo[1], "ABCDEFGHIJ");
    EXPECT_EQ(m.testo[2], "ABCDEFGHIJ");
    EXPECT_EQ(m.testo[3], "[05]");
    // Row 4 was never shown, and is still stored as a single blank.
    EXPECT_EQ(m.testo[4], " ");
    // Loaded again, a row stored blank shows empty too.
    controllo<QComboBox>(w.get(), "combo1")->setEditText("Allineato");
    w->carica_modulo();
    selettore->imposta_valore(4);
    EXPECT_EQ(riga->text(), "");
    EXPECT_EQ(w->testo_riga(4), " ");
}

TEST_F(FinestreModuli, AnteprimaMostraICodiciComeScritti) {
    auto w = apri<REGMOD2>("p1");
    scrivi(w.get(), "text3", "1");
    w->inserisci_codice(voce(w.get(), "01"));
    QStringList righe;
    // The callback runs while the preview is open and copies its first page; the codes must appear
    // as typed, with no data in their place.
    u.su_modale = [&](QDialog&) {
        for (const RigaStampa& r : ANTEP::istanza()->componente().pagine()[0].righe)
            righe << r.testo;
        return 0;
    };
    w->anteprima();
    EXPECT_EQ(righe, QStringList{"[01]" + QString(26, ' ')});
}

TEST_F(FinestreModuli, Tracciato) {
    // The count of lines is odd unless no rows are asked for: a line of tens, then pairs of a
    // units line and a line of zeros. 1 gives 3 lines, 2 gives 5 and 99 gives 101.
    EXPECT_TRUE(righe_tracciato(0, 150).isEmpty());
    const QStringList uno = righe_tracciato(1, 150);
    ASSERT_EQ(uno.size(), 3);
    EXPECT_EQ(uno[0].size(), 150);
    // The line number covers the first columns. The digit at offset 9 is the 1 of column 10;
    // column 100 shows 0 and column 150 shows 5, the last digit of their tens.
    EXPECT_EQ(uno[0].left(12), "01       1  ");
    EXPECT_EQ(uno[0].mid(99, 1), "0");
    EXPECT_EQ(uno[0].right(1), "5");
    EXPECT_EQ(uno[1].left(13), "02 4567890123");
    EXPECT_EQ(uno[1].size(), 150);
    EXPECT_EQ(uno[2], "03" + QString(7, ' ') + QString("0         ").repeated(13) + "0");
    EXPECT_EQ(righe_tracciato(2, 150).size(), 5);

    const QStringList corte = righe_tracciato(2, 60);
    for (const QString& r : corte)
        EXPECT_LE(r.size(), 60);
    EXPECT_EQ(corte[0], "01       1         2         3         4         5         6");

    const QStringList cento = righe_tracciato(99, 150);
    ASSERT_EQ(cento.size(), 101);
    EXPECT_EQ(cento[97].left(6), "98 456");
    EXPECT_EQ(cento[98].left(10), "99       0");
    // A number of three digits pushes the rest one place right: the 4 stands at offset 4, not 3.
    // The full line is then 151 long, so the width given cuts a line but does not fill it out.
    EXPECT_EQ(cento[99].left(7), "100 456");
    EXPECT_EQ(righe_tracciato(99, 999)[99].size(), 151);
    EXPECT_EQ(cento[100].left(11), "101       0");

    // The window prints once and closes.
    auto w = apri<TRACMOD>("p2");
    w->show();
    controllo<QLineEdit>(w.get(), "Text1")->setText("2");
    controllo<QLineEdit>(w.get(), "text2")->setText("60");
    w->stampa();
    ASSERT_EQ(w->vsPrinter().pagine().size(), 1u);
    // The five lines for 2 rows, as above, on one page; after printing the window hides itself.
    EXPECT_EQ(w->vsPrinter().pagine()[0].righe.size(), 5u);
    EXPECT_FALSE(w->isVisible());
}

} // namespace test_finestre_moduli_cpp
