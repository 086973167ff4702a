/*
 * Shows the list of names in a seven-column grid and copies it to a spreadsheet. riempi takes the
 * rows from elenco_nominativi, hands them to the model and then merges the name cells of
 * neighbouring rows. copia reads the rows back from the model, so it exports what the last riempi
 * loaded.
 */
#include "ELNOM.h"

#include <QHeaderView>
#include <QTimer>

#include "campi_persona.h"
#include "celle_unite.h"
#include "elenco_nominativi.h"
#include "finestra.h"
#include "finestre.h"
#include "foglio_persone.h"
#include "ModelloTesti.h"
#include "ui_ELNOM.h"
#include "utente.h"

REGISTRA_FINESTRA("h15", ELNOM);

namespace {
const char* const intestazioni[7] = {"Nominativo", "Condominio", "Unità",   "Scala",
                                     "Piano",      "Interno",    "Edificio"};
// In twips, one for each heading in the same order; riempi converts them to pixels.
const int larghezze[7] = {3700, 3700, 1200, 1200, 1200, 1200, 1600};
} // namespace

ELNOM::ELNOM(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::ELNOM>()) {
    ui->setupUi(this);
    ui->combo1->setVisible(false);
    applica_sfondo_persone(this);
    QStringList testata;
    for (const char* t : intestazioni)
        testata << QString::fromUtf8(t);
    // Owned by the window through its parent, as setModel does not take ownership. It must exist
    // before riempi, which fills it.
    righe_ = new ModelloTesti(testata, this);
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
    for (int c = 0; c < 7; ++c)
        ui->Grid1->setColumnWidth(c, twip_in_pixel(larghezze[c]));
    // Spans belong to the view, not to the model: those of an earlier fill would stay and cover
    // rows with other names.
    ui->Grid1->clearSpans();
    QStringList lista;
    const auto elenco = elenco_nominativi(&lista);
    ui->combo1->clear();
    ui->combo1->addItems(lista);
    std::vector<QStringList> righe;
    righe.reserve(std::size_t(elenco.size()));
    for (const RigaNominativo& r : elenco)
        righe.push_back(QStringList(r.begin(), r.end()));
    righe_->imposta_righe(std::move(righe));
    // Consecutive rows with the same name show it once.
    for (int i = 0; i < elenco.size();) {
        // With the names A, A, B the first turn stops at j = 2 and merges rows 0 and 1; the next
        // finds B alone and sets no span.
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
    // Merging changes the display alone, so each copied row still carries its name.
    for (const QStringList& riga : righe_->righe())
        righe << riga;
    copia_nominativi_nel_foglio(righe);
    utente().clessidra(false);
}
