#include <QApplication>
#include <QProgressDialog>
#include <QThread>
#include <gtest/gtest.h>

#include "utente.h"

namespace test_avanzamento_cpp {

QProgressDialog* finestra_avanzamento() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "avanzamento") return qobject_cast<QProgressDialog*>(w);
    return nullptr;
}

// The real progress window: nothing for a step that ends at once; shown once
// the work promises to last more than a moment, with its text and per cent,
// without a loop of its own; gone when the work ends.
TEST(Avanzamento, LaFinestraVeraCompareSoloPerUnLavoroLungo) {
    UtenteReale reale;
    reale.avanzamento("Lettura di breve.xlsx in corso…", 0);
    reale.avanzamento("Lettura di breve.xlsx in corso…", 100);
    ASSERT_NE(finestra_avanzamento(), nullptr);
    EXPECT_FALSE(finestra_avanzamento()->isVisible());
    reale.avanzamento("Lettura di breve.xlsx in corso…", -1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(finestra_avanzamento(), nullptr);

    // One per cent in a tenth of a second: ten seconds in all.
    reale.avanzamento("Lettura di lunga.xlsx in corso…", 1);
    QThread::msleep(100);
    reale.avanzamento("Lettura di lunga.xlsx in corso…", 2);
    QProgressDialog* f = finestra_avanzamento();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isModal());
    EXPECT_EQ(f->labelText(), QString::fromUtf8("Lettura di lunga.xlsx in corso…"));
    EXPECT_EQ(f->value(), 2);
    reale.avanzamento("Lettura di lunga.xlsx in corso…", -1);
    EXPECT_EQ(finestra_avanzamento(), nullptr);
}

} // namespace test_avanzamento_cpp
