#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "ANTEP.h"
#include "F1Book.h"
#include "FinestraContatori.h"
#include "Foglio.h"
#include "ModelloContatori.h"
#include "REGCONT.h"
#include "REGCONT5.h"
#include "campo_data.h"
#include "campo_importo.h"
#include "contatori_prova.h"
#include "finestre_prova.h"
#include "record_prova.h"
#include "spese_prova.h"
#include "tariffa_acqua.h"

namespace test_finestre_contatori_cpp {

using namespace finestre_prova;

class FinestreContatori : public ContatoriTest {
protected:
    static QTableView* griglia(QWidget* w) { return controllo<QTableView>(w, "TDBGrid1"); }
    static QString piede(QWidget* w, int colonna) {
        return controllo<QTableView>(w, "TDBGrid1Piede")->model()->index(0, colonna).data().toString();
    }
    static QString cella(QWidget* w, int riga, int colonna) {
        return griglia(w)->model()->index(riga, colonna).data().toString();
    }
    // A reading typed into the grid's editor, key by key, and committed.
    static void digita(QWidget* w, int riga, int colonna, const QString& testo) {
        QTableView* g = griglia(w);
        const QModelIndex i = g->model()->index(riga, colonna);
        g->setCurrentIndex(i); // a new current cell opens its editor
        if (!g->indexWidget(i)) g->edit(i);
        auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(i));
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QTest::keyClicks(editor, testo);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view commits on its next turn
    }
    static void clicca(QWidget* w, const char* pulsante) { controllo<QAbstractButton>(w, pulsante)->click(); }
    // The meter window shown, with a date of the management year in "Data":
    // the date it opens with is today's, which its leaving checks against the period.
    std::unique_ptr<REGCONT> regcont_nell_anno() {
        auto w = apri<REGCONT>("aj5");
        controllo<campo_data>(w.get(), "text1")->setText(aaaammgg_in_data(inizio_gestione));
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // The water window shown, on a tariff of 2 up to 100, with "Acqua fredda" chosen.
    std::unique_ptr<REGCONT5> acqua_a_due_euro() {
        ParametriAcqua t;
        t.limite_fascia1 = 100;
        t.prezzo_fascia1 = 2;
        EXPECT_TRUE(salva_parametri_acqua(t));
        auto w = apri<REGCONT5>("aj6");
        w->show();
        QApplication::setActiveWindow(w.get());
        scegli(controllo<QComboBox>(w.get(), "combo1"), "Acqua fredda");
        return w;
    }
};

TEST_F(FinestreContatori, ControlliConNomiETesti) {
    struct CasoFinestraContatori {
        const char* chiave;
        const char* titolo;
        std::vector<std::pair<const char*, const char*>> controlli; // name, caption ("" = any)
    } casi[] = {
        {"aj5",
         "Registrazione spese da contatore",
         {{"text1", ""},
          {"Label1", "Data"},
          {"combo1", ""},
          {"Label2", "Voce di spesa"},
          {"text2", ""},
          {"Label3", "Descrizione"},
          {"text3", ""},
          {"Label8", "Importo scatto"},
          {"Combo3", ""},
          {"Combo300", ""},
          {"Label10", "Fornitore"},
          {"Option1", "Non pagato"},
          {"Option2", "Pagato in contanti"},
          {"Option3", "Pagato con c/c"},
          {"text4", ""},
          {"Label11", "Descrizione"},
          {"Combo4", ""},
          {"Combo400", ""},
          {"Label12", "Conto corrente"},
          {"TDBGrid1", ""},
          {"command1", "&Registra"},
          {"Command2", "&Annulla"},
          {"command4", "&Precedente"},
          {"Command3", "A&zzera prec."}}},
        {"aj6",
         "Gestione spese consumo acqua",
         {{"TabPro1", ""},
          {"text1", ""},
          {"text2", ""},
          {"combo1", ""},
          {"Combo3", ""},
          {"Combo300", ""},
          {"Option1", "Non pagato"},
          {"Option2", "Pagato in contanti"},
          {"Option3", "Pagato con c/c"},
          {"text4", ""},
          {"Label11", "Descrizione"},
          {"Combo4", ""},
          {"Combo400", ""},
          {"Label12", "Conto corrente"},
          {"TDBGrid1", ""},
          {"text101", ""},
          {"text106", ""},
          {"text115", ""},
          {"text126", ""},
          {"Check1", "Consumo minimo"},
          {"text150", ""},
          {"text160", ""},
          {"Option4", "Importo singolo"},
          {"option5", "Importo da dividere"},
          {"Check9", "Solo per consumo > 0"},
          {"command5", "&Inserisci "},
          {"check2", ""},
          {"Label10", "Descrizione:"},
          {"text10", ""},
          {"Option6", "Percentuale sul consumo:"},
          {"Option7", "Percent. sull'importo totale:"},
          {"Label13", "Importo unitario:"},
          {"Check3", "Importo minimo da addebitare:"},
          {"Check4", "Quota fissa da aggiungere all'importo:"},
          {"Check7", ""},
          {"Label15", "Descrizione:"},
          {"text20", ""},
          {"Option9", "Percentuale sul consumo:"},
          {"Option8", "Percent. sull'importo totale:"},
          {"Label14", "Importo unitario:"},
          {"Check6", "Importo minimo da addebitare:"},
          {"Check5", "Quota fissa da aggiungere all'importo:"},
          {"Check8", "   Aliquota iva da applicare:"},
          {"text400", ""},
          {"Check20", "Intestazione condominio"},
          {"Check19", "Lettura precedente"},
          {"Check18", "Lettura attuale"},
          {"Check17", "Consumo"},
          {"Check16", "Importo consumo"},
          {"Check15", "Quota fissa"},
          {"Check14", "(spese accessorie)"},
          {"Check13", "(spese accessorie)"},
          {"Check12", "Totale importi"},
          {"Check10", "Iva"},
          {"Check11", "Totale"},
          {"text500", ""},
          {"note1", ""},
          {"note5", ""},
          {"Check22", "Stampa 2 bollette per foglio"},
          {"Check21", "Anteprima"},
          {"Command10", "&Calcola"},
          {"command1", "&Registra"},
          {"command6", "C&opia"},
          {"command7", "&Stampa"},
          {"command4", "&Precedente"},
          {"Command3", "A&zzera prec."},
          {"Command2", "&Annulla"}}},
    };
    for (const auto& caso : casi)
        verifica_controlli(caso.chiave, caso.titolo, caso.controlli);
    auto w5 = apri<REGCONT5>("aj6");
    auto* schede = controllo<QTabWidget>(w5.get(), "TabPro1");
    ASSERT_EQ(schede->count(), 3);
    EXPECT_EQ(schede->tabText(0), "Dati");
    EXPECT_EQ(schede->tabText(1), "Parametri");
    EXPECT_EQ(schede->tabText(2), "Stampa");
}

// The meter window: the rows before and after the item choice, a reading of 0
// charging 0, a new price reaching only the rows with a reading, letters kept
// out of the grid, "A&zzera prec." without a question, and the registration
// storing the readings typed before the window closes.
TEST_F(FinestreContatori, RegcontLettureImportiERegistrazione) {
    letture_iniziali({40, 50, 60});
    auto w = regcont_nell_anno();
    QAbstractItemModelTester tester(griglia(w.get())->model());
    EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "combo1")), QStringList{"Acqua fredda"});
    EXPECT_EQ(voci(controllo<QComboBox>(w.get(), "Combo300")), (QStringList{"00202", "00201"}));
    ASSERT_EQ(griglia(w.get())->model()->rowCount(), 3);
    EXPECT_TRUE(griglia(w.get())->isColumnHidden(0));
    EXPECT_EQ(cella(w.get(), 1, 5), "BIANCHI ANNA");
    EXPECT_EQ(cella(w.get(), 0, 6), "");

    scegli(controllo<QComboBox>(w.get(), "combo1"), "Acqua fredda");
    EXPECT_EQ(cella(w.get(), 0, 6), "40");
    EXPECT_EQ(cella(w.get(), 2, 7), "0");
    EXPECT_EQ(QApplication::focusWidget(), controllo(w.get(), "text3"));
    auto* prezzo = controllo<campo_importo>(w.get(), "text3");
    prezzo->setText("1,50");
    finestre_prova::lascia_campo(prezzo);

    u.beep_suonati = 0;
    digita(w.get(), 0, 7, "4a5,");
    EXPECT_EQ(u.beep_suonati, 2);
    EXPECT_EQ(cella(w.get(), 0, 7), "45");
    EXPECT_EQ(cella(w.get(), 0, 8), "7,50");
    digita(w.get(), 1, 7, "0");
    EXPECT_EQ(cella(w.get(), 1, 8), "0,00");
    EXPECT_EQ(piede(w.get(), 8), "7,50");

    // A new price: only the row with a reading.
    prezzo->setText("2,00");
    finestre_prova::lascia_campo(prezzo);
    EXPECT_EQ(cella(w.get(), 0, 8), "10,00");
    EXPECT_EQ(cella(w.get(), 1, 8), "0,00");
    EXPECT_EQ(cella(w.get(), 2, 8), "0,00");

    clicca(w.get(), "Command3");
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_EQ(cella(w.get(), 0, 6), "0");
    EXPECT_EQ(cella(w.get(), 0, 8), "90,00");
    EXPECT_EQ(cella(w.get(), 1, 8), "0,00");

    controllo<QLineEdit>(w.get(), "text2")->setText("Acqua primo trimestre");
    controllo<campo_data>(w.get(), "text1")->setText("15/03/2024");
    clicca(w.get(), "command1");
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
    const QStringList mc = spese.chiavi("mc");
    ASSERT_EQ(mc.size(), 1);
    EXPECT_EQ(spese.movimento(mc[0]).avere, 90);
    EXPECT_EQ(spese.leggi_unita("01001").valori_tabelle[2], 45);
    EXPECT_EQ(spese.leggi_unita("01002").valori_tabelle[2], 0);  // a typed 0 is stored
    EXPECT_EQ(spese.leggi_unita("01003").valori_tabelle[2], 60); // not read: kept
    EXPECT_FALSE(w->isVisible());
}

