/*
 * Turns presses on two stacked arrow buttons into signals and into steps of a bounded value; both
 * bound setters pull a value left outside back through the same clamping setter.
 */
#include "Spinner.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

Spinner::Spinner(QWidget* padre) : QWidget(padre) {
    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    su_ = new QToolButton(this);
    su_->setObjectName("su");
    su_->setArrowType(Qt::UpArrow);
    giu_ = new QToolButton(this);
    giu_->setObjectName("giu");
    giu_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {su_, giu_}) {
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        colonna->addWidget(b);
    }
    // The press is reported before the step, and even at the bound, where the value stays put.
    connect(su_, &QToolButton::clicked, this, [this] {
        emit su();
        imposta_valore(valore_ + 1);
    });
    connect(giu_, &QToolButton::clicked, this, [this] {
        emit giu();
        imposta_valore(valore_ - 1);
    });
}

void Spinner::imposta_valore(int valore) {
    // std::clamp needs ordered bounds, so a maximum below the minimum counts as the minimum: with
    // 1 and 0, any value becomes 1.
    valore = std::clamp(valore, minimo_, std::max(minimo_, massimo_));
    if (valore == valore_) return;
    valore_ = valore;
    emit valore_cambiato(valore_);
}

void Spinner::imposta_massimo(int massimo) {
    massimo_ = massimo;
    if (valore_ > std::max(minimo_, massimo_)) imposta_valore(massimo_);
}

void Spinner::imposta_minimo(int minimo) {
    minimo_ = minimo;
    if (valore_ < minimo_) imposta_valore(minimo_);
}
