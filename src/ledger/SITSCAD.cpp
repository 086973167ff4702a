/*
 * Shows the unpaid dues between two dates in a grid with their total, and passes the period on to
 * a sheet or a print. carica_griglia_scadenze loads the rows without their units; mostra_visibili
 * then has the model read those of the rows in view, after each load, scroll or resize. Leaving
 * the end date runs uscita_fine, which fills blank dates, checks both and reloads.
 */
#include "SITSCAD.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>

#include "ModelloScadenzeNonPagate.h"
#include "RegolaData.h"
#include "date.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "formato.h"
#include "scadenze_non_pagate.h"
#include "tasti_accesso.h"
#include "ui_SITSCAD.h"
#include "utente.h"

REGISTRA_FINESTRA("h11", SITSCAD);

SITSCAD::SITSCAD(QWidget* padre)
    : QWidget(padre), ui(std::make_unique<Ui::SITSCAD>()), modello_(new ModelloScadenzeNonPagate(this)) {
    ui->setupUi(this);
    prepara_finestra(this);
    chiudi_con_esc(this);
    ui->Grid1->setModel(modello_);
    ui->Grid1->verticalHeader()->hide();
    ui->Grid1->verticalHeader()->setDefaultSectionSize(ui->Grid1->fontMetrics().height() + 6);
    ui->Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Widths by column, in twips. They are set after setModel because a header has no sections to
    // size before it; the ninth is for the column a supercondominium adds.
    const int larghezze[] = {1350, 3750, 1400, 4900, 1850, 680, 680, 1050, 2500};
    for (int c = 0; c < 9; ++c)
        ui->Grid1->setColumnWidth(c, twip_in_pixel(larghezze[c]));

    ui->text1->setText(aaaammgg_in_data(inizio_gestione));
    ui->text2->setText(oggi());
    // Leaving the start date only turns a blank into today's date; both dates are checked, and the
    // grid reloaded, when the end date is left.
    new RegolaData(ui->text1, RegolaData::Ingresso::Nulla, true, RegolaData::Controllo::Nessuno);
    auto* fine =
        new RegolaData(ui->text2, RegolaData::Ingresso::Nulla, false, RegolaData::Controllo::Nessuno);
    connect(fine, &RegolaData::accettata, this, &SITSCAD::uscita_fine);
    connect(ui->command1, &QPushButton::clicked, this, &SITSCAD::carica_foglio);
    connect(ui->Command2, &QPushButton::clicked, this, &SITSCAD::stampa);
    connect(ui->Command3, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    connect(ui->Grid1->verticalScrollBar(), &QScrollBar::valueChanged, this, &SITSCAD::mostra_visibili);
    // A taller viewport can uncover rows without moving the scroll bar, so resizing has to be
    // watched too.
    ui->Grid1->viewport()->installEventFilter(this);
    carica_griglia_scadenze();
}

bool SITSCAD::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->Grid1->viewport() && e->type() == QEvent::Resize) mostra_visibili();
    return QWidget::eventFilter(o, e);
}

void SITSCAD::mostra_visibili() {
    QTableView* g = ui->Grid1;
    int da = 0, a = 0;
    if (g->isVisible()) {
        // rowAt gives -1 where there is no row, as in an empty grid.
        da = std::max(0, g->rowAt(0));
        a = g->rowAt(g->viewport()->height() - 1);
        // Below the last row: the rows end in view.
        if (a < 0) a = modello_->rowCount() - 1;
    } else {
        // Before the window shows, as many rows as the screen could hold.
        const QScreen* s = QGuiApplication::primaryScreen();
        // With 1040 pixels available and rows of 20, this gives 52; mostra_righe cuts it down to
        // the last row.
        a = (s ? s->availableGeometry().height() : 1000) /
            std::max(1, g->verticalHeader()->defaultSectionSize());
    }
    modello_->mostra_righe(da, a);
}

SITSCAD::~SITSCAD() {
    // The grid outlives this body (its children go after): nothing of its
    // may reach a window half gone.
    ui->Grid1->viewport()->removeEventFilter(this);
    disconnect(ui->Grid1->verticalScrollBar(), nullptr, this, nullptr);
}

void SITSCAD::carica_griglia_scadenze() {
    utente().clessidra(true);
    // Without their units: those of the rows in view are read as they show.
    modello_->imposta(testi_scadenze_non_pagate(data_in_aaaammgg(ui->text1->displayText()),
                                                data_in_aaaammgg(ui->text2->displayText()), false));
    ui->Label20->setText(formatta(modello_->elenco().totale.assoluto(), formato_totale_scadenze()));
    // Has to follow imposta: the new rows come without units, and the scroll bar may keep its
    // value and send no signal.
    mostra_visibili();
    utente().clessidra(false);
}

// The start is filled first because a blank end copies it: two blanks both become today, and a
// lone start becomes a period of one day. A date that fails the check takes the focus, and the
// grid keeps its earlier rows.
void SITSCAD::uscita_fine() {
    if (RegolaData::vuota(ui->text1->displayText())) ui->text1->setText(oggi());
    if (RegolaData::vuota(ui->text2->displayText())) ui->text2->setText(ui->text1->displayText());
    QString dal = ui->text1->displayText(), al = ui->text2->displayText();
    if (!data_valida(dal)) {
        ui->text1->setFocus();
        return;
    }
    if (!data_valida(al)) {
        ui->text2->setFocus();
        return;
    }
    carica_griglia_scadenze();
}

// The sheet is made from the dates now in the fields, not from the rows in the grid.
void SITSCAD::carica_foglio() {
    carica_foglio_scadenze(data_in_aaaammgg(ui->text1->displayText()),
                           data_in_aaaammgg(ui->text2->displayText()));
}

void SITSCAD::stampa() {
    const QString dal = ui->text1->displayText(), al = ui->text2->displayText();
    // Equal texts mean a single day, which has a print of its own and takes the date as displayed;
    // a period is passed in aaaammgg form.
    if (dal == al)
        stampa_scadenze_giorno(dal, ui->Check1->isChecked());
    else
        stampa_scadenze_periodo(data_in_aaaammgg(dal), data_in_aaaammgg(al), ui->Check1->isChecked());
}
