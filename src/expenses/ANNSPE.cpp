#include "ANNSPE.h"

#include "ModelliElenco.h"
#include "annullamento_registrazioni.h"
#include "date.h"
#include "finestra.h"
#include "finestre.h"
#include "misure_finestra.h"
#include "selezione_lista.h"
#include "ui_ANNSPE.h"
#include "utente.h"

REGISTRA_FINESTRA("j3", ANNSPE);

ANNSPE::ANNSPE(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::ANNSPE>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    modello_ = new ModelloAnnullamento(this);
    ui->List1->setModel(modello_);
    // A line's text ends with the kind's label (column 77, 22 characters at
    // most); the movement's key, 30 blanks further on, stays out of sight.
    mostra_righe_senza_chiave(ui->List1, 100);
    // Prefilled once, never on entering; the list stays empty until the field is left.
    ui->text1->setText(maschera_anno());
    ui->text1->imposta_anno_all_ingresso(false);
    // The list built again has no line chosen, but for a line whose click left the date.
    auto* clic = new RigaCliccataInUscita(ui->text1, ui->List1);
    connect(ui->text1, &campo_data::data_accettata, this, [this, clic] {
        carica_registrazioni();
        clic->scegli_di_nuovo();
    });
    connect(ui->command1, &QPushButton::clicked, this, &ANNSPE::annulla_registrazione);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

ANNSPE::~ANNSPE() = default;

void ANNSPE::carica_registrazioni() {
    utente().clessidra(true);
    modello_->imposta_righe(carica_giornale(ui->text1->aaaammgg(), 8542));
    utente().clessidra(false);
}

void ANNSPE::annulla_registrazione() {
    const QModelIndex scelta = ui->List1->currentIndex();
    if (!scelta.isValid() || !ui->List1->selectionModel()->isSelected(scelta)) return;
    if (messaggio(QStringLiteral("Cancellare la registrazione selezionata?"), 292,
                  QStringLiteral("Attenzione")) != 6)
        return;
    if (::annulla_registrazione(modello_->chiave(scelta.row())) != EsitoAnnullamentoRegistrazione::Annullata)
        return;
    // The list again from the same date, without the line cancelled.
    ui->text1->verifica();
    ui->Command2->setFocus();
}
