#include "VistaStampa.h"

#include <QPainter>

#include "VSPrinter.h"

namespace vista_stampa_cpp {
// The page lies on a grey desk, with this much desk around it at every zoom,
// so its edges are always in sight, and casts a small shadow.
constexpr int MARGINE = 16;
constexpr int OMBRA = 4;
const QColor SCRIVANIA(128, 128, 128);
const QColor COLORE_OMBRA(64, 64, 64);
} // namespace vista_stampa_cpp

class VistaStampa::Foglio : public QWidget {
public:
    explicit Foglio(VistaStampa* vista) : QWidget(vista), vista_(vista) {
        setObjectName("foglio");
        setAutoFillBackground(false);
    }

    // Where the sheet of paper lies on the desk.
    QRect pagina() const {
        return QRect(QPoint(vista_stampa_cpp::MARGINE, vista_stampa_cpp::MARGINE),
                     vista_->dimensione_pagina());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        using namespace vista_stampa_cpp;
        QPainter p(this);
        p.fillRect(rect(), SCRIVANIA);
        const QRect carta = pagina();
        if (carta.isEmpty()) return;
        p.fillRect(carta.translated(OMBRA, OMBRA), COLORE_OMBRA);
        p.fillRect(carta, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(carta.adjusted(-1, -1, 0, 0));
        const VSPrinter* s = vista_->stampa_;
        if (!s) return;
        p.setClipRect(carta);
        p.translate(carta.topLeft());
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        s->disegna_pagina(p, s->pagina_mostrata(), logicalDpiX() * s->zoom() / 100.0);
    }

private:
    VistaStampa* vista_;
};

VistaStampa::VistaStampa(QWidget* padre) : QScrollArea(padre), foglio_(new Foglio(this)) {
    // The desk's own grey, whatever background the window around it takes.
    QPalette tavolo = palette();
    tavolo.setColor(QPalette::Dark, vista_stampa_cpp::SCRIVANIA);
    setPalette(tavolo);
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

QRect VistaStampa::area_pagina() const {
    return foglio_->pagina();
}

void VistaStampa::aggiorna() {
    using namespace vista_stampa_cpp;
    foglio_->resize(dimensione_pagina() + QSize(2 * MARGINE + OMBRA, 2 * MARGINE + OMBRA));
    foglio_->update();
}
