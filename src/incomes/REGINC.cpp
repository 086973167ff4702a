#include "REGINC.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include "conti_fondi.h"
#include "contesto.h"
#include "date.h"
#include "finestra.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "incassi.h"
#include "ui_REGINC.h"
#include "utente.h"

REGISTRA_FINESTRA("cj2", REGINC);

REGINC::REGINC(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGINC>()) {
    ui->setupUi(this);
    prepara_finestra(this, {ui->text1, ui->text2});
    ui->text2->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,8}"), this));
    ui->text1->setText(oggi());
    if (rec_condo.supercondominio == 0) {
        ui->Label7->hide();
        ui->Label8->hide();
    }
    ui->Combo400->setVisible(false);
    riempi_scelta_conti(ui->Combo4, ui->Combo400);
    ui->text2->installEventFilter(this);
    ui->Combo4->installEventFilter(this);
    connect(ui->command1, &QPushButton::clicked, this, &REGINC::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGINC::~REGINC() = default;

bool REGINC::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == ui->text2) {
        if (evento->type() == QEvent::FocusIn) svuota();
        if (evento->type() == QEvent::FocusOut) cerca();
    }
    if (oggetto == ui->Combo4 && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        ui->Combo4->setCurrentIndex(-1);
        ui->Combo4->setEditText(QString());
        return true;
    }
    return QWidget::eventFilter(oggetto, evento);
}

qint64 REGINC::riferimento() const {
    return ui->text2->text().toLongLong();
}

void REGINC::svuota() {
    for (QLabel* l : {ui->Label3, ui->Label5, ui->Label8, ui->Label9, ui->Label12})
        l->clear();
}

void REGINC::cerca() {
    const Riferimento r = incassi::cerca_riferimento(riferimento());
    if (r.esito == EsitoRiferimento::Nessuno) return;
    if (r.esito != EsitoRiferimento::Trovato) {
        ui->text2->setFocus();
        return;
    }
    ui->Label3->setText(r.nominativo);
    ui->Label5->setText(r.unita);
    ui->Label8->setText(r.edificio);
    ui->Label9->setText(r.scadenza.descrizione);
    ui->Label12->setText(r.importo);
}

void REGINC::registra() {
    if (riferimento() == 0) return;
    if (!ui->text1->concludi_uscita()) return;
    QString data = ui->text1->testo();
    if (!data_valida(data)) {
        ui->text1->setFocus();
        return;
    }
    // Only a listed account is posted to; typed text naming none is refused.
    QString conto;
    if (!ui->Combo4->currentText().isEmpty()) {
        const int i = voce_scelta(ui->Combo4);
        if (i < 0) {
            beep();
            messaggio(QStringLiteral("Il conto corrente non risulta registrato"), 48, QString());
            ui->Combo4->setFocus();
            return;
        }
        conto = ui->Combo400->itemText(i);
    }
    Incasso in;
    in.chiave = chiave_riferimento(riferimento());
    in.data = data;
    in.descrizione = QStringLiteral("Incasso ") + ui->Label3->text().trimmed();
    in.conto = conto;
    const RisultatoIncasso r = registra_incasso(in);
    if (r.esito != EsitoIncasso::Registrato && r.esito != EsitoIncasso::GiaPagata) return;
    ui->text2->setText(QStringLiteral("0"));
    svuota();
    ui->Combo4->setCurrentIndex(-1);
    ui->Combo4->setEditText(QString());
    ui->text2->setFocus();
}
