/*
 * Shows a grid's totals as a table of one row under it, its columns in step with the grid's. The
 * model stores nothing: it asks the grid's model for each total and passes on its resets and
 * changes of total. Widths go round in one direction: a total too wide for its column widens the
 * grid's column, and the grid's header signal then sets the footer's. The footer view needs its
 * model before it is bound to the grid.
 */
#include "modello_piede.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <cmath>

#include "misure_finestra.h"

// The grid's model must be non-null and outlive the use of this one, which reads its columns and
// totals through the bare pointer.
ModelloPiede::ModelloPiede(ModelloConPiede* griglia, QObject* padre)
    : QAbstractTableModel(padre), griglia_(griglia) {
    // The two halves of a reset are passed on separately, so that the column count, read live from
    // the grid's model, changes between them as views expect.
    connect(griglia_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(griglia_, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(griglia_, &ModelloConPiede::piedeCambiato, this, [this](int c) {
        if (c >= 0 && c < columnCount()) emit dataChanged(index(0, c), index(0, c));
    });
}

int ModelloPiede::rowCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : 1;
}

int ModelloPiede::columnCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : griglia_->columnCount();
}

QVariant ModelloPiede::data(const QModelIndex& i, int ruolo) const {
    // The row is checked as well as the column, because the total is looked up by column alone.
    if (!i.isValid() || i.row() != 0 || i.column() >= columnCount()) return {};
    if (ruolo == Qt::DisplayRole) return griglia_->piede(i.column());
    if (ruolo == Qt::TextAlignmentRole) return QVariant::fromValue(griglia_->allineamento_piede(i.column()));
    return {};
}

namespace {
// The width a column needs in `piede` to show its total whole (0 when it has none).
int larghezza_piede(const QTableView* piede, int colonna) {
    const QAbstractItemModel* m = piede->model();
    if (!m || colonna < 0 || colonna >= m->columnCount()) return 0;
    const QString testo = m->index(0, colonna).data().toString();
    if (testo.isEmpty()) return 0;
    // As the grid's cells lay their texts out, and the grid's line.
    const int testo_px = int(std::ceil(QFontMetricsF(piede->font()).horizontalAdvance(testo)));
    // An advance of 61.2 counts as 62; with cell margins of 6, a grid line and the last pixel, the
    // column needs 70.
    return testo_px + margini_testo_cella(piede) + (piede->showGrid() ? 1 : 0) + 1;
}

// Widens the grid's column to its total, where the total needs it.
void adatta_colonna(QTableView* griglia, QTableView* piede, int colonna) {
    // A hidden column reports width 0, so any total would seem too wide for it.
    if (griglia->isColumnHidden(colonna)) return;
    const int serve = larghezza_piede(piede, colonna);
    if (serve > griglia->columnWidth(colonna)) griglia->setColumnWidth(colonna, serve);
}

void adatta_ai_totali(QTableView* griglia, QTableView* piede, int prima, int ultima) {
    for (int c = std::max(prima, 0); c <= ultima && c < piede->model()->columnCount(); ++c)
        adatta_colonna(griglia, piede, c);
}

// Every column: widened to its total, the footer as wide as the grid.
void segui_griglia(QTableView* griglia, QTableView* piede) {
    for (int c = 0; c < piede->model()->columnCount(); ++c) {
        adatta_colonna(griglia, piede, c);
        // Copied even when nothing was widened, since the header signals only a change of width.
        piede->setColumnWidth(c, griglia->columnWidth(c));
    }
}
} // namespace

void lega_piede(QTableView* griglia, QTableView* piede) {
    piede->horizontalHeader()->hide();
    piede->verticalHeader()->hide();
    piede->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    piede->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    piede->setEditTriggers(QAbstractItemView::NoEditTriggers);
    piede->setFocusPolicy(Qt::NoFocus);
    piede->verticalHeader()->setDefaultSectionSize(griglia->verticalHeader()->defaultSectionSize());
    // One row plus the frame above and below: rows of 24 and a frame of 1 give 26.
    piede->setFixedHeight(griglia->verticalHeader()->defaultSectionSize() + 2 * piede->frameWidth());
    QObject::connect(griglia->horizontalHeader(), &QHeaderView::sectionResized, piede,
                     [griglia, piede](int c, int, int larghezza) {
                         // A column hidden keeps its footer's width for when it shows again.
                         if (larghezza == 0) return;
                         const int serve = larghezza_piede(piede, c);
                         // If a column is dragged to 50 and its total needs 70, setting 70 calls
                         // this handler again; 70 is then enough, and the footer takes it.
                         if (serve > larghezza && !griglia->isColumnHidden(c)) {
                             griglia->setColumnWidth(c, serve); // the footer follows from there
                             return;
                         }
                         piede->setColumnWidth(c, larghezza);
                     });
    // The footer's own bar is out of sight but still moves its columns, so it follows the grid's.
    QObject::connect(griglia->horizontalScrollBar(), &QScrollBar::valueChanged, piede->horizontalScrollBar(),
                     &QScrollBar::setValue);
    QAbstractItemModel* m = piede->model();
    if (!m) return;
    QObject::connect(m, &QAbstractItemModel::dataChanged, piede,
                     [griglia, piede](const QModelIndex& da, const QModelIndex& a) {
                         adatta_ai_totali(griglia, piede, da.column(), a.column());
                     });
    QObject::connect(m, &QAbstractItemModel::modelReset, piede,
                     [griglia, piede] { segui_griglia(griglia, piede); });
    // Columns sized before the connections were made sent no signal here, so they are matched once
    // now.
    segui_griglia(griglia, piede);
}
