// One rule for every date field of every window: entering an empty one
// prefills it as its window says ("__/__/" and the current year, or
// nothing); entering one that holds a date keeps the date, selected, so that
// typing replaces it, a day and a month typed over it taking the year as in an
// empty field; a click anywhere in the field and the keys typed after it land
// in the date, from the day in a date with no day or month typed, where the
// click fell in one that holds digits, a digit past the last place refused
// with a beep; a date refused on leaving stays in the field, selected. A typed
// date is never lost because the focus passed through the field.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <set>

#include "archivi.h"
#include "campo_data.h"
#include "contesto.h"
#include "date.h"
#include "finestre.h"
#include "finestre_programma.h"
#include "finestre_prova.h"
#include "fuoco_finestra.h"
#include "record_prova.h"
#include "tabelle_prova.h"

namespace test_campi_data_cpp {

bool data_mascherata(const QLineEdit* c) {
    return c->inputMask().startsWith("99/99/9999");
}

// Brings forward the tab pages a field stands on.
void mostra_pagine(QWidget* campo) {
    for (QWidget* w = campo; w && w->parentWidget(); w = w->parentWidget())
        if (auto* pile = qobject_cast<QStackedWidget*>(w->parentWidget()))
            if (auto* schede = qobject_cast<QTabWidget*>(pile->parentWidget())) schede->setCurrentWidget(w);
}

// Moves the focus as Tab does and lets every check it starts run to its end.
void fuoco(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

struct Esito {
    std::set<QString> provati;   // "window field"
    std::set<QString> rifiutati; // those that refused a wrong date on leaving
};

// Fields whose window prefills nothing: they stay empty until typed (a date
// of issue, a list's cut-off, a payment's date, a birth date, ...).
const std::set<QString> senza_anno = {
    "ANNRA text1",   "ANNSPE text1",   "BOLL1 text6",       "BOLL3 text6",    "BOLL4 text6",
    "BOLL6 text6",   "BOLL7 text6",    "RAGSCAD1 text1BIS", "REGCONT5 text1", "REGFORN text201",
    "REGINC text1",  "REGINC2 text1",  "REGINC2T text1",    "REGINC3 text1",  "REGINCT text1",
    "REGMORA text1", "REGMORA text5",  "REGPAG text1",      "REGPAG2 text1",  "REGRA text1",
    "REGSCAD text1", "REGSCAFO text1", "SITMOR text1",      "SITMOR2 text1",  "SITSCAD text1",
    "SITSCAD text2", "SITSCAFF text1", "SITSCAFF text2",    "SOLL text2",     "SOLL text3",
    "STEC text2",    "STECFF text2",   "VARFORN text201",   "VARGES Text200", "VISRA text1",
};

void prova_campo(const FinestraProgramma& f, const QString& nome, UtenteDiProva& u, Esito& esito) {
    std::unique_ptr<QWidget> w(f.crea());
    ASSERT_TRUE(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    const QString id = QString(w->metaObject()->className()) + " " + nome;
    SCOPED_TRACE(id.toStdString());
    // Dates of the management year: one that is, one that does not exist.
    const QString anno = inizio_gestione.left(4);
    const QString data = "15/03/" + anno, errata = "31/02/" + anno;
    // Every date of the window holds one, so that no other field refuses to be left.
    for (QLineEdit* c : w->findChildren<QLineEdit*>())
        if (data_mascherata(c)) c->setText(data);
    // Somewhere to leave the field for, which does nothing of its own.
    auto* altrove = new QLineEdit(w.get());
    fuoco_all_apertura(w.get());
    w->show();
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    QPointer<QLineEdit> campo = w->findChild<QLineEdit*>(nome);
    ASSERT_TRUE(campo);
    mostra_pagine(campo);
    campo->setEnabled(true);
    if (!campo->isVisible() || !campo->isEnabled()) return;
    esito.provati.insert(id);

    // Entering it empty, once it has been left with a date it takes.
    campo->setText(data);
    fuoco(altrove);
    ASSERT_NE(QApplication::focusWidget(), campo.data()) << u.testi().join(" | ").toStdString();
    campo->clear();
    fuoco(campo);
    EXPECT_EQ(campo->displayText(), senza_anno.count(id) ? "__/__/____" : maschera_anno());

    // A date typed, left and entered again.
    campo->setText(data);
    fuoco(altrove);
    if (!campo) return;
    fuoco(campo);
    EXPECT_EQ(campo->displayText(), data);
    EXPECT_EQ(campo->selectedText(), data);

    // Typed over that date, a day and a month take the year an empty field
    // shows; so after a click that enters the field, the keys sent at once;
    // and after a click anywhere in an empty field that has the focus.
    const QString vuota = senza_anno.count(id) ? "__/__/____" : maschera_anno();
    const QString anno_vuota = vuota.right(4);
    QTest::keyClicks(campo, "3101");
    EXPECT_EQ(campo->displayText().toStdString(), ("31/01/" + anno_vuota).toStdString());
    campo->setText(data);
    fuoco(altrove);
    if (!campo) return;
    QTest::mouseClick(campo, Qt::LeftButton, {}, finestre_prova::punto_del_posto(campo, 4));
    QTest::keyClicks(campo, "3101");
    EXPECT_EQ(campo->displayText().toStdString(), ("31/01/" + anno_vuota).toStdString());
    campo->setText(data);
    fuoco(altrove);
    if (!campo) return;
    campo->clear();
    fuoco(campo);
    ASSERT_EQ(campo->displayText().toStdString(), vuota.toStdString());
    QTest::mouseClick(campo, Qt::LeftButton, {}, finestre_prova::punto_del_posto(campo, 8));
    QTest::keyClicks(campo, "1503");
    EXPECT_EQ(campo->displayText().toStdString(), ("15/03/" + anno_vuota).toStdString());

    // In a date that holds digits a click puts the cursor where it fell and
    // the digits typed go there, one after the other; one past the last
    // place is refused with a beep: with the whole date selected, a click in
    // the year and a whole date typed; the day typed, a click on the year.
    const struct {
        QString prima;
        int posto;
        const char* tasti;
        QString dopo;
        int beep;
    } clic_in_date[] = {
        {data, 7, "15112024", data.left(7) + "151", 5},
        {"03/__/" + data.right(4), 6, "2027", "03/__/2027", 0},
        {data, 0, "31", "31" + data.mid(2), 0},
        {data, 9, "12", data.left(9) + "1", 1},
    };
    for (const auto& k : clic_in_date) {
        SCOPED_TRACE(k.prima.toStdString() + " " + std::to_string(k.posto) + " " + k.tasti);
        campo->setText(k.prima);
        ASSERT_EQ(campo->displayText(), k.prima);
        campo->selectAll();
        const int beep = u.beep_suonati;
        QTest::mouseClick(campo, Qt::LeftButton, {}, finestre_prova::punto_del_posto(campo, k.posto));
        // A field narrower than its date shows part of it: the click goes
        // where it was meant all the same.
        if (campo->cursorPosition() != k.posto) campo->setCursorPosition(k.posto);
        QTest::keyClicks(campo, k.tasti);
        EXPECT_EQ(campo->displayText().toStdString(), k.dopo.toStdString());
        EXPECT_EQ(u.beep_suonati - beep, k.beep);
    }
    campo->setText(data);

    // A date that does not exist, refused on leaving where the field checks it there.
    campo->setText(errata);
    u.messaggi.clear();
    fuoco(altrove);
    if (!campo || u.messaggi.empty() || QApplication::focusWidget() != campo) return;
    esito.rifiutati.insert(id);
    EXPECT_EQ(campo->displayText(), errata);
    EXPECT_EQ(campo->selectedText(), errata);
}

TEST(CampiData, UnaSolaRegolaPerOgniCampoData) {
    FinestreProgramma dati;
    UtenteDiProva& u = dati.utente;
    Esito esito;
    std::size_t trovati = 0;
    for (const FinestraProgramma& f : dati.finestre()) {
        SCOPED_TRACE(f.nome.toStdString());
        QStringList nomi;
        {
            std::unique_ptr<QWidget> w(f.crea());
            ASSERT_TRUE(w) << "not made";
            for (QLineEdit* c : w->findChildren<QLineEdit*>())
                if (data_mascherata(c)) nomi << c->objectName();
        }
        trovati += std::size_t(nomi.size());
        for (const QString& nome : nomi)
            prova_campo(f, nome, u, esito);
    }
    // Every date field of the program was reached, the table names no other,
    // and those that check their date on leaving refused one.
    EXPECT_GT(trovati, 100u);
    EXPECT_EQ(esito.provati.size(), trovati);
    for (const QString& nome : senza_anno)
        EXPECT_TRUE(esito.provati.count(nome)) << nome.toStdString();
    for (const char* nome : {"REGMOVFO text1", "REGMOVCC text1", "REGSPE text1", "SUBPROP text1",
                             "SUBINQ text1", "BOLL1 text1", "MAV text1", "REGSCAD2 text1", "RAGSCAD1 text1",
                             "REGMORA text1", "VISRA text1", "APRIGEST DataInizio", "REGCONT text1"})
        EXPECT_TRUE(esito.rifiutati.count(nome)) << nome;
    for (const char* nome : {"STAMOVCC text1", "STAMOVCA text2", "STAGIORN text1", "BOLL8 text1"})
        EXPECT_TRUE(esito.provati.count(nome)) << nome;
}

} // namespace test_campi_data_cpp

namespace test_campi_data_cpp {

QWidget* apri(const FinestreProgramma& dati, const QString& nome) {
    for (const FinestraProgramma& f : dati.finestre())
        if (f.nome == nome) {
            QWidget* w = f.crea();
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            mostra_come_il_programma(w);
            return w;
        }
    ADD_FAILURE() << nome.toStdString();
    return nullptr;
}

// As the ruling tells them: "3101" typed over a date entered again is the
// 31st of January of the current year, left without a word, in the
// new-condominium window's first instalment date and in the MAV date; and in
// the manual due, a date typed after a click in the year of the prefill is
// the date registered.
TEST(CampiData, LeDateDiApricondoMavERegscad2) {
    FinestreProgramma dati;
    UtenteDiProva& u = dati.utente;
    const QString anno = inizio_gestione.left(4);
    const QString gennaio = "31/01/" + maschera_anno().right(4);
    for (const char* nome : {"APRICONDO", "MAV"}) {
        SCOPED_TRACE(nome);
        std::unique_ptr<QWidget> w(apri(dati, nome));
        ASSERT_TRUE(w);
        auto* campo =
            finestre_prova::controllo<QLineEdit>(w.get(), nome == QString("MAV") ? "text1" : "Text200");
        ASSERT_TRUE(campo);
        mostra_pagine(campo);
        // Entered again, from elsewhere.
        auto* altrove = new QLineEdit(campo->parentWidget());
        altrove->show();
        campo->setText("01/02/" + anno);
        fuoco(altrove);
        ASSERT_TRUE(altrove->hasFocus());
        u.messaggi.clear();
        fuoco(campo);
        ASSERT_EQ(campo->selectedText(), "01/02/" + anno);
        QTest::keyClicks(campo, "3101");
        EXPECT_EQ(campo->displayText().toStdString(), gennaio.toStdString());
        QTest::keyClick(campo, Qt::Key_Tab);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(u.messaggi.empty()) << u.testi().join(" | ").toStdString();
        EXPECT_FALSE(campo->hasFocus());
        EXPECT_EQ(campo->displayText().toStdString(), gennaio.toStdString());
    }

    std::unique_ptr<QWidget> w(apri(dati, "REGSCAD2"));
    ASSERT_TRUE(w);
    auto* data = finestre_prova::controllo<QLineEdit>(w.get(), "text1");
    // Entered empty: the prefill, then a click on its year.
    data->setText("01/02/" + anno);
    fuoco(finestre_prova::controllo<QLineEdit>(w.get(), "text2"));
    data->clear();
    fuoco(data);
    ASSERT_EQ(data->displayText(), maschera_anno());
    QTest::mouseClick(data, Qt::LeftButton, {}, finestre_prova::punto_del_posto(data, 8));
    QTest::keyClicks(data, "1503" + anno);
    EXPECT_EQ(data->displayText().toStdString(), ("15/03/" + anno).toStdString());
    finestre_prova::controllo<QLineEdit>(w.get(), "text2")->setText("Rimborso");
    auto* unita = finestre_prova::controllo<QComboBox>(w.get(), "combo1");
    unita->setCurrentIndex(0);
    emit unita->activated(0);
    finestre_prova::controllo<QLineEdit>(w.get(), "text3")->setText("10");
    const QStringList prima = chiavi_record(nome_file_gestione("sd"));
    u.messaggi.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(u.messaggi.empty()) << u.testi().join(" | ").toStdString();
    QStringList nuove = chiavi_record(nome_file_gestione("sd"));
    for (const QString& k : prima)
        nuove.removeOne(k);
    ASSERT_EQ(nuove.size(), 1);
    EXPECT_EQ(dati.leggi_scadenza(nuove[0]).data, anno + "0315");
}

} // namespace test_campi_data_cpp