// The meter window's locked cells stand on the button face; the readings that
// can be typed, and the previous ones while "&Precedente" unlocks them, on the
// grid's own background.
TEST_F(FinestreContatori, RegcontCelleBloccateSulColoreDeiPulsanti) {
    auto w = apri<REGCONT>("aj5");
    scegli(controllo<QComboBox>(w.get(), "combo1"), "Acqua fredda");
    QAbstractItemModel* m = griglia(w.get())->model();
    const auto sfondo = [&](int colonna) { return m->index(0, colonna).data(Qt::BackgroundRole); };
    const QBrush pulsanti = QGuiApplication::palette().button();
    for (int colonna : {1, 5, 6, 8})
        EXPECT_EQ(sfondo(colonna).value<QBrush>(), pulsanti) << colonna;
    EXPECT_FALSE(sfondo(7).isValid());
    clicca(w.get(), "command4");
    EXPECT_FALSE(sfondo(6).isValid());
    clicca(w.get(), "command4");
    EXPECT_EQ(sfondo(6).value<QBrush>(), pulsanti);
}

// Esc means nothing in the meter window: while a reading is being typed it
// leaves the typing in the cell and the window open, and the reading counts
// once the cell is left.
TEST_F(FinestreContatori, RegcontEscLasciaLaLetturaNellaCella) {
    letture_iniziali({40, 50, 60});
    auto w = regcont_nell_anno();
    scegli(controllo<QComboBox>(w.get(), "combo1"), "Acqua fredda");
    auto* prezzo = controllo<campo_importo>(w.get(), "text3");
    prezzo->setText("2,00");
    finestre_prova::lascia_campo(prezzo);
    QTableView* g = griglia(w.get());
    const QModelIndex i = g->model()->index(0, 7);
    g->setCurrentIndex(i);
    if (!g->indexWidget(i)) g->edit(i);
    QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(g->indexWidget(i));
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, "45");
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_TRUE(w->isVisible()) << "Esc closed the window";
    ASSERT_FALSE(editor.isNull()) << "Esc closed the cell";
    EXPECT_EQ(editor->text(), "45");
    w->contatori()->concludi_modifica();
    EXPECT_EQ(cella(w.get(), 0, 7), "45");
    EXPECT_EQ(piede(w.get(), 8), "10,00");
    // Esc is a key outside the digits: dropped with a beep, like a letter.
    EXPECT_EQ(u.beep_suonati, 1);
}

