/*
 * Drives the report preview: buttons and spinners act on the print component owned by the window,
 * and the component's signals refresh the labels and the view. While a report is written, its page
 * announcements raise the total and the spinner's bound. Closing, by button, key or window frame,
 * ends in one routine that drops the shared pointer and schedules deletion, so callers must not
 * keep the window's pointer.
 */
#include "ANTEP.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "finestra.h"
#include "parametri_stampa.h"
#include "sfondo.h"
#include "ui_ANTEP.h"

QPointer<ANTEP> ANTEP::unica_;

ANTEP* ANTEP::istanza() {
    if (unica_.isNull()) {
        unica_ = new ANTEP();
        unica_->apri();
    }
    return unica_;
}

void ANTEP::scarica() {
    if (!unica_.isNull()) unica_->chiudi(QDialog::Rejected);
}

ANTEP::ANTEP(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::ANTEP>()) {
    ui->setupUi(this);
    chiudi_con_esc(this);
    ui->VSPrinter->mostra(&stampa_);

    connect(ui->Spin, &Spinner::valore_cambiato, this, [this](int valore) {
        ui->Spin->imposta_massimo(stampa_.numero_pagine());
        stampa_.imposta_pagina_mostrata(valore);
        ui->Label1->setText(QString::number(valore));
    });
    connect(ui->Spin3, &Spinner::su, this, [this] {
        stampa_.imposta_pagina_mostrata(stampa_.numero_pagine());
        ui->Spin->imposta_valore(stampa_.numero_pagine());
    });
    connect(ui->Spin3, &Spinner::giu, this, [this] {
        stampa_.imposta_pagina_mostrata(1);
        ui->Spin->imposta_valore(1);
    });
    // The zoom is the component's: a step it refuses leaves the zoom as it was.
    connect(ui->Spin2, &Spinner::su, this, [this] { stampa_.imposta_zoom(stampa_.zoom() + 5); });
    connect(ui->Spin2, &Spinner::giu, this, [this] { stampa_.imposta_zoom(stampa_.zoom() - 5); });

    connect(&stampa_, &VSPrinter::zoom_cambiato, this, [this](int zoom) {
        ui->Label3->setText(QString::number(zoom));
        ui->VSPrinter->aggiorna();
    });
    // The end of the document refreshes the total too, since it may drop a blank last page that
    // was already counted.
    connect(&stampa_, &VSPrinter::pagina_nuova, this, &ANTEP::mostra_pagine);
    connect(&stampa_, &VSPrinter::documento_finito, this, &ANTEP::mostra_pagine);
    connect(&stampa_, &VSPrinter::pagina_mostrata_cambiata, ui->VSPrinter, &VistaStampa::aggiorna);

    connect(ui->command1, &QPushButton::clicked, this, [this] {
        // A failed print has told the user; the preview stays for another try.
        if (stampa_.azione(VSPrinter::STAMPA_DOCUMENTO)) chiudi(QDialog::Accepted);
    });
    connect(ui->Command2, &QPushButton::clicked, this, [this] {
        if (!stampa_.dialogo_stampante(this)) return;
        if (stampa_.azione(VSPrinter::STAMPA_DOCUMENTO)) chiudi(QDialog::Accepted);
    });
    connect(ui->command3, &QPushButton::clicked, this, [this] { chiudi(QDialog::Rejected); });
}

// Defined here, where Ui::ANTEP is a complete type, as the unique_ptr needs to delete it.
ANTEP::~ANTEP() = default;

void ANTEP::apri() {
    const ParametriStampa p = parametri_stampa();
    applica_sfondo(this, p.stile_sfondo);
    if (QScreen* schermo = QGuiApplication::primaryScreen()) {
        const QRect area = schermo->geometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    // A zoom text that is not a number, or one the component refuses, leaves 100.
    bool numero = false;
    const double zoom = p.zoom_anteprima.trimmed().toDouble(&numero);
    if (numero) stampa_.imposta_zoom(qRound(zoom));
    // Written directly, because zoom_cambiato is not sent when the zoom stays as it was.
    ui->Label3->setText(QString::number(stampa_.zoom()));
}

void ANTEP::mostra_pagine() {
    const int pagine = stampa_.numero_pagine();
    ui->Label5->setText("1/" + QString::number(pagine));
    // The bound goes first, or the value set next could be clamped to the old one.
    ui->Spin->imposta_massimo(pagine);
    // A new document starts again from its first page.
    ui->Spin->imposta_valore(stampa_.pagina_mostrata());
    // The spinner sends nothing when its value is unchanged, so the label is set here too.
    ui->Label1->setText(QString::number(ui->Spin->valore()));
    ui->VSPrinter->aggiorna();
}

void ANTEP::chiudi(int esito) {
    // Forgotten at once, so the next report starts on a fresh window and document.
    if (unica_ == this) unica_ = nullptr;
    done(esito);
    hide();
    // Deletion waits for the event loop: this can run inside a click of the window's own button,
    // which must outlive the call.
    deleteLater();
}

// Esc ends here; QDialog's own version would hide the window but leave it as the shared instance.
void ANTEP::reject() {
    chiudi(QDialog::Rejected);
}

void ANTEP::closeEvent(QCloseEvent* evento) {
    evento->accept();
    chiudi(QDialog::Rejected);
}

void ANTEP::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    const QRect g = ui->VSPrinter->geometry();
    // The top margin is repeated below and to the right: with the view at (20, 10), a 700 by 500
    // window gives it 670 by 480.
    const int altezza = height() - 2 * g.top();
    const int larghezza = width() - g.left() - g.top();
    if (altezza > 0) ui->VSPrinter->resize(ui->VSPrinter->width(), altezza);
    if (larghezza > 0) ui->VSPrinter->resize(larghezza, ui->VSPrinter->height());
}
