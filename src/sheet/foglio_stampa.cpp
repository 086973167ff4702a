#include "foglio_stampa.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "date.h"

namespace {

// Cuts lines 1..ultima of the given sizes into runs that fit `spazio`.
std::vector<std::pair<int, int>> tagli(int ultima, double spazio, const std::function<double(int)>& misura) {
    std::vector<std::pair<int, int>> out;
    int inizio = 1;
    double usato = 0;
    for (int i = 1; i <= ultima; ++i) {
        const double m = misura(i);
        if (usato > 0 && usato + m > spazio) {
            out.push_back({inizio, i - 1});
            inizio = i;
            usato = 0;
        }
        usato += m;
    }
    out.push_back({inizio, std::max(inizio, ultima)});
    return out;
}

// The pages of a sheet whose columns 1..n are `pixel[0..n-1]` wide.
std::vector<Intervallo> pagine_con_colonne(const F1Book& libro, const std::vector<int>& pixel, double larghezza,
                                           double altezza) {
    const int ur = std::max(1, libro.ultima_riga()), uc = int(pixel.size());
    const auto colonne = tagli(uc, larghezza, [&](int c) { return double(pixel[std::size_t(c - 1)]); });
    const auto righe = tagli(ur, altezza, [&](int r) { return double(libro.pixel_riga(r)); });
    std::vector<Intervallo> pagine;
    for (const auto& [c1, c2] : colonne)
        for (const auto& [r1, r2] : righe)
            pagine.push_back({r1, c1, r2, c2});
    return pagine;
}

// A cell font as the print sets it, built once per print with its metrics on
// the printer: a long sheet repeats a handful of fonts in thousands of cells.
struct FontStampa {
    FontCella font;
    QFont qt;
    QFontMetricsF metriche;
};

} // namespace

std::vector<Intervallo> pagine_foglio(const F1Book& libro, double larghezza, double altezza) {
    return pagine_con_colonne(libro, libro.pixel_colonne(1, std::max(1, libro.ultima_colonna())), larghezza,
                              altezza);
}

QString testo_intestazione_foglio(const QString& codice, const F1Book& libro, int pagina, int pagine) {
    QString out;
    for (int i = 0; i < codice.size(); ++i) {
        if (codice[i] != '&' || i + 1 >= codice.size()) {
            out += codice[i];
            continue;
        }
        const QChar k = codice[++i].toUpper();
        if (k == 'A')
            out += libro.nome_foglio;
        else if (k == 'P')
            out += QString::number(pagina);
        else if (k == 'N')
            out += QString::number(pagine);
        else if (k == 'D')
            out += data_di_oggi().toString("dd/MM/yyyy");
        else if (k == 'F')
            out += libro.titolo;
        else if (k == '&')
            out += '&';
        // &L, &C, &R and codes we do not know print nothing.
    }
    return out;
}

