/*
 * Keeps the context menus in one map by name and runs the edit commands on the field that has the
 * focus. An entry of the edit menu calls comando_modifica with its key, which looks up the focused
 * widget at that moment and works on its line edit or, failing that, on its text cursor. Menus
 * other than PopMenu1 must be registered before they can be shown; until then, showing them does
 * nothing.
 */
#include "popup.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <map>

#include "campo_importo.h"
#include "ingresso_campo.h"

namespace {
// A QPointer turns null when its menu is deleted, so a lookup never returns a dangling menu.
std::map<QString, QPointer<QMenu>>& menu() {
    static std::map<QString, QPointer<QMenu>> m;
    return m;
}
DocumentoPopup* documento = nullptr;

void mostra(QMenu* m) {
    // The field the menu is for keeps the focus, so the command finds it.
    if (QWidget* attivo = QApplication::focusWidget()) attivo->setFocus(Qt::PopupFocusReason);
    if (m) m->popup(QCursor::pos());
}

// A spin box or an editable combo box is edited through its inner line; a combo box that is not
// editable gives null, and the command then does nothing.
QLineEdit* riga_di(QWidget* w) {
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l;
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->findChild<QLineEdit*>();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
    return nullptr;
}

QString testo_appunti() {
    // No text on the clipboard pastes the empty text.
    return QApplication::clipboard()->text();
}
} // namespace

QMenu* PopMenu1() {
    // A reference into the map: filling it also registers the menu, and a deleted menu is built
    // again at the next call.
    QPointer<QMenu>& m = menu()["PopMenu1"];
    if (!m) {
        m = new QMenu;
        m->setObjectName("PopMenu1");
        const struct {
            const char* didascalia;
            const char* chiave;
        } voci[] = {{"Taglia", "popa"},
                    {"Copia", "popb"},
                    {"Incolla", "popc"},
                    {nullptr, nullptr},
                    {"Seleziona tutto", "popd"}};
        for (const auto& v : voci) {
            if (!v.chiave) {
                m->addSeparator();
                continue;
            }
            QAction* a = m->addAction(v.didascalia);
            a->setObjectName(v.chiave);
            a->setData(QString(v.chiave));
            QObject::connect(a, &QAction::triggered, a, [k = QString(v.chiave)] { comando_modifica(k); });
        }
    }
    return m;
}

void comando_modifica(const QString& chiave) {
    QWidget* w = QApplication::focusWidget();
    QClipboard* c = QApplication::clipboard();
    if (QLineEdit* l = riga_di(w)) {
        if (chiave == "popa") {
            c->setText(l->selectedText());
            // Without a selection, del() would remove the character after the cursor.
            if (l->hasSelectedText()) l->del();
        } else if (chiave == "popb") {
            c->setText(l->selectedText());
        } else if (chiave == "popc") {
            const QString t = testo_appunti();
            if (t.isEmpty()) {
                if (l->hasSelectedText()) l->del();
            } else if (auto* importo = qobject_cast<campo_importo*>(l)) {
                importo->incolla(t); // refused whole, with its message, when wider than the field
            } else {
                prepara_data_alla_scrittura(l);
                l->insert(t);
            }
        } else if (chiave == "popd") {
            l->selectAll();
        }
        return;
    }
    QTextCursor cursore;
    auto* te = qobject_cast<QTextEdit*>(w);
    auto* pe = qobject_cast<QPlainTextEdit*>(w);
    if (!te && !pe) return;
    cursore = te ? te->textCursor() : pe->textCursor();
    // Qt marks paragraph breaks in selectedText() with U+2029; the clipboard gets newlines
    // instead.
    const QString scelto = cursore.selectedText().replace(QChar::ParagraphSeparator, '\n');
    if (chiave == "popa") {
        c->setText(scelto);
        cursore.removeSelectedText();
    } else if (chiave == "popb") {
        c->setText(scelto);
    } else if (chiave == "popc") {
        cursore.insertText(testo_appunti());
    } else if (chiave == "popd") {
        cursore.select(QTextCursor::Document);
    }
    // textCursor() gave a copy: text edits have already reached the document, but a new selection
    // shows only once the cursor is set back.
    if (te)
        te->setTextCursor(cursore);
    else
        pe->setTextCursor(cursore);
}

void registra_menu_popup(const QString& nome, QMenu* m) {
    menu()[nome] = m;
}
QMenu* menu_popup(const QString& nome) {
    if (nome == "PopMenu1") return PopMenu1();
    // Uses find rather than operator[], so an unknown name adds no entry.
    auto it = menu().find(nome);
    return it == menu().end() ? nullptr : it->second.data();
}

void mostra_menu_modifica() {
    mostra(PopMenu1());
}
void mostra_menu_foglio() {
    mostra(menu_popup("PopMenu3"));
}
void mostra_menu_documento() {
    mostra(menu_popup("PopMenu6"));
}

// Not owned: whoever registers must pass nullptr before its object is destroyed.
void imposta_documento_popup(DocumentoPopup* d) {
    documento = d;
}
DocumentoPopup* documento_popup() {
    return documento;
}
