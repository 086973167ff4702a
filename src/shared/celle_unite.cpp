#include "celle_unite.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

#include "misure_finestra.h"

namespace {

class TestoInVista : public QStyledItemDelegate {
public:
    explicit TestoInVista(QTableView* vista) : QStyledItemDelegate(vista), vista_(vista) {}

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        if (!vista_ || vista_->rowSpan(i.row(), i.column()) < 2) return;
        // What lies outside the view is never seen: the cell is drawn as its
        // visible part, its text at that part's top.
        const QRect visibile = o->rect.intersected(vista_->viewport()->rect());
        if (!visibile.isEmpty()) o->rect = visibile;
        o->displayAlignment = (o->displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    }

private:
    QPointer<QTableView> vista_;
};

} // namespace

void testo_in_vista_celle_unite(QTableView* vista, int colonna) {
    if (dynamic_cast<TestoInVista*>(vista->itemDelegateForColumn(colonna))) return;
    vista->setItemDelegateForColumn(colonna, new TestoInVista(vista));
    // A scroll moves what is drawn: the text that follows the top of the view
    // must be drawn again.
    QObject::connect(vista->verticalScrollBar(), &QScrollBar::valueChanged, vista->viewport(),
                     qOverload<>(&QWidget::update), Qt::UniqueConnection);
}

void unisci_celle_uguali(QTableView* vista, int colonna) {
    vista->clearSpans();
    testo_in_vista_celle_unite(vista, colonna);
    const QAbstractItemModel* m = vista->model();
    if (!m) return;
    const int n = m->rowCount();
    // A long list's model hands its texts directly.
    const auto* testi = dynamic_cast<const TestiCelle*>(m);
    auto testo = [m, testi, colonna](int r) {
        return testi ? testi->testo_cella(r, colonna) : m->index(r, colonna).data(Qt::DisplayRole).toString();
    };
    for (int r = 0; r < n;) {
        const QString t = testo(r);
        int fine = r + 1;
        while (fine < n && testo(fine) == t)
            ++fine;
        if (fine - r > 1) vista->setSpan(r, colonna, fine - r, 1);
        r = fine;
    }
}
