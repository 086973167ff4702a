// The water window's fields as its user meets them: the date field that
// neither prefills nor checks, the current readings typed from the opening,
// Esc inside a reading that keeps what was typed, and the tariff field at
// fault taking the focus when "&Calcola" refuses the tariff.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "REGCONT5.h"
#include "campo_data.h"
#include "contatori_prova.h"
#include "date.h"
#include "finestre_prova.h"

namespace test_campi_acqua_cpp {

using namespace finestre_prova;

class CampiAcqua : public ContatoriTest {
protected:
    std::unique_ptr<REGCONT5> finestra() {
        auto w = apri<REGCONT5>("aj6");
        w->show();
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
        return w;
    }
    static QTableView* griglia(QWidget* w) { return controllo<QTableView>(w, "TDBGrid1"); }
    static QString cella(QWidget* w, int riga, int colonna) {
        return griglia(w)->model()->index(riga, colonna).data().toString();
    }
    // The editor of a reading, opened as moving onto the cell opens it, with `testo` typed.
    static QLineEdit* scrivi_lettura(QWidget* w, int riga, const QString& testo) {
        QTableView* g = griglia(w);
        const QModelIndex i = g->model()->index(riga, 7);
        g->setFocus();
        g->setCurrentIndex(i);
        if (!g->indexWidget(i)) g->edit(i);
        auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(i));
        if (!editor) return nullptr;
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, testo);
        return editor;
    }
};

// "Data" holds today at the opening; emptied, it takes no year on entry and
// no check when left, whatever it holds: the registration checks it.
TEST_F(CampiAcqua, DataSenzaPrecompilazioneNeVerificaInUscita) {
    auto w = finestra();
    auto* data = controllo<campo_data>(w.get(), "text1");
    EXPECT_EQ(data->testo(), oggi());
    EXPECT_EQ(QApplication::focusWidget(), data);

    data->clear();
    controllo<QLineEdit>(w.get(), "text2")->setFocus();
    QApplication::processEvents();
    data->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(data->testo(), "__/__/____");

    data->setText("31/02/2024");
    controllo<QLineEdit>(w.get(), "text2")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join('|').toStdString();
    EXPECT_EQ(data->testo(), "31/02/2024");
    EXPECT_EQ(QApplication::focusWidget(), controllo(w.get(), "text2"));
}

