/*
 * Drives the windows for incomes and advances through their named controls, as a user would, and
 * checks what they show, refuse and write. A test opens a window by its menu key, picks a person,
 * selects lines, fills in the remaining fields and presses "command1". It then compares the
 * window, the messages and beeps recorded in u, the record counts, the balances and any PDF
 * produced with what was there before the press. The counts must therefore be read before the
 * button is pressed, and the messages cleared when earlier steps may have left some.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "REGINC2.h"
#include "REGINC2T.h"
#include "REGINC3.h"
#include "REGINCT.h"
#include "campo_data.h"
#include "campo_importo.h"
#include "date.h"
#include "finestre_prova.h"
#include "incassi_prova.h"
#include "tasti_accesso.h"

namespace test_finestre_incasso_cpp {

using namespace finestre_prova;

// Adds to the shared income fixture the few gestures these windows have in common. The windows
// reuse the same control names ("List1", "text1", "command1"), so one helper serves several of
// them. The list helpers find a line by the key that closes its text, so they do not depend on the
// order of the lines.
class FinestreIncasso : public incassi_prova::IncassiProva {
protected:
    // Selects (or deselects) the line of the list that ends with the key, as a click does.
    static void clic(QWidget* w, const QString& chiave, bool scelta = true) {
        auto* l = controllo<QListWidget>(w, "List1");
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().endsWith(chiave)) {
                // Goes through the item's selection, so the list signals the change and the window
                // can recompute its total of selected lines.
                l->item(i)->setSelected(scelta);
                return;
            }
        // Marks the test as failed but does not stop it, so the checks after a missing line still
        // run.
        ADD_FAILURE() << "riga mancante " << chiave.toStdString();
    }
    // Gives the whole text of the line ending with the key, or an empty string when there is none;
    // a contains() or endsWith() check on the result then fails.
    static QString riga(QWidget* w, const QString& chiave) {
        auto* l = controllo<QListWidget>(w, "List1");
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().endsWith(chiave)) return l->item(i)->text();
        return {};
    }
    static QString testo(QWidget* w, const char* nome) { return testo_di(controllo(w, nome)); }
    static void data(QWidget* w, const QString& d) { controllo<QLineEdit>(w, "text1")->setText(d); }
    // click() runs the button's handler before returning, so results can be checked on the next
    // line. It does not move the focus to the button, which is why the test on focus uses a real
    // mouse press instead.
    static void premi(QWidget* w) { controllo<QAbstractButton>(w, "command1")->click(); }
};

// Each window as the menu opens it: its caption and the captions of its controls.
TEST_F(FinestreIncasso, ControlliECaptions) {
    // One window: the key that opens it, its title, and pairs of control name and expected text.
    // The ampersand in a caption marks the access key and is part of the text compared.
    struct CasoFinestra {
        const char* chiave;
        const char* titolo;
        std::vector<std::pair<const char*, const char*>> controlli;
    } casi[] = {
        {"cj2a",
         "Registrazione incassi con stampa bollettino",
         {{"Label1", "Riferimento"},
          {"Label2", "Data"},
          {"Label4", "Nominativo"},
          {"Label6", "Scala     Piano     Interno"},
          {"Label10", "Descrizione"},
          {"Label11", "Importo"},
          {"Label13", "Conto corrente"},
          {"Label15", "Modulo di stampa"},
          {"Label14", "Copie"},
          {"command1", "&Registra/Stampa"},
          {"Command2", "&Annulla"}}},
        {"cj3",
         "Registrazione incasso",
         {{"Label4", "Nominativo"},
          {"Label5", "Data"},
          {"Label2", "Totale:"},
          {"Label6", "Totale importi selezionati:"},
          {"Label13", "Conto corrente"},
          {"Label1",
           "   Data       Descrizione                                 Importo Scala Piano Interno "},
          {"command1", "&Registra"},
          {"Command2", "&Annulla"}}},
        {"cj3a",
         "Registrazione incasso e stampa bollettino",
         {{"Label4", "Nominativo"},
          {"Label5", "Data"},
          {"Label8", "Modulo di stampa"},
          {"Label14", "Copie"},
          {"command1", "&Registra"},
          {"Command2", "&Annulla"}}},
        {"cj4",
         "Registrazione acconto",
         {{"Label4", "Nominativo"},
          {"Label5", "Data"},
          {"Label2", "Importo incassato:"},
          {"Label3", "Descrizione:"},
          {"Label13", "Conto corrente"},
          {"Label1", " Data       Descrizione                                 Importo Scala Piano Interno "},
          {"command1", "&Registra"},
          {"Command2", "&Annulla"}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.chiave);
        // The test itself never shows the window. The later isHidden() check still works, because
        // it reports controls hidden explicitly, whether or not their window is on screen.
        auto w = apri<QWidget>(c.chiave);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), c.titolo);
        // Not every window has both hidden code lists, so the check after these captions looks
        // each one up and passes over a list the window lacks.
        for (const auto& [nome, atteso] : c.controlli)
            EXPECT_EQ(testo(w.get(), nome), atteso) << nome;
        // The hidden code lists and the dates of today.
        for (const char* nascosta : {"Combo400", "Combo100"})
            if (auto* l = w->findChild<QComboBox*>(nascosta)) EXPECT_TRUE(l->isHidden()) << nascosta;
        EXPECT_EQ(controllo<QLineEdit>(w.get(), "text1")->text(), oggi());
        // The account list is compared as a whole: one account must be offered, no more and no
        // fewer.
        EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "Combo4")), QStringList{"Banca del Borgo"});
    }
}

// The income and advance windows' date: entering an empty field puts no
// year in it; leaving it empty gives today.
TEST_F(FinestreIncasso, DataVuotaAllIngresso) {
    for (const char* chiave : {"cj2", "cj2a", "cj3", "cj3a", "cj4"}) {
        SCOPED_TRACE(chiave);
        auto w = apri<QWidget>(chiave);
        ASSERT_TRUE(w);
        // Focus events reach a control only in a window that is shown and active, so both steps
        // come before any setFocus().
        w->show();
        QApplication::setActiveWindow(w.get());
        auto* data = controllo<campo_data>(w.get(), "text1");
        // Emptied before it takes the focus, so that the entry into the field is met with no date
        // in it.
        data->clear();
        data->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // The underscores are the empty places of the day, month and year; a year filled in on
        // entry would show up in the last four.
        EXPECT_EQ(data->testo(), "__/__/____");
        // Moving to the next control in the Tab order makes the date field lose the focus, and
        // that is when the empty date becomes today's.
        data->nextInFocusChain()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(data->testo(), oggi());
        EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
    }
}

// REGINC2: three lines with an account give three of each record; the totals
// as the lines are listed and clicked; the window is ready for the next.
TEST_F(FinestreIncasso, IncassoManualeDiTreRate) {
    auto w = apri<REGINC2>("cj3");
    ASSERT_TRUE(w);
    scegli(controllo<QComboBox>(w.get(), "combo1"), "ROSSI MARIO");
    // The four open entries are the previous balance, the manual due and the second and third
    // instalments.
    EXPECT_EQ(controllo<QListWidget>(w.get(), "List1")->count(), 4);
    // The total of the listed lines: 150,00 + 80,50 + 300,00 + 300,00 = 830,50. The total of the
    // selected lines stays blank until a line is clicked.
    EXPECT_EQ(testo(w.get(), "Label3"), "830,50");
    EXPECT_EQ(testo(w.get(), "Label7"), "");
    for (const QString& k : {cond.k.manuale, cond.k.rata_rossi_2, cond.k.rata_rossi_3})
        clic(w.get(), k);
    // 80,50 + 300,00 + 300,00 = 680,50; the balance of 150,00 is left unselected on purpose for
    // the check that it stays open.
    EXPECT_EQ(testo(w.get(), "Label7"), "680,50");
    scegli(controllo<QComboBox>(w.get(), "Combo4"), "Banca del Borgo");
    data(w.get(), "20/08/2024");
    // Counts and balances are read just before the press, so that the differences belong to this
    // income alone.
    const Conteggi prima = conteggi();
    const double cassa = saldo_cassa(), conto = saldo_conto();
    premi(w.get());
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
    // One payment, one journal movement, one cash movement and one account movement for each of
    // the three lines. The extra parentheses keep the commas inside the braces from being read as
    // macro arguments.
    EXPECT_EQ(conteggi(), (Conteggi{prima.sd + 3, prima.mc + 3, prima.mca + 3, prima.mcc + 3}));
    // With an account chosen the amount goes up in both places, the cash and the account.
    EXPECT_DOUBLE_EQ(saldo_cassa(), cassa + 680.5);
    EXPECT_DOUBLE_EQ(saldo_conto(), conto + 680.5);
    for (const QString& k : {cond.k.manuale, cond.k.rata_rossi_2, cond.k.rata_rossi_3})
        EXPECT_EQ(scadenza(k).saldata, 1);
    // The line that was not selected must not be settled along with the others of the same person.
    EXPECT_EQ(scadenza(cond.k.saldo_rossi).saldata, 0);
    // After a successful income the list, person, account and totals are emptied, while the date
    // stays, so that several incomes of one day can follow each other.
    EXPECT_EQ(controllo<QListWidget>(w.get(), "List1")->count(), 0);
    EXPECT_EQ(controllo<QComboBox>(w.get(), "combo1")->currentText(), "");
    EXPECT_EQ(controllo<QComboBox>(w.get(), "Combo4")->currentText(), "");
    EXPECT_EQ(testo(w.get(), "Label3"), "");
    EXPECT_EQ(testo(w.get(), "Label7"), "");
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "text1")->text(), "20/08/2024");
}

// The lists of a person's open entries show each line's text, never the key
// at its end, in a condominium and in a supercondominium (building names).
TEST_F(FinestreIncasso, ChiaviNascosteNegliElenchi) {
    // rec_condo is shared with the windows, so a copy is kept and put back at the end of the test.
    const Condominio condominio = rec_condo;
    for (const bool super : {false, true}) {
        rec_condo.supercondominio = super ? 1 : 0;
        rec_condo.nomi_edifici[1] = "Palazzina Est Grande"; // the longest a name is
        for (const char* chiave : {"cj3", "cj3a", "cj4"}) {
            SCOPED_TRACE(std::string(chiave) + (super ? " super" : ""));
            auto w = apri<QWidget>(chiave);
            ASSERT_TRUE(w);
            // Shown and given its events so that the list has its real width before it is
            // measured.
            w->show();
            scegli(controllo<QComboBox>(w.get(), "combo1"), "ROSSI MARIO");
            QApplication::processEvents();
            auto* l = controllo<QListWidget>(w.get(), "List1");
            ASSERT_GT(l->count(), 0);
            // With no horizontal scroll bar the user has none to drag towards the key at the right
            // end.
            EXPECT_EQ(l->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            const QFontMetrics fm(l->font());
            // The width of the visible area inside the list's frame, which is what decides where a
            // line is cut.
            const int vista = l->viewport()->width();
            for (int i = 0; i < l->count(); ++i) {
                const QString r = l->item(i)->text();
                // Without the eight characters of the key and the padding around the text, the
                // line must fit in the visible area, so nothing useful is cut off.
                EXPECT_LE(fm.horizontalAdvance(r.trimmed().chopped(8).trimmed()), vista) << r.toStdString();
                // Here only the key is taken off and the padding before it counts. That part must
                // be at least as wide as the visible area, so the key starts beyond the right
                // edge.
                EXPECT_GE(fm.horizontalAdvance(r.chopped(8)), vista) << r.toStdString();
            }
        }
    }
    rec_condo = condominio;
}

// 100 + 50 selected shows 150,00 and deselecting one the other; an amount
// longer than its column is shown whole, the line still ending with its key.
TEST_F(FinestreIncasso, TotaliEImportoLungo) {
    // The three entries are written before the person is chosen, because choosing the person is
    // what fills the list.
    const QString cento =
        cond.scadenza("01002", cond.bianchi, "20240601", TIPO_SCADENZA_MANUALE, RUOLO_INQUILINO, 100);
    const QString cinquanta =
        cond.scadenza("01002", cond.bianchi, "20240602", TIPO_SCADENZA_MANUALE, RUOLO_INQUILINO, 50);
    // The amount needs 18 characters once formatted, more than its usual column holds, and so
    // forces the line to give it room.
    const QString lunga = cond.scadenza("01002", cond.bianchi, "20240603", TIPO_SCADENZA_MANUALE,
                                        RUOLO_INQUILINO, 123456789012.5, 0, "Danni");
    auto w = apri<REGINC2>("cj3");
    ASSERT_TRUE(w);
    scegli(controllo<QComboBox>(w.get(), "combo1"), "BIANCHI ANNA");
    clic(w.get(), cento);
    clic(w.get(), cinquanta);
    EXPECT_EQ(testo(w.get(), "Label7"), "150,00");
    // Deselecting must take the amount off again: 150,00 - 100,00 leaves 50,00, the entry still
    // selected.
    clic(w.get(), cento, false);
    EXPECT_EQ(testo(w.get(), "Label7"), "50,00");
    const QString r = riga(w.get(), lunga);
    EXPECT_TRUE(r.contains(" 123.456.789.012,50 ")) << r.toStdString();
    // Thirty spaces still stand between the text and the key, so a long amount does not bring the
    // key into view.
    EXPECT_TRUE(r.endsWith(QString(30, ' ') + lunga));
    EXPECT_EQ(testo(w.get(), "Label3"), "123.456.789.402,50");
}

// What "&Registra" refuses before writing: a typed name or account that is
// not in its list; with no person nothing happens.
TEST_F(FinestreIncasso, VociNonInElencoRifiutate) {
    // The texts typed in the person and account lists and the messages they must give; an empty
    // list of messages means the press does nothing visible.
    struct CasoVoce {
        const char* nome;
        QString persona, conto;
        QStringList messaggi;
    } casi[] = {
        {"nessuno", "", "", {}},
        {"persona inventata", "ROSSI MARI", "", {"Il nominativo inserito non risulta registrato"}},
        {"conto inventato", "ROSSI MARIO", "Banca inventata", {"Il conto corrente non risulta registrato"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        auto w = apri<REGINC2>("cj3");
        ASSERT_TRUE(w);
        // A real person and a selected line come first, so that the text typed afterwards is the
        // reason for the refusal.
        scegli(controllo<QComboBox>(w.get(), "combo1"), "ROSSI MARIO");
        clic(w.get(), cond.k.manuale);
        // Overwrites only the text of the list, as typing does. "ROSSI MARI" is one letter short
        // of a registered name, so a partial match must not be taken for the person.
        controllo<QComboBox>(w.get(), "combo1")->setEditText(c.persona);
        controllo<QComboBox>(w.get(), "Combo4")->setEditText(c.conto);
        u.messaggi.clear();
        const Conteggi prima = conteggi();
        premi(w.get());
        EXPECT_EQ(u.testi(), c.messaggi);
        EXPECT_EQ(conteggi(), prima);
        // Counts alone would not show a due marked as paid without a payment, so its flag is
        // checked too.
        EXPECT_EQ(scadenza(cond.k.manuale).saldata, 0);
    }
}

// REGINCT: the template is checked before anything is written; "3" copies
// print as one document of three pages with the due date, the reference and
// the income date.
TEST_F(FinestreIncasso, IncassoDaRiferimentoConBollettino) {
    auto w = apri<REGINCT>("cj2a");
    ASSERT_TRUE(w);
    const QString k = cond.k.rata_rossi_3;
    struct CasoModuloFinestra {
        const char* modulo;
        const char* messaggio;
    } rifiuti[] = {{"", "Non è stato inserito il modulo di stampa"},
                   {"Mancante", "Il modulo di stampa non risulta registrato"}};
    for (const auto& c : rifiuti) {
        SCOPED_TRACE(c.modulo);
        // The reference is entered as a plain number, without the zeros that pad the key to eight
        // digits.
        controllo<QLineEdit>(w.get(), "text2")->setText(QString::number(k.toInt()));
        // Setting the text does not move the focus through the field, so the lookup is called
        // directly to load the due before the button is pressed.
        w->cerca();
        controllo<QComboBox>(w.get(), "combo2")->setEditText(c.modulo);
        u.messaggi.clear();
        const Conteggi prima = conteggi();
        premi(w.get());
        EXPECT_EQ(u.testi(), QStringList{c.messaggio});
        EXPECT_EQ(conteggi(), prima);
        // A refused template must leave no document behind either, besides no record.
        EXPECT_TRUE(w->stato().documenti.isEmpty());
    }
    // The reference is not entered again: the refusals above must have kept the due loaded, or
    // this press would have nothing to register.
    scegli(controllo<QComboBox>(w.get(), "combo2"), "Ricevuta");
    scegli(controllo<QComboBox>(w.get(), "Combo3"), "3");
    data(w.get(), "20/08/2024");
    u.messaggi.clear();
    premi(w.get());
    // avvisi() is used rather than the full list of messages, because a successful print can also
    // announce the file it wrote.
    EXPECT_EQ(avvisi(), QStringList());
    EXPECT_EQ(scadenza(k).saldata, 1);
    ASSERT_EQ(w->stato().documenti.size(), 1);
    // The three copies are pages of a single document, not three files.
    EXPECT_EQ(pagine(w->stato().documenti[0]), 3);
    const QString t = testo_pdf(w->stato().documenti[0]);
    EXPECT_TRUE(t.contains("Scad 31/07/2024")) << t.toStdString();
    // The space after the number closes it, so a longer reference beginning with the same digits
    // would not match.
    EXPECT_TRUE(t.contains("Rif " + QString::number(k.toInt()) + " ")) << t.toStdString();
    EXPECT_TRUE(t.contains("Data 20/08/2024"));
    EXPECT_TRUE(t.contains("Euro     300,00"));
    // Ready for the next, with the same template and copies.
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "text2")->text(), "0");
    EXPECT_EQ(controllo<QComboBox>(w.get(), "combo2")->currentText(), "Ricevuta");
    EXPECT_EQ(controllo<QComboBox>(w.get(), "Combo3")->currentText(), "3");
}

// With no template in the installation, both windows that print at an
// income refuse with their own text, the list taking the focus; nothing is
// written.
TEST_F(FinestreIncasso, NessunModuloNellInstallazione) {
    // Removed before the windows open, so that their template lists come up empty, as the count of
    // 0 below confirms.
    ASSERT_EQ(elimina_modulo("Ricevuta"), 0);
    struct CasoSenzaModulo {
        const char* chiave;
        const char* lista;
        // Brings the window to the point where only the template is missing: the due looked up in
        // one, a person and a line chosen in the other.
        std::function<void(QWidget*)> prepara;
    } casi[] = {
        {"cj2a", "combo2",
         [this](QWidget* w) {
             controllo<QLineEdit>(w, "text2")->setText(QString::number(cond.k.rata_rossi_3.toInt()));
             // The key "cj2a" opens a REGINCT, so the cast from the generic window is valid in
             // this case.
             static_cast<REGINCT*>(w)->cerca();
         }},
        {"cj3a", "Combo2",
         [this](QWidget* w) {
             scegli(controllo<QComboBox>(w, "combo1"), "ROSSI MARIO");
             clic(w, cond.k.manuale);
         }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.chiave);
        auto w = apri<QWidget>(c.chiave);
        ASSERT_TRUE(w);
        w->show();
        // focusWidget() answers for the active window only, so this one must be active before the
        // focus is checked.
        QApplication::setActiveWindow(w.get());
        EXPECT_EQ(controllo<QComboBox>(w.get(), c.lista)->count(), 0);
        c.prepara(w.get());
        u.messaggi.clear();
        const Conteggi prima = conteggi();
        premi(w.get());
        // An assertion, because the lines below read the first message and need it to exist.
        ASSERT_EQ(u.messaggi.size(), 1u);
        EXPECT_EQ(u.messaggi[0].testo, "Non è stato inserito il modulo di stampa");
        EXPECT_EQ(u.messaggi[0].stile, 48);
        EXPECT_EQ(u.messaggi[0].titolo, "");
        EXPECT_EQ(QApplication::focusWidget(), controllo(w.get(), c.lista));
        EXPECT_EQ(conteggi(), prima);
    }
}

// REGINCT with a reference that names no due: its access key presses
// "&Registra/Stampa" as a click does, after the lookup's beep; with or
// without a template chosen, the two give the same messages and focus and
// write nothing.
TEST_F(FinestreIncasso, TastoDiAccessoComeIlClic) {
    // One state of the window with the message and the control that must have the focus at the
    // end. With no template the unknown reference is not mentioned, which shows that the template
    // is checked first.
    struct CasoPressione {
        const char* nome;
        const char* modulo;
        const char* messaggio;
        const char* fuoco;
    } casi[] = {
        {"senza modulo", "", "Non è stato inserito il modulo di stampa", "combo2"},
        {"con modulo", "Ricevuta", "La scadenza con riferimento 12345678 non è stata trovata", "text2"},
    };
    for (const auto& c : casi)
        for (const bool tasto : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (tasto ? " tasto" : " clic"));
            auto w = apri<REGINCT>("cj2a");
            ASSERT_TRUE(w);
            w->show();
            QApplication::setActiveWindow(w.get());
            // An empty name leaves the template list as it was opened, with nothing chosen.
            if (*c.modulo) scegli(controllo<QComboBox>(w.get(), "combo2"), c.modulo);
            auto* riferimento = controllo<QLineEdit>(w.get(), "text2");
            // The focus starts in the reference field, so that pressing the button means leaving
            // it and setting off the lookup.
            riferimento->setFocus();
            QApplication::processEvents();
            riferimento->setText("12345678");
            // Messages and beeps are reset after the reference is typed, so what is counted
            // belongs to the press alone.
            u.messaggi.clear();
            u.beep_suonati = 0;
            const Conteggi prima = conteggi();
            auto* registra = controllo<QAbstractButton>(w.get(), "command1");
            // The two branches reach the button differently but must end alike. With the key, the
            // focus is moved first and the button is clicked only if that call allows it.
            if (tasto) {
                // As the main window presses a function window's button by its key.
                if (fuoco_prima_del_clic(registra)) registra->click();
            } else {
                // A simulated press and release, which goes through the button's own focus
                // handling as click() would not.
                QTest::mouseClick(registra, Qt::LeftButton);
            }
            QApplication::processEvents();
            EXPECT_EQ(u.testi(), QStringList{QString::fromUtf8(c.messaggio)});
            EXPECT_EQ(u.beep_suonati, 2); // the lookup's and the refusal's
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), c.fuoco);
            EXPECT_EQ(conteggi(), prima);
        }
}

// REGINC2T: no template registers nothing; three lines × "2" copies give
// three two-page documents, each instalment paid.
TEST_F(FinestreIncasso, IncassoManualeConRicevute) {
    auto w = apri<REGINC2T>("cj3a");
    ASSERT_TRUE(w);
    EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "Combo3")).size(), 9);
    scegli(controllo<QComboBox>(w.get(), "combo1"), "ROSSI MARIO");
    const QStringList scelte{cond.k.manuale, cond.k.rata_rossi_2, cond.k.rata_rossi_3};
    for (const QString& k : scelte)
        clic(w.get(), k);
    // One reading serves both the refusal and the income after it, since the refusal must add
    // nothing.
    const Conteggi prima = conteggi();
    premi(w.get());
    EXPECT_EQ(u.testi(), QStringList{"Non è stato inserito il modulo di stampa"});
    EXPECT_EQ(conteggi(), prima);

    // The lines are not clicked again: a refusal for the template keeps the person and the
    // selection.
    scegli(controllo<QComboBox>(w.get(), "Combo2"), "Ricevuta");
    scegli(controllo<QComboBox>(w.get(), "Combo3"), "2");
    data(w.get(), "20/08/2024");
    u.messaggi.clear();
    premi(w.get());
    // Empty even though the message about the files written is checked further down, so avvisi()
    // leaves that message out.
    EXPECT_EQ(avvisi(), QStringList());
    // No account was chosen, so the count of account movements does not change.
    EXPECT_EQ(conteggi(), (Conteggi{prima.sd + 3, prima.mc + 3, prima.mca + 3, prima.mcc}));
    // Here each instalment has its own document and the copies are its pages: three documents of
    // two pages, six in all.
    ASSERT_EQ(w->stato().documenti.size(), 3);
    for (const QString& d : w->stato().documenti)
        EXPECT_EQ(pagine(d), 2);
    // On the PDF printer, one word for the three receipts, naming each file, each opened.
    QStringList nomi;
    // The names are taken in the order of the documents, the order the message must list them in.
    for (const QString& d : w->stato().documenti)
        nomi << QFileInfo(d).fileName();
    EXPECT_EQ(u.testi(),
              QStringList{"I 3 documenti sono stati scritti nei file " + nomi.join(", ") +
                          " della cartella " + QDir::toNativeSeparators(cartella_dati + "Temp") + "."});
    EXPECT_EQ(u.aperti_esterni, w->stato().documenti);
    for (const QString& k : scelte)
        EXPECT_EQ(scadenza(k).saldata, 1);
    EXPECT_EQ(controllo<QListWidget>(w.get(), "List1")->count(), 0);
    EXPECT_EQ(controllo<QComboBox>(w.get(), "Combo2")->currentText(), "Ricevuta");
}

// REGINC3: the checks in their order, a minus sign never typed, and an advance
// that leaves its instalment open with its whole amount.
TEST_F(FinestreIncasso, Acconto) {
    auto w = apri<REGINC3>("cj4");
    ASSERT_TRUE(w);
    auto* importo = controllo<campo_importo>(w.get(), "text2");
    EXPECT_EQ(importo->text(), "0,00");
    importo->clear();
    // Sends real key presses, so that each character passes through the field's own handling;
    // setText() would not test that. The minus is dropped and the rest is kept.
    QTest::keyClicks(importo, "-25,50");
    EXPECT_EQ(importo->text(), "25,50");
    importo->setText("0");

    const QString k = cond.k.rata_rossi_3;
    // Each case fills in one thing more than the one before, and only the first missing one is
    // reported: with no line selected, the zero amount and the blank description are not
    // mentioned.
    struct CasoAcconto {
        const char* nome;
        bool persona, riga;
        const char* importo;
        const char* descrizione;
        QStringList messaggi;
    } casi[] = {
        {"nessuna persona", false, false, "0", "", {}},
        {"nessuna riga", true, false, "0", "", {"Non è stata selezionata nessuna scadenza"}},
        {"importo zero", true, true, "0", "", {"Non è stato inserito l'importo"}},
        {"senza descrizione", true, true, "40,00", "", {"Non è stata inserita la descrizione"}},
    };
    // Read once before all the cases, so that a record written by any of them would also show in
    // those after it.
    const Conteggi prima = conteggi();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        auto* nomi = controllo<QComboBox>(w.get(), "combo1");
        if (c.persona)
            scegli(nomi, "ROSSI MARIO");
        else
            nomi->setCurrentIndex(-1);
        if (c.riga) clic(w.get(), k);
        importo->setText(c.importo);
        controllo<QLineEdit>(w.get(), "text3")->setText(c.descrizione);
        u.messaggi.clear();
        premi(w.get());
        EXPECT_EQ(u.testi(), c.messaggi);
        EXPECT_EQ(conteggi(), prima);
    }

    // Two advances, then the manual income pays the whole amount.
    const Scadenza dovuta = scadenza(k);
    // The window empties itself after each advance, so the person, line, amount and description
    // are entered afresh on the second pass.
    for (const char* a : {"40,00", "70,50"}) {
        scegli(controllo<QComboBox>(w.get(), "combo1"), "ROSSI MARIO");
        // On the second pass the line still reads 300,00 and not 260,00: an advance does not lower
        // the amount due.
        EXPECT_TRUE(riga(w.get(), k).contains("     300,00 ")) << riga(w.get(), k).toStdString();
        clic(w.get(), k);
        importo->setText(a);
        controllo<QLineEdit>(w.get(), "text3")->setText("Acconto luglio");
        data(w.get(), "20/08/2024");
        u.messaggi.clear();
        premi(w.get());
        EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
        EXPECT_EQ(controllo<QListWidget>(w.get(), "List1")->count(), 0);
        EXPECT_EQ(importo->text(), "0,00");
        EXPECT_EQ(controllo<QLineEdit>(w.get(), "text3")->text(), "");
    }
    // The whole record is compared, so an advance may not change any field of the instalment.
    EXPECT_EQ(scadenza(k), dovuta);
    EXPECT_EQ(conteggi(), (Conteggi{prima.sd + 2, prima.mc + 2, prima.mca + 2, prima.mcc}));
    double acconti = 0;
    // The advances are found among all the entries by their reference to the instalment, since the
    // window does not return their keys.
    for (const QString& p : chiavi("sd")) {
        const Scadenza s = scadenza(p);
        if (s.riferimento != k) continue;
        EXPECT_EQ(s.acconto, 1.0);
        EXPECT_EQ(s.descrizione, "Acconto luglio");
        acconti += s.avere;
    }
    // 40,00 + 70,50 = 110,50, held in two separate payments.
    EXPECT_DOUBLE_EQ(acconti, 110.5);

    auto incasso = apri<REGINC2>("cj3");
    scegli(controllo<QComboBox>(incasso.get(), "combo1"), "ROSSI MARIO");
    clic(incasso.get(), k);
    // Read after the advances, which had already raised the cash, so that only the income counts
    // in the difference.
    const double cassa = saldo_cassa();
    premi(incasso.get());
    EXPECT_EQ(scadenza(k).saldata, 1);
    // The income takes the full 300,00 and not the 189,50 left after the advances.
    EXPECT_DOUBLE_EQ(saldo_cassa(), cassa + 300);
}

} // namespace test_finestre_incasso_cpp
