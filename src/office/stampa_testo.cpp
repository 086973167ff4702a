#include "stampa_testo.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include "TestoDocumento.h"

void prepara_stampante_pagina(QPrinter& stampante, const PaginaDocumento& pagina) {
    QSizeF mm(pagina.larghezza * 25.4 / 1440.0, pagina.altezza * 25.4 / 1440.0);
    if (mm.width() <= 0 || mm.height() <= 0) return;
    QPageLayout::Orientation o = QPageLayout::Portrait;
    if (mm.width() > mm.height()) {
        mm.transpose();
        o = QPageLayout::Landscape;
    }
    stampante.setPageSize(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    stampante.setPageOrientation(o);
    stampante.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    stampante.setFullPage(true);
}

bool stampa_pagine(QPainter& p, QPrinter& stampante, QTextDocument& doc, int da, int a, int copie,
                   bool& foglio_usato) {
    const int n = doc.pageCount();
    da = std::max(1, da);
    a = std::min(a, n);
    const QRectF foglio = stampante.paperRect(QPrinter::DevicePixel);
    for (int copia = 0; copia < copie; ++copia)
        for (int pagina = da; pagina <= a; ++pagina) {
            if (foglio_usato && !stampante.newPage()) return false;
            foglio_usato = true;
            disegna_pagina_testo(p, doc, pagina - 1, QRectF(QPointF(0, 0), foglio.size()));
        }
    return true;
}

bool stampa_documento_testo(QTextDocument& doc, QPrinter& stampante, int da, int a, int copie) {
    QPainter p;
    if (!p.begin(&stampante)) return false;
    bool usato = false;
    const bool ok = stampa_pagine(p, stampante, doc, da, a, copie, usato);
    return p.end() && ok;
}
