/*
 * Paints one page of a text document, scaled and centred on grey; mostra stores what to show and
 * the next paint reads it.
 */
#include "AreaPagina.h"

#include <QPainter>
#include <QTextDocument>

#include "TestoDocumento.h"

AreaPagina::AreaPagina(QWidget* padre) : QWidget(padre) {
    setAutoFillBackground(false);
}

void AreaPagina::mostra(QTextDocument* doc, int indice, double scala) {
    doc_ = doc;
    indice_ = indice;
    scala_ = scala;
    update();
}

bool AreaPagina::ha_pagina() const {
    return doc_ && indice_ >= 0 && indice_ < doc_->pageCount();
}

void AreaPagina::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    if (!ha_pagina()) return;
    const QSizeF s = doc_->pageSize() * scala_;
    // A page larger than the widget gets a negative offset: 500 wide in 400 starts at -50, cropped
    // equally on both sides.
    const QRectF foglio((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
    p.fillRect(foglio, Qt::white);
    disegna_pagina_testo(p, *doc_, indice_, foglio);
}
