#pragma once
// Driving windows in tests: opened through the register as the dispatcher
// opens them, controls found by name, choices made as the user makes them.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <memory>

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

// Chooses an entry as the user does: the list's choice and its signal.
inline void scegli(QComboBox* l, const QString& testo) {
    const int i = l->findText(testo);
    ASSERT_GE(i, 0) << testo.toStdString();
    l->setCurrentIndex(i);
    emit l->activated(i);
}

} // namespace finestre_prova
