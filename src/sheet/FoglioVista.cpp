#include "FoglioVista.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <limits>
#include <tuple>

#include "F1Book.h"
#include "Foglio.h"
#include "campo_importo.h"

void prepara_campo_foglio(QLineEdit* campo) {
    applica_virgola_tastierino(campo);
}

namespace {

class DelegatoCella : public QStyledItemDelegate {
public:
    explicit DelegatoCella(FoglioVista* vista) : QStyledItemDelegate(vista), vista_(vista) {}

    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QStyleOptionViewItem opt = o;
        initStyleOption(&opt, i);
        const QStyle* stile = opt.widget ? opt.widget->style() : QApplication::style();
        const int margine = stile->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
        F1Book* b = vista_->libro();
        const int r = i.row() + 1, c = i.column() + 1;
        // The text that shows in this cell: its own, or a neighbour's running into it.
        Testo t;
        if (b && b->tipo(r, c) != Cella::Vuota) {
            t = testo(i, margine);
            // Numbers and formulas in their own cell are the style's to draw.
            if (b->tipo(r, c) != Cella::Testo && t.c1 == t.c2) t = {};
        } else if (b) {
            const auto [sinistra, destra] = b->vicine_scritte(r, c);
            for (int k : {sinistra, destra}) {
                if (!k) continue;
                // Only a text that could run this far is measured.
                const auto [da, a] = b->colonne_testo(
                    r, k, std::numeric_limits<double>::infinity(),
                    [this](int n) { return vista_->columnWidth(n - 1); }, std::min(k, c), std::max(k, c));
                if (c < da || c > a) continue;
                t = testo(i.siblingAtColumn(k - 1), margine);
                if (t.c1 <= c && c <= t.c2) break;
                t = {};
            }
        }
        if (t.c1) {
            QStyleOptionViewItem sfondo = opt;
            sfondo.text.clear();
            stile->drawControl(QStyle::CE_ItemViewItem, &sfondo, p, opt.widget);
            disegna(p, opt, t, margine);
        } else {
            // A number too wide for its column shows "####", never a cut figure.
            if (b && b->mostra_numero(r, c))
                opt.text =
                    numero_nella_colonna(opt.text, opt.rect.width() - 2 * margine, QFontMetricsF(opt.font));
            stile->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
        }
        const QRect q = o.rect;
        // The grid is drawn cell by cell, so that no line crosses a text that
        // runs on into the next cell.
        if (b && b->griglia_visibile) {
            const auto colore = stile->styleHint(QStyle::SH_Table_GridLineColor, &opt, opt.widget);
            p->save();
            p->setPen(QPen(QColor::fromRgba(QRgb(colore)), 0));
            p->drawLine(q.bottomLeft(), q.bottomRight());
            if (!t.c1 || t.c2 <= c) p->drawLine(q.topRight(), q.bottomRight());
            p->restore();
        }
        const QVariantList lati = i.data(F1Book::RuoloBordi).toList();
        if (lati.size() != 4) return;
        const QLine linee[4] = {QLine(q.topLeft(), q.bottomLeft()), QLine(q.topLeft(), q.topRight()),
                                QLine(q.topRight(), q.bottomRight()), QLine(q.bottomLeft(), q.bottomRight())};
        p->save();
        for (int k = 0; k < 4; ++k) {
            const QVariantList b = lati[k].toList();
            const int stile = b.value(0).toInt();
            if (!stile) continue;
            QColor c = b.value(1).value<QColor>();
            QPen pen(c.isValid() ? c : QColor(Qt::black));
            pen.setWidth(stile == 2 ? 2 : stile == 5 ? 3 : 1);
            if (stile == 3) pen.setStyle(Qt::DashLine);
            if (stile == 4 || stile == 7) pen.setStyle(Qt::DotLine);
            p->setPen(pen);
            if (stile == 6) { // double: two thin lines
                const QPoint d = k % 2 == 0 ? QPoint(k == 0 ? 2 : -2, 0) : QPoint(0, k == 1 ? 2 : -2);
                p->drawLine(linee[k]);
                p->drawLine(linee[k].translated(d));
            } else {
                p->drawLine(linee[k]);
            }
        }
        p->restore();
    }

protected:
    // Return (Shift+Return) takes the typing and goes to the cell below (above)
    // at once. Qt's own delegate closes the editor only once the event loop
    // comes round, so keys typed right after Return (a macro, a barcode
    // reader) went on into the cell just confirmed.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                vista_->conferma_cella(static_cast<QWidget*>(o), k->modifiers() & Qt::ShiftModifier ? -1 : 1);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(o, e);
    }

    // A text cell's text as it shows: its options (font, alignment, colour),
    // how wide it is with its margins, and the columns it covers.
    struct Testo {
        QStyleOptionViewItem opt;
        double serve = 0;
        int c1 = 0, c2 = 0; // 0: no text
    };

    Testo testo(const QModelIndex& i, int margine) const {
        Testo t;
        initStyleOption(&t.opt, i);
        t.serve = QFontMetricsF(t.opt.font).horizontalAdvance(t.opt.text) + 2 * margine;
        const F1Book* b = vista_->libro();
        const int r = i.row() + 1, c = i.column() + 1;
        std::tie(t.c1, t.c2) =
            b->colonne_testo(r, c, t.serve, [this](int k) { return vista_->columnWidth(k - 1); });
        // A number centred across cells shows "####" only when wider than all of them.
        if (b->mostra_numero(r, c)) {
            int spazio = -2 * margine;
            for (int k = t.c1; k <= t.c2; ++k)
                spazio += vista_->columnWidth(k - 1);
            t.opt.text = numero_nella_colonna(t.opt.text, spazio, QFontMetricsF(t.opt.font));
        }
        return t;
    }

    // Draws the part of a text that falls in the cell of `o`.
    void disegna(QPainter* p, const QStyleOptionViewItem& o, const Testo& t, int margine) const {
        auto x = [this, &o](int c) {
            return o.rect.x() + vista_->columnViewportPosition(c - 1) -
                   vista_->columnViewportPosition(o.index.column());
        };
        const int c = t.opt.index.column() + 1;
        QRectF area(x(t.c1), o.rect.y(), x(t.c2) + vista_->columnWidth(t.c2 - 1) - x(t.c1), o.rect.height());
        const F1Book* b = vista_->libro();
        const StileCella& st = b->stile_cella(t.opt.index.row() + 1, c);
        // A centred text stays centred on its own cell, whichever side it can run into.
        if (st.orizzontale == ALLINEA_CENTRO) {
            const double w = vista_->columnWidth(c - 1), d = std::max(0.0, (t.serve - w) / 2);
            area = QRectF(x(c) - d, o.rect.y(), w + 2 * d, o.rect.height());
        }
        p->save();
        p->setClipRect(o.rect);
        p->setFont(t.opt.font);
        QColor colore =
            o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
        if (!(o.state & QStyle::State_Selected))
            if (auto f = t.opt.index.data(Qt::ForegroundRole); f.isValid())
                colore = f.value<QBrush>().color();
        p->setPen(colore);
        p->drawText(area.adjusted(margine, 0, -margine, 0),
                    int(t.opt.displayAlignment) | Qt::TextDontClip | (st.a_capo ? Qt::TextWordWrap : 0),
                    t.opt.text);
        p->restore();
    }

    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        if (F1Book* b = vista_->libro()) {
            const double f = b->zoom / 100.0;
            if (o->font.pointSizeF() > 0) o->font.setPointSizeF(o->font.pointSizeF() * f);
            if (b->stile(i.row() + 1, i.column() + 1).a_capo) o->features |= QStyleOptionViewItem::WrapText;
        }
    }