int stampa_foglio(const F1Book& libro, QPrinter& stampante) {
    stampante.setPageOrientation(libro.orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
    stampante.setPageMargins(
        QMarginsF(libro.margine_sinistro, libro.margine_alto, libro.margine_destro, libro.margine_basso),
        QPageLayout::Inch);
    stampante.setDocName(libro.titolo.isEmpty() ? libro.nome_foglio : libro.titolo);
    QPainter p;
    if (!p.begin(&stampante)) return 0;
    // Sheet pixels are 1/96 inch.
    const double scala = stampante.resolution() / 96.0;
    const QRectF area = stampante.pageLayout().paintRectPixels(stampante.resolution());
    const QSizeF spazio(area.width() / scala, area.height() / scala);
    // Each column's width measured once for the whole print.
    const std::vector<int> pixel = libro.pixel_colonne(1, std::max(1, libro.ultima_colonna()));
    const auto pagine = pagine_con_colonne(libro, pixel, spazio.width(), spazio.height());
    // The painter is scaled to sheet pixels: font sizes are given in that scale.
    const double punti = 96.0 / stampante.resolution();
    std::vector<FontStampa> fonts;
    const StileCella* stile_ultimo = nullptr;
    std::size_t font_ultimo = 0;
    auto font_stampa = [&](const StileCella& st) -> const FontStampa& {
        // Neighbouring cells mostly share a style, and so a font.
        if (&st == stile_ultimo) return fonts[font_ultimo];
        FontCella f = st.font;
        if (f.nome.isEmpty()) f.nome = libro.font_predefinito;
        if (f.dimensione <= 0) f.dimensione = libro.dimensione_predefinita;
        auto it = std::find_if(fonts.begin(), fonts.end(), [&f](const FontStampa& x) { return x.font == f; });
        if (it == fonts.end()) {
            QFont qf(f.nome);
            qf.setPointSizeF(f.dimensione * punti);
            qf.setBold(f.grassetto);
            qf.setItalic(f.corsivo);
            qf.setUnderline(f.sottolineato);
            qf.setStrikeOut(f.barrato);
            it = fonts.insert(fonts.end(), {f, qf, QFontMetricsF(qf, &stampante)});
        }
        stile_ultimo = &st;
        font_ultimo = std::size_t(it - fonts.begin());
        return *it;
    };
    const int n = int(pagine.size());
    for (int k = 0; k < n; ++k) {
        if (k > 0) stampante.newPage();
        const Intervallo& pg = pagine[k];
        p.save();
        p.scale(scala, scala);
        QFont fi(libro.font_predefinito);
        fi.setPointSizeF(libro.dimensione_predefinita * punti);
        p.setFont(fi);
        // Header and footer sit in the top and bottom margins.
        const double alto = libro.margine_alto * 96, basso = libro.margine_basso * 96;
        p.drawText(QRectF(0, -alto / 2 - 10, spazio.width(), 20), Qt::AlignCenter,
                   testo_intestazione_foglio(libro.intestazione, libro, k + 1, n));
        p.drawText(QRectF(0, spazio.height() + basso / 2 - 10, spazio.width(), 20), Qt::AlignCenter,
                   testo_intestazione_foglio(libro.pie_pagina, libro, k + 1, n));
        double y = 0;
        for (int r = pg.r1; r <= pg.r2; ++r) {
            const double h = libro.pixel_riga(r);
            double x = 0;
            for (int c = pg.c1; c <= pg.c2; ++c) {
                const double w = pixel[std::size_t(c - 1)];
                const QRectF cella(x, y, w, h);
                const StileCella& st = libro.stile_cella(r, c);
                if (st.motivo > 0 && st.colore_motivo.isValid()) p.fillRect(cella, st.colore_motivo);
                if (libro.griglia_stampata) {
                    p.setPen(QPen(QColor(160, 160, 160), 0));
                    p.drawRect(cella);
                }
                QString t = libro.testo(r, c);
                if (!t.isEmpty()) {
                    const FontStampa& f = font_stampa(st);
                    p.setFont(f.qt);
                    p.setPen(f.font.colore.isValid() ? f.font.colore : QColor(Qt::black));
                    const Qt::Alignment a = libro.allineamento(r, c);
                    QRectF area = cella;
                    for (int k = 1, n = libro.colonne_fra_celle(r, c); k < n && c + k <= pg.c2; ++k)
                        area.setWidth(area.width() + pixel[std::size_t(c + k - 1)]);
                    const QRectF testo = area.adjusted(2, 0, -2, 0);
                    // As on screen: a number too wide for its column prints "####".
                    if (libro.mostra_numero(r, c))
                        t = numero_nella_colonna(t, testo.width(), f.metriche);
                    p.drawText(testo, int(a) | (st.a_capo ? Qt::TextWordWrap : 0), t);
                }
                const BordoCella* lati[4] = {&st.sinistra, &st.alto, &st.destra, &st.basso};
                const QLineF linee[4] = {{cella.topLeft(), cella.bottomLeft()},
                                         {cella.topLeft(), cella.topRight()},
                                         {cella.topRight(), cella.bottomRight()},
                                         {cella.bottomLeft(), cella.bottomRight()}};
                for (int i = 0; i < 4; ++i) {
                    if (!lati[i]->stile) continue;
                    QPen pen(lati[i]->colore.isValid() ? lati[i]->colore : QColor(Qt::black));
                    pen.setWidthF(lati[i]->stile == 2 ? 1.5 : lati[i]->stile == 5 ? 2.5 : 0.75);
                    if (lati[i]->stile == 4) pen.setStyle(Qt::DotLine);
                    p.setPen(pen);
                    p.drawLine(linee[i]);
                    if (lati[i]->stile == 6)
                        p.drawLine(linee[i].translated(i % 2 ? QPointF(0, 2) : QPointF(2, 0)));
                }
                x += w;
            }
            y += h;
        }
        p.restore();
    }
    p.end();
    return n;
}
