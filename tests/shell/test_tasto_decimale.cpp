// Every field of every window that takes a decimal (amounts, percentages,
// rates, sizes, the cells of a grid) takes the keypad's decimal key as a
// comma: "5", that key, "5" shows "5,5" and reads five and a half. A point
// typed by hand is the decimal point where the field takes one; elsewhere it
// is refused (with a beep, or on leaving the amount), never taken for a
// thousands separator. A field that takes no decimals holds no separator at
// all. All of it whatever the system's language.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "F1Book.h"
#include "Parges.h"
#include "campo_importo.h"
#include "campo_numero.h"
#include "finestre.h"
#include "finestre_programma.h"
#include "foglio_formato.h"
#include "fogliod1.h"
#include "formato_pagina.h"
#include "frmPageDlg.h"

namespace test_tasto_decimale_cpp {

void tasto(QWidget* w, int codice, const QString& testo, Qt::KeyboardModifiers m = Qt::NoModifier) {
    for (const auto tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(tipo, codice, m, testo);
        QApplication::sendEvent(w, &e);
    }
}

enum class Separatore { Virgola, Tastierino, Punto };

// "5", the separator, "5", typed into an emptied field; the text it then shows.
QString digita(QLineEdit* campo, Separatore s) {
    campo->clear();
    tasto(campo, Qt::Key_5, "5");
    if (s == Separatore::Virgola) tasto(campo, Qt::Key_Comma, ",");
    if (s == Separatore::Tastierino) tasto(campo, Qt::Key_Period, ".", Qt::KeypadModifier);
    if (s == Separatore::Punto) tasto(campo, Qt::Key_Period, ".");
    tasto(campo, Qt::Key_5, "5");
    return campo->text();
}

// How a field's text is read by its window: the number, or none where the
// window refuses the text (an amount on leaving, a size on "OK"). Amount
// fields read their amount; the number fields of a pattern read through the
// shared reader.
using Lettore = std::function<std::optional<double>(QLineEdit*)>;
std::optional<double> lettura_comune(QLineEdit* campo) {
    if (auto* i = qobject_cast<campo_importo*>(campo))
        return i->valido() ? std::optional(i->valore().in_double()) : std::nullopt;
    return valore_campo_numero(campo);
}

// Size fields that filter their keys themselves (no pattern the test can ask)
// and read the number with a reader of their own.
const std::map<QString, Lettore> misure_senza_schema = {
    {"frmPageDlg",
     [](QLineEdit* c) -> std::optional<double> {
         QString t = c->text();
         return valore_decimale(t);
     }},
    {"fogliod1",
     [](QLineEdit* c) -> std::optional<double> {
         double v = 0;
         if (leggi_numero_italiano(c->text(), v)) return v;
         return std::nullopt;
     }},
    {"VXWRITE", [](QLineEdit* c) -> std::optional<double> { return numero_decimale(c->text()); }},
};

struct Esito {
    std::set<QString> decimali; // "window field" of the fields that take decimals
    std::set<QString> interi;   // those that take whole numbers only
};

// The checks on one field, a grid's cell editor too; `leggi` for a size field
// that reads its number itself (none: the field's pattern tells).
void prova_campo(const QString& nome, QLineEdit* campo, const Lettore& leggi, UtenteDiProva& u,
                 Esito& esito) {
    SCOPED_TRACE(nome.toStdString());
    const bool senza_schema = leggi != nullptr;
    // A field of numbers refuses a letter; text fields are no concern here.
    campo->clear();
    tasto(campo, Qt::Key_A, "a");
    if (!campo->text().isEmpty() && !senza_schema) return;
    const QString virgola = digita(campo, Separatore::Virgola);
    const QString punto = digita(campo, Separatore::Punto);
    // An amount field keeps a point to refuse it on leaving: its decimals say.
    auto* importo = qobject_cast<campo_importo*>(campo);
    const bool decimale =
        importo ? importo->decimali() > 0 : senza_schema || virgola == "5,5" || punto == "5.5";
    const Lettore lettore = senza_schema ? leggi : Lettore(lettura_comune);
    if (!decimale) {
        esito.interi.insert(nome);
        // No separator stays, unless the amount field refuses it on leaving.
        for (const auto s : {Separatore::Virgola, Separatore::Tastierino, Separatore::Punto}) {
            const QString t = digita(campo, s);
            EXPECT_TRUE((!t.contains(',') && !t.contains('.')) || !lettura_comune(campo)) << t.toStdString();
        }
        return;
    }
    esito.decimali.insert(nome);
    EXPECT_EQ(digita(campo, Separatore::Tastierino), "5,5");
    EXPECT_EQ(lettore(campo), 5.5);
    // A point by hand: five and a half, or refused; never 55 without a word.
    const int beep = u.beep_suonati;
    const QString t = digita(campo, Separatore::Punto);
    if (t == "5.5") {
        const auto v = lettore(campo);
        EXPECT_TRUE(!v || *v == 5.5) << v.value_or(0);
    } else {
        EXPECT_EQ(t, "55");
        EXPECT_GT(u.beep_suonati, beep);
    }
}

void prova_finestra(QWidget* w, UtenteDiProva& u, Esito& esito) {
    const QString finestra = w->metaObject()->className();
    // The values' grid of a supercondominium fills once a building is chosen.
    if (finestra == "REGVAL")
        if (auto* edifici = w->findChild<QComboBox*>("combo1"); edifici && edifici->count() > 0) {
            edifici->setCurrentIndex(0);
            emit edifici->activated(0);
            QApplication::processEvents();
        }
    w->show();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    for (QLineEdit* campo : w->findChildren<QLineEdit*>()) {
        // Dates, fields only shown, and the calendar's own year box.
        if (!campo->inputMask().isEmpty() || campo->isReadOnly() || campo->objectName().startsWith("qt_"))
            continue;
        auto* lista = qobject_cast<QComboBox*>(campo->parentWidget());
        // An editable list is a choice of names, but for the word processor's
        // font size.
        if (lista && lista->objectName() != "dimensioneCombo") continue;
        // Typed as a user types, also where the window shows the field
        // disabled until a choice is made.
        campo->setEnabled(true);
        const auto senza_schema = misure_senza_schema.find(finestra);
        const Lettore leggi = senza_schema != misure_senza_schema.end() && !campo->validator()
                                  ? senza_schema->second
                                  : Lettore();
        // A cell's editor open at the opening has no name of its own.
        const QString nome = lista                           ? lista->objectName()
                             : campo->objectName().isEmpty() ? QStringLiteral("(editor)")
                                                             : campo->objectName();
        prova_campo(finestra + " " + nome, campo, leggi, u, esito);
    }
    // The cells of its grids, each column's first editable one.
    for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* m = v->model();
        if (!m || v->editTriggers() == QAbstractItemView::NoEditTriggers || !v->isVisibleTo(w) ||
            qobject_cast<QHeaderView*>(v))
            continue;
        for (int c = 0; c < m->columnCount(); ++c)
            for (int r = 0; r < m->rowCount(); ++r) {
                const QModelIndex i = m->index(r, c);
                if (!(m->flags(i) & Qt::ItemIsEditable)) continue;
                v->setCurrentIndex(i);
                v->edit(i);
                auto* editor = qobject_cast<QLineEdit*>(v->indexWidget(i));
                if (!editor) editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                if (editor) {
                    prova_campo(QStringLiteral("%1 %2 colonna %3").arg(finestra, v->objectName()).arg(c),
                                editor, {}, u, esito);
                    // Nothing of it is kept.
                    editor->clear();
                    tasto(editor, Qt::Key_Escape, {});
                }
                break;
            }
    }
}