private:
    FoglioVista* vista_;
};

} // namespace

FoglioVista::FoglioVista(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new DelegatoCella(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    // The cells draw the grid themselves (see DelegatoCella).
    setShowGrid(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The keypad's decimal key types a comma here and in the cell editors.
    applica_virgola_tastierino(this);
    // More rows as the user scrolls to the end of those shown.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (libro_ && v >= verticalScrollBar()->maximum() - 2) libro_->mostra_righe(libro_->rowCount() + 200);
    });
    // Sizes the user drags go back to the workbook.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int i, int, int px) {
        if (sincronizzo_ || !libro_) return;
        const double unita =
            libro_->larghezza_colonna(i + 1) / double(std::max(1, libro_->pixel_colonna(i + 1)));
        sincronizzo_ = true;
        libro_->imposta_larghezza_colonne(i + 1, i + 1, int(px * 100.0 / libro_->zoom * unita));
        sincronizzo_ = false;
    });
    // A column's width decides how far the texts beside it run.
    connect(horizontalHeader(), &QHeaderView::sectionResized, viewport(), qOverload<>(&QWidget::update));
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int i, int, int px) {
        if (sincronizzo_ || !libro_) return;
        sincronizzo_ = true;
        libro_->imposta_altezza_righe(i + 1, i + 1, int(px * 100.0 / libro_->zoom * 15));
        sincronizzo_ = false;
    });
}

