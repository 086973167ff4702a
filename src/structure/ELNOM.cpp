#include "ELNOM.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTimer>

#include "campi_persona.h"
#include "celle_unite.h"
#include "elenco_nominativi.h"
#include "finestra.h"
#include "finestre.h"
#include "foglio_persone.h"
#include "righe_modello.h"
#include "ui_ELNOM.h"
#include "utente.h"

REGISTRA_FINESTRA("h15", ELNOM);

namespace {
const char* const intestazioni[7] = {"Nominativo", "Condominio", "Unità",   "Scala",
                                     "Piano",      "Interno",    "Edificio"};
const int larghezze[7] = {3700, 3700, 1200, 1200, 1200, 1200, 1600};
} // namespace

ELNOM::ELNOM(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::ELNOM>()) {
    ui->setupUi(this);
    ui->combo1->setVisible(false);
    applica_sfondo_persone(this);
    righe_ = new QStandardItemModel(0, 7, this);
    ui->Grid1->setModel(righe_);
    ui->Grid1->verticalHeader()->hide();
    testo_in_vista_celle_unite(ui->Grid1, 0);
    connect(ui->command1, &QPushButton::clicked, this, &ELNOM::copia);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    riempi();
}

ELNOM::~ELNOM() = default;

void ELNOM::riempi() {
    utente().clessidra(true);
    righe_->clear();
    righe_->setColumnCount(7);
    for (int c = 0; c < 7; ++c) {
        righe_->setHorizontalHeaderItem(c, new QStandardItem(QString::fromUtf8(intestazioni[c])));
        ui->Grid1->setColumnWidth(c, twip_in_pixel(larghezze[c]));
    }
    ui->Grid1->clearSpans();
    QStringList lista;
    const auto elenco = elenco_nominativi(&lista);
    ui->combo1->clear();
    ui->combo1->addItems(lista);
    std::vector<QStringList> righe;
    righe.reserve(std::size_t(elenco.size()));
    for (const RigaNominativo& r : elenco)
        righe.push_back(QStringList(r.begin(), r.end()));
    aggiungi_righe(righe_, righe);
    // Consecutive rows with the same name show it once.
    for (int i = 0; i < elenco.size();) {
        int j = i + 1;
        while (j < elenco.size() && elenco[j][0] == elenco[i][0])
            ++j;
        if (j - i > 1) ui->Grid1->setSpan(i, 0, j - i, 1);
        i = j;
    }
    utente().clessidra(false);
}

void ELNOM::copia() {
    utente().clessidra(true);
    QVector<QStringList> righe;
    QStringList testata;
    for (const char* t : intestazioni)
        testata << QString::fromUtf8(t);
    righe << testata;
    for (int r = 0; r < righe_->rowCount(); ++r) {
        QStringList riga;
        for (int c = 0; c < 7; ++c)
            riga << righe_->item(r, c)->text();
        righe << riga;
    }
    copia_nominativi_nel_foglio(righe);
    utente().clessidra(false);
}
