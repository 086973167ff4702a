#include "scelta_completata.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace scelta_completata_cpp {

const char* const SEGUITA = "velmora_scelta_completata";

// What a list followed by the filter keeps between its signals.
struct Stato : QObject {
    using QObject::QObject;
    bool completata = false;    // the completer has just proposed an entry
    bool da_annunciare = false; // the current entry came from typing, not yet told to the window
};

// The entry the typed text names: the current one when it is that entry in
// another letter case, otherwise the first of that spelling, otherwise (with a
// completer that ignores case) the first equal but for case; -1 for none.
int voce_del_testo(const QComboBox* c, const QString& testo) {
    const Qt::CaseSensitivity cs = c->completer() ? c->completer()->caseSensitivity() : Qt::CaseSensitive;
    const int attuale = c->currentIndex();
    if (attuale >= 0 && c->itemText(attuale).compare(testo, cs) == 0) return attuale;
    int i = c->findText(testo, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0 && cs == Qt::CaseInsensitive) i = c->findText(testo, Qt::MatchFixedString);
    return i;
}

// Makes the entry the text names the current one. A completion's tail stays
// selected, so that the next letter typed replaces it.
void allinea(QComboBox* c, Stato* stato) {
    QLineEdit* e = c->lineEdit();
    const QString testo = e->text();
    if (testo.isEmpty()) return;
    const int attuale = c->currentIndex();
    if (attuale >= 0 && c->itemText(attuale) == testo) return;
    const int i = voce_del_testo(c, testo);
    if (i < 0) return;
    const int inizio = e->hasSelectedText() ? e->selectionStart() : -1;
    const int coda = int(e->selectedText().size());
    const int cursore = e->cursorPosition();
    c->setCurrentIndex(i);
    if (e->text() != testo) {
        if (inizio >= 0) {
            e->setCursorPosition(inizio + coda);
            e->cursorBackward(true, coda);
        } else {
            e->setCursorPosition(cursore);
        }
    }
    if (i != attuale) stato->da_annunciare = true;
}

void segui(QComboBox* c) {
    if (c->property(SEGUITA).toBool() || !c->lineEdit()) return;
    c->setProperty(SEGUITA, true);
    auto* stato = new Stato(c);
    QLineEdit* e = c->lineEdit();
    QObject::connect(e, &QLineEdit::textEdited, stato, [c, stato] { allinea(c, stato); });
    // An inline completion writes its text right after proposing the entry.
    if (QCompleter* k = c->completer())
        QObject::connect(k, qOverload<const QString&>(&QCompleter::highlighted), stato,
                         [stato] { stato->completata = true; });
    QObject::connect(e, &QLineEdit::textChanged, stato, [c, stato] {
        if (!stato->completata) return;
        stato->completata = false;
        allinea(c, stato);
    });
    QObject::connect(c, &QComboBox::activated, stato, [stato] { stato->da_annunciare = false; });
    // The list tells a choice it finds on leaving only when the text was not
    // its current entry yet; one made current while typing is told here.
    QObject::connect(e, &QLineEdit::editingFinished, stato, [c, stato] {
        if (!stato->da_annunciare) return;
        stato->da_annunciare = false;
        const int i = c->currentIndex();
        if (i < 0 || c->itemText(i) != c->lineEdit()->text()) return;
        emit c->activated(i);
        emit c->textActivated(c->itemText(i));
    });
}

// A blank that goes on with the letters just typed searches on with them.
void cerca_spazio(QComboBox* c) {
    QAbstractItemView* v = c->view();
    v->setCurrentIndex(c->model()->index(c->currentIndex(), c->modelColumn(), c->rootModelIndex()));
    const int prima = v->currentIndex().row();
    v->keyboardSearch(QStringLiteral(" "));
    const int dopo = v->currentIndex().row();
    if (dopo < 0 || dopo == prima) return;
    c->setCurrentIndex(dopo);
    emit c->activated(dopo);
    emit c->textActivated(c->itemText(dopo));
}

class SceltaCompletata : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            if (auto* c = lista_di(o); c && c->isEditable()) segui(c);
        } else if (e->type() == QEvent::KeyPress) {
            auto* c = qobject_cast<QComboBox*>(o);
            if (c && !c->isEditable()) return tasto_in_elenco(c, static_cast<QKeyEvent*>(e));
        }
        return false;
    }

private:
    static QComboBox* lista_di(QObject* o) {
        if (auto* c = qobject_cast<QComboBox*>(o)) return c;
        if (auto* e = qobject_cast<QLineEdit*>(o)) return qobject_cast<QComboBox*>(e->parent());
        return nullptr;
    }
    bool tasto_in_elenco(QComboBox* c, const QKeyEvent* k) {
        const bool in_ricerca =
            ricerca_ == c && tempo_.isValid() && tempo_.elapsed() <= QApplication::keyboardInputInterval();
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        if (k->key() == Qt::Key_Space && (m == Qt::NoModifier || m == Qt::ShiftModifier) && in_ricerca) {
            cerca_spazio(c);
            tempo_.restart();
            return true;
        }
        const QString t = k->text();
        const bool lettera = !t.isEmpty() && t.at(0).isPrint() && !t.at(0).isSpace() &&
                             !(m & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        ricerca_ = lettera ? c : nullptr;
        if (lettera) tempo_.restart();
        return false;
    }
    QPointer<QComboBox> ricerca_;
    QElapsedTimer tempo_;
};

} // namespace scelta_completata_cpp

void installa_scelta_completata() {
    static QPointer<QObject> filtro;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || filtro) return;
    filtro = new scelta_completata_cpp::SceltaCompletata(app);
    app->installEventFilter(filtro);
}
