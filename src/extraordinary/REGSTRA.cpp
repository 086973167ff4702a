#include "REGSTRA.h"

#include <QCompleter>
#include <QHeaderView>

#include "ModelloTesti.h"
#include "bilanci_straordinari.h"
#include "campo_importo.h"
#include "finestra.h"
#include "finestra_struttura.h"
#include "finestre.h"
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
    const int edifici = std::clamp<int>(rec_condo.numero_edifici, 0, 99);
    for (int b = 1; b <= edifici; ++b) {
        ui->combo2->addItem(rec_condo.nomi_edifici[std::size_t(b)]);
        ui->Combo200->addItem(QStringLiteral("%1").arg(b, 2, 10, QChar('0')));
    }
    ui->combo2->setCurrentIndex(-1);
    ui->combo2->completer()->setCompletionMode(QCompleter::InlineCompletion);
    ui->Combo200->hide();

    modello_ = new ModelloTesti({"Voce di spesa", "Importo", "Tabella", "Ripartizione", "Edificio", ""}, this);
    modello_->allinea_a_destra({1});
    ui->TDBGrid1->setModel(modello_);
    ui->TDBGrid1->verticalHeader()->hide();
    const int larghezze[] = {3750, 1600, 3500, 2200, 2400, 0};
    for (int c = 0; c < 5; ++c)
        ui->TDBGrid1->setColumnWidth(c, twip_in_pixel(larghezze[c]));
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
    modello_->imposta_righe(std::move(testi));
    if (riga_corrente >= 0) {
        ui->TDBGrid1->selectRow(riga_corrente);
        ui->TDBGrid1->scrollTo(modello_->index(riga_corrente, 0));
    }
}

void REGSTRA::scelta_voce() {
    const QString voce = ui->combo1->currentText();
    if (voce.isEmpty() || voce == voce_mostrata_) return;
    voce_mostrata_ = voce;
    ui->Label3->clear();
    ui->Label7->clear();
    const DatiVoceLinea d = dati_voce_linea(voce);
    if (!d.trovata) return;
    if (!d.tabella_trovata) {
        beep();
        messaggio("La tabella corrispondente non risulta più registrata", 48, "Errore");
    }
    ui->Label3->setText(d.tabella);
    if (!super_) return;
    ui->Label7->setText(d.ripartizione);
    const bool edificio = d.voce.ambito == AMBITO_EDIFICIO;
    ui->combo2->setEnabled(edificio);
    ui->Label6->setEnabled(edificio);
    if (!edificio) ui->combo2->setCurrentIndex(-1);
}

void REGSTRA::inserisci() {
    NuovaLinea n;
    n.voce = ui->combo1->currentText();
    n.importo = ui->text2->valore();
    n.edificio_richiesto = super_ && ui->combo2->isEnabled();
    n.nome_edificio = ui->combo2->currentText();
    const int i = voce_scelta(ui->combo2);
    n.edificio = n.edificio_richiesto && i >= 0 ? ui->Combo200->itemText(i) : QString();
    if (const auto rifiuto = verifica_linea_straordinaria(n, int(linee_.size()))) {
        if (rifiuto->beep) beep();
        messaggio(rifiuto->testo, 48, "Errore");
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
    const QModelIndexList scelte = ui->TDBGrid1->selectionModel()->selectedRows();
    if (scelte.isEmpty()) return;
    const int riga = scelte.first().row();
    if (riga < 0 || riga >= int(linee_.size())) return;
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
