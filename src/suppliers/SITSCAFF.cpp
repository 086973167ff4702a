/*
 * Shows a supplier's dues still open between two dates, in a grid with a total, and sends them to
 * print or to a sheet. Leaving text2 completes and checks the dates, then reloads the grid. The
 * model owns the list last loaded: the sheet is made from that, while the print reads the dues
 * again with the dates now in the fields. The two can therefore differ if a date was changed
 * without a reload.
 */
#include "SITSCAFF.h"

#include <QAbstractTableModel>
#include <QHeaderView>

#include "F1Book.h"
#include "Foglio.h"
#include "contesto.h"
#include "date.h"
#include "finestra.h"
#include "finestra_tesoreria.h"
#include "finestre.h"
#include "scadenze_non_pagate_fornitori.h"
#include "stampa_report.h"
#include "ui_SITSCAFF.h"
#include "utente.h"

REGISTRA_FINESTRA("e8", SITSCAFF);

namespace sitscaff_cpp {
struct ColonnaScadenze {
    int twip;
    bool destra;
};
// Date, supplier, remaining amount and description, in the order used by data. Widths are in
// twips, 1440 to the inch, so 1350 is a little under an inch.
const ColonnaScadenze colonne[4] = {{1350, false}, {3750, false}, {1400, true}, {4900, false}};

// A date field left empty or with its bare mask.
bool vuota(const campo_data* campo) {
    // Spaces alone count as empty too; a half-typed date does not, and is left to date_valide.
    const QString t = campo->testo();
    return t.trimmed().isEmpty() || t == "__/__/____";
}
void oggi_se_vuota(campo_data* campo) {
    if (vuota(campo)) campo->setText(oggi());
}
} // namespace sitscaff_cpp

// The grid over the list itself: a cell's text is made when it is shown, so a
// list of thousands of dues fills at once.
class GrigliaScadenzeFornitori : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The swap sits between the two reset calls, so the view drops its old indexes and asks for
    // the new row count.
    void imposta(ElencoScadenzeNonPagate elenco) {
        beginResetModel();
        elenco_ = std::move(elenco);
        endResetModel();
    }
    const ElencoScadenzeNonPagate& elenco() const { return elenco_; }
    // A table has no children: a valid parent gets zero rows, as the Qt model rules ask.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : elenco_.righe.size(); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& i, int ruolo) const override {
        if (!i.isValid()) return {};
        if (ruolo == Qt::TextAlignmentRole)
            return QVariant::fromValue(
                (sitscaff_cpp::colonne[i.column()].destra ? Qt::AlignRight : Qt::AlignLeft) |
                Qt::AlignVCenter);
        if (ruolo != Qt::DisplayRole) return {};
        // The row is not checked: the index must come from this model since its last reset.
        const ScadenzaNonPagata& r = elenco_.righe[i.row()];
        switch (i.column()) {
        case 0:
            return aaaammgg_in_data(r.data);
        case 1:
            return r.nominativo;
        case 2:
            // A remainder of zero is shown as a blank cell.
            return r.residuo == Valuta() ? QString() : importo_scadenza_non_pagata(r.residuo);
        default:
            return r.descrizione;
        }
    }
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override {
        if (o != Qt::Horizontal || ruolo != Qt::DisplayRole || sezione < 0 || sezione >= 4) return {};
        return testate_[sezione];
    }

private:
    ElencoScadenzeNonPagate elenco_;
    // With no dues, the first row returned is the headings; first() needs that row to exist.
    const QStringList testate_ = celle_scadenze_non_pagate({}).first();
};

