#include "VistaStampa.h"

#include <QPainter>

#include "VSPrinter.h"

class VistaStampa::Foglio : public QWidget {
public:
    explicit Foglio(VistaStampa* vista) : QWidget(vista), vista_(vista) {
        setObjectName("foglio");
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::gray);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        const VSPrinter* s = vista_->stampa_;
        if (!s) return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        s->disegna_pagina(p, s->pagina_mostrata(), logicalDpiX() * s->zoom() / 100.0);
    }

private:
    VistaStampa* vista_;
};

VistaStampa::VistaStampa(QWidget* padre) : QScrollArea(padre), foglio_(new Foglio(this)) {
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignCenter);
    setWidget(foglio_);
}

void VistaStampa::mostra(const VSPrinter* stampa) {
    stampa_ = stampa;
    aggiorna();
}

QSize VistaStampa::dimensione_pagina() const {
    if (!stampa_) return {};
    const double scala = foglio_->logicalDpiX() * stampa_->zoom() / 100.0 / 72.0;
    const QSizeF pt = stampa_->formato_pagina();
    return QSize(qRound(pt.width() * scala), qRound(pt.height() * scala));
}

void VistaStampa::aggiorna() {
    foglio_->resize(dimensione_pagina());
    foglio_->update();
}
