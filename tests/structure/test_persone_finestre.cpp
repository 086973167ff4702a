// The person windows driven through their named controls.

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <functional>

#include "ANNPROP.h"
#include "ANTEP.h"
#include "ELNOM.h"
#include "F1Book.h"
#include "Foglio.h"
#include "REGPROP.h"
#include "STAPROP.h"
#include "TROVA.h"
#include "VARPROP.h"
#include "VISPROP.h"
#include "condominio_prova.h"
#include "contatori.h"
#include "contesto.h"
#include "finestra.h"
#include "finestre.h"
#include "registro_condomini.h"

namespace {
// The event is delivered at once and straight to the widget, so neither a shown window nor the
// keyboard focus is needed. The text is what a line edit would insert, and must be given when a
// character is expected.
void tasto(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& testo = {}) {
    QKeyEvent e(QEvent::KeyPress, key, m, testo);
    QApplication::sendEvent(w, &e);
}
// Runs what a window does on leaving a field without moving the real focus, so the same control
// can be left several times in a row.
void esci(QWidget* w) {
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}
// A wrong name is reported but null is still returned, since EXPECT_NE does not stop the test.
template <class T> T* c(QWidget* f, const char* nome) {
    T* w = f->findChild<T*>(nome);
    EXPECT_NE(w, nullptr) << nome;
    return w;
}
QLineEdit* campo(QWidget* f, const char* nome) {
    return c<QLineEdit>(f, nome);
}
// Acts as a user's choice: setCurrentIndex alone would not emit activated, so the signal follows
// by hand. The assertion leaves only this helper, so after a name that is not found the test goes
// on with the old choice.
void scegli(QComboBox* combo, const QString& nome) {
    const int i = combo->findText(nome);
    ASSERT_GE(i, 0) << nome.toStdString();
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}
QStringList voci(QComboBox* combo) {
    QStringList v;
    for (int i = 0; i < combo->count(); ++i)
        v << combo->itemText(i);
    return v;
}
} // namespace

class FinestrePersone : public CondominioTest {
protected:
    FinestrePersone() : CondominioTest(condominio_semplice(10, false)) {}
};

// Whether the program holds these windows under their keys is the test over
// the program binary's business (tests/app); here, their captions and controls.
TEST_F(FinestrePersone, EveryWindowHasItsCaptionAndNamedControls) {
    // Each window comes from a function and not from a ready object, so it is built inside the
    // loop, when the fixture's condominium is already open, and destroyed before the next one.
    struct Caso {
        const char* chiave;
        std::function<QWidget*()> crea;
        const char* titolo;
        QStringList controlli;
    } casi[] = {
        {"h1",
         [] { return new REGPROP; },
         "Registrazione proprietario/inquilino",
         {"TabPro1", "text1", "text5", "text9", "RichTextBox1", "command1", "Command2"}},
        {"h2",
         [] { return new VARPROP; },
         "Variazione dati proprietario/inquilino",
         {"Label4", "combo1", "TabPro1", "text1", "command1"}},
        {"h3",
         [] { return new VISPROP; },
         "Scheda proprietario/inquilino",
         {"Label4", "combo1", "Combo100", "TabPro1", "Label17", "Label19", "Option1", "Option2", "Grid1",
          "Label30", "Label20"}},
        {"h4",
         [] { return new ANNPROP; },
         "Annullamento nominativo",
         {"Label1", "combo1", "Combo100", "command1", "Command2"}},
        {"h5",
         [] { return new STAPROP; },
         "Stampa elenco condòmini",
         {"Check1", "check2", "Check9", "Check10", "Check11", "command1", "Picture1"}},
        {"h14",
         [] { return new TROVA; },
         "Ricerca unità",
         {"combo1", "Combo100", "Label13", "List1", "Label4"}},
        {"h15",
         [] { return new ELNOM; },
         "Elenco generale nominativi",
         {"Grid1", "combo1", "command1", "Command2"}},
    };
    for (const auto& k : casi) {
        std::unique_ptr<QWidget> w(k.crea());
        // Some captions hold accented letters, so the literals are read as UTF-8.
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(k.titolo));
        // findChild compares names with their letter case, so "Command2" and "command1" have to be
        // written just as the forms name them.
        for (const QString& n : k.controlli)
            EXPECT_NE(w->findChild<QWidget*>(n), nullptr) << k.chiave << " " << n.toStdString();
    }
}