TEST(TastoDecimale, OgniCampoConDecimaliPrendeLaVirgolaDelTastierino) {
    for (const QLocale& lingua : {QLocale::c(), QLocale(QLocale::Italian, QLocale::Italy)}) {
        SCOPED_TRACE(lingua.name().toStdString());
        QLocale::setDefault(lingua);
        FinestreProgramma dati;
        UtenteDiProva& u = dati.utente;
        Esito esito;
        // The width dialog of the spreadsheet, as its menu item opens it.
        modo_dimensione_celle = 2;
        dati.per_ogni_finestra([&](const FinestraProgramma&, QWidget* w) { prova_finestra(w, u, esito); });
        // The fields the test must have found: a percentage of each kind,
        // amounts, a size, rates, grids of values.
        for (const char* nome : {"REGTAB text2", "GENSTRA Perc_1", "CONSOL Perc_12", "REGSPESE text2",
                                 "VARSPESE text3", "REGMORA text6", "REGRA text4", "REGMOD2 text1",
                                 "Parges text801", "ETIC text3", "REGCONT5 text201", "REGSPE text3",
                                 "frmPageDlg txtLeftMargin", "fogliod1 text1", "VXWRITE dimensioneCombo",
                                 "REGVAL riquadroDestro colonna 5", "REGTED riquadroDestro colonna 1"})
            EXPECT_TRUE(esito.decimali.count(nome)) << nome;
        // Whole numbers: a count of instalments' percentages, of buildings, of rows.
        for (const char* nome :
             {"APRICONDO Perc_1", "VARGES Perc_1", "APRICONDO text10", "TRACMOD text2", "ETIC text7"})
            EXPECT_TRUE(esito.interi.count(nome)) << nome;
    }
    QLocale::setDefault(QLocale::c());
}

} // namespace test_tasto_decimale_cpp
