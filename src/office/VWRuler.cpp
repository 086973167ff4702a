/*
 * Draws the scale and tab stops in step with the attached text control and turns clicks into
 * changes of those stops. Painting and clicks share x_di and its inverse twip_di, so marks and
 * hits agree at the control's current scale. The ruler keeps no stops itself: it reads them from
 * the control by number, 1 to 14, and repaints on stato_cambiato. Until collega is called it
 * paints only its background and ignores clicks.
 */
#include "VWRuler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

#include "TestoDocumento.h"
#include "documento_testo.h"

VWRuler::VWRuler(QWidget* padre) : QWidget(padre) {
    setMinimumHeight(24);
    setMaximumHeight(34);
}

void VWRuler::collega(TestoDocumento* testo) {
    testo_ = testo;
    connect(testo_, &TestoDocumento::stato_cambiato, this, [this] { update(); });
}

// Maps through the window because ruler and text have separate coordinates; both must be inside
// the same window.
double VWRuler::x_di(int twip) const {
    if (!testo_) return 0;
    const QPoint origine = mapFrom(window(), testo_->mapTo(window(), QPoint(testo_->x_margine_sinistro(), 0)));
    return origine.x() + twip_in_unita(twip) * testo_->scala();
}

int VWRuler::twip_di(double x) const {
    if (!testo_) return 0;
    const double zero = x_di(0);
    return qRound(unita_in_twip((x - zero) / testo_->scala()));
}

void VWRuler::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!testo_) return;
    const PaginaDocumento pg = testo_->pagina();
    const int testo_largo = pg.larghezza - pg.margine_sinistro - pg.margine_destro;
    const QRectF banda(x_di(0), 4, x_di(testo_largo) - x_di(0), height() - 8);
    // The grey sheet, margins included, goes first; painted later it would cover the white text
    // band.
    p.fillRect(QRectF(x_di(-pg.margine_sinistro), 4, x_di(pg.larghezza - pg.margine_sinistro) -
                                                         x_di(-pg.margine_sinistro), height() - 8),
               QColor(200, 200, 200));
    p.fillRect(banda, Qt::white);
    p.setPen(Qt::black);
    QFont f = font();
    f.setPointSizeF(7);
    p.setFont(f);
    // Half-centimetre ticks, numbered every centimetre.
    for (int mezzi = 0; mezzi * 283.5 <= testo_largo; ++mezzi) {
        // At mezzi 3, 850.5 twips round to 851 and get a tick; at mezzi 4, 1134 twips get the
        // number 2.
        const double x = x_di(qRound(mezzi * 283.5));
        if (mezzi % 2 == 0 && mezzi > 0) {
            p.drawText(QRectF(x - 10, 4, 20, height() - 8), Qt::AlignCenter, QString::number(mezzi / 2));
        } else {
            p.drawLine(QPointF(x, height() / 2.0 - 2), QPointF(x, height() / 2.0 + 2));
        }
    }
    // The tab stops of the paragraph at the caret.
    p.setPen(QPen(Qt::black, 2));
    for (int n = 1; n <= 14; ++n) {
        const int t = testo_->tabulazione(n);
        if (t <= 0) continue;
        const double x = x_di(t);
        const double y = height() - 6;
        p.drawLine(QPointF(x, y - 6), QPointF(x, y));
        p.drawLine(QPointF(x, y), QPointF(x + 5, y));
    }
}

void VWRuler::mousePressEvent(QMouseEvent* e) {
    if (!testo_) return;
    const double x = e->position().x();
    if (e->button() == Qt::RightButton) {
        for (int n = 1; n <= 14; ++n) {
            const int t = testo_->tabulazione(n);
            // A stop within 4 pixels is hit; the loop ends there, so one click clears at most one.
            if (t > 0 && std::abs(x_di(t) - x) <= 4) {
                testo_->imposta_tabulazione(n, 0);
                break;
            }
        }
        update();
        return;
    }
    const int pos = twip_di(x);
    // Zero marks a free number, so a click at or left of the margin sets nothing.
    if (pos <= 0) return;
    // With all 14 numbers taken no stop is added.
    for (int n = 1; n <= 14; ++n)
        if (testo_->tabulazione(n) == 0) {
            testo_->imposta_tabulazione(n, pos, tipo_);
            break;
        }
    testo_->dai_fuoco();
    update();
}
