/*
 * Prints a laid-out text document page by page. prepara_stampante_pagina sets the paper and must
 * come before the painter begins; stampa_documento_testo opens and closes the painter around
 * stampa_pagine, which draws the pages.
 */
#include "stampa_testo.h"

#include <QAbstractTextDocumentLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <vector>

#include "TestoDocumento.h"
#include "documento_testo.h"

void prepara_stampante_pagina(QPrinter& stampante, const PaginaDocumento& pagina) {
    // A twip is 1/1440 inch, so a width of 11906 gives about 210 mm. Without a positive size the
    // printer stays as it was.
    QSizeF mm(pagina.larghezza * 25.4 / 1440.0, pagina.altezza * 25.4 / 1440.0);
    if (mm.width() <= 0 || mm.height() <= 0) return;
    QPageLayout::Orientation o = QPageLayout::Portrait;
    if (mm.width() > mm.height()) {
        // The size is given upright and the orientation turns it; a wide size with Landscape would
        // be turned twice.
        mm.transpose();
        o = QPageLayout::Landscape;
    }
    stampante.setPageSize(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    stampante.setPageOrientation(o);
    stampante.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    stampante.setFullPage(true);
}

namespace stampa_testo {

// The pictures a page shows, by their positions: those of the lines that lie on it.
std::vector<int> immagini_della_pagina(QTextDocument& doc, int indice) {
    // Page `indice`, from 0, is a strip of the document's height. A line from 990 to 1010 on pages
    // 1000 high belongs to pages 0 and 1.
    const double alto = indice * doc.pageSize().height(), basso = alto + doc.pageSize().height();
    std::vector<int> posizioni;
    per_ogni_immagine(doc, [&](int pos, const QTextImageFormat&) {
        const QTextBlock b = doc.findBlock(pos);
        const QRectF r = doc.documentLayout()->blockBoundingRect(b);
        // Line positions are relative to their block; without a valid line the whole block's
        // extent is used.
        const QTextLine riga = b.layout() ? b.layout()->lineForTextPosition(pos - b.position()) : QTextLine();
        const double y = r.top() + (riga.isValid() ? riga.y() : 0);
        const double fine = riga.isValid() ? y + riga.height() : r.bottom();
        if (fine > alto && y < basso) posizioni.push_back(pos);
    });
    return posizioni;
}

} // namespace stampa_testo

bool stampa_pagine(QPainter& p, QPrinter& stampante, QTextDocument& doc, int da, int a, int copie,
                   bool& foglio_usato, const std::function<void(int)>& avanzamento) {
    const int n = doc.pageCount();
    da = std::max(1, da);
    a = std::min(a, n);
    const QRectF foglio = stampante.paperRect(QPrinter::DevicePixel);
    // At least 1, to avoid dividing by zero; an empty range prints nothing and returns true.
    const int pagine = std::max(1, (a - da + 1) * copie);
    int fatte = 0;
    for (int copia = 0; copia < copie; ++copia)
        for (int pagina = da; pagina <= a; ++pagina) {
            // Reported before the page is drawn, so 100 is not reached: three pages in two copies
            // give 0, 16, 33, 50, 66, 83.
            if (avanzamento) avanzamento(fatte++ * 100 / pagine);
            // The printer starts with a sheet ready, so newPage is skipped for the first. The flag
            // belongs to the caller and carries over to further calls in the same job.
            if (foglio_usato && !stampante.newPage()) return false;
            foglio_usato = true;
            // The page's photos printed from their own bytes, a page at a time.
            const ImmaginiPerStampa immagini(doc, stampa_testo::immagini_della_pagina(doc, pagina - 1),
                                             DPI_IMMAGINI_STAMPATE);
            disegna_pagina_testo(p, doc, pagina - 1, QRectF(QPointF(0, 0), foglio.size()));
        }
    return true;
}

bool stampa_documento_testo(QTextDocument& doc, QPrinter& stampante, int da, int a, int copie,
                            const std::function<void(int)>& avanzamento) {
    QPainter p;
    if (!p.begin(&stampante)) return false;
    bool usato = false;
    const bool ok = stampa_pagine(p, stampante, doc, da, a, copie, usato, avanzamento);
    // end() stands first so that the job is closed even when a page failed.
    return p.end() && ok;
}
