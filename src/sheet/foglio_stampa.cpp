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
std::vector<Intervallo> pagine_con_colonne(const F1Book& libro, const std::vector<int>& pixel,
                                           double larghezza, double altezza) {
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

// The widths of the columns a sheet prints: up to the last one used, and on
// to the last one a text runs into; `serve(r, c)` is a text's width with its
// margins.
std::vector<int> colonne_stampate(const F1Book& libro, const std::function<double(int, int)>& serve) {
    std::vector<int> pixel = libro.pixel_colonne(1, F1Book::MAX_COLONNE);
    int ultima = std::max(1, libro.ultima_colonna());
    auto larghezza = [&pixel](int c) { return double(pixel[std::size_t(c - 1)]); };
    for (int r = 1, ur = libro.ultima_riga(); r <= ur; ++r)
        if (const int c = libro.vicine_scritte(r, ultima + 1).first;
            c > 0 && libro.tipo(r, c) == Cella::Testo)
            ultima = std::max(ultima, libro.colonne_testo(r, c, serve(r, c), larghezza).second);
    pixel.resize(std::size_t(ultima));
    return pixel;
}

// The part of a text laid from its left edge (or its right one) that shows in
// `spazio`: every character that starts inside it, the last one cut by the
// clip. A reader of the file finds the words the paper shows.
QString parte_visibile(const QString& t, double spazio, const QFontMetricsF& fm, bool da_destra) {
    auto parte = [&](qsizetype n) { return da_destra ? t.right(n) : t.left(n); };
    qsizetype si = 1, no = t.size() + 1; // n characters fit while the first n - 1 do
    while (no - si > 1) {
        const qsizetype m = (si + no) / 2;
        (fm.horizontalAdvance(parte(m - 1)) < spazio ? si : no) = m;
    }
    // Never half of a surrogate pair.
    if (si < t.size() && (da_destra ? t[t.size() - si].isLowSurrogate() : t[si - 1].isHighSurrogate())) ++si;
    return parte(si);
}

QFont font_qt(const F1Book& libro, FontCella f, double scala = 1) {
    if (f.nome.isEmpty()) f.nome = libro.font_predefinito;
    if (f.dimensione <= 0) f.dimensione = libro.dimensione_predefinita;
    QFont q(f.nome);
    q.setPointSizeF(f.dimensione * scala);
    q.setBold(f.grassetto);
    q.setItalic(f.corsivo);
    q.setUnderline(f.sottolineato);
    q.setStrikeOut(f.barrato);
    return q;
}

} // namespace

