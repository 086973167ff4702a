/*
 * Keeps one text button per action of a wrapping tool bar. Adding or removing an action arrives as
 * an action event, which updates the list of buttons and lays them out again; a resize lays them
 * out too. The height given to the layout and the buttons' places come from the same walk,
 * disponi, so the two agree.
 */
#include "BarraStrumenti.h"

#include <QAction>
#include <QActionEvent>
#include <QToolButton>
#include <algorithm>

namespace {
constexpr int SPAZIO = 1; // between buttons and rows
}

BarraStrumenti::BarraStrumenti(QWidget* parent) : QWidget(parent) {
    setContextMenuPolicy(Qt::PreventContextMenu);
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Fixed);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

QToolButton* BarraStrumenti::pulsante(const QAction* azione) const {
    for (QToolButton* b : pulsanti_)
        if (b->defaultAction() == azione) return b;
    return nullptr;
}

void BarraStrumenti::actionEvent(QActionEvent* e) {
    QAction* a = e->action();
    if (e->type() == QEvent::ActionAdded) {
        auto* b = new QToolButton(this);
        b->setObjectName("pulsante_" + a->objectName());
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setContextMenuPolicy(Qt::PreventContextMenu);
        // before() is null for an action added at the end: no button matches and the new one is
        // appended.
        auto dopo = std::find_if(pulsanti_.begin(), pulsanti_.end(),
                                 [&](QToolButton* x) { return x->defaultAction() == e->before(); });
        pulsanti_.insert(dopo, b);
        b->show();
    } else if (e->type() == QEvent::ActionRemoved) {
        auto it = std::find_if(pulsanti_.begin(), pulsanti_.end(),
                               [&](QToolButton* x) { return x->defaultAction() == a; });
        if (it != pulsanti_.end()) {
            delete *it;
            pulsanti_.erase(it);
        }
    }
    updateGeometry();
    disponi(width(), true);
}

int BarraStrumenti::disponi(int larghezza, bool colloca) const {
    int x = 0, y = 0, alta = 0;
    for (QToolButton* b : pulsanti_) {
        // isHidden, unlike isVisible, is false for the buttons of a bar not yet on screen, so
        // sizes can be asked beforehand.
        if (b->isHidden()) continue;
        const QSize s = b->sizeHint();
        // x > 0 lets a button wider than the bar stay on a row it starts. At width 100, buttons of
        // 40 start at 0 and 41; a third would end at 122 and wraps.
        if (x > 0 && x + s.width() > larghezza) {
            x = 0;
            y += alta + SPAZIO;
            alta = 0;
        }
        if (colloca) b->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + SPAZIO;
        alta = std::max(alta, s.height());
    }
    return y + alta;
}

int BarraStrumenti::heightForWidth(int larghezza) const {
    return disponi(larghezza, false);
}

QSize BarraStrumenti::sizeHint() const {
    int larghezza = 0;
    for (QToolButton* b : pulsanti_)
        if (!b->isHidden()) larghezza += b->sizeHint().width() + SPAZIO;
    return {larghezza, heightForWidth(larghezza)};
}

QSize BarraStrumenti::minimumSizeHint() const {
    int larghezza = 0;
    for (QToolButton* b : pulsanti_)
        if (!b->isHidden()) larghezza = std::max(larghezza, b->sizeHint().width());
    return {larghezza, heightForWidth(larghezza)};
}

void BarraStrumenti::resizeEvent(QResizeEvent*) {
    disponi(width(), true);
}