// Only the current readings take the focus: Tab and Shift+Tab from a reading
// pass the locked columns over to the next row's or the last row's reading,
// and a click on a locked cell leaves the current cell where it was.
TEST_F(FinestreContatori, RegcontLeCelleBloccateNonPrendonoIlFuoco) {
    letture_iniziali({40, 50, 60});
    auto w = apri<REGCONT>("aj5");
    w->show();
    QApplication::setActiveWindow(w.get());
    scegli(controllo<QComboBox>(w.get(), "combo1"), "Acqua fredda");
    QTableView* g = griglia(w.get());
    g->setFocus();
    g->setCurrentIndex(g->model()->index(0, 7));
    auto tasto = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* dove = g->indexWidget(g->currentIndex());
        QTest::keyClick(dove ? dove : g->viewport(), k, m);
        QApplication::processEvents();
    };
    tasto(Qt::Key_Tab);
    EXPECT_EQ(g->currentIndex(), g->model()->index(1, 7));
    tasto(Qt::Key_Tab);
    EXPECT_EQ(g->currentIndex(), g->model()->index(2, 7));
    tasto(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(g->currentIndex(), g->model()->index(1, 7));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 8)).center());
    QApplication::processEvents();
    EXPECT_EQ(g->currentIndex(), g->model()->index(1, 7));
}

