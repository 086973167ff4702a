/*
 * Writes one year's withholding totals, summed by supplier, to the report sheet. The constructor
 * loads the suppliers into a combo that stays hidden, and esegui takes the codes back out of it,
 * passes them with the year to riepilogo_ritenute and hands the rows to the sheet.
 */
#include "STARA.h"

#include "F1Book.h"
#include "Foglio.h"
#include "date.h"
#include "finestra.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "fornitori.h"
#include "rapporti_ritenute.h"
#include "solo_cifre.h"
#include "ui_STARA.h"
#include "utente.h"

REGISTRA_FINESTRA("fj3", STARA);

STARA::STARA(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::STARA>()) {
    ui->setupUi(this);
    ui->Combo1->setVisible(false);
    prepara_tesoreria(this);
    accetta_solo_cifre(ui->text1);
    ui->text1->setText(QString::number(data_di_oggi().year()));
    for (const VoceFornitore& v : elenco_fornitori())
        ui->Combo1->addItem(v.nominativo + QString(30, ' ') + v.codice);
    connect(ui->command1, &QPushButton::clicked, this, &STARA::esegui);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

STARA::~STARA() = default;

void STARA::esegui() {
    const QString anno = ui->text1->text();
    if (anno.isEmpty()) return;
    QStringList codici;
    // The constructor put the code last in each item, after the name and 30 blanks, so right(5)
    // relies on five-character codes.
    for (int i = 0; i < ui->Combo1->count(); ++i)
        codici << ui->Combo1->itemText(i).right(5);
    utente().clessidra(true);
    const auto righe = riepilogo_ritenute(anno, codici);
    // A null book skips the writing, and the hourglass is still switched off below.
    if (F1Book* b = inizia_foglio_report()) {
        riempi_foglio_riepilogo(*b, righe);
        concludi_foglio_report();
    }
    utente().clessidra(false);
}
