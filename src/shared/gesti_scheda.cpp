/*
 * Hooks extra gestures onto existing widgets without subclassing them. Each gesture is a lambda
 * handed to a Gesto, which installs itself as the widget's event filter and stops the event when
 * the lambda returns true. prepara_scelta_nome builds on ricarica_con_ctrl_a, so the reload
 * shortcut is written once for lists and for the text typed into them.
 */
#include "gesti_scheda.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "componi_numero.h"
#include "contesto.h"

namespace gesti_scheda_cpp {

// One event of a widget taken by a function; the filter lives as long as the widget.
class Gesto : public QObject {
public:
    Gesto(QObject* campo, std::function<bool(QObject*, QEvent*)> prendi)
        : QObject(campo), prendi_(std::move(prendi)) {
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override { return prendi_(o, e) || QObject::eventFilter(o, e); }

private:
    std::function<bool(QObject*, QEvent*)> prendi_;
};

} // namespace gesti_scheda_cpp

void componi_al_doppio_clic(std::initializer_list<QLabel*> telefoni) {
    for (QLabel* l : telefoni)
        new gesti_scheda_cpp::Gesto(l, [](QObject* o, QEvent* e) {
            if (e->type() != QEvent::MouseButtonDblClick) return false;
            numero_telefono = static_cast<QLabel*>(o)->text();
            componi_numero(numero_telefono);
            return true;
        });
}

void ricarica_con_ctrl_a(QWidget* lista, std::function<void()> ricarica) {
    new gesti_scheda_cpp::Gesto(lista, [ricarica = std::move(ricarica)](QObject*, QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // The modifiers must be exactly Ctrl: Ctrl+Shift+A or a plain A returns false and reaches
        // the widget as usual.
        if (k->key() != Qt::Key_A || k->modifiers() != Qt::ControlModifier) return false;
        ricarica();
        return true;
    });
}

void prepara_scelta_nome(QComboBox* scelta, const std::function<void()>& ricarica) {
    // completer() and lineEdit() are null on a combo box that is not editable, so `scelta` must be
    // editable before this call.
    scelta->completer()->setCompletionMode(QCompleter::InlineCompletion);
    scelta->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    ricarica_con_ctrl_a(scelta, ricarica);
    ricarica_con_ctrl_a(scelta->lineEdit(), ricarica);
}
