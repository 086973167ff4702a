/*
 * Drives the windows that register, show and list a building's units, owners, tenants and
 * co-owners through their own widgets, then checks what reached the records, the user and the
 * spreadsheet. The tests set up a CondominioProva and write persons, units and instalments into it
 * before they create a window. Input then goes in through the grid's model, through child widgets
 * found by object name, or as key, mouse and focus events. Results come back from c.utente, which
 * collects messages and counts beeps, and from the records read again through c. No event loop
 * runs here, so a test that depends on a cell editor or a closed window being gone has to deliver
 * the deferred deletions itself.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "F1Book.h"
#include "Foglio.h"
#include "LISTAPC.h"
#include "REGCOMP.h"
#include "REGEDIF.h"
#include "SUBINQ.h"
#include "SUBPROP.h"
#include "VISEDIF.h"
#include "VISUNITA.h"
#include "contesto.h"
#include "finestre.h"
#include "foglio_edificio.h"
#include "foglio_parametri.h"
#include "fuoco_finestra.h"
#include "griglia_unita.h"
#include "record_prova.h"
#include "tabelle_prova.h"
#include "vista_edificio.h"

namespace {
// Finds a child at any depth by object name and by type, so a widget of the right name but another
// class counts as missing. ASSERT_NE cannot be used in a function that returns a value; EXPECT_NE
// records the failure with the name and the null pointer still goes back to the caller.
template <class T> T* trova(QWidget* w, const char* nome) {
    T* c = w->findChild<T*>(nome);
    EXPECT_NE(c, nullptr) << nome;
    return c;
}
// QPushButton::click() does nothing on a disabled button, so a click expected to act also relies
// on the window having enabled it.
void clic(QWidget* w, const char* nome) {
    trova<QPushButton>(w, nome)->click();
}
// setCurrentIndex() alone does not emit activated, which Qt keeps for a choice made by the user,
// so the signal is emitted by hand for the windows that listen to it. Choosing the index that is
// already current still emits it, which lets a test choose the same entry again.
void scegli(QWidget* w, const char* nome, int i) {
    auto* c = trova<QComboBox>(w, nome);
    c->setCurrentIndex(i);
    emit c->activated(i);
}
// A double click on the cell, as the user opens a drop-down's cell.
void apri_col_mouse(QTableView* griglia, const QModelIndex& i) {
    // visualRect() is in viewport coordinates, so the mouse events go to the viewport and not to
    // the table itself. The cell has to be laid out and visible, or the point would fall on no
    // cell.
    const QPoint dove = griglia->visualRect(i).center();
    QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, dove);
    QTest::mouseDClick(griglia->viewport(), Qt::LeftButton, {}, dove, 10);
    QApplication::processEvents();
}
// The window of a simple condominium's one building, shown and active.
struct EdificioMostrato {
    // The order of the members matters twice. The condominium is set up before the window is
    // constructed and outlives it on destruction, and the tests unpack the four members by
    // position with a structured binding.
    CondominioProva c{condominio_semplice(1, false)};
    REGEDIF f;
    QTableView* griglia = nullptr;
    ModelloUnitaEdificio* m = nullptr;
    // The window has to be shown and active before keys are sent, because
    // QApplication::focusWidget() answers only for the active window. The grid and the model are
    // borrowed from f and are not deleted here.
    EdificioMostrato() {
        f.show();
        QApplication::setActiveWindow(&f);
        griglia = trova<QTableView>(&f, "TDBGrid1");
        m = f.modello();
    }
};
// Sends the focus events straight to the field, so its entering and leaving checks run at once,
// even when the window is not shown and no real focus moves.
void entra_ed_esci(QLineEdit* campo, const QString& testo) {
    QFocusEvent dentro(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &dentro);
    // A null QString leaves the field as it is, while an empty but non-null one would clear it.
    if (!testo.isNull()) campo->setText(testo);
    QFocusEvent fuori(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &fuori);
}
} // namespace

// Saves twice in the same window: the first attempt is refused because the second unit has a
// description but no owner, the second one writes the records and closes the window.
TEST(FinestraREGEDIF, CondominioSempliceRegistraEChiude) {
    CondominioProva c(condominio_semplice(2, false));
    const QString rossi = c.persona("ROSSI MARIO");
    c.unita("01", {riga_unita_prova("APP", "A", "1", "1", "ROSSI MARIO")});
    QPointer<REGEDIF> f = new REGEDIF;
    f->setAttribute(Qt::WA_DeleteOnClose); // as the main window holds it
    EXPECT_EQ(f->windowTitle(), "Registrazione dati edificio");
    EXPECT_FALSE(trova<QComboBox>(f, "combo1")->isVisibleTo(f));
    auto* m = f->modello();
    // The row count follows the two units declared for the condominium, though just one of them
    // has a record so far.
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, ModelloUnitaEdificio::PROPRIETARIO).data().toString(), "ROSSI MARIO");
    EXPECT_EQ(m->headerData(1, Qt::Vertical).toInt(), 2);
    // The row is left with a description and no owner, which is the state the refusal below
    // depends on.
    m->setData(m->index(1, ModelloUnitaEdificio::DESCRIZIONE), "BOX");
    clic(f, "command1");
    // The message counts units from 1, so model row 1 is reported as unit 2.
    EXPECT_EQ(c.utente.testi(), QStringList{"Non è stato inserito il proprietario dell'unità 2"});
    auto* griglia = trova<QTableView>(f, "TDBGrid1");
    EXPECT_EQ(griglia->currentIndex(), m->index(1, ModelloUnitaEdificio::PROPRIETARIO));
    m->setData(m->index(1, ModelloUnitaEdificio::PROPRIETARIO), "ROSSI MARIO");
    m->setData(m->index(1, ModelloUnitaEdificio::PERSONE), "12345");
    clic(f, "command1");
    // A window with WA_DeleteOnClose is deleted through a deferred event. Delivering that event
    // here is what turns the QPointer null; without it the next check would still see the window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull()); // closed after the save
    // Unit keys join two digits of building and three of unit: "01002" is building 01, unit 002,
    // which is model row 1.
    Unita u = c.leggi_unita("01002");
    EXPECT_EQ(u.descrizione, "BOX");
    EXPECT_EQ(u.proprietario, rossi);
    EXPECT_EQ(u.persone, 123); // three digits at most
}

// Follows a building chosen from the list through editing and saving, where the window stays open
// and goes back to its initial state instead of closing.
TEST(FinestraREGEDIF, SupercondominioSceltaEdificio) {
    CondominioProva c(supercondominio({{"TORRE NORD", 1}, {"TORRE SUD", 2}}, false));
    c.persona("ROSSI MARIO");
    REGEDIF f;
    EXPECT_EQ(f.modello()->rowCount(), 0);
    clic(&f, "command1");
    // With no building chosen there is nothing to save: the button answers with one beep and no
    // message.
    EXPECT_EQ(c.utente.beep_suonati, 1);
    EXPECT_TRUE(c.utente.messaggi.empty());
    scegli(&f, "combo1", 1);
    auto* m = f.modello();
    ASSERT_EQ(m->rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        m->setData(m->index(r, ModelloUnitaEdificio::DESCRIZIONE), "APP");
        m->setData(m->index(r, ModelloUnitaEdificio::PROPRIETARIO), "ROSSI MARIO");
    }
    // Delete in the tenant's column removes the tenant
    m->setData(m->index(0, ModelloUnitaEdificio::INQUILINO), "ROSSI MARIO");
    auto* griglia = trova<QTableView>(&f, "TDBGrid1");
    griglia->setCurrentIndex(m->index(0, ModelloUnitaEdificio::INQUILINO));
    // The key goes to the grid while no editor is open, so this exercises the grid's own handling
    // of Delete and not that of a text field.
    QKeyEvent canc(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(griglia, &canc);
    EXPECT_EQ(m->index(0, ModelloUnitaEdificio::INQUILINO).data().toString(), "");
    clic(&f, "command1");
    // Entry 1 of the list is TORRE SUD, building 02, so its two units become 02001 and 02002. The
    // missing 01001 shows that nothing was written for the other building.
    EXPECT_TRUE(c.esiste_unita("02002"));
    EXPECT_FALSE(c.esiste_unita("01001"));
    EXPECT_EQ(c.leggi_unita("02001").inquilino, "");
    // back to no building chosen and an empty grid
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(trova<QComboBox>(&f, "combo1")->currentIndex(), -1);
}

// Entries chosen from the drop-downs are taken whole, beyond the typing limits
// of 15 (description) and 20 (tenant) characters; typing stops at the limit.
TEST(FinestraREGEDIF, VociSceltePiuLungheDelLimiteDiDigitazione) {
    // Covers three ways into a drop-down: choosing from the list, typing up to the limit, and
    // choosing again after typing. The record saved at the end has to hold the long texts whole.
    CondominioProva c(condominio_semplice(1, false));
    const QString lungo = "BIANCHI ALESSANDRO MARIA", proprietario = "ROSSI MARIO";
    const QString codice_lungo = c.persona(lungo), codice_rossi = c.persona(proprietario);
    // rec_param is global, so it is copied, changed just for the construction of the window and
    // put back at once. The long description is chosen after that, which shows that the window
    // took its list while it was being built.
    const Parametri parametri = rec_param;
    rec_param.descrizioni_unita = {};
    rec_param.descrizioni_unita[0] = "APPARTAMENTO CON GIARDINO";
    QPointer<REGEDIF> f = new REGEDIF;
    rec_param = parametri;
    auto* griglia = trova<QTableView>(f, "TDBGrid1");
    auto* m = f->modello();
    // Opens the cell's editor, chooses an entry by its text and leaves the cell. An ASSERT inside
    // the lambda ends the lambda alone, not the test.
    auto scegli_in_tendina = [&](int colonna, const char* tendina, const QString& voce) {
        const QModelIndex i = m->index(0, colonna);
        griglia->setCurrentIndex(i);
        griglia->edit(i);
        auto* combo = griglia->findChild<QComboBox*>(tendina);
        ASSERT_NE(combo, nullptr) << tendina;
        combo->setCurrentIndex(combo->findText(voce));
        EXPECT_EQ(combo->currentText(), voce);
        // Moving to another cell commits the edit.
        griglia->setCurrentIndex(m->index(0, ModelloUnitaEdificio::SCALA));
        // The closed editor is deleted later, and the owner's and the tenant's drop-downs share
        // one object name. Without this delivery the next findChild() could return the previous
        // cell's combo box.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    scegli_in_tendina(ModelloUnitaEdificio::DESCRIZIONE, "TDBDropDown1", "APPARTAMENTO CON GIARDINO");
    scegli_in_tendina(ModelloUnitaEdificio::PROPRIETARIO, "TDBDropDown2", proprietario);
    scegli_in_tendina(ModelloUnitaEdificio::INQUILINO, "TDBDropDown2", lungo);
    EXPECT_EQ(m->index(0, ModelloUnitaEdificio::DESCRIZIONE).data().toString(), "APPARTAMENTO CON GIARDINO");
    EXPECT_EQ(m->index(0, ModelloUnitaEdificio::INQUILINO).data().toString(), lungo);

    // Typing in the tenant's drop-down stops at 20 characters.
    const QModelIndex inquilino = m->index(0, ModelloUnitaEdificio::INQUILINO);
    griglia->setCurrentIndex(inquilino);
    griglia->edit(inquilino);
    auto* combo = griglia->findChild<QComboBox*>("TDBDropDown2");
    ASSERT_NE(combo, nullptr);
    // The cell already holds the long name, so it is selected for the first X to replace it;
    // otherwise the count of 20 would start from the old text.
    combo->lineEdit()->selectAll();
    // Keys come to the combo box (its focus) and to its text field.
    for (int n = 0; n < 25; ++n) {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "X");
        // Alternates the receiver: 13 of the 25 keys go to the text field (n even) and 12 to the
        // combo box. The limit has to hold over both paths together, so 20 characters stay and 5
        // are dropped. The cast gives both branches of the conditional a common pointer type.
        QApplication::sendEvent(n % 2 ? static_cast<QWidget*>(combo) : combo->lineEdit(), &k);
    }
    EXPECT_EQ(combo->lineEdit()->text(), QString("X").repeated(20));
    combo->setCurrentIndex(combo->findText(lungo)); // chosen again from the list
    griglia->setCurrentIndex(m->index(0, ModelloUnitaEdificio::SCALA));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    clic(f, "command1");
    EXPECT_TRUE(c.utente.testi().isEmpty()) << c.utente.testi().join('|').toStdString();
    const Unita u = c.leggi_unita("01001");
    EXPECT_EQ(u.descrizione, "APPARTAMENTO CON GIARDINO"); // a new unit keeps it whole
    EXPECT_EQ(u.proprietario, codice_rossi);
    EXPECT_EQ(u.inquilino, codice_lungo);
}

// Typed into the grid: letters in the staircase and in the drop-downs, digits
// alone in the persons' column.
TEST(FinestraREGEDIF, DigitazioneNelleColonne) {
    CondominioProva c(condominio_semplice(1, false));
    QPointer<REGEDIF> f = new REGEDIF;
    auto* griglia = trova<QTableView>(f, "TDBGrid1");
    auto* m = f->modello();
    // Types a text into a cell character by character, then leaves the cell so that the model
    // receives it.
    auto digita = [&](int colonna, const QString& testo) {
        const QModelIndex i = m->index(0, colonna);
        griglia->setCurrentIndex(i);
        griglia->edit(i);
        // The window is not shown here, so there may be no focus widget. An open combo box takes
        // precedence through its text field, and any line edit inside the grid is the last resort.
        QWidget* editor = QApplication::focusWidget();
        if (auto* combo = griglia->findChild<QComboBox*>()) editor = combo->lineEdit();
        if (!editor) editor = griglia->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        for (QChar ch : testo) {
            // The key code is 0 and just the text is filled in, so the editors have to judge the
            // character by the event's text.
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(editor, &k);
        }
        // Leaving means making another cell current. SCALA serves for the other columns, but for
        // SCALA itself that would be no move and nothing would be committed, hence PIANO.
        griglia->setCurrentIndex(m->index(0, colonna == ModelloUnitaEdificio::SCALA
                                                 ? ModelloUnitaEdificio::PIANO
                                                 : ModelloUnitaEdificio::SCALA));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    digita(ModelloUnitaEdificio::DESCRIZIONE, "BOX AUTO");
    digita(ModelloUnitaEdificio::SCALA, "B");
    // Of "a4x" the a and the x are refused with a beep each and the 4 is kept, which gives the two
    // beeps and the "4" checked below.
    digita(ModelloUnitaEdificio::PERSONE, "a4x");
    EXPECT_EQ(m->index(0, ModelloUnitaEdificio::DESCRIZIONE).data().toString(), "BOX AUTO");
    EXPECT_EQ(m->index(0, ModelloUnitaEdificio::SCALA).data().toString(), "B");
    EXPECT_EQ(m->index(0, ModelloUnitaEdificio::PERSONE).data().toString(), "4");
    EXPECT_EQ(c.utente.beep_suonati, 2); // the two letters in the persons' column
    delete f;
}

// A key typed on a closed cell opens its editor with that key, in every
// column: a description, owner or tenant goes into the text of its
// drop-down, which the typing replaces. F2 and the mouse open a cell too.
TEST(FinestraREGEDIF, UnTastoApreOgniCella) {
    CondominioProva c(condominio_semplice(2, false));
    c.persona("ROSSI MARIO");
    const QString bianchi = c.persona("BIANCHI ANNA");
    c.unita("01", {riga_unita_prova("APP", "A", "1", "1", "ROSSI MARIO"),
                   riga_unita_prova("APP", "A", "1", "2", "ROSSI MARIO")});
    REGEDIF f;
    f.show();
    QApplication::setActiveWindow(&f);
    auto* griglia = trova<QTableView>(&f, "TDBGrid1");
    auto* m = f.modello();
    enum class Apre { Tasto, F2, Mouse };
    // One way of opening one cell, with the whole text to be typed there; the first letter also
    // serves as the opening key when apre is Tasto.
    struct Caso {
        int riga, colonna;
        const char* testo;
        Apre apre;
    };
    const Caso casi[] = {
        {0, ModelloUnitaEdificio::DESCRIZIONE, "BOX SUD", Apre::Tasto},
        {0, ModelloUnitaEdificio::INQUILINO, "BIANCHI ANNA", Apre::Tasto},
        {0, ModelloUnitaEdificio::PROPRIETARIO, "BIANCHI ANNA", Apre::Tasto},
        {0, ModelloUnitaEdificio::SCALA, "C", Apre::Tasto},
        {1, ModelloUnitaEdificio::DESCRIZIONE, "CANTINA 2", Apre::F2},
        {1, ModelloUnitaEdificio::PROPRIETARIO, "BIANCHI ANNA", Apre::F2},
        {1, ModelloUnitaEdificio::INQUILINO, "BIANCHI ANNA", Apre::Mouse},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::to_string(k.riga) + " " + std::to_string(k.colonna));
        const QModelIndex i = m->index(k.riga, k.colonna);
        griglia->setCurrentIndex(i);
        // The focus has to be back on the grid with the editor closed, otherwise the first key
        // would go to an editor and would not test the opening of a cell.
        griglia->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), griglia);
        if (k.apre == Apre::Mouse) apri_col_mouse(griglia, i);
        if (k.apre == Apre::F2) QTest::keyClick(griglia, Qt::Key_F2);
        // For F2 and the mouse the editor has to be there before the first letter; for Tasto it is
        // the letter below that opens it.
        if (k.apre != Apre::Tasto) ASSERT_NE(griglia->indexWidget(i), nullptr) << "no editor opened";
        const QString testo = QString::fromUtf8(k.testo);
        // The text is sent in two parts because the focus changes between them: the first letter
        // may still go to the grid, the rest has to go to the editor it opened. focusWidget() is
        // therefore asked again each time.
        QTest::keyClicks(QApplication::focusWidget(), testo.left(1));
        ASSERT_NE(griglia->indexWidget(i), nullptr) << "the key opened no editor";
        QTest::keyClicks(QApplication::focusWidget(), testo.mid(1));
        // The current cell stays where it was: no letter searched the grid.
        EXPECT_EQ(griglia->currentIndex(), i);
        // PERSONE is the column none of the cases types in, so moving there is a real change of
        // cell and commits the text.
        griglia->setCurrentIndex(m->index(k.riga, ModelloUnitaEdificio::PERSONE));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(i.data().toString(), testo);
    }
    clic(&f, "command1");
    EXPECT_TRUE(c.utente.testi().isEmpty()) << c.utente.testi().join('|').toStdString();
    // Between them the cases enter BIANCHI ANNA as owner and tenant of both units, by key, F2 and
    // mouse. The records hold person codes, so this also checks that each typed name was turned
    // into the right code on saving.
    for (const char* chiave : {"01001", "01002"}) {
        const Unita u = c.leggi_unita(chiave);
        EXPECT_EQ(u.proprietario, bianchi) << chiave;
        EXPECT_EQ(u.inquilino, bianchi) << chiave;
    }
    EXPECT_EQ(c.leggi_unita("01001").descrizione, "BOX SUD");
    EXPECT_EQ(c.leggi_unita("01002").descrizione, "CANTINA 2");
}

// The persons' count takes digits, Backspace and Tab: the arrows, Return and
// Enter are refused with a beep like a letter, and the typing stays.
TEST(FinestraREGEDIF, LePersoneSoloCifreBackspaceETab) {
    EdificioMostrato e;
    // Binds references to the members in the order EdificioMostrato declares them; a member added
    // or moved there has to be matched here.
    auto& [c, f, griglia, m] = e;
    griglia->setCurrentIndex(m->index(0, ModelloUnitaEdificio::PERSONE));
    griglia->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(griglia, "4");
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Counted after the editor is open, so the four refused keys are measured on their own: four
    // beeps more, and the focus still on the same editor.
    const int beep = c.utente.beep_suonati;
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(editor, k);
    EXPECT_EQ(c.utente.beep_suonati, beep + 4);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    // "4" followed by "52" gives "452", and Backspace leaves "45". The beep count stays where it
    // was, since these keys are among the accepted ones.
    QTest::keyClicks(editor, "52");
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), "45");
    EXPECT_EQ(c.utente.beep_suonati, beep + 4);
}

// The keys as the user presses them in the window opened from the menu: Tab
// into the staircase, "B", then Tab on past the floor and the internal
// number, which go on being typed, to the owner, whose drop-down goes on
// being typed too: passed through, it keeps the person the unit holds, also
// the second of two persons of one name; a name typed there replaces it.
TEST(FinestraREGEDIF, TabAttraversaIlProprietarioETieneLaPersona) {
    CondominioProva c(condominio_semplice(2, false));
    c.persona("ROSSI MARIO");
    // A homonym: the registration refuses one, a year carried over may hold one.
    const QString secondo = "00099";
    // The second ROSSI MARIO is written straight into the register under a code of the test's own,
    // because the usual registration would not take the name twice.
    scrivi_record(nome_file_gestione("pp"), secondo, dati_persona_prova("ROSSI MARIO"));
    const QString bianchi = c.persona("Bianchi Luca");
    RigaUnita prima = riga_unita_prova("APP", "A", "1", "1", "ROSSI MARIO");
    // The name alone cannot tell the two homonyms apart, so the row carries the code of the second
    // one explicitly.
    prima.codice_proprietario = secondo;
    c.unita("01", {prima, riga_unita_prova("APP", "A", "1", "2", "ROSSI MARIO")});
    // A precondition: if the unit did not hold the second person from the start, the check at the
    // end would prove nothing about keeping him.
    ASSERT_EQ(c.leggi_unita("01001").proprietario, secondo);
    QPointer<REGEDIF> f = new REGEDIF;
    // The window must not delete itself when the save closes it, because the test deletes it
    // explicitly at the end.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    fuoco_all_apertura(f); // as the dispatcher shows it
    f->show();
    QApplication::setActiveWindow(f);
    QApplication::processEvents();
    auto* griglia = trova<QTableView>(f, "TDBGrid1");
    auto* m = f->modello();
    griglia->setCurrentIndex(m->index(0, ModelloUnitaEdificio::DESCRIZIONE));
    griglia->setFocus();
    // Asks for the focus widget at each press, because every Tab closes one editor and may open
    // another that then has the focus.
    auto premi = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };
    // The path by Tab is description, staircase, floor, internal number, owner, tenant. The "B" is
    // typed in the staircase, and the two Tabs in a row further down go through the internal
    // number to the owner.
    premi(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "B");
    premi(Qt::Key_Tab);
    EXPECT_EQ(griglia->currentIndex(), m->index(0, ModelloUnitaEdificio::PIANO));
    EXPECT_NE(griglia->indexWidget(griglia->currentIndex()), nullptr) << "the floor goes on being typed";
    premi(Qt::Key_Tab);
    premi(Qt::Key_Tab);
    const QModelIndex proprietario = m->index(0, ModelloUnitaEdificio::PROPRIETARIO);
    EXPECT_EQ(griglia->currentIndex(), proprietario);
    EXPECT_NE(griglia->indexWidget(proprietario), nullptr) << "the owner goes on being typed";
    premi(Qt::Key_Tab);
    EXPECT_EQ(griglia->currentIndex(), m->index(0, ModelloUnitaEdificio::INQUILINO));
    // Both homonyms show the same text, so this proves only that the name survived. The code read
    // from the saved unit below shows which of the two persons was kept.
    EXPECT_EQ(proprietario.data().toString(), "ROSSI MARIO");

    const QModelIndex altro = m->index(1, ModelloUnitaEdificio::PROPRIETARIO);
    griglia->setCurrentIndex(altro);
    griglia->setFocus();
    QApplication::processEvents();
    // The first letter opens the drop-down from the closed cell and the rest goes to the editor
    // that now has the focus, so the typed name replaces ROSSI MARIO.
    QTest::keyClicks(QApplication::focusWidget(), "B");
    QTest::keyClicks(QApplication::focusWidget(), "ianchi Luca");
    clic(f, "command1");
    EXPECT_TRUE(c.utente.testi().isEmpty()) << c.utente.testi().join('|').toStdString();
    const Unita u = c.leggi_unita("01001");
    EXPECT_EQ(u.scala, "B");
    EXPECT_EQ(u.proprietario, secondo);
    EXPECT_EQ(c.leggi_unita("01002").proprietario, bianchi);
    delete f.data();
}

// A name typed that only begins a registered one stands for the one person
// whose name it begins; when it begins several names it is refused, since
// taking the first would be a guess.
TEST(FinestraREGEDIF, InizioDiUnNominativo) {
    // The two ROSSI names share the beginning "ROSSI MARI", while NERI and BIANCHI each begin a
    // single name; the cases below are built on that.
    CondominioProva c(condominio_semplice(2, false));
    const QString anna = c.persona("NERI ANNA");
    c.persona("ROSSI MARIO");
    c.persona("ROSSI MARIA");
    const QString luca = c.persona("BIANCHI LUCA");
    // Owner and tenant typed for the second unit, the messages expected on saving, and the column
    // to which a refusal leads. A column of -1 marks the case that has to be accepted.
    struct Caso {
        const char* proprietario;
        const char* inquilino;
        QStringList messaggi;
        int colonna; // where the refusal puts the current cell
    } casi[] = {
        {"NERI", "BIANCHI", {}, -1},
        {"ROSSI MARI", "", {"Il nominativo inserito corrisponde a più persone registrate"}, 5},
        {"NERI ANNA", "ROSSI", {"Il nominativo inserito corrisponde a più persone registrate"}, 6},
        {"VERDI", "", {"Il nominativo inserito non risulta registrato"}, 5},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.proprietario);
        // c outlives the windows of the loop, so the messages are cleared for each case and the
        // beeps are compared with the count taken here.
        c.utente.messaggi.clear();
        const int beep = c.utente.beep_suonati;
        QPointer<REGEDIF> f = new REGEDIF;
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        auto* m = f->modello();
        // Both rows are first made complete and valid, so that a refusal can come only from the
        // names typed into the second row afterwards.
        for (int r = 0; r < 2; ++r) {
            m->setData(m->index(r, ModelloUnitaEdificio::DESCRIZIONE), "APP");
            m->setData(m->index(r, ModelloUnitaEdificio::PROPRIETARIO), "ROSSI MARIO");
        }
        m->setData(m->index(1, ModelloUnitaEdificio::PROPRIETARIO), QString::fromUtf8(k.proprietario));
        m->setData(m->index(1, ModelloUnitaEdificio::INQUILINO), QString::fromUtf8(k.inquilino));
        clic(f, "command1");
        EXPECT_EQ(c.utente.testi().join('|'), k.messaggi.join('|'));
        if (k.colonna < 0) {
            // "NERI" and "BIANCHI" are stored as the codes of NERI ANNA and BIANCHI LUCA, although
            // the cells held just the beginnings.
            EXPECT_EQ(c.leggi_unita("01002").proprietario, anna);
            EXPECT_EQ(c.leggi_unita("01002").inquilino, luca);
        } else {
            EXPECT_EQ(c.utente.beep_suonati, beep + 1);
            // A refusal adds one beep and makes the offending cell of row 1 current: column 5 when
            // it is the owner's name, 6 when it is the tenant's.
            EXPECT_EQ(trova<QTableView>(f, "TDBGrid1")->currentIndex(), m->index(1, k.colonna));
        }
        delete f.data();
    }
}

// A paste puts into a cell only what typing there could: the edit menu's
// "Incolla" into the persons' count takes three digits, and anything else is
// refused whole with a beep, the cell keeping what it held (Ctrl+V and
// Shift+Insert are keys that column refuses with a beep, as any key but
// digits, Backspace and Tab). Into the staircase, Ctrl+V and Shift+Insert
// paste up to its five characters, and a longer text not at all.
TEST(FinestraREGEDIF, IncollaSoloCioCheSiPotevaDigitare) {
    EdificioMostrato e;
    auto& [c, f, griglia, m] = e;
    // One paste: the column, the text already in the open cell, the clipboard's text, the way of
    // pasting, then the text and the number of beeps expected after it.
    struct Incolla {
        int colonna;
        const char* aperta; // typed to open the cell
        const char* testo;
        std::function<void(QLineEdit*)> incolla;
        const char* dopo;
        int beep;
    };
    // paste() acts on the field without a key event, as the menu entry does, while the other two
    // arrive as keys. That is why "12" onto "4" in the persons' column gives "412" by the menu but
    // is refused by Ctrl+V.
    const auto menu = [](QLineEdit* e) { e->paste(); };
    const auto ctrl_v = [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier); };
    const auto maiusc_ins = [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier); };
    const int persone = ModelloUnitaEdificio::PERSONE, scala = ModelloUnitaEdificio::SCALA;
    // The limits count what the cell already holds: "4" with "123" would make four digits and is
    // refused, "A" with "BCDEF" would make six characters and is refused, "A" with "BCDE" makes
    // exactly five and is taken.
    const Incolla casi[] = {
        {persone, "4", "ab12", menu, "4", 1},     {persone, "4", "5,5", menu, "4", 1},
        {persone, "4", "123", menu, "4", 1},      {persone, "4", "12", menu, "412", 0},
        {persone, "4", "12", ctrl_v, "4", 1},     {persone, "4", "12", maiusc_ins, "4", 1},
        {scala, "A", "BCDEF", ctrl_v, "A", 1},    {scala, "A", "BCDEF", maiusc_ins, "A", 1},
        {scala, "A", "BCDE", ctrl_v, "ABCDE", 0}, {scala, "A", "BC", maiusc_ins, "ABC", 0},
    };
    for (const Incolla& k : casi) {
        SCOPED_TRACE(std::to_string(k.colonna) + " " + k.testo);
        griglia->setCurrentIndex(m->index(0, k.colonna));
        griglia->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(griglia, k.aperta);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // The cases reuse the same row, so the cell may still hold the previous result. The
        // opening key has to have replaced it, or the expected texts would not add up.
        ASSERT_EQ(editor->text(), k.aperta);
        QApplication::clipboard()->setText(QString::fromUtf8(k.testo));
        const int beep = c.utente.beep_suonati;
        k.incolla(editor);
        EXPECT_EQ(editor->text(), QString::fromUtf8(k.dopo));
        EXPECT_EQ(c.utente.beep_suonati, beep + k.beep);
        // INTERNO is neither of the two columns under test, so this always leaves the cell and
        // commits it. The model has to receive exactly what the editor showed, also after a
        // refused paste.
        griglia->setCurrentIndex(m->index(0, ModelloUnitaEdificio::INTERNO));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(m->index(0, k.colonna).data().toString(), QString::fromUtf8(k.dopo));
    }
}

// Esc while a cell is being typed in, a drop-down's or a plain one: the
// typing stays in the cell and the window stays open.
TEST(FinestraREGEDIF, EscMentreSiScriveLasciaIlTesto) {
    CondominioProva c(condominio_semplice(1, false));
    QPointer<REGEDIF> f = new REGEDIF;
    f->show();
    QApplication::setActiveWindow(f);
    auto* griglia = trova<QTableView>(f, "TDBGrid1");
    auto* m = f->modello();
    for (const auto& [colonna, testo] : {std::pair{int(ModelloUnitaEdificio::DESCRIZIONE), QString("BOX")},
                                         std::pair{int(ModelloUnitaEdificio::SCALA), QString("C")}}) {
        SCOPED_TRACE(colonna);
        const QModelIndex i = m->index(0, colonna);
        griglia->setCurrentIndex(i);
        griglia->setFocus();
        QApplication::processEvents();
        // The drop-down's cell opens by the mouse, the free one by the key.
        if (colonna == ModelloUnitaEdificio::DESCRIZIONE) apri_col_mouse(griglia, i);
        // For the staircase the first letter opens the editor and the second call has nothing left
        // to type, as its text is the single letter "C". For the description the editor is already
        // open from the mouse.
        QTest::keyClicks(QApplication::focusWidget(), testo.left(1));
        QTest::keyClicks(QApplication::focusWidget(), testo.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        // Deferred deletions are delivered just before, so a window deleted by its own closing
        // would show up as null here. The ASSERT also protects the access to f on the next line.
        ASSERT_FALSE(f.isNull());
        EXPECT_TRUE(f->isVisible());
        // The text is looked up in the model only after leaving the cell, since until then it may
        // exist in the editor alone.
        griglia->setCurrentIndex(m->index(0, ModelloUnitaEdificio::PERSONE));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(m->index(0, colonna).data().toString(), testo);
    }
    delete f.data();
}

// Goes through the takeover in its two steps: first the unit, person and date, which are written
// to the unit, then the choice of the instalments that pass to the new owner.
TEST(FinestraSUBPROP, DuePassiERateCedute) {
    CondominioProva c(condominio_semplice(2, false));
    const QString rossi = c.persona("ROSSI MARIO");
    const QString verdi = c.persona("VERDI LUCA");
    c.unita("01", {riga_unita_prova("APP", "A", "1", "1", "ROSSI MARIO"),
                   riga_unita_prova("BOX", "", "", "2", "ROSSI MARIO")});
    // The instalments fall on 15 March, 15 April and 14 March 2024. With a takeover on 15 March
    // the first two belong in the list and the third does not; the codes of the first two are kept
    // to recognise them later.
    const QString a =
        c.scrivi_scadenza("01001", rossi, "20240315", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 100);
    const QString b =
        c.scrivi_scadenza("01001", rossi, "20240415", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 100);
    c.scrivi_scadenza("01001", rossi, "20240314", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 100);

    QPointer<SUBPROP> f = new SUBPROP;
    f->setAttribute(Qt::WA_DeleteOnClose); // as the main window holds it
    EXPECT_EQ(f->windowTitle(), "Registrazione subentro proprietario");
    auto* unita = trova<QComboBox>(f, "combo2");
    ASSERT_EQ(unita->count(), 2);
    EXPECT_EQ(unita->itemText(0), "APP             A     1     1");

    // The checks stop at the first thing missing: without a unit each click repeats the same
    // message, and once a unit is chosen the next complaint is about the person.
    clic(f, "command1");
    clic(f, "command1");
    scegli(f, "combo2", 0);
    clic(f, "command1");
    EXPECT_EQ(c.utente.testi(), QStringList({"Non è stata inserita l'unità", "Non è stata inserita l'unità",
                                             "Non è stato inserito il nominativo"}));
    // a typed text that only begins a name is no person
    trova<QComboBox>(f, "Combo3")->setEditText("VERDI");
    clic(f, "command1");
    EXPECT_EQ(c.utente.testi().last(), "Non è stato inserito il nominativo");

    auto* data = trova<QLineEdit>(f, "text1");
    // The null text leaves the date empty, so this is a plain passage through the field, and even
    // that is reported as an invalid date.
    entra_ed_esci(data, QString());
    EXPECT_EQ(c.utente.testi().last(), "La data inserita non è valida");
    entra_ed_esci(data, "15/03/2025");
    EXPECT_EQ(c.utente.testi().last(),
              "La data inserita non è compresa nel periodo di gestione del condominio");
    // An accepted date adds no message, so the count is taken before and compared after instead of
    // looking at the last text.
    const int messaggi = int(c.utente.messaggi.size());
    entra_ed_esci(data, "29/02/2024"); // a leap year after 2016 too
    EXPECT_EQ(int(c.utente.messaggi.size()), messaggi);
    EXPECT_EQ(data->text(), "29/02/2024");
    // Set without focus events, so the field's leaving check does not run this time and the first
    // step meets the date directly.
    data->setText("15/03/2024");
    // Entry 1 is VERDI LUCA, after ROSSI MARIO.
    scegli(f, "Combo3", 1);
    clic(f, "command1");
    ASSERT_TRUE(f->secondo_passo());
    // The first step already writes the new owner to the unit, before any instalment has been
    // passed on.
    EXPECT_EQ(c.leggi_unita("01001").nuovo_proprietario, verdi);
    auto* lista = trova<QListWidget>(f, "List1");
    ASSERT_EQ(lista->count(), 2); // the day of the takeover, not the day before
    EXPECT_TRUE(lista->item(0)->text().endsWith(a));
    // All the listed instalments start out selected, so the user takes away those that stay with
    // the old owner.
    EXPECT_TRUE(lista->item(0)->isSelected() && lista->item(1)->isSelected());
    EXPECT_FALSE(trova<QPushButton>(f, "command1")->isEnabled());
    // Keeps the April instalment, code b, with ROSSI MARIO; only the March one is still selected
    // when the second step is confirmed.
    lista->item(1)->setSelected(false);
    clic(f, "command4");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(c.leggi_scadenza(a).persona, verdi);
    // An instalment passed on changes its role as well as its person, while the one deselected
    // keeps its old person.
    EXPECT_EQ(c.leggi_scadenza(a).ruolo, RUOLO_NUOVO_PROPRIETARIO);
    EXPECT_EQ(c.leggi_scadenza(b).persona, rossi);
}

// Starts from a unit whose record already holds a takeover, checks that choosing the unit shows
// it, and then cancels it through the question asked by Command3.
TEST(FinestraSUBPROP, MostraECancellaIlSubentro) {
    CondominioProva c(condominio_semplice(1, false));
    const QString rossi = c.persona("ROSSI MARIO");
    const QString verdi = c.persona("VERDI LUCA");
    Unita u = unita_di_prova("APP", "A", "1", "1", rossi);
    u.subentro_proprietario = 1;
    u.nuovo_proprietario = verdi;
    u.data_subentro_proprietario = "20240501";
    c.scrivi_unita("01001", u);
    SUBPROP f;
    scegli(&f, "combo2", 0);
    EXPECT_EQ(trova<QComboBox>(&f, "Combo3")->currentText(), "VERDI LUCA");
    EXPECT_EQ(trova<QLineEdit>(&f, "text1")->text(), "01/05/2024");
    // risposte supplies the answer to the question in advance. With 7 the takeover stays in the
    // record, with 6 it is removed.
    c.utente.risposte = {7};
    clic(&f, "Command3");
    EXPECT_EQ(c.leggi_unita("01001").subentro_proprietario, 1);
    c.utente.risposte = {6};
    clic(&f, "Command3");
    EXPECT_EQ(c.utente.messaggi.back().stile, 292);
    Unita dopo = c.leggi_unita("01001");
    EXPECT_EQ(dopo.subentro_proprietario, 0);
    EXPECT_EQ(dopo.nuovo_proprietario, "");
    // After the cancellation the window also drops the choice of the unit, so the takeover just
    // removed does not stay on view.
    EXPECT_EQ(trova<QComboBox>(&f, "combo2")->currentIndex(), -1);
}

// A tenant can be taken over only where there is one. The message comes as soon as the unit is
// chosen, and filling in the person and the date does not get round it.
TEST(FinestraSUBINQ, UnitaSenzaInquilino) {
    CondominioProva c(condominio_semplice(1, false));
    c.persona("ROSSI MARIO");
    c.unita("01", {riga_unita_prova("APP", "A", "1", "1", "ROSSI MARIO")});
    SUBINQ f;
    EXPECT_EQ(f.windowTitle(), "Registrazione subentro inquilino");
    scegli(&f, "combo2", 0);
    EXPECT_EQ(c.utente.testi(), QStringList{"Non esiste un inquilino al quale subentrare"});
    scegli(&f, "Combo3", 0);
    trova<QLineEdit>(&f, "text1")->setText("15/03/2024");
    clic(&f, "command1");
    // The save attempt adds a second message to the one given at the choice, the second step is
    // not reached and the unit stays without a takeover.
    EXPECT_EQ(c.utente.testi().size(), 2);
    EXPECT_FALSE(f.secondo_passo());
    EXPECT_EQ(c.leggi_unita("01001").subentro_inquilino, 0);
}

// Delete in a choice list of the takeovers clears the choice and what hangs
// on it: no unit, the takeover shown for it goes; no building, its units go
// too. The person's list hangs on nothing.
TEST(FinestreSubentro, CancellaSvuotaLaSceltaECioCheNeDipende) {
    CondominioProva c(supercondominio({{"TORRE NORD", 2}, {"TORRE SUD", 1}}));
    const QString verdi = c.persona("VERDI LUCA");
    Unita u = c.leggi_unita("01002"); // owned by ROSSI MARIO, let to BIANCHI ANNA
    // The same takeover is written for owner and tenant, with one person and one date, so the loop
    // below can expect the same texts from both windows.
    u.subentro_proprietario = u.subentro_inquilino = 1;
    u.nuovo_proprietario = u.nuovo_inquilino = verdi;
    u.data_subentro_proprietario = u.data_subentro_inquilino = "20240501";
    c.scrivi_unita("01002", u);
    // Functions that create the windows, not the windows themselves, so each one is built after
    // the record is written and is destroyed before the next one opens.
    const std::vector<std::function<QWidget*()>> finestre = {[] { return new SUBPROP; },
                                                             [] { return new SUBINQ; }};
    for (const auto& crea : finestre) {
        std::unique_ptr<QWidget> f(crea());
        SCOPED_TRACE(f->objectName().toStdString());
        f->show();
        QApplication::setActiveWindow(f.get());
        auto* edificio = trova<QComboBox>(f.get(), "combo1");
        auto* unita = trova<QComboBox>(f.get(), "combo2");
        auto* persona = trova<QComboBox>(f.get(), "Combo3");
        auto* data = trova<QLineEdit>(f.get(), "text1");
        // The separators may remain in the date field when no date is in it, so slashes and blanks
        // are taken off before it is judged empty.
        const auto senza_data = [data] { return QString(data->text()).remove('/').trimmed().isEmpty(); };
        // Sends Delete where the user's key would arrive: to the text field if the list is
        // editable, otherwise to the combo box itself, whose lineEdit() is null. Afterwards
        // neither an index nor a text may remain.
        auto cancella = [](QComboBox* lista) {
            lista->setFocus();
            QTest::keyClick(lista->lineEdit() ? static_cast<QWidget*>(lista->lineEdit()) : lista,
                            Qt::Key_Delete);
            QApplication::processEvents();
            EXPECT_EQ(lista->currentIndex(), -1) << lista->objectName().toStdString();
            EXPECT_EQ(lista->currentText(), "") << lista->objectName().toStdString();
        };
        // Entry 1 is unit 01002, the one that holds the takeover. It is called again before each
        // deletion, so that every one starts from a window showing person and date.
        auto mostra_subentro = [&] {
            scegli(f.get(), "combo2", 1);
            ASSERT_EQ(persona->currentText(), "VERDI LUCA");
            ASSERT_EQ(data->text(), "01/05/2024");
        };
        // The two units of TORRE NORD are listed from the start, before the test chooses anything
        // in the buildings' list.
        ASSERT_EQ(unita->count(), 2);
        mostra_subentro();
        cancella(persona);
        EXPECT_EQ(unita->currentIndex(), 1);
        EXPECT_EQ(data->text(), "01/05/2024");
        mostra_subentro();
        cancella(unita);
        EXPECT_EQ(persona->currentText(), "");
        EXPECT_TRUE(senza_data()) << data->text().toStdString();
        EXPECT_EQ(unita->count(), 2);
        mostra_subentro();
        cancella(edificio);
        EXPECT_EQ(unita->count(), 0);
        EXPECT_EQ(persona->currentText(), "");
        EXPECT_TRUE(senza_data()) << data->text().toStdString();
        scegli(f.get(), "combo1", 1); // another building lists its own units again
        EXPECT_EQ(unita->count(), 1);
        EXPECT_TRUE(c.utente.testi().isEmpty()) << c.utente.testi().join('|').toStdString();
    }
}

// Adds two co-owners, takes one away and saves, then chooses the unit again to see the list
// rebuilt from the record.
TEST(FinestraREGCOMP, InserisciEliminaRegistra) {
    CondominioProva c(condominio_semplice(1, false));
    const QString rossi = c.persona("ROSSI MARIO");
    const QString verdi = c.persona("VERDI LUCA");
    c.unita("01", {riga_unita_prova("APP", "A", "1", "1", "ROSSI MARIO")});
    REGCOMP f;
    clic(&f, "command1");
    EXPECT_EQ(c.utente.testi(), QStringList{"Non è stata inserita l'unità"});
    scegli(&f, "combo2", 0);
    auto* nome = trova<QComboBox>(&f, "Combo3");
    // A plain setCurrentIndex() is enough for the person, because command4 takes the name from the
    // list when it is clicked.
    nome->setCurrentIndex(0);
    clic(&f, "command4");
    // The second click adds the same person again and is refused, so the list still has one line
    // at this point.
    clic(&f, "command4");
    EXPECT_EQ(c.utente.testi().last(), "Nominativo già inserito");
    nome->setEditText("VERDI"); // only begins a name
    clic(&f, "command4");
    EXPECT_EQ(c.utente.testi().last(), "Il nominativo inserito non risulta registrato");
    nome->setCurrentIndex(1);
    clic(&f, "command4");
    auto* lista = trova<QListWidget>(&f, "List1");
    ASSERT_EQ(lista->count(), 2);
    // Row 1 is VERDI LUCA, added last; Command3 removes the selected line, so only ROSSI MARIO is
    // left to save.
    lista->setCurrentRow(1);
    clic(&f, "Command3");
    clic(&f, "command1");
    // The first co-owner goes into slot 1 of the array. Slot 2, checked further down, has to be
    // empty because the second person was removed before saving.
    EXPECT_EQ(c.leggi_unita("01001").comproprietari[1], rossi);
    EXPECT_EQ(lista->count(), 0);
    scegli(&f, "combo2", 0);
    EXPECT_EQ(lista->count(), 1);
    // The line is the name, 32 blanks and the person's code: the code starts 11 + 32 = 43
    // characters in. The code is read back from the end of the line, so its place there matters.
    EXPECT_EQ(lista->item(0)->text(), "ROSSI MARIO" + QString(32, ' ') + rossi);
    EXPECT_EQ(c.leggi_unita("01001").comproprietari[2], "");
    EXPECT_NE(verdi, rossi);
}

// The lists whose lines end with a code read back from them (the co-owners'
// person codes, the units' keys of the search) never show it.
TEST(FinestreStruttura, IlCodiceInCodaAllaRigaNonSiVede) {
    CondominioProva c(condominio_semplice(1, false));
    const QString rossi = c.persona("ROSSI MARIO");
    const QString verdi = c.persona("VERDI LUCA");
    Unita u = unita_di_prova("APP", "A", "1", "1", rossi);
    u.comproprietari[1] = verdi;
    c.scrivi_unita("01001", u);
    // For each window: its key in the register of windows, the list to choose from, the entry to
    // choose, and the code that has to end the single line shown.
    const struct {
        const char* chiave;
        const char* scelta;
        int voce;
        QString codice;
    } casi[] = {{"b8", "combo2", 0, verdi}, {"b1", "combo1", 0, verdi}, {"h14", "combo1", 1, "01001"}};
    for (const auto& k : casi) {
        SCOPED_TRACE(k.chiave);
        // The window is created without a parent, so the unique_ptr is its sole owner and destroys
        // it before the next case.
        std::unique_ptr<QWidget> w(finestre_registrate().at(k.chiave)(nullptr));
        scegli(w.get(), k.scelta, k.voce);
        auto* lista = trova<QAbstractItemView>(w.get(), "List1");
        ASSERT_EQ(lista->model()->rowCount(), 1);
        const QModelIndex riga = lista->model()->index(0, 0);
        const QString testo = riga.data().toString();
        EXPECT_TRUE(testo.endsWith(k.codice)) << testo.toStdString();
        // The code stays in the item's data and is left out by the delegate as it draws. The test
        // therefore compares the raw text with what displayText() makes of it.
        auto* d = qobject_cast<QStyledItemDelegate*>(lista->itemDelegateForIndex(riga));
        ASSERT_NE(d, nullptr);
        const QString mostrato = d->displayText(riga.data(), lista->locale());
        // The blanks that separate the text from the code have to go too, not just the code.
        EXPECT_FALSE(mostrato.contains(k.codice) || mostrato.endsWith(' ')) << mostrato.toStdString();
        EXPECT_TRUE(mostrato.startsWith(k.chiave == QString("h14") ? "APP" : "VERDI LUCA"))
            << mostrato.toStdString();
    }
}

TEST(FinestraVISUNITA, SchedaEEstratti) {
    CondominioProva c(condominio_semplice(1, false));
    const QString rossi = c.persona(dati_persona_prova("ROSSI MARIO", "0511234"));
    const QString verdi = c.persona("VERDI LUCA");
    // No person is registered under "55555", so the tenant cannot be resolved: the window reports
    // it with a message and leaves the tenant's label empty.
    Unita u = unita_di_prova("APP", "A", "1", "1", rossi, "55555");
    // Slot 3 is filled while 1 and 2 stay empty, yet the list below has one line: empty slots are
    // passed over and do not end the search.
    u.comproprietari[3] = verdi;
    c.scrivi_unita("01001", u);
    // Two instalments of the same amount, one long past and one far in the future. The total of
    // 300,00 further down shows that only the first was counted.
    c.scrivi_scadenza("01001", rossi, "20240110", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 300);
    c.scrivi_scadenza("01001", rossi, "29991231", TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 300);
    VISUNITA f;
    EXPECT_EQ(f.windowTitle(), "Scheda unità ");
    EXPECT_EQ(trova<QLabel>(&f, "Label13")->text(), "Unità           Scala Piano Interno");
    scegli(&f, "combo1", 0);
    EXPECT_EQ(trova<QLabel>(&f, "Label50")->text(), "ROSSI MARIO");
    EXPECT_EQ(trova<QLabel>(&f, "Label51")->text(), "0511234");
    EXPECT_EQ(trova<QLabel>(&f, "Label60")->text(), "");
    EXPECT_EQ(c.utente.testi(), QStringList{"Il nominativo non risulta più registrato"});
    EXPECT_EQ(trova<QListWidget>(&f, "List1")->count(), 1);
    auto* g = trova<QTableWidget>(&f, "Grid1");
    ASSERT_EQ(g->rowCount(), 1); // the one due in the future is left out
    EXPECT_EQ(g->item(0, 2)->text(), "300,00");
    EXPECT_EQ(trova<QLabel>(&f, "Label30")->text(), "Totale a debito:");
    EXPECT_EQ(trova<QLabel>(&f, "Label20")->text(), "300,00");
    EXPECT_EQ(trova<QLabel>(&f, "Label200")->text(), "0,00");
}

TEST(FinestraLISTAPC, AlberoEAppunti) {
    CondominioProva c(condominio_semplice(1, false, "CONDOMINIO DEI TIGLI"));
    c.persona("ROSSI MARIO");
    c.unita("01", {riga_unita_prova("APP", "A", "1", "3", "ROSSI MARIO")});
    LISTAPC f;
    EXPECT_EQ(f.windowTitle(), "Struttura condominio");
    auto* albero = trova<QTreeWidget>(&f, "TreeView1");
    ASSERT_EQ(albero->topLevelItemCount(), 1);
    // The unit sits three levels below the condominium's item. The ASSERT covers the unit's item
    // alone, so the levels above it have to exist for this line to run.
    QTreeWidgetItem* unita = albero->topLevelItem(0)->child(0)->child(0)->child(0);
    ASSERT_NE(unita, nullptr);
    // The signal is emitted by hand in place of a click. For a unit the clipboard receives its
    // internal number and its owner, for the top item the condominium's name.
    emit albero->itemClicked(unita, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), "3  -  ROSSI MARIO");
    emit albero->itemClicked(albero->topLevelItem(0), 0);
    EXPECT_EQ(QApplication::clipboard()->text(), "CONDOMINIO DEI TIGLI");
}

// Fixes the layout of the sheet: headings in row 1, an empty row 2, the units from row 3 and the
// totals right after them. With 12 units they fill rows 3 to 14 and the totals stand in row 15.
TEST(FoglioEdificio, DisposizioneDelFoglio) {
    CondominioProva c(condominio_semplice(12, false));
    const QString rossi = c.persona("ROSSI MARIO");
    for (int n = 1; n <= 12; ++n) {
        Unita u = unita_di_prova("APP", "A", "1", QString::number(n), rossi);
        // Each unit has 10 in table 1 and nothing in the other two, so the totals are 12 x 10 =
        // 120,000 in column 8 and 0,000 in column 10.
        u.valori_tabelle[1] = 10;
        // Pads the number to two digits after "010", giving the keys 01001 to 01012.
        c.scrivi_unita(QStringLiteral("010%1").arg(n, 2, 10, QChar('0')), u);
    }
    ModelloEdificio m;
    m.imposta_tabelle({{1, "PROPRIETA"}, {2, "SCALE"}, {3, "ASCENSORE"}});
    m.carica("01", 12);
    F1Book f;
    carica_edificio_nel_foglio(f, m, m.columnCount());
    EXPECT_EQ(f.testo(1, 1), "Descrizione");
    EXPECT_EQ(f.testo(1, 10), "ASCENSORE");
    // Seven fixed columns and three tables make ten.
    EXPECT_EQ(f.ultima_colonna(), 10);
    for (int col = 1; col <= 10; ++col)
        EXPECT_EQ(f.testo(2, col), "") << col;
    EXPECT_EQ(f.testo(3, 4), "1");
    EXPECT_EQ(f.testo(14, 4), "12");
    EXPECT_EQ(f.testo(14, 5), "ROSSI MARIO");
    for (int col = 1; col <= 6; ++col)
        EXPECT_EQ(f.testo(15, col), "") << col;
    EXPECT_EQ(f.testo(15, 7), "0");
    EXPECT_EQ(f.testo(15, 8), "120,000");
    EXPECT_EQ(f.testo(15, 10), "0,000");
    EXPECT_EQ(f.ultima_riga(), 15);
    // The bold of the heading row reaches column 11, past the last used one, while
    // ultima_colonna() still answers 10: a format alone does not make a column count as used.
    EXPECT_TRUE(f.font(1, 11).grassetto);
    EXPECT_FALSE(f.font(2, 1).grassetto);
    // The line above the totals covers columns 7 to 10, those that hold a total, and stops on both
    // sides of them.
    EXPECT_EQ(f.stile(15, 7).alto.stile, 2);
    EXPECT_EQ(f.stile(15, 10).alto.stile, 2);
    EXPECT_EQ(f.stile(15, 6).alto.stile, 0);
    EXPECT_EQ(f.stile(15, 11).alto.stile, 0);
    EXPECT_EQ(f.stile(3, 7).orizzontale, ALLINEA_DESTRA);
    EXPECT_EQ(f.stile(3, 6).orizzontale, ALLINEA_GENERALE);
    EXPECT_EQ(f.riga_attiva(), 1);
}

TEST(FinestraVISEDIF, EdificioEFoglio) {
    // A supercondominium has two buildings at least.
    CondominioProva c(supercondominio({{"TORRE NORD", 2}, {"TORRE SUD", 1}}, false));
    // Written straight: the structure's tests register no tables.
    scrivi_tabella_prova(1, "PROPRIETA", TABELLA_MILLESIMALE);
    imposta_parametri_foglio({});
    VISEDIF f;
    EXPECT_EQ(f.modello()->rowCount(), 0);
    auto* piede = trova<QTableView>(&f, "TDBGrid1Piede");
    ASSERT_EQ(piede->model()->columnCount(), 8);
    for (int col = 0; col < 8; ++col) // nothing to total before a building is chosen
        EXPECT_EQ(piede->model()->index(0, col).data().toString(), "") << col;
    f.carica_nel_foglio(); // before any building is shown: the first heading alone
    ASSERT_NE(foglio_aperto(), nullptr);
    EXPECT_EQ(foglio_aperto()->libro().testo(1, 1), "Descrizione");
    EXPECT_EQ(foglio_aperto()->libro().ultima_colonna(), 1);
    scegli(&f, "combo1", 0);
    EXPECT_EQ(f.modello()->rowCount(), 2);
    EXPECT_EQ(f.modello()->columnCount(), 8);
    // The count in column 6 is shown whole, the table's total in column 7 with three decimals,
    // also when both are zero.
    EXPECT_EQ(piede->model()->index(0, 6).data().toString(), "0");
    EXPECT_EQ(piede->model()->index(0, 7).data().toString(), "0,000");
    f.carica_nel_foglio();
    EXPECT_EQ(foglio_aperto()->libro().testo(1, 8), "PROPRIETA");
    // TORRE NORD has two units, in rows 3 and 4, so its totals fall in row 5.
    EXPECT_EQ(foglio_aperto()->libro().testo(5, 8), "0,000");
    // The sheet is reached through foglio_aperto() and not through f, so it is closed explicitly
    // and is not left open for the tests that follow.
    chiudi_foglio();
}
