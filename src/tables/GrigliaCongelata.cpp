#include "GrigliaCongelata.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include "ModelloGriglia.h"
#include "convenzioni.h"
#include "editori_griglia.h"
#include "finestra.h"
#include "modello_piede.h"

namespace {
int pixel(int twips) {
    return std::max(12, twip_in_pixel(twips));
}

QTableView* nuova_vista(QWidget* padre, const QString& nome) {
    auto* v = new QTableView(padre);
    v->setObjectName(nome);
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    return v;
}
} // namespace

QWidget* DelegatoCella::createEditor(QWidget* padre, const QStyleOptionViewItem& o,
                                     const QModelIndex& i) const {
    auto* ed = new QLineEdit(padre);
    ed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ed->setFrame(false);
    Q_UNUSED(o);
    Q_UNUSED(i);
    editor_ = ed;
    return ed;
}

void DelegatoCella::setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const {
    auto* ed = qobject_cast<QLineEdit*>(editor);
    if (solo_digitati_ && ed && !ed->isModified()) return;
    DelegatoGriglia::setModelData(editor, m, i);
}

void DelegatoCella::concludi_modifica() {
    if (!editor_) return;
    QLineEdit* ed = editor_;
    emit commitData(ed);
    emit closeEditor(ed, QAbstractItemDelegate::NoHint);
    editor_ = nullptr;
}

DigitazioneCella DelegatoCella::digitazione(const QModelIndex&) const {
    return {0, ammesso_ ? ammesso_ : CarattereAmmesso(carattere_cella_ammesso)};
}

bool DelegatoCella::eventFilter(QObject* o, QEvent* e) {
    auto* ed = qobject_cast<QLineEdit*>(o);
    if (ed && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Esc means nothing in these grids' windows: the toolkit would throw
        // the cell's typing away, so it stops here and the typing stays.
        if (k->key() == Qt::Key_Escape) return true;
        // The keypad's decimal key types a comma; the cell's editor has
        // refused it already where a comma cannot join the text.
        if (tasto_decimale_del_tastierino(k)) {
            ed->insert(",");
            return true;
        }
    }
    return DelegatoGriglia::eventFilter(o, e);
}