// A supplier or an account that names no entry of its list is not taken;
// the account's absence refuses the registration, the window stays.
TEST_F(FinestreContatori, RegcontPickerSoloVociElencate) {
    auto w = regcont_nell_anno();
    auto* fornitori = controllo<QComboBox>(w.get(), "Combo3");
    fornitori->setFocus();
    fornitori->setEditText("IDRAULICA");
    finestre_prova::lascia_campo(fornitori);
    EXPECT_EQ(fornitori->currentText(), "");
    fornitori->setEditText("IDRAULICA SRL");
    finestre_prova::lascia_campo(fornitori);
    EXPECT_EQ(fornitori->currentText(), "IDRAULICA SRL");
    EXPECT_EQ(w->contatori()->spesa().fornitore, "00201");

    scegli(controllo<QComboBox>(w.get(), "combo1"), "Acqua fredda");
    controllo<campo_importo>(w.get(), "text3")->setText("1");
    finestre_prova::lascia_campo(controllo<campo_importo>(w.get(), "text3"));
    digita(w.get(), 0, 7, "5");
    controllo<QLineEdit>(w.get(), "text2")->setText("Acqua");
    controllo<campo_data>(w.get(), "text1")->setText("15/03/2024");
    controllo<QRadioButton>(w.get(), "Option3")->click();
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "text4")->text(), "Pagamento IDRAULICA SRL");
    controllo<QComboBox>(w.get(), "Combo4")->setEditText("Banca");
    clicca(w.get(), "command1");
    EXPECT_EQ(u.testi(), QStringList{"Non è stato inserito il conto corrente"});
    EXPECT_TRUE(spese.chiavi("mc").isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), controllo(w.get(), "Combo4"));
}