void FoglioVista::imposta_libro(F1Book* libro) {
    libro_ = libro;
    setModel(libro);
    connect(libro, &F1Book::dimensioniCambiate, this, &FoglioVista::aggiorna_dimensioni);
    connect(libro, &F1Book::proprietaCambiate, this, &FoglioVista::aggiorna_proprieta);
    connect(libro, &F1Book::selezioneCambiata, this, &FoglioVista::selezione_da_libro);
    connect(libro, &QAbstractItemModel::rowsInserted, this, &FoglioVista::aggiorna_dimensioni);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FoglioVista::selezione_a_libro);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &FoglioVista::selezione_a_libro);
    aggiorna_proprieta();
    selezione_da_libro();
}

void FoglioVista::aggiorna_dimensioni() {
    if (!libro_ || sincronizzo_) return;
    sincronizzo_ = true;
    const double z = libro_->zoom / 100.0;
    auto* h = horizontalHeader();
    h->setDefaultSectionSize(std::max(2, int(libro_->pixel_colonna(0) * z)));
    for (int c = 1; c <= F1Book::MAX_COLONNE; ++c)
        h->resizeSection(c - 1, int(libro_->pixel_colonna(c) * z));
    auto* v = verticalHeader();
    v->setMinimumSectionSize(1);
    v->setDefaultSectionSize(std::max(2, int(libro_->pixel_riga(0) * z)));
    for (int r = 1; r <= libro_->rowCount(); ++r)
        if (libro_->altezza_riga(r) != F1Book::ALTEZZA_PREDEFINITA ||
            v->sectionSize(r - 1) != v->defaultSectionSize())
            v->resizeSection(r - 1, int(libro_->pixel_riga(r) * z));
    sincronizzo_ = false;
}

void FoglioVista::aggiorna_proprieta() {
    if (!libro_) return;
    aggiorna_dimensioni();
    viewport()->update();
}

void FoglioVista::contextMenuEvent(QContextMenuEvent* e) {
    emit menuCelle(e->globalPos());
}

void FoglioVista::selezione_a_libro() {
    if (!libro_ || sincronizzo_) return;
    sincronizzo_ = true;
    QVector<Intervallo> sel;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        sel << Intervallo{r.top() + 1, r.left() + 1, r.bottom() + 1, r.right() + 1};
    const QModelIndex cur = currentIndex();
    if (cur.isValid()) libro_->imposta_cella_attiva(cur.row() + 1, cur.column() + 1);
    libro_->imposta_selezioni(sel);
    sincronizzo_ = false;
}

void FoglioVista::selezione_da_libro() {
    if (!libro_ || sincronizzo_) return;
    sincronizzo_ = true;
    QItemSelection s;
    for (const Intervallo& iv : libro_->selezioni())
        s.select(libro_->index(std::min(iv.r1, libro_->rowCount()) - 1, iv.c1 - 1),
                 libro_->index(std::min(iv.r2, libro_->rowCount()) - 1, iv.c2 - 1));
    selectionModel()->setCurrentIndex(libro_->index(libro_->riga_attiva() - 1, libro_->colonna_attiva() - 1),
                                      QItemSelectionModel::NoUpdate);
    selectionModel()->select(s, QItemSelectionModel::ClearAndSelect);
    sincronizzo_ = false;
}

void FoglioVista::dataChanged(const QModelIndex& primo, const QModelIndex& ultimo, const QList<int>& ruoli) {
    QTableView::dataChanged(primo, ultimo, ruoli);
    // A text may run into the cells beside it: its whole row shows a change.
    const int y = rowViewportPosition(primo.row());
    viewport()->update(0, y, viewport()->width(),
                       rowViewportPosition(ultimo.row()) + rowHeight(ultimo.row()) - y);
}

void FoglioVista::conferma_cella(QWidget* editor, int dr) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    sposta_cella(dr, 0);
}

void FoglioVista::sposta_cella(int dr, int dc) {
    const QModelIndex ora = currentIndex();
    if (!libro_ || !ora.isValid()) return;
    const int r = std::clamp(ora.row() + dr, 0, F1Book::MAX_RIGHE - 1);
    const int c = std::clamp(ora.column() + dc, 0, F1Book::MAX_COLONNE - 1);
    libro_->mostra_righe(r + 1);
    const QModelIndex nuova = libro_->index(r, c);
    selectionModel()->setCurrentIndex(nuova, QItemSelectionModel::ClearAndSelect);
    scrollTo(nuova);
}

void FoglioVista::keyPressEvent(QKeyEvent* e) {
    if (state() != QAbstractItemView::EditingState &&
        (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        sposta_cella(e->modifiers() & Qt::ShiftModifier ? -1 : 1, 0);
        return;
    }
    // Delete empties the selected cells and keeps their formats, as spreadsheets do.
    if (libro_ && e->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        for (const Intervallo& iv : libro_->selezioni())
            libro_->cancella(iv, false);
        emit libro_->modificatoDallUtente();
        return;
    }
    QTableView::keyPressEvent(e);
}