std::vector<Intervallo> pagine_foglio(const F1Book& libro, double larghezza, double altezza) {
    const auto pixel = colonne_stampate(libro, [&libro](int r, int c) {
        return QFontMetricsF(font_qt(libro, libro.stile_cella(r, c).font))
                   .horizontalAdvance(libro.testo(r, c)) +
               4;
    });
    return pagine_con_colonne(libro, pixel, larghezza, altezza);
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
    // The painter is scaled to sheet pixels: font sizes are given in that scale.
    const double punti = 96.0 / stampante.resolution();
    std::vector<FontStampa> fonts;
    const StileCella* stile_ultimo = nullptr;
    std::size_t font_ultimo = 0;
    auto font_stampa = [&](const StileCella& st) -> const FontStampa& {
        // Neighbouring cells mostly share a style, and so a font.
        if (&st == stile_ultimo) return fonts[font_ultimo];
        auto it = std::find_if(fonts.begin(), fonts.end(),
                               [&st](const FontStampa& x) { return x.font == st.font; });
        if (it == fonts.end()) {
            const QFont qf = font_qt(libro, st.font, punti);
            it = fonts.insert(fonts.end(), {st.font, qf, QFontMetricsF(qf, &stampante)});
        }
        stile_ultimo = &st;
        font_ultimo = std::size_t(it - fonts.begin());
        return *it;
    };
    // A text's width with its margins, as the print measures it.
    auto serve = [&](int r, int c) {
        return font_stampa(libro.stile_cella(r, c)).metriche.horizontalAdvance(libro.testo(r, c)) + 4;
    };
    // Each column's width measured once for the whole print.
    const std::vector<int> pixel = colonne_stampate(libro, serve);
    const auto pagine = pagine_con_colonne(libro, pixel, spazio.width(), spazio.height());
    auto larghezza = [&pixel](int k) { return double(pixel[std::size_t(k - 1)]); };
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
        // Where each text of a row shows: the columns it covers (0: no text).
        std::vector<std::pair<int, int>> testi(std::size_t(pg.c2 - pg.c1 + 1));
        for (int r = pg.r1; r <= pg.r2; ++r) {
            const double h = libro.pixel_riga(r);
            auto per_cella = [&](const auto& f) {
                double x = 0;
                for (int c = pg.c1; c <= pg.c2; ++c) {
                    const double w = pixel[std::size_t(c - 1)];
                    f(c, QRectF(x, y, w, h));
                    x += w;
                }
            };
            // As on screen, a text runs over the empty cells beside it, within the page.
            for (int c = pg.c1; c <= pg.c2; ++c) {
                const Cella::Tipo tipo = libro.tipo(r, c);
                testi[std::size_t(c - pg.c1)] =
                    tipo == Cella::Vuota ? std::pair{0, 0}
                                         : libro.colonne_testo(r, c, tipo == Cella::Testo ? serve(r, c) : 0,
                                                               larghezza, pg.c1, pg.c2);
            }
            // No grid line crosses a text running from one cell into the next.
            auto coperta = [&](int c) { // the line right of column c
                for (const auto& [c1, c2] : testi)
                    if (c1 && c1 <= c && c < c2) return true;
                return false;
            };
            // Fills and grid first: a text may run over the empty cells on its right.
            per_cella([&](int c, const QRectF& cella) {
                const StileCella& st = libro.stile_cella(r, c);
                if (st.motivo > 0 && st.colore_motivo.isValid()) p.fillRect(cella, st.colore_motivo);
                if (!libro.griglia_stampata) return;
                p.setPen(QPen(QColor(160, 160, 160), 0));
                p.drawLine(cella.topLeft(), cella.topRight());
                p.drawLine(cella.bottomLeft(), cella.bottomRight());
                if (c == pg.c1) p.drawLine(cella.topLeft(), cella.bottomLeft());
                if (!coperta(c)) p.drawLine(cella.topRight(), cella.bottomRight());
            });
            per_cella([&](int c, const QRectF& cella) {
                const auto [c1, c2] = testi[std::size_t(c - pg.c1)];
                if (!c1) return;
                QString t = libro.testo(r, c);
                const StileCella& st = libro.stile_cella(r, c);
                const FontStampa& f = font_stampa(st);
                p.setFont(f.qt);
                p.setPen(f.font.colore.isValid() ? f.font.colore : QColor(Qt::black));
                const int a = int(libro.allineamento(r, c)) | (st.a_capo ? Qt::TextWordWrap : 0);
                QRectF area = cella;
                for (int k = c1; k < c; ++k)
                    area.setLeft(area.left() - pixel[std::size_t(k - 1)]);
                for (int k = c + 1; k <= c2; ++k)
                    area.setRight(area.right() + pixel[std::size_t(k - 1)]);
                // As on screen: a number too wide for its place prints "####".
                if (libro.mostra_numero(r, c)) t = numero_nella_colonna(t, area.width() - 4, f.metriche);
                if (st.orizzontale != ALLINEA_CENTRO || c1 == c2) {
                    const QRectF testo = area.adjusted(2, 0, -2, 0);
                    if (libro.tipo(r, c) == Cella::Testo && !st.a_capo &&
                        (a & (Qt::AlignLeft | Qt::AlignRight)))
                        t = parte_visibile(t, testo.width(), f.metriche, a & Qt::AlignRight);
                    p.drawText(testo, a, t);
                    return;
                }
                // A centred text stays centred on its own cell, within the cells it may cover.
                const double d = std::max(0.0, (serve(r, c) - cella.width()) / 2);
                p.save();
                p.setClipRect(area, Qt::IntersectClip);
                p.drawText(cella.adjusted(2 - d, 0, d - 2, 0), a | Qt::TextDontClip, t);
                p.restore();
            });
            per_cella([&](int c, const QRectF& cella) {
                const StileCella& st = libro.stile_cella(r, c);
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
            });
            y += h;
        }
        p.restore();
    }
    p.end();
    return n;
}
