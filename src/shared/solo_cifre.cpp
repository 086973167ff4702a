#include "solo_cifre.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "utente.h"

namespace {
class FiltroCifre : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if (t.isEmpty() || !t[0].isPrint() || t[0].isDigit()) return false;
        beep();
        return true;
    }
};
} // namespace

void accetta_solo_cifre(QLineEdit* campo) {
    campo->installEventFilter(new FiltroCifre(campo));
}