// "Attuale" takes typing from the opening, in the grid's normal colours; the
// other reading columns stay locked; choosing the item starts every reading afresh.
TEST_F(CampiAcqua, AttualeScrivibileDallApertura) {
    letture_iniziali({40, 50, 60});
    auto w = finestra();
    QAbstractItemModel* m = griglia(w.get())->model();
    EXPECT_TRUE(m->flags(m->index(0, 7)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->index(0, 7).data(Qt::BackgroundRole).isValid());
    for (int c : {6, 8, 11, 17}) {
        EXPECT_FALSE(m->flags(m->index(0, c)) & Qt::ItemIsEditable) << c;
        EXPECT_EQ(m->index(0, c).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(224, 224, 224))
            << c;
    }

    QLineEdit* editor = scrivi_lettura(w.get(), 1, "45");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(cella(w.get(), 1, 7), "45");
    EXPECT_EQ(cella(w.get(), 1, 8), "45");

    scegli(controllo<QComboBox>(w.get(), "combo1"), "Acqua fredda");
    EXPECT_EQ(cella(w.get(), 1, 6), "50");
    EXPECT_EQ(cella(w.get(), 1, 7), "0");
}

// Esc inside a reading being typed beeps, keeps the typing and the window;
// the reading then commits as typed.
TEST_F(CampiAcqua, EscNellaCellaTieneLaDigitazione) {
    letture_iniziali({40, 50, 60});
    auto w = finestra();
    scegli(controllo<QComboBox>(w.get(), "combo1"), "Acqua fredda");
    QLineEdit* editor = scrivi_lettura(w.get(), 0, "600");
    ASSERT_NE(editor, nullptr);
    u.beep_suonati = 0;
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(u.beep_suonati, 1);
    ASSERT_EQ(griglia(w.get())->indexWidget(griglia(w.get())->model()->index(0, 7)), editor);
    EXPECT_EQ(editor->text(), "600");
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(cella(w.get(), 0, 7), "600");
    EXPECT_EQ(cella(w.get(), 0, 8), "560");
}

// Each refusal of the tariff brings the "Parametri" tab forward with the focus
// in the field at fault; nothing is priced.
TEST_F(CampiAcqua, CalcolaRifiutatoMetteIlFuocoSulCampo) {
    struct Caso {
        const char* spunta; // ticked before "&Calcola"; nullptr: none
        std::vector<std::pair<const char*, const char*>> valori;
        const char* messaggio;
        const char* campo;
    } casi[] = {
        {nullptr, {}, "Ci sono incongruenze nella tabella scaglioni", "text101"},
        {nullptr, {{"text101", "100"}}, "Ci sono incongruenze nella tabella scaglioni", "text121"},
        {nullptr,
         {{"text101", "100"}, {"text121", "1"}, {"text102", "101"}, {"text112", "100"}, {"text122", "2"}},
         "Ci sono incongruenze nella tabella scaglioni",
         "text102"},
        {nullptr,
         {{"text101", "100"}, {"text121", "1"}, {"text106", "201"}},
         "Ci sono incongruenze nella tabella scaglioni",
         "text126"},
        {"Check1",
         {{"text101", "100"}, {"text121", "1"}},
         "Non è stato inserito il valore del consumo minimo",
         "text150"},
        {"check2",
         {{"text101", "100"}, {"text121", "1"}},
         "Non è stata inserita la percentuale delle spese accessorie",
         "text201"},
        {"Check7",
         {{"text101", "100"}, {"text121", "1"}, {"text301", "80"}},
         "Non è stato inserito l'importo delle spese accessorie",
         "text303"},
        {"Check8", {{"text101", "100"}, {"text121", "1"}}, "Non è stata inserita l'aliquota iva", "text400"},
    };
    letture_iniziali({40, 50, 60});
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.campo);
        auto w = finestra();
        scegli(controllo<QComboBox>(w.get(), "combo1"), "Acqua fredda");
        for (const auto& [nome, testo] : c.valori)
            controllo<QLineEdit>(w.get(), nome)->setText(QString::fromUtf8(testo));
        if (c.spunta) controllo<QCheckBox>(w.get(), c.spunta)->setChecked(true);
        controllo<QTabWidget>(w.get(), "TabPro1")->setCurrentIndex(0);
        auto* calcola = controllo<QPushButton>(w.get(), "Command10");
        calcola->setFocus(Qt::MouseFocusReason);
        u.messaggi.clear();
        calcola->click();
        QApplication::processEvents();
        ASSERT_EQ(u.testi(), QStringList{QString::fromUtf8(c.messaggio)});
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.campo);
        EXPECT_EQ(controllo<QTabWidget>(w.get(), "TabPro1")->currentIndex(), 1);
        EXPECT_EQ(cella(w.get(), 0, 17), "");
    }
}

// Leaving a group's name, changed or not, gives its text to the bill's tick and
// the grid's column: an empty name left as it was clears "(spese accessorie)".
TEST_F(CampiAcqua, UscireDalNomeDelGruppoNeFaLaDidascalia) {
    auto w = finestra();
    controllo<QTabWidget>(w.get(), "TabPro1")->setCurrentIndex(1);
    controllo<QCheckBox>(w.get(), "Check7")->click();
    auto* nome = controllo<QLineEdit>(w.get(), "text20");
    EXPECT_EQ(testo_di(controllo(w.get(), "Check13")), "(spese accessorie)");
    nome->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    controllo(w.get(), "text301")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(testo_di(controllo(w.get(), "Check13")), "");
    EXPECT_EQ(testo_di(controllo(w.get(), "Check14")), "(spese accessorie)");

    nome->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(nome, "Fognatura");
    controllo(w.get(), "text301")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(testo_di(controllo(w.get(), "Check13")), "Fognatura");
    EXPECT_EQ(griglia(w.get())->model()->headerData(14, Qt::Horizontal).toString(), "Fognatura");
}

} // namespace test_campi_acqua_cpp
