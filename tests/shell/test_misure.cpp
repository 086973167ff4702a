// Every window as the menu opens it inside a main window of a common screen's
// size: at its form's size (or the most the main window shows), its grids'
// and lists' columns whole, its title whole.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

#include "dispatcher.h"
#include "finestra.h"
#include "finestre.h"
#include "cella_intera.h"
#include "spese_prova.h"
#include "tabella_menu.h"

namespace {

void lascia_finire() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The size a window's class gives itself (its form's, or what its constructor
// set), built alone as the register builds it.
QSize dimensione_propria(const QString& chiave) {
    std::unique_ptr<QWidget> w(finestre_registrate().at(chiave)(nullptr));
    if (!w || !w->testAttribute(Qt::WA_Resized)) return {};
    return w->size();
}

// The part of a frame's title bar that holds the title, against the title's width.
int titolo_mancante(QMdiSubWindow* s) {
    QStyleOptionTitleBar o;
    o.initFrom(s);
    o.text = s->windowTitle();
    o.icon = s->windowIcon();
    o.titleBarFlags = s->windowFlags();
    o.titleBarState = int(s->windowState());
    o.subControls = QStyle::SC_All;
    o.rect = QRect(0, 0, s->width(), s->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, s));
    const QRect posto = s->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarLabel, s);
    QFont f = QApplication::font("QMdiSubWindowTitleBar");
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(s->windowTitle()) - posto.width();
}

// Grids and lists of a window whose columns are hidden behind a scroll bar
// or narrower than one of their texts.
QStringList colonne_coperte(QWidget* finestra) {
    QStringList coperte;
    for (QAbstractItemView* v : finestra->findChildren<QAbstractItemView*>()) {
        if (!v->isVisible() || v->window() != finestra->window()) continue;
        auto* t = qobject_cast<QTableView*>(v);
        if (t && t->horizontalHeader()->isHidden()) continue;
        if (v->horizontalScrollBar()->maximum() > 0) coperte << v->objectName() + " scorre";
        if (!t || !t->model()) continue;
        for (int c = 0; c < t->model()->columnCount(); ++c) {
            if (t->isColumnHidden(c)) continue;
            for (int r = 0; r < std::min(t->model()->rowCount(), 200); ++r) {
                const QModelIndex i = t->model()->index(r, c);
                const QVariant d = i.data();
                if (d.typeId() != QMetaType::QString) continue;
                if (!cella_intera(t, i)) {
                    coperte << QString("%1 colonna %2 \"%3\"").arg(v->objectName()).arg(c).arg(d.toString());
                    break;
                }
            }
        }
    }
    return coperte;
}

// Captions of labels and buttons narrower than their text.
QStringList didascalie_tagliate(QWidget* finestra) {
    QStringList tagliate;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != finestra->window()) continue;
        auto* l = qobject_cast<QLabel*>(w);
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (l && (l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText ||
                  !l->pixmap().isNull()))
            continue;
        // Tool buttons show pictures; their texts are tooltips.
        if (!l && (!b || b->text().isEmpty() || qobject_cast<QToolButton*>(b))) continue;
        if (w->sizeHint().width() > w->width())
            tagliate << w->objectName() + " \"" + (l ? l->text() : b->text()) + "\"";
    }
    return tagliate;
}

class MisureFinestre : public SpeseTest {
protected:
    void SetUp() override {
        principale.setCentralWidget(area);
        imposta_area_finestre(area);
        principale.resize(1600, 1000);
        principale.show();
        lascia_finire();
    }
    void TearDown() override {
        for (QMdiSubWindow* s : area->subWindowList())
            delete s;
        lascia_finire();
        imposta_area_finestre(nullptr);
    }
    QMainWindow principale;
    QMdiArea* area = new QMdiArea;
};

TEST_F(MisureFinestre, OgniFinestraSiApreAllaSuaMisuraConColonneETitoloInteri) {
    int provate = 0;
    for (const auto& menu : tabella_menu())
        for (const auto& v : menu.voci) {
            const QString chiave = QString::fromUtf8(v.chiave);
            if (v.tipo != TipoVoce::Comando || v.modale || !finestre_registrate().count(chiave) ||
                !finestre_registrate().at(chiave))
                continue;
            // The spreadsheet sets its own size.
            if (chiave == "v4") continue;
            SCOPED_TRACE(chiave.toStdString() + " " + v.finestra);
            const QSize propria = dimensione_propria(chiave);
            apri_finestra(chiave, false);
            lascia_finire();
            QWidget* w = finestra_aperta(chiave);
            if (!w) continue; // a window that only says why it does not open here
            auto* s = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            ASSERT_NE(s, nullptr);
            ++provate;
            const QSize spazio = area->viewport()->size() - (s->size() - w->size());
            if (propria.isValid()) {
                EXPECT_GE(w->width(), std::min(propria.width(), spazio.width()));
                EXPECT_GE(w->height(), std::min(propria.height(), spazio.height()));
            }
            EXPECT_GE(w->width(), std::min(w->minimumSizeHint().width(), spazio.width()));
            EXPECT_LE(s->width(), area->viewport()->width());
            EXPECT_LE(titolo_mancante(s), 0) << s->windowTitle().toStdString();
            const QStringList tagliate = didascalie_tagliate(w);
            EXPECT_TRUE(tagliate.isEmpty()) << tagliate.join(" | ").toStdString();
            const QStringList coperte = colonne_coperte(w);
            EXPECT_TRUE(coperte.isEmpty()) << coperte.join(" | ").toStdString();
            delete s;
            lascia_finire();
        }
    EXPECT_GE(provate, 90);
}

} // namespace
