#include <QApplication>
#include <QProgressDialog>
#include <QThread>
#include <new>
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

// A step that stays at one per cent for long (a file forced to the disk, a
// picture decoded in one piece) shows the box all the same once its moment
// has passed; a step that runs aside while the work goes on is told of
// meanwhile, and what it throws comes back.
TEST(Avanzamento, UnPassoFermoMostraComunqueLaFinestra) {
    UtenteReale reale;
    reale.avanzamento("Salvataggio di lettera.rtf in corso…", 97);
    QThread::msleep(600);
    reale.avanzamento("Salvataggio di lettera.rtf in corso…", 97);
    ASSERT_NE(finestra_avanzamento(), nullptr);
    EXPECT_TRUE(finestra_avanzamento()->isVisible());
    reale.avanzamento("Salvataggio di lettera.rtf in corso…", -1);

    UtenteScriptato u;
    imposta_utente(&u);
    {
        LetturaLunga lavoro = LetturaLunga::in_corso("Incollamento in corso…");
        in_disparte([] { QThread::msleep(400); });
        EXPECT_THROW(in_disparte([] { throw std::bad_alloc(); }), std::bad_alloc);
    }
    imposta_utente(nullptr);
    ASSERT_GE(u.avanzamenti.size(), 2u);
    EXPECT_EQ(u.avanzamenti.front(), std::make_pair(QString("Incollamento in corso…"), 0));
    EXPECT_EQ(u.avanzamenti.back().second, -1);
}

} // namespace test_avanzamento_cpp