TEST_F(FinestrePersone, RegistrationWindow) {
    cond.persona("ROSSI MARIO", "00010");
    imposta_contatore("conto", 41);
    REGPROP f;
    // The window opens with the building's address already filled in and only the name left to
    // type.
    EXPECT_EQ(campo(&f, "text2")->text(), "Via Roma 1");
    EXPECT_EQ(campo(&f, "text5")->text(), "20100");
    EXPECT_TRUE(campo(&f, "text1")->text().isEmpty());
    EXPECT_EQ(c<QPushButton>(&f, "command1")->text(), "&Registra");

    // Only digits in the postal code; the keypad's decimal key types a comma.
    QLineEdit* cap = campo(&f, "text5");
    cap->clear();
    tasto(cap, Qt::Key_A, Qt::NoModifier, "a");
    // The letter is refused with a beep and leaves the field empty, which the text "1" after the
    // next key confirms.
    EXPECT_EQ(u.beep_suonati, 1);
    tasto(cap, Qt::Key_1, Qt::NoModifier, "1");
    EXPECT_EQ(cap->text(), "1");
    tasto(campo(&f, "text3"), Qt::Key_Period, Qt::KeypadModifier, ".");
    // Only the end is compared, because the field already holds the building's city.
    EXPECT_TRUE(campo(&f, "text3")->text().endsWith(","));

    c<QPushButton>(&f, "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"Non è stata inserito il nominativo"});

    // Leaving the name field with a registered name warns; so does "&Registra".
    campo(&f, "text1")->setText(" ROSSI MARIO ");
    // The blanks around the name do not hide the duplicate. Leaving the field gives the second
    // message, the button the third.
    esci(campo(&f, "text1"));
    c<QPushButton>(&f, "command1")->click();
    // mid(1) passes over the earlier message about the missing name.
    EXPECT_EQ(u.testi().mid(1), (QStringList{"Nominativo già registrato", "Nominativo già registrato"}));
    // A refusal uses no number, and the text typed stays in the field to be corrected.
    EXPECT_EQ(valore_contatore("conto"), 41);
    EXPECT_EQ(campo(&f, "text1")->text(), " ROSSI MARIO ");

    campo(&f, "text1")->setText("ROSSI");
    esci(campo(&f, "text1"));
    // Still three messages: "ROSSI" only begins a registered name and is not a duplicate.
    EXPECT_EQ(u.messaggi.size(), 3u);
    campo(&f, "text6")->setText("CF");
    c<QTextEdit>(&f, "RichTextBox1")->setPlainText("note");
    // Moved to the second tab, so that the check for index 0 below proves the save brings the
    // first one back.
    c<QTabWidget>(&f, "TabPro1")->setCurrentIndex(1);
    c<QPushButton>(&f, "command1")->click();
    Persona p;
    ASSERT_TRUE(cond.leggi_persona("00042", p));
    EXPECT_EQ(p.nominativo, "ROSSI");
    EXPECT_EQ(p.note, "note");
    EXPECT_EQ(p.codice_fiscale, "CF");
    // Emptied for the next person, the building's address back.
    EXPECT_TRUE(campo(&f, "text1")->text().isEmpty());
    EXPECT_TRUE(campo(&f, "text6")->text().isEmpty());
    EXPECT_EQ(campo(&f, "text5")->text(), "20100");
    EXPECT_TRUE(c<QTextEdit>(&f, "RichTextBox1")->toPlainText().isEmpty());
    EXPECT_EQ(c<QTabWidget>(&f, "TabPro1")->currentIndex(), 0);
    // No message was added, so a successful registration is silent.
    EXPECT_EQ(u.messaggi.size(), 3u);
}

// Tab goes through the person's fields in their order: the fax before the
// second telephone line, though the form lays that line out under the first.
TEST_F(FinestrePersone, FieldsInTabOrder) {
    REGPROP registrazione;
    VARPROP variazione;
    // The casts give both addresses one type, without which the braced list could not be deduced.
    for (QWidget* f : {static_cast<QWidget*>(&registrazione), static_cast<QWidget*>(&variazione)}) {
        QStringList ordine;
        QWidget* w = campo(f, "text1");
        // The focus chain is a ring and never ends by itself, so the walk stops at nine fields or
        // after 200 steps. Widgets not reached by Tab are passed over.
        for (int passi = 0; w && ordine.size() < 9 && passi < 200; ++passi, w = w->nextInFocusChain())
            if (w->objectName().startsWith("text") && w->focusPolicy() & Qt::TabFocus)
                ordine << w->objectName();
        EXPECT_EQ(ordine, (QStringList{"text1", "text2", "text3", "text4", "text5", "text6", "text7", "text8",
                                       "text9"}))
            << f->objectName().toStdString();
    }
}

TEST_F(FinestrePersone, ChangeWindow) {
    cond.persona("ROSSI MARIO", "00010");
    cond.persona("BIANCHI LUCA", "00011");
    VARPROP f;
    auto* combo = c<QComboBox>(&f, "combo1");
    // In order of name and not of code: 00011 comes before 00010.
    EXPECT_EQ(voci(combo), (QStringList{"BIANCHI LUCA", "ROSSI MARIO"}));
    EXPECT_TRUE(campo(&f, "text1")->text().isEmpty());

    // "&Registra" with a name typed and no person chosen.
    campo(&f, "text1")->setText("NUOVO");
    // What counts is the person chosen in the list, so a name typed in the field alone is refused
    // as missing.
    c<QPushButton>(&f, "command1")->click();
    EXPECT_EQ(u.testi(), QStringList{"Non è stata inserito il nominativo"});

    scegli(combo, "ROSSI MARIO");
    EXPECT_EQ(campo(&f, "text1")->text(), "ROSSI MARIO");
    EXPECT_EQ(campo(&f, "text2")->text(), "Via ROSSI MARIO");
    // cond.persona builds the address from the name and the telephone from the code, so the fields
    // show whose record was read.
    EXPECT_EQ(campo(&f, "text7")->text(), "02 00010");

    // Leaving the choice again refills the fields from the file.
    campo(&f, "text2")->setText("modificato");
    // The refill discards an edit not yet saved, so the address goes back to the one on file.
    esci(combo);
    EXPECT_EQ(campo(&f, "text2")->text(), "Via ROSSI MARIO");

    // Another person's name is refused on leaving the field and on saving.
    campo(&f, "text1")->setText("BIANCHI LUCA");
    esci(campo(&f, "text1"));
    c<QPushButton>(&f, "command1")->click();
    EXPECT_EQ(u.testi().mid(1), (QStringList{"Nominativo già registrato", "Nominativo già registrato"}));

    // A change of letter case alone is saved without a look-up.
    campo(&f, "text1")->setText("Rossi Mario");
    esci(campo(&f, "text1"));
    // One message for the missing choice and two for the other person's name; leaving the field
    // now adds none.
    EXPECT_EQ(u.messaggi.size(), 3u);
    c<QPushButton>(&f, "command1")->click();
    Persona p;
    ASSERT_TRUE(cond.leggi_persona("00010", p));
    EXPECT_EQ(p.nominativo, "Rossi Mario");
    EXPECT_TRUE(campo(&f, "text1")->text().isEmpty());
    // After the save the list is read again, so the new spelling appears without Ctrl+A.
    EXPECT_EQ(voci(combo), (QStringList{"BIANCHI LUCA", "Rossi Mario"}));

    // Ctrl+A fills the list again from the file.
    cond.persona("ALBA RE", "00012");
    // Character 1 is the text a keyboard sends with Ctrl+A.
    tasto(combo, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    EXPECT_EQ(voci(combo), (QStringList{"ALBA RE", "BIANCHI LUCA", "Rossi Mario"}));
}

TEST_F(FinestrePersone, DeletionWindow) {
    cond.persona("ROSSI MARIO", "00010");
    cond.persona("BIANCHI LUCA", "00011");
    Unita v = unita_di_prova("Box", "A", "1", "3", "00099");
    // Being named as a future tenant is enough to block the deletion; the unit's owner is a
    // different code.
    v.nuovo_inquilino = "00010";
    cond.scrivi_unita("01001", v);
    ANNPROP f;
    f.show();
    QApplication::setActiveWindow(&f);
    auto* combo = c<QComboBox>(&f, "combo1");
    // Combo100 holds the codes line by line beside the names of combo1, so both must keep the same
    // order: BIANCHI LUCA is 00011, ROSSI MARIO 00010.
    EXPECT_EQ(voci(c<QComboBox>(&f, "Combo100")), (QStringList{"00011", "00010"}));

    c<QPushButton>(&f, "command1")->click(); // nothing chosen
    EXPECT_TRUE(u.messaggi.empty());

    scegli(combo, "ROSSI MARIO");
    // The focus is put on the button first, so finding it on the list afterwards proves that the
    // refusal moved it.
    c<QPushButton>(&f, "command1")->setFocus();
    c<QPushButton>(&f, "command1")->click();
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo, "Il nominativo selezionato non si può eliminare");
    EXPECT_EQ(u.messaggi[0].titolo, "Attenzione");
    EXPECT_EQ(f.focusWidget(), combo); // another person may be chosen

    scegli(combo, "BIANCHI LUCA");
    // Answers for the coming message boxes are set beforehand. With 7 both persons stay; with 6,
    // further down, the deletion goes ahead.
    u.risposte = {7};
    c<QPushButton>(&f, "command1")->click();
    EXPECT_EQ(u.messaggi.back().testo, "Cancellare il nominativo registrato?");
    EXPECT_EQ(u.messaggi.back().stile, 292);
    EXPECT_EQ(cond.codici_persone().size(), 2);

    scegli(combo, "BIANCHI LUCA");
    u.risposte = {6};
    c<QPushButton>(&f, "command1")->click();
    EXPECT_EQ(cond.codici_persone(), QStringList{"00010"});
    EXPECT_EQ(voci(combo), QStringList{"ROSSI MARIO"});
    // With nothing selected, another click would do nothing, as at the start of the test, instead
    // of taking the next person in the list.
    EXPECT_EQ(combo->currentIndex(), -1);
}

TEST_F(FinestrePersone, SearchWindow) {
    cond.persona("ROSSI MARIO", "00010");
    cond.persona("BIANCHI LUCA", "00011");
    // ROSSI MARIO appears in both units, as the first name in one and the second in the other, so
    // the search must look beyond the first name to find two.
    cond.unita("01", {riga_unita_prova("Appartamento", "A", "1", "3", "ROSSI MARIO"),
                      riga_unita_prova("Box", "A", "1", "3", "BIANCHI LUCA", "ROSSI MARIO")});
    TROVA f;
    EXPECT_EQ(c<QLabel>(&f, "Label13")->text(), "Unità           Scala Piano Interno");
    auto* lista = c<QListView>(&f, "List1");
    // The list at its own width, the names' choice whole in the window.
    EXPECT_EQ(lista->width(), twip_in_pixel(4695));
    // The minimum width reaches the right edge of the choice, so narrowing the window cannot cut
    // it off.
    EXPECT_GE(f.minimumWidth(), c<QComboBox>(&f, "combo1")->geometry().right());
    scegli(c<QComboBox>(&f, "combo1"), "ROSSI MARIO");
    EXPECT_EQ(lista->model()->rowCount(), 2);
    scegli(c<QComboBox>(&f, "combo1"), "BIANCHI LUCA");
    ASSERT_EQ(lista->model()->rowCount(), 1);
    // The unit's name is padded to 16 characters, "Box" with 13 blanks, which puts the staircase
    // under "Scala" in the heading.
    EXPECT_TRUE(lista->model()->index(0, 0).data().toString().startsWith("Box             A"));

    f.show();
    tasto(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FinestrePersone, CardWindow) {
    flag_euro = VALUTA_EURO;
    cond.persona("ROSSI MARIO", "00010");
    cond.persona("BIANCHI LUCA", "00011");
    cond.unita("01", {riga_unita_prova("Appartamento", "A", "1", "3", "ROSSI MARIO")});
    // One object serves all three entries, so every write must reset what the previous one left:
    // dare returns to 0 for the payment and avere to 0 for the last instalment.
    Scadenza s;
    s.persona = "00010";
    s.unita = "01001";
    s.data = "20200131";
    s.descrizione = "Rata 1";
    s.tipo = 1;
    s.dare = 100;
    cond.scrivi_scadenza(s, "00000001");
    s.data = "20200215";
    s.descrizione = "Pagamento";
    s.tipo = 4;
    s.dare = 0;
    s.avere = 250;
    cond.scrivi_scadenza(s, "00000002");
    s.data = "29991231"; // not yet due
    s.tipo = 1;
    s.dare = 70;
    s.avere = 0;
    cond.scrivi_scadenza(s, "00000003");

    // Built after the records are written, because the window reads its names when it is created.
    VISPROP f;
    auto* griglia = c<QTableView>(&f, "Grid1");
    EXPECT_EQ(griglia->model()->columnCount(), 8);
    EXPECT_EQ(c<QLabel>(&f, "Label30")->text(), "Totale a debito:");
    // Empty while no person is chosen; a person without entries shows "0,00" instead, as checked
    // further down.
    EXPECT_TRUE(c<QLabel>(&f, "Label20")->text().isEmpty());
    EXPECT_FALSE(c<QWidget>(&f, "Option2")->isEnabled());

    scegli(c<QComboBox>(&f, "combo1"), "ROSSI MARIO");
    EXPECT_EQ(c<QLabel>(&f, "Label5")->text(), "ROSSI MARIO");
    EXPECT_EQ(c<QLabel>(&f, "Label17")->text(), "02 00010");
    // The pointer is kept through the later choices, so the window must refill this model and not
    // put another in its place.
    auto* m = griglia->model();
    // Two rows out of three entries: the one due in 2999 is left out.
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 0).data().toString(), "31/01/2020");
    EXPECT_EQ(m->index(0, 2).data().toString(), "100,00");
    // A zero amount is shown as an empty cell.
    EXPECT_EQ(m->index(0, 3).data().toString(), "");
    EXPECT_EQ(m->index(1, 3).data().toString(), "250,00");
    EXPECT_EQ(m->index(1, 4).data().toString(), "Appartamento");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Dare");
    EXPECT_EQ(c<QLabel>(&f, "Label30")->text(), "Totale a credito:");
    // 100 owed less 250 paid gives -150, shown without its sign under the credit caption. If the
    // entry not yet due were counted, the total would be 80,00.
    EXPECT_EQ(c<QLabel>(&f, "Label20")->text(), "150,00");

    scegli(c<QComboBox>(&f, "combo1"), "BIANCHI LUCA");
    EXPECT_EQ(m->rowCount(), 0);
    // A balance of zero goes under the debit caption.
    EXPECT_EQ(c<QLabel>(&f, "Label30")->text(), "Totale a debito:");
    EXPECT_EQ(c<QLabel>(&f, "Label20")->text(), "0,00");

    // A person registered meanwhile appears after Ctrl+A, codes in step.
    cond.persona("ALBA RE", "00012");
    tasto(c<QComboBox>(&f, "combo1"), Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    // Names and codes must be refilled together: if only the names changed, choosing ROSSI MARIO
    // below would open another person's card.
    EXPECT_EQ(voci(c<QComboBox>(&f, "Combo100")), (QStringList{"00012", "00011", "00010"}));
    scegli(c<QComboBox>(&f, "combo1"), "ROSSI MARIO");
    EXPECT_EQ(m->rowCount(), 2);

    f.show();
    tasto(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// A whole name typed in the card's list, blank included, then Enter, shows
// that person's card, not the card of the shorter name it begins with.
// The statement tab, hidden while the card opens and the name is chosen, shows
// its columns whole and a row a line of text.
TEST_F(FinestrePersone, TheStatementTabShowsItsColumnsWholeAndItsRowsCompact) {
    flag_euro = VALUTA_EURO;
    cond.persona("ROSSI MARIO", "00010");
    cond.unita("01", {riga_unita_prova("Appartamento", "A", "1", "3", "ROSSI MARIO")});
    for (int i = 1; i <= 20; ++i) {
        Scadenza s;
        s.persona = "00010";
        s.unita = "01001";
        // Two dates a month, the 10th for odd numbers and the 20th for even ones: 1 gives
        // 20200110, 2 gives 20200120 and 20 gives 20201020. All are past, so every entry is
        // listed.
        s.data = QString("2020%1%2").arg((i - 1) / 2 + 1, 2, 10, QChar('0')).arg(i % 2 ? 10 : 20);
        s.descrizione = QString("Rata %1").arg(i);
        s.tipo = 1;
        s.dare = 100;
        cond.scrivi_scadenza(s, QString("%1").arg(i, 8, 10, QChar('0')));
    }
    QMdiArea area;
    area.resize(1400, 900);
    area.show();
    imposta_area_finestre(&area);
    auto* f = new VISPROP;
    mostra_finestra_funzione(f);
    QApplication::processEvents();
    scegli(c<QComboBox>(f, "combo1"), "ROSSI MARIO");
    // The tab is opened only after the choice, so the columns were filled while the grid was
    // hidden and did not yet have its final size.
    c<QTabWidget>(f, "TabPro1")->setCurrentIndex(2);
    QApplication::processEvents();
    auto* g = c<QTableView>(f, "Grid1");
    EXPECT_EQ(g->model()->rowCount(), 20);
    // A scroll bar with a maximum of 0 has nowhere to go, so all the columns fit together.
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
    // A column at least as wide as its header's size hint shows its caption uncut.
    for (int k = 0; k < g->model()->columnCount(); ++k)
        EXPECT_GE(g->columnWidth(k), g->horizontalHeader()->sectionSizeHint(k)) << k;
    EXPECT_LE(g->rowHeight(0), g->fontMetrics().height() + 6);
    // The last pixel of the view must fall on the tenth row or a later one. rowAt gives -1 below
    // the last row, so the entries have to outnumber the rows in view.
    EXPECT_GE(g->rowAt(g->viewport()->height() - 1), 9); // ten rows in view
    // Deleting the subwindow takes the form with it, before the area is unregistered and goes out
    // of scope. If no window was opened, value(0) is null and the delete does nothing.
    delete area.subWindowList().value(0);
    imposta_area_finestre(nullptr);
}

TEST_F(FinestrePersone, TheNameTypedInFullShowsItsCard) {
    // The interval belongs to the whole application, so it is kept here and put back once the keys
    // are sent.
    const int intervallo = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(5000); // a slow machine's keys still make one search
    // This name is the beginning of the other, so a search that stopped at the blank would open
    // the wrong card.
    cond.persona("ROSSI", "00010");
    cond.persona("ROSSI MARIO", "00011");
    VISPROP f;
    f.show();
    // The list must have the real keyboard focus here, which takes a shown and active window.
    QApplication::setActiveWindow(&f);
    auto* nomi = c<QComboBox>(&f, "combo1");
    nomi->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(nomi, "ROSSI MARIO");
    QTest::keyClick(nomi, Qt::Key_Return);
    QApplication::setKeyboardInputInterval(intervallo);
    EXPECT_EQ(c<QLabel>(&f, "Label5")->text(), "ROSSI MARIO");
    EXPECT_FALSE(nomi->view()->isVisible());
}

TEST_F(FinestrePersone, CardOfASupercondominiumShowsTheBuilding) {
    // Saved before the window is built, since the number of buildings decides whether the grid
    // gets its extra column.
    ASSERT_EQ(salva_condominio(dati_supercondominio_prova({{"Torre A", 1}, {"Torre B", 3}}, "Super")),
              EsitoSalvataggio::Salvato);
    cond.persona("ROSSI MARIO", "00010");
    // The unit's code starts with its building's number: 02 is the second in the list, "Torre B".
    cond.scrivi_unita("02003", unita_di_prova("Attico", "A", "1", "3", "00010"));
    Scadenza s;
    s.persona = "00010";
    s.unita = "02003";
    s.data = "20200131";
    s.tipo = 1;
    s.dare = 5;
    cond.scrivi_scadenza(s, "00000001");
    VISPROP f;
    scegli(c<QComboBox>(&f, "combo1"), "ROSSI MARIO");
    auto* m = c<QTableView>(&f, "Grid1")->model();
    // One more than the eight columns of a plain condominium; the building comes last, so the
    // others keep their positions.
    ASSERT_EQ(m->columnCount(), 9);
    EXPECT_EQ(m->headerData(8, Qt::Horizontal).toString(), "Edificio");
    EXPECT_EQ(m->index(0, 8).data().toString(), "Torre B");
}

TEST_F(FinestrePersone, ListPrintWindow) {
    cond.persona("ROSSI MARIO", "00010");
    STAPROP f;
    auto* anteprima = c<QCheckBox>(&f, "Check10");
    auto* foglio = c<QCheckBox>(&f, "Check11");
    EXPECT_TRUE(c<QCheckBox>(&f, "Check1")->isChecked());
    EXPECT_FALSE(c<QCheckBox>(&f, "check2")->isChecked());
    anteprima->setChecked(true);
    // Preview and spreadsheet exclude each other: ticking one disables the other until it is
    // cleared again.
    EXPECT_FALSE(foglio->isEnabled());
    anteprima->setChecked(false);
    EXPECT_TRUE(foglio->isEnabled());
    foglio->setChecked(true);
    EXPECT_FALSE(anteprima->isEnabled());
    foglio->setChecked(false);

    anteprima->setChecked(true);
    std::vector<PaginaStampa> pagine;
    // Called in place of the modal preview, which would otherwise wait for a user. The pages are
    // copied out here, while the preview is up, and examined after the click has returned.
    u.su_modale = [&](QDialog&) {
        pagine = ANTEP::istanza()->componente().pagine();
        return 0;
    };
    c<QPushButton>(&f, "command1")->click();
    ASSERT_EQ(pagine.size(), 1u);
    ASSERT_EQ(pagine[0].righe.size(), 8u);
    // Seven lines come before the first person, so the only name is on the eighth and last.
    EXPECT_EQ(pagine[0].righe[7].testo.trimmed(), "ROSSI MARIO");
    // The preview is a single shared instance, unloaded here so that its pages do not stay behind
    // for another test.
    ANTEP::scarica();
}

TEST_F(FinestrePersone, GeneralListWindowMergesEqualNames) {
    cond.persona("ROSSI MARIO", "00010");
    cond.unita("01", {riga_unita_prova("Appartamento", "A", "1", "3", "ROSSI MARIO"),
                      riga_unita_prova("Box", "A", "1", "3", "ROSSI MARIO")});
    ELNOM f;
    auto* g = c<QTableView>(&f, "Grid1");
    ASSERT_EQ(g->model()->rowCount(), 2);
    EXPECT_EQ(g->model()->headerData(6, Qt::Horizontal).toString(), "Edificio");
    // The person has two units and so two rows, whose name cells are joined into one.
    EXPECT_EQ(g->rowSpan(0, 0), 2);
    // The second column is not joined, though both units are in the same condominium: only the
    // name is merged.
    EXPECT_EQ(g->rowSpan(0, 1), 1);
    auto* lista = c<QComboBox>(&f, "combo1");
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(lista->itemText(0).right(3), "001");
    EXPECT_TRUE(lista->itemText(0).startsWith("Condominio Aurora"));
}

// Closes the spreadsheet after each test, even when an assertion has ended it early. The sheet is
// reached through foglio_aperto() and not owned by the test, so it would otherwise outlive it.
class FoglioPersone : public FinestrePersone {
protected:
    void TearDown() override {
        if (Foglio* f = foglio_aperto()) {
            // Marked as unchanged first, so that closing finds no edits to ask about.
            f->modificato = 0;
            chiudi_foglio();
        }
        // Objects released with deleteLater go only when their event is delivered, and no event
        // loop runs here. They are flushed before the base class takes the condominium down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FinestrePersone::TearDown();
    }
};

TEST_F(FoglioPersone, ListIntoTheSpreadsheet) {
    // Stored in reverse, so the sheet's alphabetical order cannot come from the order of
    // insertion.
    cond.persona("ZANI PIO", "00011");
    cond.persona("ALBA RE", "00010");
    STAPROP f;
    // This box adds the province, which becomes the second column of the sheet.
    c<QCheckBox>(&f, "Check5")->setChecked(true);
    c<QCheckBox>(&f, "Check11")->setChecked(true);
    c<QPushButton>(&f, "command1")->click();
    ASSERT_NE(foglio_aperto(), nullptr);
    F1Book& b = foglio_aperto()->libro();
    // Cells are given as row and column, counted from 1. The title is in row 1, the headings in
    // row 3 and the persons start at row 4, so two of them end at row 5.
    EXPECT_EQ(b.testo(1, 1), "Elenco condomini");
    EXPECT_EQ(b.testo(3, 1), "Cognome e nome");
    EXPECT_EQ(b.testo(3, 2), "Prov.");
    EXPECT_EQ(b.testo(4, 1), "ALBA RE");
    EXPECT_EQ(b.testo(5, 1), "ZANI PIO");
    EXPECT_EQ(b.ultima_riga(), 5);
    EXPECT_TRUE(b.font(3, 2).grassetto);
    EXPECT_EQ(b.font(1, 1).nome.toUpper(), "ARIAL");
    EXPECT_FALSE(b.font(4, 1).grassetto);
    EXPECT_TRUE(u.modali.isEmpty()); // nothing printed
}

TEST_F(FoglioPersone, GeneralListIntoTheSpreadsheet) {
    cond.persona("ROSSI MARIO", "00010");
    cond.unita("01", {riga_unita_prova("Appartamento", "A", "1", "3", "ROSSI MARIO")});
    ELNOM f;
    c<QPushButton>(&f, "command1")->click();
    ASSERT_NE(foglio_aperto(), nullptr);
    F1Book& b = foglio_aperto()->libro();
    // This list has no title: the headings are in row 1 and the data follow at once in row 2.
    EXPECT_EQ(b.testo(1, 1), "Nominativo");
    // Column 7 here is column 6 of the window's grid, whose model counts from 0.
    EXPECT_EQ(b.testo(1, 7), "Edificio");
    EXPECT_EQ(b.testo(2, 1), "ROSSI MARIO");
    EXPECT_EQ(b.testo(2, 2), "Condominio Aurora");
    EXPECT_EQ(b.testo(2, 3), "Appartamento");
    EXPECT_EQ(b.ultima_riga(), 2);
    // The sheet opens with its first row active and not the last one written.
    EXPECT_EQ(b.riga_attiva(), 1);
}
