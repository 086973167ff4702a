/*
 * Edits the lines of an extraordinary budget and saves them under a name. The lines (linee_) and
 * their display come from the base RegistroLinee; the overrides here supply the texts of a row,
 * the insertion of a line and the reaction to a deletion. Naming a registered budget replaces the
 * lines with the stored ones, and nome_richiamato_ keeps the last name looked up so that the same
 * name does not reload them over the user's work.
 */
#include "REGSTRA.h"

#include <QCompleter>
#include <QLineEdit>

#include "bilanci_straordinari.h"
#include "campo_importo.h"
#include "finestra.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "finestre_bilancio.h"
#include "fuoco_finestra.h"
#include "ui_REGSTRA.h"

REGISTRA_FINESTRA("bmf1", REGSTRA);

REGSTRA::REGSTRA(QWidget* padre) : RegistroLinee(padre), ui(new Ui::REGSTRA) {
    ui->setupUi(this);
    ui->text2->imposta_negativi(true);

    // The record keeps 29 characters of the name: no more can be typed.
    ui->Combo3->lineEdit()->setMaxLength(LUNGHEZZA_NOME_STRAORDINARIO);
    ui->Combo3->addItems(nomi_bilanci_straordinari());
    ui->Combo3->setCurrentIndex(-1);
    prepara_linee({nullptr, ui->combo1, ui->text2, ui->Label3, ui->Label8, ui->Label7, ui->Label6, ui->combo2,
                   ui->TDBGrid1, nullptr, ui->command1, ui->Command2, ui->command4},
                  {{"Voce di spesa", "Importo", "Tabella", "Ripartizione", "Edificio", ""},
                   1,
                   {3750, 1600, 3500, 2200, 2400},
                   {4}});
    // Combo200 is a hidden list of codes parallel to the names in combo2: inserisci takes the code
    // at the index chosen there, so the two must keep the same order.
    for (const QString& codice : aggiungi_edifici(ui->combo2))
        ui->Combo200->addItem(codice);
    ui->combo2->setCurrentIndex(-1);
    ui->combo2->completer()->setCompletionMode(QCompleter::InlineCompletion);
    ui->Combo200->hide();
    ui->TDBGrid1->setColumnHidden(5, true);

    connect(ui->Combo3, &QComboBox::activated, this, &REGSTRA::richiama);
    // One choice can arrive through both signals; the second finds the name already in
    // nome_richiamato_ and does nothing.
    connect(ui->Combo3->lineEdit(), &QLineEdit::editingFinished, this, &REGSTRA::richiama);
    connect(ui->Command3, &QPushButton::clicked, this, &REGSTRA::registra);
    mostra_linee();
}

REGSTRA::~REGSTRA() {
    delete ui;
}

QStringList REGSTRA::testi_linea(const LineaPreventivo& l) const {
    return {l.voce,   testo_importo_preventivo(l.importo), l.tabella, l.ripartizione, l.nome_edificio,
            QString()};
}

void REGSTRA::inserisci() {
    NuovaLinea n = nuova_linea();
    const int i = voce_scelta(ui->combo2);
    // The code is kept only when the item asks for a building and one of the list is chosen;
    // otherwise it is empty, and the check below decides whether that is acceptable.
    n.edificio = n.edificio_richiesto && i >= 0 ? ui->Combo200->itemText(i) : QString();
    if (!n.edificio_richiesto) n.nome_edificio.clear();
    if (!aggiungi_linea(n, verifica_linea_straordinaria(n, int(linee_.size())))) return;
    // The lines no longer match what was recalled, so naming the same budget again reads it from
    // the archive and replaces them.
    nome_richiamato_.clear();
    ui->combo1->setCurrentIndex(-1);
    ui->combo1->setEditText(QString());
    voce_mostrata_.clear();
    ui->combo1->setFocus();
}

void REGSTRA::riga_eliminata() {
    nome_richiamato_.clear();
}

void REGSTRA::richiama() {
    const QString nome = nome_bilancio_straordinario(ui->Combo3->currentText());
    if (nome.isEmpty() || nome == nome_richiamato_) return;
    // Set before the reading, so a name that is not registered is not looked up again either.
    nome_richiamato_ = nome;
    // A name not registered keeps the lines typed so far, shown as "&Registra" will save them.
    if (auto linee = richiama_bilancio_straordinario(nome)) linee_ = std::move(*linee);
    mostra_linee();
}

void REGSTRA::registra() {
    // A failed save keeps the window and its lines.
    const EsitoRegistroStraordinario esito =
        registra_bilancio_straordinario(ui->Combo3->currentText(), linee_);
    if (esito == EsitoRegistroStraordinario::Registrato)
        chiudi_finestra(this);
    else if (esito == EsitoRegistroStraordinario::SenzaNome ||
             esito == EsitoRegistroStraordinario::Definitivo)
        metti_fuoco(ui->Combo3); // the name is at fault: none, or one generated for good
}
