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

#include "F1Book.h"
#include "Foglio.h"
#include "campo_importo.h"

void prepara_campo_foglio(QLineEdit* campo) {
    applica_virgola_tastierino(campo);
    campo->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(campo, &QWidget::customContextMenuRequested, campo, [] {
        if (al_menu_modifica) al_menu_modifica();
    });
}

namespace {

class DelegatoCella : public QStyledItemDelegate {
public:
    explicit DelegatoCella(FoglioVista* vista) : QStyledItemDelegate(vista), vista_(vista) {}

    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        // A text centred across cells: each cell it spans draws its own part of it
        // (the view paints cell by cell, clipped to each).
        int origine = 0, span = 1;
        if (F1Book* b = vista_->libro()) {
            const int r = i.row() + 1;
            for (int c = i.column() + 1; c >= 1; --c) {
                if (b->stile(r, c).orizzontale != ALLINEA_FRA_CELLE) break;
                if (b->tipo(r, c) != Cella::Vuota) {
                    if (c + b->colonne_fra_celle(r, c) > i.column() + 1) {
                        origine = c;
                        span = b->colonne_fra_celle(r, c);
                    }
                    break;
                }
            }
        }
        if (span > 1) {
            QStyleOptionViewItem senza = o;
            initStyleOption(&senza, i);
            senza.text.clear();
            senza.widget->style()->drawControl(QStyle::CE_ItemViewItem, &senza, p, senza.widget);
            const QModelIndex io = i.siblingAtColumn(origine - 1);
            QStyleOptionViewItem testo = o;
            initStyleOption(&testo, io);
            QRect area = o.rect;
            for (int c = origine - 1; c < i.column(); ++c)
                area.setLeft(area.left() - vista_->columnWidth(c));
            area.setWidth(0);
            for (int c = origine - 1; c < origine - 1 + span; ++c)
                area.setWidth(area.width() + vista_->columnWidth(c));
            p->save();
            p->setClipRect(o.rect);
            p->setFont(testo.font);
            p->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                       : QPalette::Text));
            if (auto c = io.data(Qt::ForegroundRole); c.isValid()) p->setPen(c.value<QBrush>().color());
            p->drawText(area.adjusted(2, 0, -2, 0), int(testo.displayAlignment), testo.text);
            p->restore();
        } else {
            QStyleOptionViewItem opt = o;
            initStyleOption(&opt, i);
            // A number too wide for its column shows "####", never a cut figure.
            F1Book* b = vista_->libro();
            if (b && b->mostra_numero(i.row() + 1, i.column() + 1)) {
                const QStyle* stile = opt.widget ? opt.widget->style() : QApplication::style();
                const int margine = stile->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
                opt.text =
                    numero_nella_colonna(opt.text, opt.rect.width() - 2 * margine, QFontMetricsF(opt.font));
            }
            (opt.widget ? opt.widget->style() : QApplication::style())
                ->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
        }
        const QVariantList lati = i.data(F1Book::RuoloBordi).toList();
        if (lati.size() != 4) return;
        const QRect r = o.rect;
        const QLine linee[4] = {QLine(r.topLeft(), r.bottomLeft()), QLine(r.topLeft(), r.topRight()),
                                QLine(r.topRight(), r.bottomRight()), QLine(r.bottomLeft(), r.bottomRight())};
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
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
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
    setShowGrid(libro_->griglia_visibile);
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

void FoglioVista::keyPressEvent(QKeyEvent* e) {
    // Delete empties the selected cells and keeps their formats, as spreadsheets do.
    if (libro_ && e->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        for (const Intervallo& iv : libro_->selezioni())
            libro_->cancella(iv, false);
        emit libro_->modificatoDallUtente();
        return;
    }
    QTableView::keyPressEvent(e);
}
