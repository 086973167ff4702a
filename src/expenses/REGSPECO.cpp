/*
 * Registers one expense for several units at once: the amount typed is for each unit, and the
 * total shown is that amount times the units selected. The total is worked out again when the
 * selection changes, when the amount field loses the focus and before registering. Registering
 * collects the keys of the selected lines and passes them with the expense to
 * registra_spesa_collettiva; the fields are emptied only after a successful write.
 */
#include "REGSPECO.h"

#include <QFocusEvent>
#include <QListWidget>

#include "archivi.h"
#include "campi_spesa.h"
#include "finestra.h"
#include "finestre.h"
#include "formato.h"
#include "misure_finestra.h"
#include "misure_importi.h"
#include "scheda_unita.h"
#include "ui_REGSPECO.h"

REGISTRA_FINESTRA("aj4", REGSPECO);

REGSPECO::REGSPECO(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGSPECO>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    applica_misure_importi(this);
    prepara_data_registrazione(ui->text1);
    // Lets eventFilter see the amount field lose the focus, which is when the total follows a
    // newly typed amount.
    ui->text3->installEventFilter(this);

    const bool super = rec_condo.supercondominio == 1;
    ui->intestazioneLabel->setText(super ? "  Edificio             Unità           Scala Piano Interno"
                                         : "  Unità           Scala Piano Interno");
    riempi_voci(ui->combo1, VOCE_INDIVIDUALE);
    // The key rides at the end of each line, past the visible width: the list
    // shows 60 characters and never scrolls sideways.
    mostra_righe_senza_chiave(ui->List1, 60);
    // One line of one font each: the list measures one row, not every row.
    ui->List1->setUniformItemSizes(true);
    const auto voci = elenco_unita_condominio();
    QStringList righe;
    for (const auto& v : voci)
        righe << v.testo + QString(super ? 30 : 40, ' ') + v.chiave;
    // In one step: a list tells its views of each line added alone.
    ui->List1->addItems(righe);
    // Pairs line i with voci[i], so the list must keep the order in which the lines were added.
    for (int i = 0; i < int(voci.size()); ++i)
        ui->List1->item(i)->setData(Qt::UserRole, voci[std::size_t(i)].chiave);
    // No line is selected yet, so this shows a zero in the format of the currency.
    calcola_totale();

    connect(ui->combo1, &ListaRicaricata::apertura, this,
            [this] { riempi_di_nuovo(ui->combo1, [](QComboBox* l) { riempi_voci(l, VOCE_INDIVIDUALE); }); });
    connect(ui->combo1, &QComboBox::activated, this, [this] {
        mostra_percentuali(ui->combo1->currentIndex() >= 0 ? ui->combo1->currentText() : QString(),
                           ui->Label4, ui->Label6);
    });
    connect(ui->List1, &QListWidget::itemSelectionChanged, this, &REGSPECO::calcola_totale);
    connect(ui->Command3, &QPushButton::clicked, this, &REGSPECO::seleziona_tutto);
    connect(ui->command1, &QPushButton::clicked, this, &REGSPECO::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGSPECO::~REGSPECO() = default;

bool REGSPECO::eventFilter(QObject* o, QEvent* e) {
    // The event is only watched: it goes on to the base class, and the field still receives it.
    if (o == ui->text3 && e->type() == QEvent::FocusOut) calcola_totale();
    return QWidget::eventFilter(o, e);
}

// An amount of 12.50 with 4 units selected gives 50; with none selected the total is 0.
void REGSPECO::calcola_totale() {
    totale_ = ui->text3->valore() * ui->List1->selectedItems().size();
    ui->Label9->setText(formatta(totale_, flag_euro == VALUTA_EURO ? "###,##0.00" : "###,###,##0"));
}

void REGSPECO::seleziona_tutto() {
    ui->List1->selectAll();
    calcola_totale();
    // Makes the first line current without touching the selection: NoUpdate keeps every line
    // selected, where the default command could change that. An empty list has no line to go to.
    if (ui->List1->count()) ui->List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void REGSPECO::registra() {
    calcola_totale();
    QStringList unita;
    // Takes the key from the end of the line, so it must stay the last thing there and be five
    // characters long. The keys come in list order, not in the order of the clicks.
    for (int i = 0; i < ui->List1->count(); ++i)
        if (ui->List1->item(i)->isSelected()) unita << ui->List1->item(i)->text().right(5);
    Spesa s;
    s.data = ui->text1->testo();
    s.voce = ui->combo1->currentIndex() >= 0 ? ui->combo1->currentText() : QString();
    s.descrizione = ui->text2->text();
    // The amount for one unit, not the total.
    s.importo = ui->text3->valore();
    const EsitoSpesa esito = registra_spesa_collettiva(s, unita);
    if (s.data != ui->text1->testo()) ui->text1->setText(s.data);
    if (fuoco_al_campo(esito.campo, {{CampoSpesa::Data, ui->text1},
                                     {CampoSpesa::Importo, ui->text3},
                                     {CampoSpesa::Voce, ui->combo1},
                                     {CampoSpesa::Descrizione, ui->text2},
                                     {CampoSpesa::Unita, ui->List1}}))
        return;
    // A failed write keeps the fields and the selection for another try.
    if (!esito.registrata) return;
    // Setting the index from code does not emit activated, so the two labels filled by
    // mostra_percentuali are cleared separately below.
    ui->combo1->setCurrentIndex(-1);
    ui->text2->clear();
    ui->text3->imposta_valore(Valuta());
    ui->Label4->clear();
    ui->Label6->clear();
    // Dropping the selection emits itemSelectionChanged, and calcola_totale then runs with the
    // amount already emptied, so the total shown returns to zero too.
    ui->List1->clearSelection();
    ui->List1->setFocus();
}
