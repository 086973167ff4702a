/*
 * Shows the condominium's structure as a tree with a small picture on each node.
 * struttura_condominio supplies nested nodes, nodo_albero turns them into tree items recursively,
 * and the view receives the finished root. Pictures are drawn on first use and then shared.
 * Clicking a node replaces the clipboard's content with its text.
 */
#include "LISTAPC.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <map>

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
        // Rungs at heights 3, 6, 9 and 12, between the two uprights.
        for (int y = 3; y < 15; y += 3)
            p.drawLine(4, y, 12, y);
        break;
    case FIGURA_PIANO:
        // Sixteen squares of 4 pixels fill the 16 by 16 picture; those with an even x + y are
        // white.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                p.fillRect(x * 4, y * 4, 4, 4, (x + y) % 2 ? QColor(200, 0, 0) : QColor(255, 255, 255));
        break;
    // Any number without a case of its own gets the face.
    default:
        p.setBrush(QColor(250, 210, 120));
        p.drawEllipse(1, 1, 14, 14);
        p.drawPoint(5, 6);
        p.drawPoint(10, 6);
        // Qt counts angles in sixteenths of a degree, counterclockwise: from 200 over 140 degrees
        // the arc passes through the bottom, which makes the smile.
        p.drawArc(4, 6, 8, 6, 200 * 16, 140 * 16);
    }
    return QIcon(pm);
}

// Four pictures for thousands of nodes: each drawn once.
const QIcon& figura_fatta(int n) {
    // Local to the function, so no pixmap is made before the first node asks for one, when the
    // application object already exists. Adding to a std::map does not move its entries, so
    // references returned earlier stay valid.
    static std::map<int, QIcon> fatte;
    auto it = fatte.find(n);
    if (it == fatte.end()) it = fatte.emplace(n, figura(n)).first;
    return it->second;
}

// The node and its subtree, made apart from the view: the tree takes it in one step.
QTreeWidgetItem* nodo_albero(const NodoStruttura& nodo) {
    // Created without a parent: addChildren passes each child to its parent item and
    // addTopLevelItem passes the root to the tree, which then deletes them all.
    auto* item = new QTreeWidgetItem;
    item->setText(0, nodo.testo);
    item->setData(0, Qt::UserRole, nodo.chiave);
    item->setIcon(0, figura_fatta(nodo.figura));
    QList<QTreeWidgetItem*> figli;
    figli.reserve(qsizetype(nodo.figli.size()));
    // The recursion goes as deep as the structure is nested, and children are complete before they
    // are attached.
    for (const auto& f : nodo.figli)
        figli.push_back(nodo_albero(f));
    item->addChildren(figli);
    return item;
}
} // namespace

LISTAPC::LISTAPC(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::LISTAPC>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    chiudi_con_esc(this);
    ui->TreeView1->addTopLevelItem(nodo_albero(struttura_condominio()));
    connect(ui->TreeView1, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* item) {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(item->text(0));
    });
}

LISTAPC::~LISTAPC() = default;
