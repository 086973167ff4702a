#include "GENSTRA.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "campo_data.h"
#include "chiusura_finestra.h"
#include "contesto.h"
#include "date.h"
#include "finestra.h"
#include "finestre.h"
#include "fuoco_rifiuti.h"
#include "generazione_straordinaria.h"
#include "ingresso_campo.h"
#include "piano_date_rate.h"
#include "righe_rate.h"
#include "ui_GENSTRA.h"
#include "utente.h"

REGISTRA_FINESTRA("bmf2", GENSTRA);

GENSTRA::GENSTRA(QWidget* padre) : QWidget(padre), ui(new Ui::GENSTRA) {
    ui->setupUi(this);
    for (int i = 1; i <= 12; ++i) {
        Label[i] = findChild<QLabel*>(QStringLiteral("Label_%1").arg(i));
        Rata[i] = findChild<campo_data*>(QStringLiteral("Rata_%1").arg(i));
        Perc[i] = findChild<QLineEdit*>(QStringLiteral("Perc_%1").arg(i));
        // A percentage with up to two decimals, after a comma or a point.
        Perc[i]->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("\\d{0,3}([.,]\\d{0,2})?")), Perc[i]));
        // Dates are checked by the run, each in turn.
        Rata[i]->imposta_verifica_in_uscita(false);
    }
    prepara_finestra(this);
    ui->Text200->imposta_verifica_in_uscita(false);
    for (int i = 1; i <= 12; ++i)
        ui->combo1->addItem(QString::number(i));
    ui->Check1->setText(flag_euro == VALUTA_EURO ? QStringLiteral("Arrotonda importi ad 1 Euro")
                                                 : QStringLiteral("Arrotonda importi alle 1000 Lire"));
    ui->combo2->addItems(nomi_bilanci_straordinari());
    ui->combo2->setCurrentIndex(-1);
    ui->combo1->setCurrentIndex(0);
    imposta_righe();

    connect(ui->combo1, &QComboBox::activated, this, &GENSTRA::imposta_righe);
    connect(ui->Check3, &QCheckBox::clicked, this, &GENSTRA::rate_uguali);
    ui->Text200->installEventFilter(this);
    connect(ui->combo2, &QComboBox::activated, this, &GENSTRA::scelta_bilancio);
    connect(ui->command1, &QPushButton::clicked, this, &GENSTRA::genera);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

GENSTRA::~GENSTRA() {
    delete ui;
}

int GENSTRA::numero() const {
    return ui->combo1->currentText().toInt();
}

void GENSTRA::imposta_righe() {
    imposta_righe_piano(Label, campi_righe(Rata), Perc, numero(), !ui->Check3->isChecked());
}

void GENSTRA::rate_uguali() {
    righe_uguali(Perc, ui->Check3->isChecked(), numero());
}

bool GENSTRA::eventFilter(QObject* o, QEvent* e) {
    // Leaving the first date, whatever it holds (an incomplete date too, or the
    // date already planned), plans once the focus has settled; a menu or
    // another program taking the focus is not leaving it.
    if (o == ui->Text200 && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
            piano_in_sospeso_ = true;
            QTimer::singleShot(0, this, [this] {
                if (piano_in_sospeso_ && !ui->Text200->hasFocus() && finestra_in_piedi(ui->Text200))
                    piano_date();
            });
        }
    }
    return QWidget::eventFilter(o, e);
}

bool GENSTRA::piano_date() {
    piano_in_sospeso_ = false;
    if (!pianifica_righe(ui->Text200->testo(), campi_righe(Rata), Perc, true, &piano_date_mensile,
                         numero())) {
        fuoco_dopo_rifiuto(this, QStringLiteral("La data inserita non è valida"), ui->Text200);
        return false;
    }
    // A row entered meanwhile holds its new date selected, as entering it would have left it.
    for (int i = 1; i <= 12; ++i)
        if (Rata[std::size_t(i)]->hasFocus()) seleziona_data(Rata[std::size_t(i)]);
    return true;
}

void GENSTRA::scelta_bilancio() {
    const auto b = leggi_bilancio_straordinario(ui->combo2->currentText());
    if (b && b->definitivo == 1) {
        beep();
        messaggio("Il bilancio straordinario è stato già generato in modo definitivo", 48, "Attenzione");
        ui->command1->setEnabled(false);
        return;
    }
    ui->command1->setEnabled(true);
}

void GENSTRA::genera() {
    if (ui->combo2->currentText().trimmed().isEmpty()) return;
    // "OK" clicked straight after the first date: its plan comes first.
    if (piano_in_sospeso_ && !piano_date()) return;
    PianoRate p;
    p.numero_rate = numero();
    p.percentuali = !ui->Check3->isChecked();
    p.arrotondamento = ui->Check1->isChecked() ? 1 : 0;
    for (int i = 1; i <= p.numero_rate; ++i) {
        p.date[std::size_t(i)] = Rata[i]->displayText();
        p.percentuali_rate[std::size_t(i)] = Perc[i]->text().replace(',', '.').toDouble();
    }
    int rata_errata = 0;
    if (!verifica_piano_straordinario(p, &rata_errata)) {
        // The date refused, or the percentages that do not make 100.
        (rata_errata > 0 ? Rata[rata_errata] : Perc[1])->setFocus();
        return;
    }
    const EsitoGenerazione esito =
        genera_bilancio_straordinario(ui->combo2->currentText(), p, ui->check2->isChecked());
    if (esito == EsitoGenerazione::Effettuata)
        chiudi_finestra(this);
    else if (esito == EsitoGenerazione::Rifiutata)
        ui->combo2->setFocus(); // the budget named is none, or generated for good
}
