#include "VARGES.h"

#include "campo_data.h"
#include "campo_importo.h"
#include "date.h"
#include "finestre.h"
#include "gestioni.h"
#include "misure_importi.h"
#include "principale.h"
#include "righe_rate.h"
#include "scheda_condominio.h"
#include "ui_VARGES.h"
#include "utente.h"

REGISTRA_FINESTRA("b9", VARGES);

VARGES::VARGES(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VARGES>()) {
    ui->setupUi(this);
    rate_ = new RigheRate(this);
    prepara_finestra(this);
    // The previous balance is signed.
    ui->text3->imposta_negativi(true);
    applica_misure_importi(this);

    QString ik, pk;
    apri_ges();
    VmxGet(h_ges, 0, 1, "1", ik, pk, rec_ges);
    errore_archivi(5, 5, 85);
    chiudi_ges();
    ui->text600->setText(rec_ges.descrizione);
    ui->text1->setText(aaaammgg_in_data(rec_ges.data_inizio));
    ui->text2->setText(aaaammgg_in_data(rec_ges.data_fine));
    ui->text3->imposta_valore(rec_ges.saldo_precedente);
    const bool manuali = rec_ges.rate_manuali != 0;
    ui->Check1->setChecked(!manuali);
    const int n = std::clamp<int>(rec_ges.numero_rate, 1, 12);
    ui->combo1->setCurrentIndex(n - 1);
    rate_->imposta_righe(n, manuali);
    for (int i = 1; i <= n; ++i) {
        rate_->Rata[i]->setText(rec_ges.date_rate[std::size_t(i)]);
        rate_->Perc[i]->setText(QString::number(qRound(rec_ges.percentuali_rate[std::size_t(i)])));
    }
    // Only a changed number of instalments sets the rows up again: entering
    // the plan from "Numero rate:" must not empty the dates and percentages.
    auto righe = [this] { rate_->numero_scelto(!ui->Check1->isChecked()); };
    connect(ui->combo1, &QComboBox::activated, this, righe);
    new AlFocus(ui->combo1, false, righe);
    // The dates are checked by "Registra", the first instalment's by the plan.
    for (campo_data* d :
         {ui->text1, ui->text2, ui->Text200, ui->Rata_1, ui->Rata_2, ui->Rata_3, ui->Rata_4, ui->Rata_5,
          ui->Rata_6, ui->Rata_7, ui->Rata_8, ui->Rata_9, ui->Rata_10, ui->Rata_11, ui->Rata_12})
        d->imposta_verifica_in_uscita(false);
    // The first instalment's date only drives the plan: entering it puts no year in it.
    ui->Text200->imposta_anno_all_ingresso(false);
    new AlFocus(ui->Text200, false, [this] { rate_->piano(true); });
    connect(ui->command1, &QPushButton::clicked, this, [this] { registra(); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi(); });
}

VARGES::~VARGES() = default;

void VARGES::chiudi() {
    chiudi_finestra(this);
}

void VARGES::registra() {
    // A balance wider than the field is refused, never saved as another amount.
    if (!ui->text3->verifica()) return;
    const int n = rate_->numero();
    Gestione g;
    g.descrizione = ui->text600->text();
    g.data_inizio = data_in_aaaammgg(ui->text1->testo());
    g.data_fine = data_in_aaaammgg(ui->text2->testo());
    g.numero_rate = std::int16_t(n);
    g.rate_manuali = ui->Check1->isChecked() ? 0 : 1;
    for (int i = 1; i <= 12; ++i) {
        g.date_rate[std::size_t(i)] = rate_->data_rata(i);
        g.percentuali_rate[std::size_t(i)] = rate_->Perc[i]->text().toInt();
    }
    g.saldo_precedente = ui->text3->valore_double();
    if (const auto rifiuto = verifica_gestione(g, flag_euro == VALUTA_EURO)) {
        mostra_rifiuto_gestione(*rifiuto, {ui->text600, ui->text1, ui->text2, ui->text3}, *rate_);
        return;
    }
    // Refused, or not written (the user has been told): what was typed stays.
    if (salva_gestione(g) != EsitoSalvataggio::Salvato) return;
    chiudi();
}
