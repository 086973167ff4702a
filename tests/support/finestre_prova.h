#pragma once
// Driving windows in tests: opened through the register as the dispatcher
// opens them, controls found by name, choices made as the user makes them.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>
#include <utility>
#include <vector>

#include "finestra.h"
#include "finestre.h"

namespace finestre_prova {

// The window of a menu key, kept by the test (not deleted when it closes).
template <class W> std::unique_ptr<W> apri(const char* chiave) {
    auto it = finestre_registrate().find(chiave);
    EXPECT_NE(it, finestre_registrate().end()) << chiave;
    if (it == finestre_registrate().end()) return nullptr;
    auto* w = qobject_cast<W*>(it->second(nullptr));
    EXPECT_NE(w, nullptr) << chiave;
    if (w) w->setAttribute(Qt::WA_DeleteOnClose, false);
    return std::unique_ptr<W>(w);
}

template <class T = QWidget> T* controllo(QWidget* w, const char* nome) {
    T* x = w->findChild<T*>(nome);
    EXPECT_NE(x, nullptr) << nome;
    return x;
}

// Where a click puts a line edit's cursor at place `posto` (its end when
// past the last place), for clicks inside a field's text.
inline QPoint punto_del_posto(QLineEdit* campo, int posto) {
    const int y = campo->height() / 2;
    if (posto >= campo->displayText().size()) return QPoint(campo->width() - 3, y);
    int x = 0;
    while (x < campo->width() && campo->cursorPositionAt(QPoint(x, y)) < posto)
        ++x;
    return QPoint(x + 1, y);
}

inline QString testo_di(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return {};
}

inline QStringList voci(QComboBox* l) {
    QStringList v;
    for (int i = 0; i < l->count(); ++i)
        v << l->itemText(i);
    return v;
}

// The window of a menu key opens with its title and every control named,
// each with its caption where one is given ("" = any).
inline void verifica_controlli(const char* chiave, const char* titolo,
                               const std::vector<std::pair<const char*, const char*>>& controlli) {
    SCOPED_TRACE(chiave);
    auto w = apri<QWidget>(chiave);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(titolo));
    for (const auto& [nome, testo] : controlli) {
        QWidget* x = controllo(w.get(), nome);
        if (x && *testo) EXPECT_EQ(testo_di(x), QString::fromUtf8(testo)) << nome;
    }
}

// The windows of the register as a table lists them: each opens with its
// title, as a dialog or not, with every control named.
struct FinestraAttesa {
    const char* chiave;
    const char* titolo;
    bool dialogo;
    QStringList controlli;
};
inline void verifica_finestre(const std::vector<FinestraAttesa>& casi) {
    const auto& registro = finestre_registrate();
    for (const auto& k : casi) {
        SCOPED_TRACE(k.chiave);
        ASSERT_TRUE(registro.count(k.chiave));
        std::unique_ptr<QWidget> w(registro.at(k.chiave)(nullptr));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(k.titolo));
        EXPECT_EQ(qobject_cast<QDialog*>(w.get()) != nullptr, k.dialogo);
        for (const QString& n : k.controlli)
            EXPECT_NE(w->findChild<QWidget*>(n), nullptr) << n.toStdString();
    }
}

// Buttons' captions as the program shows them, each in a window of its own.
struct DidascaliaAttesa {
    const char* chiave;
    const char* controllo;
    const char* testo;
};
inline void verifica_didascalie(const std::vector<DidascaliaAttesa>& didascalie) {
    for (const auto& d : didascalie) {
        std::unique_ptr<QWidget> w(finestre_registrate().at(d.chiave)(nullptr));
        auto* b = w->findChild<QAbstractButton*>(d.controllo);
        ASSERT_NE(b, nullptr) << d.chiave << " " << d.controllo;
        EXPECT_EQ(b->text(), QString::fromUtf8(d.testo)) << d.chiave << " " << d.controllo;
    }
}

// The user leaving a field by Tab, as the field's leaving check hears it
// (for an editable choice list, the list).
inline void lascia_campo(QWidget* campo) {
    QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &uscita);
    QApplication::processEvents();
}

// Chooses an entry as the user does: the list's choice and its signal.
inline void scegli(QComboBox* l, const QString& testo) {
    const int i = l->findText(testo);
    ASSERT_GE(i, 0) << testo.toStdString();
    l->setCurrentIndex(i);
    emit l->activated(i);
}

// A main window's area of a common size, where the windows of the test open
// as the menu opens them, for the life of the object.
class AreaFinestre {
public:
    AreaFinestre() {
        area_.resize(1400, 900);
        area_.show();
        imposta_area_finestre(&area_);
    }
    ~AreaFinestre() { imposta_area_finestre(nullptr); }
    AreaFinestre(const AreaFinestre&) = delete;
    AreaFinestre& operator=(const AreaFinestre&) = delete;

    // A function window shown in its frame, laid out; the frame owns it.
    QMdiSubWindow* mostra(QWidget* finestra) {
        QMdiSubWindow* cornice = mostra_finestra_funzione(finestra);
        EXPECT_NE(cornice, nullptr) << finestra->objectName().toStdString();
        QApplication::processEvents();
        return cornice;
    }

private:
    QMdiArea area_;
};

// A list whose lines end with a record's key of `chiave` characters after a
// run of blanks: it has lines, each line's text before the blanks shows
// whole, and the key starts past the list's visible width.
inline void verifica_chiavi_fuori_vista(const QListWidget* l, int chiave) {
    ASSERT_GT(l->count(), 0) << l->objectName().toStdString();
    const QFontMetrics fm = l->fontMetrics();
    const int vista = l->viewport()->width();
    for (int i = 0; i < l->count(); ++i) {
        const QString riga = l->item(i)->text();
        QString testo = riga.chopped(chiave);
        while (testo.endsWith(' '))
            testo.chop(1);
        EXPECT_LE(fm.horizontalAdvance(testo), vista) << riga.toStdString();
        EXPECT_GT(fm.horizontalAdvance(riga.chopped(chiave)), vista) << riga.toStdString();
    }
}

} // namespace finestre_prova