GrigliaCongelata::GrigliaCongelata(QWidget* padre) : QWidget(padre) {
    auto* l = new QGridLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    sinistra_ = nuova_vista(this, "riquadroSinistro");
    destra_ = nuova_vista(this, "riquadroDestro");
    pie_sinistra_ = nuova_vista(this, "piedeSinistro");
    pie_destra_ = nuova_vista(this, "piedeDestro");
    delegato_ = new DelegatoCella(this);
    destra_->setItemDelegate(delegato_);
    sinistra_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sinistra_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sinistra_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->addWidget(sinistra_, 0, 0);
    l->addWidget(destra_, 0, 1);
    l->addWidget(pie_sinistra_, 1, 0);
    l->addWidget(pie_destra_, 1, 1);
    l->setColumnStretch(1, 1);
    connect(destra_->verticalScrollBar(), &QScrollBar::valueChanged, sinistra_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(sinistra_->verticalScrollBar(), &QScrollBar::valueChanged, destra_->verticalScrollBar(),
            &QScrollBar::setValue);
    setFocusProxy(destra_);
    // Tab between the panes and out of the grid is the grid's own (eventFilter).
    for (QTableView* v : {sinistra_, destra_})
        v->setProperty(TAB_TRA_LE_CELLE, true);
    sinistra_->installEventFilter(this);
    destra_->installEventFilter(this);
}

bool GrigliaCongelata::eventFilter(QObject* o, QEvent* e) {
    // Tab crosses from pane to pane: the last identifying column leads to the
    // first table column, the last table column to the next row's first cell;
    // past the last row's last cell it goes on to the next control. Shift+Tab
    // runs the same way back and, before the first row's first cell, on to the
    // control before the grid.
    if (e->type() != QEvent::KeyPress || !modello_) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool avanti = k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier;
    const bool indietro = k->key() == Qt::Key_Backtab;
    if (!avanti && !indietro) return QWidget::eventFilter(o, e);
    const QModelIndex i = destra_->currentIndex();
    const int fisse = modello_->colonne_fisse();
    const int ultima = modello_->columnCount() - 1;
    const bool tabelle = modello_->numero_tabelle() > 0;
    QTableView* verso = nullptr;
    QModelIndex dove;
    if (avanti) {
        const bool fine_riga = o == destra_ ? i.column() == ultima : i.column() == fisse - 1 && !tabelle;
        if (o == sinistra_ && i.isValid() && i.column() == fisse - 1 && tabelle) {
            verso = destra_;
            dove = modello_->index(i.row(), fisse);
        } else if (i.isValid() && fine_riga && i.row() + 1 < modello_->rowCount()) {
            verso = sinistra_;
            dove = modello_->index(i.row() + 1, 0);
        } else if (!i.isValid() ? modello_->rowCount() == 0 : fine_riga) {
            tab_fuori_dalla_griglia(static_cast<QTableView*>(o), true);
            return true;
        }
    } else {
        if (o == destra_ && i.isValid() && i.column() == fisse) {
            verso = sinistra_;
            dove = modello_->index(i.row(), fisse - 1);
        } else if (o == sinistra_ && i.isValid() && i.column() == 0 && i.row() > 0) {
            verso = tabelle ? destra_ : sinistra_;
            dove = modello_->index(i.row() - 1, tabelle ? ultima : fisse - 1);
        } else if (!i.isValid() || (o == sinistra_ && i.column() == 0)) {
            tab_fuori_dalla_griglia(static_cast<QTableView*>(o), false);
            return true;
        }
    }
    if (!verso) return QWidget::eventFilter(o, e);
    verso->setCurrentIndex(dove);
    verso->setFocus();
    return true;
}

void GrigliaCongelata::imposta_modello(ModelloGriglia* m, const std::vector<int>& larghezze_fisse) {
    modello_ = m;
    larghezze_ = larghezze_fisse;
    pie_ = new ModelloPiede(m, this);
    sinistra_->setModel(m);
    destra_->setModel(m);
    destra_->setSelectionModel(sinistra_->selectionModel());
    pie_sinistra_->setModel(pie_);
    pie_destra_->setModel(pie_);
    // The identifying columns keep their widths, the left pane its own; the
    // table columns widen where a total needs it.
    lega_piede(sinistra_, pie_sinistra_);
    lega_piede(destra_, pie_destra_);
    connect(m, &QAbstractItemModel::modelReset, this, &GrigliaCongelata::disponi_colonne);
    disponi_colonne();
}

void GrigliaCongelata::disponi_colonne() {
    const int fisse = modello_->colonne_fisse();
    const int colonne = modello_->columnCount();
    int larghezza_sinistra = 2 * sinistra_->frameWidth();
    for (int c = 0; c < colonne; ++c) {
        const bool fissa = c < fisse;
        const int w =
            pixel(fissa ? larghezze_[std::size_t(c)]
                        : larghezza_colonna_tabella(modello_->tabelle()[std::size_t(c - fisse)].descrizione));
        for (QTableView* v : {sinistra_, pie_sinistra_})
            v->setColumnHidden(c, !fissa);
        for (QTableView* v : {destra_, pie_destra_})
            v->setColumnHidden(c, fissa);
        // The footers follow their panes.
        for (QTableView* v : {sinistra_, destra_})
            v->setColumnWidth(c, w);
        // As wide as the column came out: a total may have widened it.
        if (fissa) larghezza_sinistra += sinistra_->columnWidth(c);
    }
    sinistra_->setFixedWidth(larghezza_sinistra);
    pie_sinistra_->setFixedWidth(larghezza_sinistra);
}
