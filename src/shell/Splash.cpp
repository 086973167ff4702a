/*
 * Paints a fixed-size start-up picture and closes it, which also deletes it, when a key that
 * yields text is pressed.
 */
#include "Splash.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

#include "finestra.h"

Splash::Splash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("Splash");
    setFixedSize(400, 263);
    setAttribute(Qt::WA_DeleteOnClose);
    colloca_dialogo(this);
}

void Splash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(28, 72, 128));
    g.setColorAt(1, QColor(120, 170, 220));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f("Liberation Sans", 30, QFont::Bold);
    p.setFont(f);
    // Cutting 40 pixels off the bottom raises the centred title by 20; the 90 taken off the top
    // below lowers the subtitle by 45.
    p.drawText(rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, "Velmora 7");
    f.setPointSize(11);
    f.setBold(false);
    p.setFont(f);
    p.drawText(rect().adjusted(0, 90, 0, 0), Qt::AlignCenter, "Amministrazione di condomini");
}

void Splash::keyPressEvent(QKeyEvent* e) {
    if (!e->text().isEmpty()) close();
}