// The meter window's date is checked when it is left, against the management
// period too: a refusal keeps the date, selected, with the focus; a good date
// lets the focus go. "&Registra" clicked straight from a refused date says it
// once, before any other refusal, and writes nothing.
TEST_F(FinestreContatori, RegcontDataVerificataAllUscita) {
    letture_iniziali({40});
    auto w = apri<REGCONT>("aj5");
    w->show();
    QApplication::setActiveWindow(w.get());
    auto* data = controllo<campo_data>(w.get(), "text1");
    const QString anno = inizio_gestione.left(4);
    const struct {
        QString digitata;
        QString messaggio;
    } casi[] = {
        {"32132026", "La data inserita non è valida"},
        {"15061999", "La data inserita non è compresa nel periodo di gestione del condominio"},
        {"1503" + anno, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.digitata.toStdString());
        data->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        u.messaggi.clear();
        QTest::keyClicks(data, c.digitata);
        QTest::keyClick(data, Qt::Key_Tab);
        QApplication::processEvents();
        if (c.messaggio.isEmpty()) {
            EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
            EXPECT_NE(QApplication::focusWidget(), data);
            continue;
        }
        EXPECT_EQ(u.testi().join('|').toStdString(), c.messaggio.toStdString());
        EXPECT_EQ(QApplication::focusWidget(), data);
        EXPECT_EQ(data->selectedText(), data->text());
    }

    // A reading below the previous one, which the registration refuses too:
    // the date left is the first refusal, and the only one.
    scegli(controllo<QComboBox>(w.get(), "combo1"), "Acqua fredda");
    auto* prezzo = controllo<campo_importo>(w.get(), "text3");
    prezzo->setText("1");
    finestre_prova::lascia_campo(prezzo);
    digita(w.get(), 0, 7, "30");
    data->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(data, "31022024");
    u.messaggi.clear();
    auto* registra = controllo<QPushButton>(w.get(), "command1");
    QTest::mouseClick(registra, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(u.testi().join('|').toStdString(), "La data inserita non è valida");
    EXPECT_EQ(QApplication::focusWidget(), data);
    EXPECT_TRUE(spese.chiavi("mc").isEmpty());
    EXPECT_TRUE(w->isVisible());
}

// The water window opens on the tariff as stored, with both accessory groups
// unticked whatever the last save ticked, a flag of 2.0 unticked, and the
// names on the grid's columns and the bill's ticks.
TEST_F(FinestreContatori, Regcont5ApreLaTariffa) {
    {
        // First use: no record, the designed options, every number field
        // empty; what is typed into a price shows as an amount once left.
        auto w = apri<REGCONT5>("aj6");
        for (const char* numero : {"text101", "text121", "text126", "text150", "text160", "text201",
                                   "text203", "text305", "text400"})
            EXPECT_EQ(controllo<campo_importo>(w.get(), numero)->text(), "") << numero;
        auto* prezzo = controllo<campo_importo>(w.get(), "text122");
        prezzo->setText("1");
        EXPECT_TRUE(prezzo->verifica());
        EXPECT_EQ(prezzo->text(), "1,00");
        for (const char* o : {"Option4", "Option6", "Option9"})
            EXPECT_TRUE(controllo<QRadioButton>(w.get(), o)->isChecked()) << o;
        EXPECT_FALSE(controllo(w.get(), "text10")->isEnabled());
        EXPECT_EQ(controllo<QLineEdit>(w.get(), "text500")->text(), "__/__/____");
        EXPECT_FALSE(carica_parametri_acqua().has_value());
    }
    ParametriAcqua t;
    t.limite_fascia1 = 100;
    t.prezzo_fascia1 = 1.25;
    t.accessorie1_attive = 1;
    t.accessorie2_attive = 1;
    t.accessorie1_modo = 2;
    t.nome_accessorie1 = "Depurazione";
    t.consumo_minimo_attivo = 2; // not exactly 1.0: unticked
    t.iva_attiva = 1;
    t.note2 = "Pagare entro il mese";
    ASSERT_TRUE(salva_parametri_acqua(t));
    auto w = apri<REGCONT5>("aj6");
    EXPECT_EQ(controllo<campo_importo>(w.get(), "text121")->text(), "1,25");
    EXPECT_FALSE(controllo<QCheckBox>(w.get(), "check2")->isChecked());
    EXPECT_FALSE(controllo<QCheckBox>(w.get(), "Check7")->isChecked());
    EXPECT_FALSE(controllo<QCheckBox>(w.get(), "Check1")->isChecked());
    EXPECT_TRUE(controllo<QCheckBox>(w.get(), "Check8")->isChecked());
    EXPECT_TRUE(controllo<QRadioButton>(w.get(), "Option7")->isChecked());
    EXPECT_FALSE(controllo(w.get(), "Option7")->isEnabled());
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "text10")->text(), "Depurazione");
    EXPECT_EQ(controllo<QLineEdit>(w.get(), "note2")->text(), "Pagare entro il mese");
    EXPECT_EQ(testo_di(controllo(w.get(), "Check14")), "Depurazione");
    EXPECT_EQ(testo_di(controllo(w.get(), "Check13")), "(spese accessorie)");
    EXPECT_EQ(griglia(w.get())->model()->headerData(13, Qt::Horizontal).toString(), "Depurazione");
    controllo<QCheckBox>(w.get(), "check2")->click();
    EXPECT_TRUE(controllo(w.get(), "Option7")->isEnabled());
    EXPECT_FALSE(controllo(w.get(), "text20")->isEnabled());
    // A name emptied while the window is open leaves empty captions.
    controllo<QLineEdit>(w.get(), "text10")->clear();
    QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(controllo(w.get(), "text10"), &uscita);
    EXPECT_EQ(testo_di(controllo(w.get(), "Check14")), "");
    EXPECT_EQ(testo_di(controllo(w.get(), "Check13")), "(spese accessorie)");
    EXPECT_EQ(griglia(w.get())->model()->headerData(13, Qt::Horizontal).toString(), "");
}

