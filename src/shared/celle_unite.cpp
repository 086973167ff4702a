#include "celle_unite.h"

#include <QAbstractItemModel>
#include <QTableView>

#include "misure_finestra.h"

void unisci_celle_uguali(QTableView* vista, int colonna) {
    vista->clearSpans();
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
