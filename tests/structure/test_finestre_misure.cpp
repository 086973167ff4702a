// The takeover window inside the main window: its frame follows its second
// step, and the heading over its units stands over their columns.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>

#include "REGCOMP.h"
#include "SUBPROP.h"
#include "condominio_prova.h"
#include "finestra.h"

namespace {
// A missing child is reported by name but still returned as null, because EXPECT_NE does not end
// the test.
template <class T> T* figlio(QWidget* w, const char* nome) {
    T* c = w->findChild<T*>(nome);
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

// Where a label's text begins: its first column of ink.
int inizio_inchiostro(QLabel* l) {
    const QImage img = l->grab().toImage();
    // The background is sampled at the right edge, halfway down, so the text must end before that
    // edge.
    const QRgb fondo = img.pixel(img.width() - 1, img.height() / 2);
    // Columns run in the outer loop, so the first hit is the leftmost. Ink is more than 60 grey
    // levels darker than the background: with a background of 240, any pixel below 180 counts.
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) + 60 < qGray(fondo)) return x;
    return -1;
}

// Function windows open inside this area as long as the object lives, so it must exist before
// mostra_finestra_funzione is called.
struct AreaProva {
    QMdiArea area;
    AreaProva() {
        area.resize(1400, 900);
        area.show();
        imposta_area_finestre(&area);
    }
    ~AreaProva() {
        // The subwindows go first, each taking its form with it, while the area is still
        // registered. The list is a copy, so deleting inside the loop does not disturb the
        // iteration.
        for (QMdiSubWindow* s : area.subWindowList())
            delete s;
        imposta_area_finestre(nullptr);
    }
};
} // namespace

TEST(MisureSubentro, LaCorniceSegueIlSecondoPassoEIntestazioneSopraLeColonne) {
    CondominioProva c(condominio_semplice(1, false));
    const QString rossi = c.persona("ROSSI MARIO");
    c.persona("VERDI LUCA");
    c.unita("01", {riga_unita_prova("APPARTAMENTO", "A", "1", "1", "ROSSI MARIO")});
    for (const char* data : {"20240315", "20240415", "20240515"})
        c.scrivi_scadenza("01001", rossi, data, TIPO_RATA_PREVENTIVO, RUOLO_PROPRIETARIO, 100);
    // Declared after the condominium and so destroyed before it: the windows close while their
    // data still exist.
    AreaProva a;
    auto* f = new SUBPROP;
    mostra_finestra_funzione(f);
    auto* sotto = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(sotto, nullptr);
    QApplication::processEvents();

    // "Scala" of the heading over the 17th character of the unit lines.
    auto* unita = figlio<QComboBox>(f, "combo2");
    unita->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand.
    emit unita->activated(0);
    QLineEdit* riga = unita->lineEdit();
    // Cursor positions count from 0 and lie before a character, so 16 stands in front of the 17th.
    riga->setCursorPosition(16);
    const int scala_lista =
        riga->mapTo(f, QPoint(riga->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() + 5, 0)).x();
    auto* intestazione = figlio<QLabel>(f, "Label3");
    ASSERT_EQ(intestazione->text().indexOf("Scala"), 16);
    EXPECT_EQ(intestazione->text().indexOf("Piano"), 22);
    EXPECT_EQ(intestazione->text().indexOf("Interno"), 28);
    EXPECT_TRUE(QFontInfo(intestazione->font()).fixedPitch());
    const int inizio = inizio_inchiostro(intestazione);
    ASSERT_GE(inizio, 0);
    // The first ink is the start of the heading's first word. In a fixed pitch font 16 blanks are
    // as wide as the 16 characters before "Scala", so adding them gives its x, in the same form
    // coordinates as scala_lista.
    const int scala_intestazione = intestazione->mapTo(f, QPoint(inizio, 0)).x() +
                                   QFontMetrics(intestazione->font()).horizontalAdvance(QString(16, ' '));
    EXPECT_NEAR(scala_intestazione, scala_lista, 1);

    // The first step only: the instalments below the frame's edge.
    EXPECT_FALSE(figlio<QListWidget>(f, "List1")->isVisible());
    auto* persona = figlio<QComboBox>(f, "Combo3");
    persona->setCurrentIndex(persona->findText("VERDI LUCA"));
    emit persona->activated(persona->currentIndex());
    figlio<QLineEdit>(f, "text1")->setText("15/03/2024");
    figlio<QPushButton>(f, "command1")->click();
    ASSERT_TRUE(f->secondo_passo());
    QApplication::processEvents();
    for (const char* nome : {"List1", "command4", "command5"}) {
        QWidget* w = figlio<QWidget>(f, nome);
        EXPECT_TRUE(w->isVisible()) << nome;
        // A control cut off by the frame still counts as visible, so its whole rectangle is also
        // checked against the subwindow's contents.
        EXPECT_TRUE(sotto->contentsRect().contains(QRect(w->mapTo(sotto, QPoint()), w->size()))) << nome;
    }
    auto* lista = figlio<QListWidget>(f, "List1");
    ASSERT_EQ(lista->count(), 3);
    EXPECT_GE(lista->viewport()->height(), 3 * lista->sizeHintForRow(0));
    // Placed again by the rule for its new size.
    const QSize libero = a.area.viewport()->size() - sotto->frameGeometry().size();
    // Centred across, with an eighth of the free height above: 600 by 400 free pixels would give
    // (300, 50).
    EXPECT_EQ(sotto->pos(), QPoint(libero.width() / 2, libero.height() / 8));
}

TEST(MisureSubentro, ComproprietariIntestazioneAPassoFisso) {
    CondominioProva c(condominio_semplice(1));
    REGCOMP f;
    auto* intestazione = figlio<QLabel>(&f, "Label3");
    auto* unita = figlio<QComboBox>(&f, "combo2");
    EXPECT_EQ(intestazione->text(), "Unità           Scala Piano Interno");
    EXPECT_EQ(intestazione->font().family(), unita->font().family());
    EXPECT_TRUE(QFontInfo(intestazione->font()).fixedPitch());
    ASSERT_GT(unita->count(), 0);
    EXPECT_EQ(unita->itemText(0).mid(16, 2), "A "); // the staircase under "Scala"
}
