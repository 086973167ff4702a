#include "uscita_campo.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <utility>

#include "ingresso_campo.h"

namespace {

class AllUscita : public QObject {
public:
    AllUscita(QWidget* campo, std::function<void()> controllo)
        : QObject(campo), controllo_(std::move(controllo)) {
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == parent() && uscita_dal_campo(o, e)) controllo_();
        return false;
    }

private:
    std::function<void()> controllo_;
};

} // namespace

bool uscita_dal_campo(const QObject* campo, const QEvent* e) {
    if (e->type() != QEvent::FocusOut) return false;
    if (fuoco_da_altra_finestra(static_cast<const QFocusEvent*>(e))) return false;
    // A window closing (its frame, "&Annulla" by its key) hides the field:
    // nothing to check on the way out. A click on "&Annulla" leaves no field
    // (chiusura_finestra.h); Tab onto it does.
    const auto* w = qobject_cast<const QWidget*>(campo);
    return !w || w->isVisibleTo(w->window());
}

void all_uscita(QWidget* campo, std::function<void()> controllo) {
    if (!campo) return;
    // The focus stands on an editable list, not on its line.
    if (auto* lista = qobject_cast<QComboBox*>(campo->parentWidget()); lista && lista->lineEdit() == campo)
        campo = lista;
    new AllUscita(campo, std::move(controllo));
}