// "&Registra" refuses amounts that are not those of the readings, the item
// and the tariff shown, and a second registration of the same readings; the
// window stays open; "A&zzera prec." asks first.
TEST_F(FinestreContatori, Regcont5RegistraSoloImportiRicalcolati) {
    letture_iniziali({40, 50, 60});
    auto w = acqua_a_due_euro();
    EXPECT_EQ(piede(w.get(), 8), ""); // emptied by the choice
    controllo<QLineEdit>(w.get(), "text2")->setText("Acqua 2024");
    controllo<campo_data>(w.get(), "text1")->setText("15/03/2024");
    digita(w.get(), 0, 7, "45");
    EXPECT_EQ(cella(w.get(), 0, 8), "5");
    EXPECT_EQ(cella(w.get(), 0, 17), "");
    // Moving onto a reading opens its editor: left without typing, it is no reading.
    griglia(w.get())->setCurrentIndex(griglia(w.get())->model()->index(2, 7));
    const QString ricalcolare = "Ricalcolare gli importi prima della registrazione";

    struct PassoAcqua {
        const char* nome;
        std::function<void()> fai;
        QStringList messaggi; // shown by "&Registra" afterwards
        int movimenti;        // in the journal afterwards
    } passi[] = {
        {"una lettura digitata", [] {}, {ricalcolare}, 0},
        {"calcolata", [&] { clicca(w.get(), "Command10"); }, {"Confermare l'operazione?"}, 1},
        {"di nuovo", [] {}, {"La spesa è già stata registrata: scegliere di nuovo la voce di spesa"}, 1},
        {"calcolata di nuovo",
         [&] { clicca(w.get(), "Command10"); },
         {"La spesa è già stata registrata: scegliere di nuovo la voce di spesa"},
         1},
        {"voce scelta di nuovo, lettura digitata",
         [&] {
             scegli(controllo<QComboBox>(w.get(), "combo1"), "Acqua fredda");
             digita(w.get(), 1, 7, "53");
             clicca(w.get(), "Command10");
             digita(w.get(), 1, 7, "58");
         },
         {ricalcolare},
         1},
        {"tariffa cambiata",
         [&] {
             clicca(w.get(), "Command10");
             controllo<campo_importo>(w.get(), "text121")->setText("3");
         },
         {ricalcolare},
         1},
        {"ricalcolata, quota fissa inserita",
         [&] {
             clicca(w.get(), "Command10");
             controllo<campo_importo>(w.get(), "text160")->setText("1");
             controllo<QAbstractButton>(w.get(), "Check9")->click(); // only to the units consuming
             clicca(w.get(), "command5");
         },
         {"Confermare l'operazione?"},
         2},
    };
    for (const auto& p : passi) {
        SCOPED_TRACE(p.nome);
        p.fai();
        u.messaggi.clear();
        clicca(w.get(), "command1");
        EXPECT_EQ(u.testi(), p.messaggi) << u.testi().join("|").toStdString();
        EXPECT_EQ(spese.chiavi("mc").size(), p.movimenti);
        EXPECT_TRUE(w->isVisible());
    }
    // 45 stored at the first registration; then 58 at tariff 3 with 1 of fixed share.
    EXPECT_EQ(spese.leggi_unita("01001").valori_tabelle[2], 45);
    EXPECT_EQ(spese.leggi_unita("01002").valori_tabelle[2], 58);
    EXPECT_EQ(spese.leggi_unita("01003").valori_tabelle[2], 60);
    EXPECT_EQ(spese.movimento(spese.chiavi("mc")[0]).avere, 10);
    EXPECT_EQ(spese.movimento(spese.chiavi("mc")[1]).avere, 8 * 3 + 1);
    EXPECT_EQ(carica_parametri_acqua()->prezzo_fascia1, 3);

    // "A&zzera prec." asks; "NO" changes nothing, "SI" makes the consumption the reading.
    u.messaggi.clear();
    u.risposte = {7};
    clicca(w.get(), "Command3");
    EXPECT_EQ(u.testi(), QStringList{"Confermare l'operazione?"});
    EXPECT_EQ(cella(w.get(), 1, 6), "50");
    u.risposte = {6};
    clicca(w.get(), "Command3");
    EXPECT_EQ(cella(w.get(), 1, 6), "0");
    EXPECT_EQ(cella(w.get(), 1, 8), "58");
    EXPECT_EQ(piede(w.get(), 8), "58");
}

