// The edit menu on a right click is where the table of fields gives it, in
// every window of the program opened as the menu opens it: each field the
// table names exists and opens the program's menu with the focus in it; no
// other field of the window does.

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <set>

#include "DialogoCerca.h"
#include "F1Book.h"
#include "FOGLIO2.h"
#include "Foglio.h"
#include "PASS.h"
#include "Parges.h"
#include "TestoDocumento.h"
#include "ambiente.h"
#include "finestre.h"
#include "finestre_programma.h"
#include "fogliod1.h"
#include "fogliod2.h"
#include "frmPageDlg.h"
#include "menu_campi.h"
#include "menu_popup.h"
#include "popup.h"

namespace {

using MenuCampi = AmbienteShell;

// The widget a right click lands on for a field: a text box's viewport, a
// choice list's or number box's own line.
QWidget* bersaglio(QWidget* campo) {
    if (auto* a = qobject_cast<QAbstractScrollArea*>(campo)) return a->viewport();
    if (auto* c = qobject_cast<QComboBox*>(campo); c && c->lineEdit()) return c->lineEdit();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(campo))
        if (auto* l = s->findChild<QLineEdit*>()) return l;
    return campo;
}

bool campo_di_testo(QWidget* w) {
    if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
        return true;
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->isEditable();
    // The line of a choice list or a number box is its holder's.
    return qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()) &&
           !qobject_cast<QAbstractSpinBox*>(w->parentWidget());
}

// Stands in for the field's own handling of a right click: sees whether the
// click reached it (where the toolkit's menu would open) and keeps that menu
// from opening modally.
struct Ricevuto : QObject {
    bool visto = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::ContextMenu) return false;
        visto = true;
        return true;
    }
};

// Right-clicks every text field of the window; the names of those that
// opened the edit menu. A field that has no menu at all opens none, not even
// the toolkit's.
std::set<QString> campi_col_menu(QWidget* finestra) {
    std::set<QString> aperti;
    for (QWidget* campo : finestra->findChildren<QWidget*>()) {
        if (!campo_di_testo(campo)) continue;
        if (senza_menu(finestra->objectName(), campo->objectName())) {
            EXPECT_FALSE(ha_menu_modifica(finestra->objectName(), campo->objectName()));
            QWidget* b = bersaglio(campo);
            Ricevuto r;
            b->installEventFilter(&r);
            QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(2, 2), b->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(b, &clic);
            b->removeEventFilter(&r);
            EXPECT_FALSE(r.visto) << campo->objectName().toStdString() << ": the toolkit's menu would open";
            EXPECT_FALSE(PopMenu1()->isVisible()) << campo->objectName().toStdString();
            PopMenu1()->hide();
            continue;
        }
        if (!ha_menu_modifica(finestra->objectName(), campo->objectName())) {
            // The toolkit's own menu would open modally here: only asked, and
            // that no hook of the window's own stands in for it.
            EXPECT_EQ(campo_con_menu_modifica(bersaglio(campo)), nullptr)
                << campo->objectName().toStdString();
            EXPECT_NE(campo->contextMenuPolicy(), Qt::CustomContextMenu) << campo->objectName().toStdString();
            continue;
        }
        QWidget* b = bersaglio(campo);
        if (!campo->isEnabled() || !campo->isVisible()) {
            // Greyed or on a page behind: no click reaches it now, the table still gives it the menu.
            if (campo_con_menu_modifica(b) == campo) aperti.insert(campo->objectName());
            continue;
        }
        QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(2, 2), b->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(b, &clic);
        if (PopMenu1()->isVisible() && QApplication::focusWidget() &&
            (QApplication::focusWidget() == campo || campo->isAncestorOf(QApplication::focusWidget())))
            aperti.insert(campo->objectName());
        PopMenu1()->hide();
    }
    return aperti;
}

// The table's names for a window, numbered families checked on their first member.
std::set<QString> attesi(const QString& finestra) {
    std::set<QString> a;
    for (QString n : tabella_menu_campi().at(finestra))
        a.insert(n.endsWith('*') ? n.chopped(1) + "1" : n);
    return a;
}

} // namespace

// A field to type text in: a line or a text box the user can change (not a
// choice list's line, a number box or a box that only shows).
bool da_digitare(QWidget* w) {
    if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) return false;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return !e->isReadOnly() && !qobject_cast<QComboBox*>(w->parentWidget()) &&
               !qobject_cast<QAbstractSpinBox*>(w->parentWidget());
    if (auto* t = qobject_cast<QTextEdit*>(w)) return !t->isReadOnly();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return !t->isReadOnly();
    return false;
}

// Windows with text to type where no field has the program's menu: the
// person's view keeps the toolkit's menu on its notes. Any other window with
// a field to type in stands in one of the two tables of fields, so that a
// window cannot be left out of them unnoticed.
const std::set<QString> menu_del_toolkit = {"VISPROP"};

TEST_F(MenuCampi, OgniCampoDellaTabellaApreIlMenuEGliAltriNo) {
    crea_menu_popup();
    std::set<QString> viste, senza;
    FinestreProgramma dati;
    dati.per_ogni_finestra([&](const FinestraProgramma& f, QWidget* finestra) {
        const QString nome = f.nome;
        const std::set<QString> aperti = campi_col_menu(finestra);
        if (tabella_menu_campi().count(nome)) {
            viste.insert(nome);
            for (const QString& n : attesi(nome))
                EXPECT_TRUE(aperti.count(n)) << n.toStdString();
        } else {
            EXPECT_TRUE(aperti.empty());
            for (QWidget* campo : finestra->findChildren<QWidget*>())
                if (da_digitare(campo) && !senza_menu(nome, campo->objectName()))
                    EXPECT_TRUE(menu_del_toolkit.count(nome))
                        << campo->objectName().toStdString() << ": a field to type in, in no table of fields";
        }
        if (tabella_senza_menu().count(nome)) senza.insert(nome);
    });
    for (const auto& [nome, campi] : tabella_menu_campi())
        EXPECT_TRUE(viste.count(nome)) << nome.toStdString();
    for (const auto& [nome, campi] : tabella_senza_menu())
        EXPECT_TRUE(senza.count(nome)) << nome.toStdString();
    // Made without a main window to own them, they end with the test.
    for (const char* nome : {"PopMenu3", "PopMenu6"})
        delete menu_popup(nome);
}

// Fields their windows leave without the edit menu, though other fields of
// the same windows have it: a right click there gives no menu of the program.
TEST_F(MenuCampi, CampiSenzaMenuDiModifica) {
    const std::pair<const char*, const char*> campi[] = {
        {"b10", "text1"},
        {"b10", "Text200"}, // CONSOL: only the instalment dates and percentages
        {"v2", "combo2"},   // VXWRITE: only the text, with its own menu
    };
    for (const auto& [chiave, nome] : campi) {
        SCOPED_TRACE(std::string(chiave) + " " + nome);
        std::unique_ptr<QWidget> w(finestre_registrate().at(chiave)(nullptr));
        auto* campo = w->findChild<QWidget*>(nome);
        ASSERT_NE(campo, nullptr);
        EXPECT_EQ(campo_con_menu_modifica(bersaglio(campo)), nullptr);
    }
}
