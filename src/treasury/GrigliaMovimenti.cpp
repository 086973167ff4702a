#include "GrigliaMovimenti.h"

#include <algorithm>
#include <QEvent>
#include <QStyle>

#include "date.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include "formato.h"
#include "righe_tesoreria.h"

namespace {
struct ColonnaMovimenti {
    const char* intestazione;
    int twip;
    bool destra;
};
constexpr ColonnaMovimenti colonne_movimenti[5] = {{"Data", 1350, false},
                                                   {"Descrizione", 4900, false},
                                                   {"Dare", 1400, true},
                                                   {"Avere", 1400, true},
                                                   {"Saldo", 1400, true}};

QString importo_colonna(Valuta v) {
    return v == Valuta() ? QString() : formatta(v, formato_importi());
}

// Paints every cell with its own grid lines, leaving out the line between two
// rows of one date in the date column and the repeated date itself: the run
// reads as one merged cell.
class DelegatoDateUnite : public QStyledItemDelegate {
public:
    DelegatoDateUnite(const ModelloMovimenti* m, QObject* padre) : QStyledItemDelegate(padre), m_(m) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        if (i.column() == 0 && m_->continua_data(i.row())) {
            // The cell's background and selection, without its date.
            QStyleOptionViewItem opt = o;
            initStyleOption(&opt, i);
            opt.text.clear();
            opt.features &= ~QStyleOptionViewItem::HasDisplay;
            const QWidget* w = opt.widget;
            (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        } else {
            QStyledItemDelegate::paint(p, o, i);
        }
        p->save();
        p->setPen(o.palette.color(QPalette::Mid));
        const QRect r = o.rect;
        p->drawLine(r.topRight(), r.bottomRight());
        const bool segue_uguale = i.column() == 0 && m_->continua_data(i.row() + 1);
        if (!segue_uguale) p->drawLine(r.bottomLeft(), r.bottomRight());
        p->restore();
    }

private:
    const ModelloMovimenti* m_;
};
} // namespace

void ModelloMovimenti::imposta_righe(std::vector<RigaMovimento> righe) {
    beginResetModel();
    righe_ = std::move(righe);
    endResetModel();
}

bool ModelloMovimenti::continua_data(int riga) const {
    return riga > 0 && riga < int(righe_.size()) && righe_[std::size_t(riga)].data == righe_[std::size_t(riga - 1)].data;
}

int ModelloMovimenti::rowCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : int(righe_.size());
}

int ModelloMovimenti::columnCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : 5;
}

QVariant ModelloMovimenti::data(const QModelIndex& i, int ruolo) const {
    if (!i.isValid() || i.row() >= int(righe_.size())) return {};
    const RigaMovimento& r = righe_[std::size_t(i.row())];
    if (ruolo == Qt::TextAlignmentRole)
        return int((colonne_movimenti[i.column()].destra ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (ruolo != Qt::DisplayRole) return {};
    // Formatted when shown: filling the model of a whole year stays a copy of its lines.
    switch (i.column()) {
    case 0:
        return aaaammgg_in_data(r.data);
    case 1:
        return r.descrizione;
    case 2:
        return importo_colonna(r.dare);
    case 3:
        return importo_colonna(r.avere);
    case 4:
        return formatta(r.saldo, formato_saldi());
    }
    return {};
}

QVariant ModelloMovimenti::headerData(int sezione, Qt::Orientation o, int ruolo) const {
    if (o != Qt::Horizontal || sezione < 0 || sezione >= 5) return QAbstractTableModel::headerData(sezione, o, ruolo);
    if (ruolo == Qt::DisplayRole) return QString::fromUtf8(colonne_movimenti[sezione].intestazione);
    if (ruolo == Qt::TextAlignmentRole)
        return int((colonne_movimenti[sezione].destra ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

GrigliaMovimenti::GrigliaMovimenti(QWidget* padre) : QTableView(padre), modello_(new ModelloMovimenti(this)) {
    setModel(modello_);
    setItemDelegate(new DelegatoDateUnite(modello_, this));
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    verticalHeader()->hide();
    // Every row one line high: sizing rows to their contents would read the whole year.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    intestazione_movimenti();
}

void GrigliaMovimenti::intestazione_movimenti() {
    // An amount column holds the widest amount of its 14 characters whole in the
    // grid's font; what it needs beyond its width, and room for the vertical
    // scroll bar of a long list, come out of "Descrizione".
    const int importo = fontMetrics().horizontalAdvance("-99.999.999,99") + 8;
    int in_piu = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    for (int c = 2; c < 5; ++c)
        in_piu += std::max(0, importo - colonne_movimenti[c].twip / 15);
    for (int c = 0; c < 5; ++c) {
        const int w = colonne_movimenti[c].twip / 15;
        setColumnWidth(c, c >= 2 ? std::max(w, importo) : c == 1 ? std::max(w - in_piu, w / 2) : w);
    }
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void GrigliaMovimenti::changeEvent(QEvent* e) {
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange) intestazione_movimenti();
}
