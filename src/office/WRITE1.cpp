/*
 * Shows the printable copy of the document two pages at a time. The constructor saves the word
 * processor's view, sets a zoom that fits a page and draws the first pair. Each spin change
 * redraws through ridisegna, which reads that same shared zoom, and closing puts the saved view
 * back.
 */
#include "WRITE1.h"

#include <QTextDocument>

#include "AreaPagina.h"
#include "TestoDocumento.h"
#include "VXWRITE.h"
#include "finestra.h"
#include "ui_WRITE1.h"

WRITE1::WRITE1(VXWRITE* vxwrite, QWidget* padre)
    : QDialog(padre ? padre : vxwrite), ui(std::make_unique<Ui::WRITE1>()), vxwrite_(vxwrite) {
    ui->setupUi(this);
    prepara_finestra(this);
    QTextDocument& doc = vxwrite_->copia_per_stampa();
    const int pagine = doc.pageCount();
    ui->Spin->setRange(0, 0);
    // The spin counts pairs from 0: 5 pages give (5 - 1) / 2 = 2, whose pair is labelled 5 and 6
    // though page 5 is the last.
    if (pagine > 2) ui->Spin->setMaximum((pagine - 1) / 2);
    // A whole page fits into a picture area.
    TestoDocumento* testo = vxwrite_->VisualWriter1();
    // Read before imposta_zoom below, or closing would restore the preview's own zoom.
    vista_ricordata_ = testo->vista();
    const QSizeF ps = doc.pageSize();
    const QSize area = ui->Picture1->minimumSize();
    const int zoom = std::min(qRound(area.height() * 100.0 / ps.height()), qRound(area.width() * 100.0 / ps.width()));
    testo->imposta_zoom(std::max(1, zoom));
    connect(ui->Spin, &QSpinBox::valueChanged, this, &WRITE1::ridisegna);
    connect(ui->Cancel, &QPushButton::clicked, this, &QDialog::accept);
    ridisegna();
}

WRITE1::~WRITE1() {
    vxwrite_->VisualWriter1()->imposta_vista(vista_ricordata_);
}

void WRITE1::ridisegna() {
    const int v = ui->Spin->value();
    ui->Label1->setText("Pagina " + (" " + QString::number(2 * v + 1)) + " -" + (" " + QString::number(2 * v + 2)));
    QTextDocument* doc = &vxwrite_->copia_per_stampa();
    const double scala = vxwrite_->VisualWriter1()->zoom() / 100.0;
    ui->Picture1->mostra(doc, 2 * v, scala);
    ui->Picture2->mostra(doc, 2 * v + 1, scala);
}

void WRITE1::done(int esito) {
    // "Chiudi" and any other way of closing give the zoom and the scroll back.
    vxwrite_->VisualWriter1()->imposta_vista(vista_ricordata_);
    QDialog::done(esito);
}
