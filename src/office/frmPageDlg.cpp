/*
 * Edits the shared record pagina_documento through six text boxes and a list of paper sizes. The
 * constructor fills the boxes from the record, a chosen size overwrites width and height, and
 * leaving either of those boxes looks for the size they make. Each text change rechecks all six
 * boxes and switches "OK". The record is written in conferma alone, so cancelling needs no
 * undoing.
 */
#include "frmPageDlg.h"

#include <QEvent>

#include "campo_numero.h"
#include "documenti.h"
#include "finestra.h"
#include "formato_pagina.h"
#include "ui_frmPageDlg.h"

frmPageDlg::frmPageDlg(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::frmPageDlg>()) {
    ui->setupUi(this);
    QLineEdit* const caselle[] = {ui->txtLeftMargin,   ui->txtTopMargin,   ui->txtRightMargin,
                                  ui->txtBottomMargin, ui->txtPaperHeight, ui->txtPaperWidth};
    prepara_finestra(this);
    for (QLabel* u : {ui->sinistroUnita, ui->superioreUnita, ui->destroUnita, ui->inferioreUnita,
                      ui->altezzaUnita, ui->larghezzaUnita})
        u->setText("cm");
    // Items are added in the order of formati_carta(), so a list position is also an index into
    // that table and the value kept in the record.
    for (const FormatoCarta& f : formati_carta())
        ui->cboPaperSize->addItem(f.nome);
    for (QLineEdit* c : caselle) {
        // Centimetres: digits and one decimal comma (or point), two decimals
        // as shown; a letter never gets in to grey "OK" out unexplained.
        prepara_campo_numero(c, 2, 2, true);
        connect(c, &QLineEdit::textChanged, this, &frmPageDlg::valida_formato_pagina);
    }
    const PaginaDocumento& p = pagina_documento;
    ui->txtLeftMargin->setText(twip_in_cm(p.margine_sinistro));
    ui->txtTopMargin->setText(twip_in_cm(p.margine_superiore));
    ui->txtRightMargin->setText(twip_in_cm(p.margine_destro));
    ui->txtBottomMargin->setText(twip_in_cm(p.margine_inferiore));
    ui->txtPaperHeight->setText(twip_in_cm(p.altezza));
    ui->txtPaperWidth->setText(twip_in_cm(p.larghezza));
    // The stored position wins over the stored dimensions.
    const int formato = p.formato >= 0 && p.formato < int(formati_carta().size()) ? p.formato : 0;
    ui->cboPaperSize->setCurrentIndex(formato);
    // Called by hand because the signal is connected just below. For a standard size it replaces
    // the stored width and height; for the custom one the stored values stay in the boxes.
    passo_formato(formato);
    connect(ui->cboPaperSize, &QComboBox::currentIndexChanged, this, &frmPageDlg::passo_formato);
    ui->txtPaperWidth->installEventFilter(this);
    ui->txtPaperHeight->installEventFilter(this);
    connect(ui->btnOK, &QPushButton::clicked, this, &frmPageDlg::conferma);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the first state of "OK" from the finished boxes, whatever signals the filling sent.
    valida_formato_pagina();
}

// Defined here, where Ui::frmPageDlg is a complete type; the unique_ptr could not delete it from
// the header.
frmPageDlg::~frmPageDlg() = default;

void frmPageDlg::passo_formato(int indice) {
    // The custom size has no measures of its own, so the boxes keep what they hold; -1 means no
    // selection.
    if (indice < 0 || indice >= FORMATO_PERSONALIZZATO) return;
    const FormatoCarta& f = formati_carta()[indice];
    ui->txtPaperWidth->setText(twip_in_cm(f.larghezza));
    ui->txtPaperHeight->setText(twip_in_cm(f.altezza));
}

void frmPageDlg::valida_formato_pagina() {
    ui->btnOK->setEnabled(::valida_formato_pagina(ui->txtLeftMargin->text(), ui->txtTopMargin->text(),
                                                  ui->txtRightMargin->text(), ui->txtBottomMargin->text(),
                                                  ui->txtPaperHeight->text(), ui->txtPaperWidth->text()));
}

void frmPageDlg::riconosci_formato_carta() {
    // The "::" reaches the free function, which the member of the same name hides.
    const int i = ::riconosci_formato_carta(ui->txtPaperWidth->text(), ui->txtPaperHeight->text());
    // Setting the index already selected sends no signal, so the boxes are brought to the exact
    // size here. With A4 selected, a typed height of "29,7" (16840 twips, 3 off) goes back to
    // "29,69".
    if (i == ui->cboPaperSize->currentIndex()) {
        passo_formato(i);
        return;
    }
    ui->cboPaperSize->setCurrentIndex(i);
}

bool frmPageDlg::eventFilter(QObject* o, QEvent* e) {
    // Matching waits until the box loses focus, so half-typed measures are not replaced. The event
    // still goes on to the base class.
    if (e->type() == QEvent::FocusOut && (o == ui->txtPaperWidth || o == ui->txtPaperHeight))
        riconosci_formato_carta();
    return QDialog::eventFilter(o, e);
}

void frmPageDlg::conferma() {
    PaginaDocumento& p = pagina_documento;
    p.margine_sinistro = cm_in_twip(ui->txtLeftMargin->text());
    p.margine_superiore = cm_in_twip(ui->txtTopMargin->text());
    p.margine_destro = cm_in_twip(ui->txtRightMargin->text());
    p.margine_inferiore = cm_in_twip(ui->txtBottomMargin->text());
    p.altezza = cm_in_twip(ui->txtPaperHeight->text());
    p.larghezza = cm_in_twip(ui->txtPaperWidth->text());
    // The position is kept beside the dimensions because the next opening trusts it first: A4's
    // "21,00" reads back as 11907 twips, not the table's 11906.
    p.formato = std::int16_t(ui->cboPaperSize->currentIndex());
    accept();
}