SITSCAFF::SITSCAFF(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::SITSCAFF>()) {
    ui->setupUi(this);
    prepara_tesoreria(this);
    chiudi_con_esc(this);
    etichette_come_campi(this);
    // Owned by the window through Qt's parent link, hence the plain pointer.
    griglia_ = new GrigliaScadenzeFornitori(this);
    ui->Grid1->setModel(griglia_);
    ui->Grid1->verticalHeader()->hide();
    ui->Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The fields are checked by leaving "Alla data:" and by the print, not one
    // by one; entering one puts no year in it.
    for (campo_data* campo : {ui->text1, ui->text2}) {
        campo->imposta_verifica_in_uscita(false);
        campo->imposta_anno_all_ingresso(false);
    }
    ui->text1->installEventFilter(this);
    ui->text2->installEventFilter(this);
    connect(ui->command1, &QPushButton::clicked, this, &SITSCAFF::carica_nel_foglio);
    connect(ui->Command2, &QPushButton::clicked, this, &SITSCAFF::stampa);
    connect(ui->Command3, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    intestazione_griglia();
    // The dates are set before the first load, which reads them from the fields.
    ui->text1->setText(aaaammgg_in_data(inizio_gestione));
    ui->text2->setText(oggi());
    carica_scadenze_aperte();
}

SITSCAFF::~SITSCAFF() = default;

void SITSCAFF::intestazione_griglia() {
    // Empties the list as well; widths changed by the user go back to the fixed ones at every
    // load.
    griglia_->imposta({});
    for (int c = 0; c < 4; ++c)
        ui->Grid1->setColumnWidth(c, twip_in_pixel(sitscaff_cpp::colonne[c].twip));
}

// Does not check the dates: uscita_al does so before calling, and the constructor sets them
// itself.
void SITSCAFF::carica_scadenze_aperte() {
    utente().clessidra(true);
    intestazione_griglia();
    griglia_->imposta(scadenze_non_pagate_fornitori(data_in_aaaammgg(ui->text1->testo()),
                                                    data_in_aaaammgg(ui->text2->testo())));
    // The total comes from the list just stored, so label and grid agree.
    ui->Label20->setText(totale_scadenze_non_pagate(griglia_->elenco().totale));
    utente().clessidra(false);
}

bool SITSCAFF::date_valide() {
    for (campo_data* campo : {ui->text1, ui->text2}) {
        // A copy, so whatever the check does to it, the field keeps what was typed.
        QString d = campo->testo();
        if (!data_valida(d)) {
            campo->setFocus();
            return false;
        }
    }
    return true;
}

void SITSCAFF::uscita_al() {
    // An empty last date is the first one: the dues of that day.
    sitscaff_cpp::oggi_se_vuota(ui->text1);
    // The order matters: text1 has just been filled if it was empty, so two empty fields both
    // become today.
    if (sitscaff_cpp::vuota(ui->text2)) ui->text2->setText(ui->text1->testo());
    if (date_valide()) carica_scadenze_aperte();
}

bool SITSCAFF::eventFilter(QObject* o, QEvent* e) {
    // Leaving the first date only fills it when empty; the grid waits for text2 to be left.
    if (o == ui->text1 && uscita_dal_campo(o, e)) sitscaff_cpp::oggi_se_vuota(ui->text1);
    if (o == ui->text2 && uscita_dal_campo(o, e)) uscita_al();
    return QWidget::eventFilter(o, e);
}

void SITSCAFF::stampa() {
    // Dates never checked would print whatever they convert to.
    if (!date_valide()) return;
    const bool anteprima = ui->Check1->isChecked();
    // Read again for the print, leaving the grid and its total untouched.
    const ElencoScadenzeNonPagate elenco = scadenze_non_pagate_fornitori(
        data_in_aaaammgg(ui->text1->testo()), data_in_aaaammgg(ui->text2->testo()));
    stampa_scadenze_non_pagate(inizia_stampa(anteprima), elenco);
    concludi_stampa(anteprima);
}

void SITSCAFF::carica_nel_foglio() {
    // The grid as it was last filled, not the file again.
    const QVector<QStringList> celle = celle_scadenze_non_pagate(griglia_->elenco());
    utente().clessidra(true);
    // Without a sheet nothing is filled or concluded, and the hourglass is still taken away below.
    if (F1Book* b = inizia_foglio_report()) {
        carica_scadenze_nel_foglio(*b, celle);
        concludi_foglio_report();
    }
    utente().clessidra(false);
}