// "&Calcola" totals every amount column in its footer, the fixed share's
// too while no share has been inserted; the footers stay empty until then.
TEST_F(FinestreContatori, Regcont5PiediDegliImportiDopoIlCalcolo) {
    letture_iniziali({40, 50});
    auto w = acqua_a_due_euro();
    digita(w.get(), 0, 7, "45");
    for (int c = 11; c <= 17; ++c)
        EXPECT_EQ(piede(w.get(), c), "") << c;
    clicca(w.get(), "Command10");
    const QStringList calcolati = {"10,00", "0,00", "0,00", "0,00", "10,00", "0,00", "10,00"};
    for (int c = 11; c <= 17; ++c)
        EXPECT_EQ(piede(w.get(), c), calcolati[c - 11]) << c;
    controllo<campo_importo>(w.get(), "text160")->setText("1,5");
    clicca(w.get(), "command5");
    EXPECT_EQ(piede(w.get(), 12), "4,50"); // to each of the three units
    EXPECT_EQ(piede(w.get(), 17), "14,50");
}

// A mistyped reading below the previous one, billed at the minimum: refused.
TEST_F(FinestreContatori, Regcont5ConsumoNegativoRifiutato) {
    letture_iniziali({40});
    ParametriAcqua t;
    t.limite_fascia1 = 100;
    t.prezzo_fascia1 = 2;
    t.consumo_minimo_attivo = 1;
    t.consumo_minimo = 10;
    ASSERT_TRUE(salva_parametri_acqua(t));
    auto w = apri<REGCONT5>("aj6");
    w->show();
    scegli(controllo<QComboBox>(w.get(), "combo1"), "Acqua fredda");
    controllo<QLineEdit>(w.get(), "text2")->setText("Acqua 2024");
    controllo<campo_data>(w.get(), "text1")->setText("15/03/2024");
    digita(w.get(), 0, 7, "38");
    clicca(w.get(), "Command10");
    EXPECT_EQ(cella(w.get(), 0, 8), "-2");
    EXPECT_EQ(cella(w.get(), 0, 17), "20,00");
    u.messaggi.clear();
    clicca(w.get(), "command1");
    EXPECT_EQ(u.testi(), QStringList{"Non possono essere registrati consumi negativi"});
    EXPECT_TRUE(spese.chiavi("mc").isEmpty());
    EXPECT_EQ(spese.leggi_unita("01001").valori_tabelle[2], 40);
}

