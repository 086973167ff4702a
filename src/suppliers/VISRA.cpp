/*
 * Lists the withholding registrations from a given date, with their total, and copies the list to
 * the report sheet. There is no button for filling the grid: leaving the date field runs
 * riempi_griglia, which reads the rows again and replaces the old ones. copia_nel_foglio works
 * from the grid and not from the archive, so the sheet gets what is on screen.
 */
#include "VISRA.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include "F1Book.h"
#include "Foglio.h"
#include "contesto.h"
#include "date.h"
#include "finestra.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "formato.h"
#include "rapporti_ritenute.h"
#include "righe_modello.h"
#include "ui_VISRA.h"
#include "utente.h"

REGISTRA_FINESTRA("fj2", VISRA);

namespace visra_cpp {
// Widths in twips and, below, right alignment of the same eight columns. Both arrays go by
// position and must stay in step with intestazioni_elenco_ritenute and with the loops up to 8.
const int larghezze[8] = {1350, 3750, 1800, 800, 1800, 1800, 1800, 3750};
const bool a_destra[8] = {false, false, true, true, true, true, true, false};
} // namespace visra_cpp

VISRA::VISRA(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VISRA>()) {
    ui->setupUi(this);
    prepara_tesoreria(this);
    chiudi_con_esc(this);
    griglia_ = new QStandardItemModel(this);
    ui->Grid1->setModel(griglia_);
    ui->Grid1->verticalHeader()->hide();
    ui->text1->imposta_verifica_in_uscita(false);
    // No year on entry: an emptied field stands for today, the year alone is refused.
    ui->text1->imposta_anno_all_ingresso(false);
    // inizio_anno wins when it is set; otherwise the list starts on 1 January of the current year.
    ui->text1->setText(inizio_anno.isEmpty() ? "01/01/" + QString::number(data_di_oggi().year())
                                             : inizio_anno);
    ui->text1->installEventFilter(this);
    connect(ui->command1, &QPushButton::clicked, this, &VISRA::copia_nel_foglio);
    intestazione();
}

VISRA::~VISRA() = default;

void VISRA::intestazione() {
    using namespace visra_cpp;
    griglia_->clear();
    griglia_->setHorizontalHeaderLabels(intestazioni_elenco_ritenute());
    for (int c = 0; c < 8; ++c)
        ui->Grid1->setColumnWidth(c, twip_in_pixel(larghezze[c]));
}

bool VISRA::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->text1 && uscita_dal_campo(o, e)) riempi_griglia();
    return QWidget::eventFilter(o, e);
}

void VISRA::riempi_griglia() {
    using namespace visra_cpp;
    QString data = ui->text1->testo();
    // The bare input mask counts as an empty field.
    if (data.isEmpty() || data == "__/__/____") {
        data = oggi();
        ui->text1->setText(data);
    }
    // A date that is refused returns before the grid is cleared, so the earlier rows and total
    // stay on show.
    if (!data_valida(data)) {
        ui->text1->setFocus();
        return;
    }
    utente().clessidra(true);
    intestazione();
    const ElencoRitenute e = elenco_ritenute(data_in_aaaammgg(data));
    std::vector<QStringList> righe;
    righe.reserve(std::size_t(e.righe.size()));
    for (const QStringList& r : e.righe) {
        QStringList celle;
        // value(c) gives an empty string past the end, so a short row still fills eight cells.
        for (int c = 0; c < 8; ++c)
            celle << r.value(c);
        righe.push_back(celle);
    }
    aggiungi_righe(griglia_, righe, [&](int c) { return a_destra[c]; });
    // Two decimals when flag_euro is 1, whole figures otherwise.
    ui->Label3->setText(formatta(e.totale, flag_euro == 1 ? "###,##0.00" : "###,###,##0"));
    utente().clessidra(false);
    // Without rows this index is invalid, and no cell becomes current.
    ui->Grid1->setCurrentIndex(griglia_->index(0, 0));
    ui->Grid1->setFocus();
}

void VISRA::copia_nel_foglio() {
    // The headings go in as the first row, so an empty grid still sends a sheet with its headings.
    QVector<QStringList> righe{intestazioni_elenco_ritenute()};
    for (int r = 0; r < griglia_->rowCount(); ++r) {
        QStringList riga;
        for (int c = 0; c < 8; ++c)
            riga << griglia_->index(r, c).data().toString();
        righe << riga;
    }
    utente().clessidra(true);
    if (F1Book* b = inizia_foglio_report()) {
        riempi_foglio_elenco_ritenute(*b, righe);
        concludi_foglio_report();
    }
    utente().clessidra(false);
}
