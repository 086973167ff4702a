/*
 * Registers allocation tables one after another. The chosen type decides whether the fixed share
 * and the linked table can be filled in, and registra() gathers the fields, has them verified,
 * puts the focus where a refusal points and stores the table. List2 and chiavi_collegabili_ must
 * stay in step, because the position in the list is the only link to a table's key.
 */
#include "REGTAB.h"

#include <QRadioButton>

#include "campi.h"
#include "finestra.h"
#include "finestre.h"
#include "fuoco_rifiuti.h"
#include "sfondo.h"
#include "ui_REGTAB.h"
#include "uscita_campo.h"
#include "utente.h"

REGISTRA_FINESTRA("c1", REGTAB);

namespace {
// Gives the background back from the application's default palette when active, so switching back
// and forth leaves no trace of the grey.
void grigio(QWidget* w, bool attivo) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, attivo ? QPalette().color(QPalette::Base) : QColor(224, 224, 224));
    w->setPalette(p);
}
} // namespace

REGTAB::REGTAB(QWidget* padre) : QWidget(padre), ui(new Ui::REGTAB) {
    ui->setupUi(this);
    applica_sfondo(this);
    prepara_campo_quota(ui->text2);
    for (QRadioButton* o : {ui->Option1, ui->Option2, ui->Option3, ui->Option4, ui->option5, ui->Option6})
        connect(o, &QRadioButton::clicked, this, &REGTAB::tipo_cambiato);
    all_uscita(ui->text1, [this] { lascia_descrizione(); });
    connect(ui->command1, &QPushButton::clicked, this, &REGTAB::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    // clicked() comes from the user's action, not from the state set up by the form, so the fields
    // of a mixed table are brought in line once by hand.
    tipo_cambiato();
    carica_elenchi();
}

REGTAB::~REGTAB() {
    delete ui;
}

void REGTAB::carica_elenchi() {
    ui->List1->clear();
    ui->List2->clear();
    chiavi_collegabili_.clear();
    // Any table may divide a mixed table's rest.
    for (const auto& t : elenco_tabelle()) {
        ui->List1->addItem(t.descrizione);
        ui->List2->addItem(t.descrizione);
        chiavi_collegabili_.push_back(t.chiave);
    }
}

// The buttons stand in the order of the type numbers: the third one, at i = 2, gives type 3. With
// none checked the type is TABELLA_MILLESIMALE.
std::int16_t REGTAB::tipo_scelto() const {
    const QRadioButton* o[] = {ui->Option1, ui->Option2, ui->Option3, ui->Option4, ui->option5, ui->Option6};
    for (int i = 0; i < 6; ++i)
        if (o[i]->isChecked()) return std::int16_t(i + 1);
    return TABELLA_MILLESIMALE;
}

void REGTAB::tipo_cambiato() {
    const bool mista = ui->Option6->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ui->text2), static_cast<QWidget*>(ui->Label3),
                       static_cast<QWidget*>(ui->Label4), static_cast<QWidget*>(ui->List2)})
        w->setEnabled(mista);
    grigio(ui->text2, mista);
    grigio(ui->List2, mista);
    // Leaving the mixed type drops the share and the linked table, so neither can reach a table of
    // another type.
    if (!mista) {
        imposta_campo(ui->text2, Valuta());
        ui->List2->setCurrentRow(-1);
        ui->List2->clearSelection();
    }
}

void REGTAB::lascia_descrizione() {
    if (ui->text1->text().isEmpty()) return;
    if (tabella_gia_registrata(ui->text1->text())) {
        beep();
        messaggio("Tabella già registrata", 48, QString());
        fuoco_dopo_rifiuto(this, "Tabella già registrata", ui->text1);
    }
}

void REGTAB::registra() {
    NuovaTabella t;
    t.descrizione = ui->text1->text();
    t.tipo = tipo_scelto();
    t.percentuale_fissa = valore_campo(ui->text2).arrotonda(2).in_double();
    // A list can keep a current row after its selection is cleared, so the selection is asked
    // first; -1 means that no table is linked.
    const int riga = ui->List2->selectedItems().isEmpty() ? -1 : ui->List2->currentRow();
    if (t.tipo == TABELLA_MISTA && riga >= 0) t.tabella_resto = chiavi_collegabili_[std::size_t(riga)];
    // Verified here to place the focus by the reason of the refusal; registra_tabella() verifies
    // once more before it writes.
    const auto rifiuti = verifica_tabella(t);
    if (!rifiuti.empty()) {
        mostra_rifiuto(rifiuti[0]);
        // The field the message speaks of, where the table gives no other place.
        QWidget* campo = ui->text1;
        // The focus depends on how the messages of verifica_tabella() begin: a change of wording
        // there must be made here too, or the focus falls back to the description.
        if (rifiuti[0].testo.startsWith("Non è stato scelto il tipo"))
            campo = ui->Option1;
        else if (rifiuti[0].testo.startsWith("Non sono stati inseriti i dati"))
            // A share in its range leaves the table that divides the rest.
            campo = t.percentuale_fissa > 0 && t.percentuale_fissa <= 99 ? static_cast<QWidget*>(ui->List2)
                                                                         : ui->text2;
        fuoco_dopo_rifiuto(this, rifiuti[0].testo, campo);
        return;
    }
    const QString chiave = registra_tabella(t);
    // Not registered (the user has been told): what was typed stays for another try.
    if (chiave.isEmpty()) return;
    // The new table joins both lists and the keys together, so it can divide the rest of the next
    // mixed table without a new reading.
    ui->List1->addItem(t.descrizione.trimmed());
    ui->List2->addItem(t.descrizione.trimmed());
    chiavi_collegabili_.push_back(chiave);
    ui->text1->clear();
    imposta_campo(ui->text2, Valuta());
    ui->List2->clearSelection();
    ui->List2->setCurrentRow(-1);
    ui->text1->setFocus();
}