// "&Stampa" and "C&opia" take the rows as priced and the tab "Stampa" as
// ticked: the heading, the parts left out, the group's name, two to a sheet.
TEST_F(FinestreContatori, Regcont5StampaECopia) {
    ParametriAcqua t;
    t.limite_fascia1 = 100;
    t.prezzo_fascia1 = 2;
    t.nome_accessorie1 = "Depurazione";
    ASSERT_TRUE(salva_parametri_acqua(t));
    auto w = apri<REGCONT5>("aj6");
    w->show();
    scegli(controllo<QComboBox>(w.get(), "combo1"), "Acqua fredda");
    for (int r = 0; r < 3; ++r)
        digita(w.get(), r, 7, QString::number(10 * (r + 1)));
    clicca(w.get(), "Command10");
    controllo<QLineEdit>(w.get(), "text500")->setText("Bolletta primo trimestre");
    controllo<QAbstractButton>(w.get(), "Check19")->click(); // no previous reading
    controllo<QAbstractButton>(w.get(), "Check21")->click(); // preview
    controllo<QAbstractButton>(w.get(), "Check22")->click(); // two to a sheet
    std::vector<QStringList> pagine;
    u.su_modale = [&](QDialog& d) {
        if (auto* a = qobject_cast<ANTEP*>(&d))
            for (const auto& p : a->componente().pagine()) {
                pagine.emplace_back();
                for (const auto& r : p.righe)
                    pagine.back() << r.testo;
            }
        return 0;
    };
    clicca(w.get(), "command7");
    ASSERT_EQ(pagine.size(), 2u); // three bills, two to a sheet
    EXPECT_TRUE(pagine[0].contains("  Bolletta primo trimestre"));
    EXPECT_TRUE(pagine[0].contains("  Locatario: BIANCHI ANNA"));
    EXPECT_FALSE(pagine[0].filter("Lettura precedente").size());
    EXPECT_EQ(pagine[0].filter("Lettura attuale").size(), 2);
    EXPECT_EQ(pagine[0].filter("Depurazione:").size(), 2);

    clicca(w.get(), "command6");
    ASSERT_NE(foglio_aperto(), nullptr);
    const F1Book& b = foglio_aperto()->libro();
    EXPECT_EQ(b.testo(3, 11), "Depurazione");
    EXPECT_EQ(b.ultima_riga(), 6);
    EXPECT_EQ(b.numero(5, 8), 20); // the second unit's consumption
    foglio_aperto()->modificato = 0;
    chiudi_foglio();
}

} // namespace test_finestre_contatori_cpp
