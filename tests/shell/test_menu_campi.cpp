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

// Right-clicks every text field of the window; the names of those that
// opened the edit menu.
std::set<QString> campi_col_menu(QWidget* finestra) {
    std::set<QString> aperti;
    for (QWidget* campo : finestra->findChildren<QWidget*>()) {
        if (!campo_di_testo(campo)) continue;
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

TEST_F(MenuCampi, OgniCampoDellaTabellaApreIlMenuEGliAltriNo) {
    crea_menu_popup();
    std::set<QString> viste;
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
        }
    });
    for (const auto& [nome, campi] : tabella_menu_campi())
        EXPECT_TRUE(viste.count(nome)) << nome.toStdString();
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
