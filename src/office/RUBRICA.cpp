/*
 * Fills a six-column table with the telephone list, dials from a double-clicked cell and copies
 * the table out to a sheet. The two radio buttons drive it: the one switched on calls elenca,
 * which empties the model and fills it again. The copy is taken from the model, so it holds what
 * the table shows.
 */
#include "RUBRICA.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include "componi_numero.h"
#include "finestra.h"
#include "finestre.h"
#include "foglio_persone.h"
#include "righe_modello.h"
#include "rubrica.h"
#include "ui_RUBRICA.h"
#include "utente.h"

REGISTRA_FINESTRA("v5", RUBRICA);

RUBRICA::RUBRICA(QWidget* padre)
    : QWidget(padre), ui(std::make_unique<Ui::RUBRICA>()), modello_(new QStandardItemModel(this)) {
    ui->setupUi(this);
    ui->Grid1->setModel(modello_);
    ui->Grid1->verticalHeader()->hide();
    prepara_finestra(this);
    chiudi_con_esc(this);
    connect(ui->Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) elenca();
    });
    // One switch emits toggled from both buttons, so testing on makes the list load once instead
    // of twice.
    connect(ui->Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) elenca();
    });
    connect(ui->Grid1, &QTableView::doubleClicked, this, &RUBRICA::componi);
    connect(ui->command1, &QPushButton::clicked, this, &RUBRICA::copia_nel_foglio);
    intesta_griglia();
    // Checking the button emits toggled and so loads the first list; it must stay after the
    // connects.
    ui->Option2->setChecked(true);
}

RUBRICA::~RUBRICA() = default;

void RUBRICA::intesta_griglia() {
    modello_->setColumnCount(6);
    modello_->setHorizontalHeaderLabels(intestazioni_rubrica());
    const QVector<int> larghezze = larghezze_rubrica();
    for (int c = 0; c < 6; ++c) {
        modello_->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        ui->Grid1->setColumnWidth(c, larghezze[c] / 15); // twips to pixels at 96 dpi
    }
}

void RUBRICA::elenca() {
    utente().clessidra(true);
    // The rows are removed without clear(), which would drop the headings and columns as well.
    modello_->removeRows(0, modello_->rowCount());
    intesta_griglia();
    const auto elenco = elenco_rubrica(ui->Option2->isChecked());
    aggiungi_righe(modello_, std::vector<QStringList>(elenco.begin(), elenco.end()));
    if (modello_->rowCount() > 0) ui->Grid1->setCurrentIndex(modello_->index(0, 0));
    utente().clessidra(false);
}

void RUBRICA::componi(const QModelIndex& cella) {
    // Double clicks on names and other columns that hold no number to dial end here.
    if (!cella.isValid() || !colonna_componibile(cella.column())) return;
    QString numero = cella.data().toString();
    if (numero.isEmpty()) return;
    componi_numero(numero);
}

void RUBRICA::copia_nel_foglio() {
    // The headings form the first row, so an empty list still copies one.
    QVector<QStringList> righe{intestazioni_rubrica()};
    for (int r = 0; r < modello_->rowCount(); ++r) {
        QStringList riga;
        for (int c = 0; c < 6; ++c)
            riga << modello_->item(r, c)->text();
        righe << riga;
    }
    utente().clessidra(true);
    copia_nominativi_nel_foglio(righe);
    utente().clessidra(false);
}
