#include "REGSTRA.h"

#include <QCompleter>
#include <QHeaderView>

#include "ModelloTesti.h"
#include "bilanci_straordinari.h"
#include "campo_importo.h"
#include "finestra.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "finestre_bilancio.h"
#include "ui_REGSTRA.h"
#include "utente.h"

REGISTRA_FINESTRA("bmf1", REGSTRA);

REGSTRA::REGSTRA(QWidget* padre) : QWidget(padre), ui(new Ui::REGSTRA) {
    ui->setupUi(this);
    prepara_finestra(this, {ui->text2});
    applica_virgola_tastierino(this);
    super_ = rec_condo.supercondominio != 0;
    if (flag_euro == VALUTA_EURO) ui->text2->imposta_cifre_intere(6);
    ui->text2->imposta_negativi(true);

    // The record keeps 29 characters of the name: no more can be typed.
    ui->Combo3->lineEdit()->setMaxLength(LUNGHEZZA_NOME_STRAORDINARIO);
    ui->Combo3->addItems(nomi_bilanci_straordinari());
    ui->Combo3->setCurrentIndex(-1);
    ui->combo1->addItems(voci_ordinarie());
    ui->combo1->setCurrentIndex(-1);
    ui->combo1->completer()->setCompletionMode(QCompleter::InlineCompletion);
    for (const QString& codice : aggiungi_edifici(ui->combo2))
        ui->Combo200->addItem(codice);
    ui->combo2->setCurrentIndex(-1);
    ui->combo2->completer()->setCompletionMode(QCompleter::InlineCompletion);
    ui->Combo200->hide();

    modello_ = new ModelloTesti({"Voce di spesa", "Importo", "Tabella", "Ripartizione", "Edificio", ""}, this);
    modello_->allinea_a_destra({1});
    prepara_griglia_linee(ui->TDBGrid1, modello_, {3750, 1600, 3500, 2200, 2400});
    ui->TDBGrid1->setColumnHidden(5, true);
    if (!super_) {
        for (QWidget* w : {static_cast<QWidget*>(ui->combo2), static_cast<QWidget*>(ui->Label6),
                           static_cast<QWidget*>(ui->Label7), static_cast<QWidget*>(ui->Label8)})
            w->hide();
        ui->TDBGrid1->setColumnHidden(4, true);
    }

    connect(ui->combo1, &QComboBox::activated, this, &REGSTRA::scelta_voce);
    connect(ui->combo1->lineEdit(), &QLineEdit::editingFinished, this, &REGSTRA::scelta_voce);
    connect(ui->Combo3, &QComboBox::activated, this, &REGSTRA::richiama);
    connect(ui->Combo3->lineEdit(), &QLineEdit::editingFinished, this, &REGSTRA::richiama);
    connect(ui->command1, &QPushButton::clicked, this, &REGSTRA::inserisci);
    connect(ui->Command2, &QPushButton::clicked, this, &REGSTRA::elimina_riga);
    connect(ui->Command3, &QPushButton::clicked, this, &REGSTRA::registra);
    connect(ui->command4, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    mostra_linee();
}

REGSTRA::~REGSTRA() {
    delete ui;
}

void REGSTRA::mostra_linee(int riga_corrente) {
    std::vector<QStringList> testi;
    testi.reserve(linee_.size());
    for (const auto& l : linee_)
        testi.push_back(
            {l.voce, testo_importo_preventivo(l.importo), l.tabella, l.ripartizione, l.nome_edificio, QString()});
    mostra_griglia_linee(ui->TDBGrid1, modello_, std::move(testi), riga_corrente);
}

void REGSTRA::scelta_voce() {
    mostra_voce_linea(ui->combo1->currentText(), voce_mostrata_,
                      {ui->Label3, ui->Label7, ui->combo2, ui->Label6, super_});
}

void REGSTRA::inserisci() {
    NuovaLinea n;
    n.voce = ui->combo1->currentText();
    n.importo = ui->text2->valore();
    n.edificio_richiesto = super_ && ui->combo2->isEnabled();
    n.nome_edificio = ui->combo2->currentText();
    const int i = voce_scelta(ui->combo2);
    n.edificio = n.edificio_richiesto && i >= 0 ? ui->Combo200->itemText(i) : QString();
    n.totale = totale_preventivo(linee_);
    if (const auto rifiuto = verifica_linea_straordinaria(n, int(linee_.size()))) {
        mostra_rifiuto_linea(*rifiuto);
        if (rifiuto->campo == CampoLinea::Voce) ui->combo1->setFocus();
        if (rifiuto->campo == CampoLinea::Importo) ui->text2->setFocus();
        if (rifiuto->campo == CampoLinea::Edificio) ui->combo2->setFocus();
        return;
    }
    if (!n.edificio_richiesto) n.nome_edificio.clear();
    linee_.push_back(componi_linea(n));
    nome_richiamato_.clear();
    mostra_linee(int(linee_.size()) - 1);
    ui->text2->imposta_valore(Valuta());
    ui->combo1->setCurrentIndex(-1);
    ui->combo1->setEditText(QString());
    voce_mostrata_.clear();
    ui->combo1->setFocus();
}

void REGSTRA::elimina_riga() {
    const int riga = riga_scelta_griglia(ui->TDBGrid1, linee_.size());
    if (riga < 0) return;
    linee_.erase(linee_.begin() + riga);
    nome_richiamato_.clear();
    mostra_linee();
    ui->TDBGrid1->setFocus();
}

void REGSTRA::richiama() {
    const QString nome = nome_bilancio_straordinario(ui->Combo3->currentText());
    if (nome.isEmpty() || nome == nome_richiamato_) return;
    nome_richiamato_ = nome;
    // A name not registered keeps the lines typed so far, shown as "&Registra" will save them.
    if (auto linee = richiama_bilancio_straordinario(nome)) linee_ = std::move(*linee);
    mostra_linee();
}

void REGSTRA::registra() {
    // A failed save keeps the window and its lines.
    if (registra_bilancio_straordinario(ui->Combo3->currentText(), linee_) ==
        EsitoRegistroStraordinario::Registrato)
        chiudi_finestra(this);
    else if (linee_.size() && ui->Combo3->currentText().trimmed().isEmpty())
        ui->Combo3->setFocus();
}
