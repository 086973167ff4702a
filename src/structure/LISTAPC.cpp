#include "LISTAPC.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>

#include "finestra_struttura.h"
#include "finestre.h"
#include "struttura.h"
#include "ui_LISTAPC.h"

REGISTRA_FINESTRA("b3", LISTAPC);

namespace {
// Small drawn pictures: a house, a ladder, a chequered floor, a face.
QIcon figura(int n) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    switch (n) {
    case FIGURA_CASA:
        p.setBrush(QColor(200, 60, 40));
        p.drawPolygon(QPolygon({{1, 8}, {8, 1}, {15, 8}}));
        p.setBrush(QColor(240, 220, 170));
        p.drawRect(3, 8, 10, 7);
        break;
    case FIGURA_SCALA:
        p.setPen(QColor(120, 80, 30));
        p.drawLine(4, 1, 4, 15);
        p.drawLine(12, 1, 12, 15);
        for (int y = 3; y < 15; y += 3)
            p.drawLine(4, y, 12, y);
        break;
    case FIGURA_PIANO:
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                p.fillRect(x * 4, y * 4, 4, 4, (x + y) % 2 ? QColor(200, 0, 0) : QColor(255, 255, 255));
        break;
    default:
        p.setBrush(QColor(250, 210, 120));
        p.drawEllipse(1, 1, 14, 14);
        p.drawPoint(5, 6);
        p.drawPoint(10, 6);
        p.drawArc(4, 6, 8, 6, 200 * 16, 140 * 16);
    }
    return QIcon(pm);
}
} // namespace

LISTAPC::LISTAPC(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::LISTAPC>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    chiudi_con_esc(this);
    const NodoStruttura radice = struttura_condominio();
    aggiungi(nullptr, radice);
    connect(ui->TreeView1, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* item) {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(item->text(0));
    });
}

LISTAPC::~LISTAPC() = default;

void LISTAPC::aggiungi(QTreeWidgetItem* padre, const NodoStruttura& nodo) {
    auto* item = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(ui->TreeView1);
    item->setText(0, nodo.testo);
    item->setData(0, Qt::UserRole, nodo.chiave);
    item->setIcon(0, figura(nodo.figura));
    for (const auto& f : nodo.figli)
        aggiungi(item, f);
}
