#include "ANNRA.h"

#include "contesto.h"
#include "date.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "righe_tesoreria.h"
#include "ritenute.h"
#include "scadenze_fornitori.h"
#include "ui_ANNRA.h"
#include "utente.h"

REGISTRA_FINESTRA("fj5", ANNRA);

ANNRA::ANNRA(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::ANNRA>()) {
    ui->setupUi(this);
    prepara_tesoreria(this);
    // A line shows the date, the supplier and the tax; the registration's number stays out of sight.
    nascondi_chiavi(ui->List1, 80);
    // The list's handler checks the date itself.
    ui->text1->imposta_verifica_in_uscita(false);
    // No year on entry: an emptied field stands for today, the year alone is refused.
    ui->text1->imposta_anno_all_ingresso(false);
    ui->text1->setText(inizio_anno.isEmpty() ? "01/01/" + QString::number(data_di_oggi().year())
                                             : inizio_anno);
    ui->text1->installEventFilter(this);
    connect(ui->command1, &QPushButton::clicked, this, &ANNRA::elimina);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

ANNRA::~ANNRA() = default;

bool ANNRA::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->text1 && uscita_dal_campo(o, e)) riempi_lista();
    return QDialog::eventFilter(o, e);
}

void ANNRA::riempi_lista() {
    QString data = ui->text1->testo();
    if (data.isEmpty() || data == "__/__/____" || data == maschera_data) {
        data = oggi();
        ui->text1->setText(data);
    }
    if (!data_valida(data)) {
        ui->text1->setFocus();
        return;
    }
    utente().clessidra(true);
    ui->List1->clear();
    ui->List1->addItems(righe_ritenute(data_in_aaaammgg(data)));
    utente().clessidra(false);
}

void ANNRA::elimina() {
    auto* riga = ui->List1->currentItem();
    if (!riga || !riga->isSelected()) return;
    if (messaggio("Cancellare la registrazione selezionata?", 292, "Attenzione") != 6) return;
    // Gone meanwhile, or not deleted (the user has been told): the list stays as it was.
    if (annulla_ritenuta(chiave_della_riga(riga->text())) != EsitoRitenuta::Fatto) return;
    riempi_lista();
    ui->Command2->setFocus();
}
