#include "APRICONDO.h"

#include <QPointer>

#include "campo_data.h"
#include "creazione_condominio.h"
#include "date.h"
#include "finestre.h"
#include "fuoco_rifiuti.h"
#include "gestioni.h"
#include "principale.h"
#include "registro_condomini.h"
#include "righe_rate.h"
#include "scheda_condominio.h"
#include "ui_APRICONDO.h"
#include "utente.h"

REGISTRA_FINESTRA("a2", APRICONDO);

APRICONDO::APRICONDO(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::APRICONDO>()) {
    ui->setupUi(this);
    scheda_ = new SchedaCondominio(this);
    rate_ = new RigheRate(this);
    prepara_finestra(this);
    ui->combo1->setCurrentIndex(11);
    rate_->imposta_righe(12, false);
    ui->Check1->setChecked(true);
    scheda_->scegli_semplice();
    connect(ui->combo1, &QComboBox::activated, this,
            [this] { rate_->imposta_righe(rate_->numero(), false); });
    connect(ui->command1, &QPushButton::clicked, this, [this] { registra(); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    new AlFocus(ui->text1, false, [this] { descrizione_lasciata(); });
    // Masked date fields: entering an empty one prefills the current year and
    // typing fills the mask; a date typed stays when the field is entered again.
    // They are checked by "Registra", the first instalment's by the plan.
    for (campo_data* d :
         {ui->DataInizio, ui->DataFine, ui->Text200, ui->Rata_1, ui->Rata_2, ui->Rata_3, ui->Rata_4,
          ui->Rata_5, ui->Rata_6, ui->Rata_7, ui->Rata_8, ui->Rata_9, ui->Rata_10, ui->Rata_11, ui->Rata_12})
        d->imposta_verifica_in_uscita(false);
    new AlFocus(ui->Text200, false, [this] { rate_->piano(false); });
}

APRICONDO::~APRICONDO() = default;

void APRICONDO::descrizione_lasciata() {
    if (ui->text1->text().isEmpty() || !descrizione_registrata(ui->text1->text())) return;
    beep();
    messaggio("Descrizione già registrata", 16, "Errore");
    fuoco_dopo_rifiuto(this, "Descrizione già registrata", ui->text1);
}

void APRICONDO::registra() {
    // The building list takes the focus to take what is still being typed in
    // it. Once its rows pass, the focus goes back where it was: a refusal of
    // the management that leaves the focus must not leave it on a list whose
    // page is not shown, whence the next key would land in another field.
    const QPointer<QWidget> prima = focusWidget();
    if (!scheda_->controlla(true)) return;
    if (prima && prima != focusWidget() && prima->isVisible() && prima->isEnabled())
        prima->setFocus(Qt::OtherFocusReason);
    Gestione g;
    g.descrizione = ui->text500->text();
    g.data_inizio = data_in_aaaammgg(ui->DataInizio->testo());
    g.data_fine = data_in_aaaammgg(ui->DataFine->testo());
    g.numero_rate = std::int16_t(rate_->numero());
    for (int i = 1; i <= 12; ++i)
        g.date_rate[std::size_t(i)] = rate_->data_rata(i);
    // The first management is in euro, with equal instalments.
    if (const auto rifiuto = verifica_gestione(g, true)) {
        mostra_rifiuto_gestione(*rifiuto, {ui->text500, ui->DataInizio, ui->DataFine, nullptr}, *rate_);
        return;
    }
    if (crea_condominio(scheda_->dati(), g) != EsitoCreazione::Creato) return;
    pulisci();
}

void APRICONDO::pulisci() {
    scheda_->pulisci();
    for (QLineEdit* e :
         std::initializer_list<QLineEdit*>{ui->text500, ui->DataInizio, ui->DataFine, ui->Text200})
        e->clear();
    // "Numero rate:" keeps its number; the rows are only emptied.
    for (int i = 1; i <= 12; ++i) {
        rate_->Rata[i]->clear();
        rate_->Perc[i]->setText("0");
    }
    ui->Command2->setFocus();
}
