#include "REGPREV.h"

#include <QCompleter>
#include <QHeaderView>

#include "ModelloTesti.h"
#include "campo_importo.h"
#include "finestra.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "finestre_bilancio.h"
#include "ui_REGPREV.h"
#include "utente.h"

REGISTRA_FINESTRA("amf1", REGPREV);

REGPREV::REGPREV(QWidget* padre) : QWidget(padre), ui(new Ui::REGPREV) {
    ui->setupUi(this);
    prepara_finestra(this, {ui->text1, ui->text2});
    applica_virgola_tastierino(this);
    super_ = rec_condo.supercondominio != 0;

    Gestione g;
    if (leggi_gestione(g, 2101) && g.preventivo_definitivo == 1)
        messaggio_preventivo_definitivo(64, "Attenzione");

    ui->combo1->addItems(voci_ordinarie());
    ui->combo1->setCurrentIndex(-1);
    ui->combo1->completer()->setCompletionMode(QCompleter::InlineCompletion);
    codici_edifici_ = aggiungi_edifici(ui->combo2);
    ui->combo2->setCurrentIndex(-1);

    modello_ = new ModelloTesti(
        {"Categoria", "Voce di spesa", "Descrizione", "Importo", "Tabella", "Ripartizione", "Edificio"},
        this);
    modello_->allinea_a_destra({3});
    prepara_griglia_linee(ui->TDBGrid1, modello_, {3000, 3000, 3000, 1600, 3750, 2700, 2700});
    if (!super_) {
        for (QWidget* w :
             {static_cast<QWidget*>(ui->combo2), static_cast<QWidget*>(ui->edificioLabel),
              static_cast<QWidget*>(ui->ripartizioneLabel), static_cast<QWidget*>(ui->ripartizioneValore)})
            w->hide();
        ui->TDBGrid1->setColumnHidden(5, true);
        ui->TDBGrid1->setColumnHidden(6, true);
    }

    connect(ui->combo1, &QComboBox::activated, this, &REGPREV::scelta_voce);
    connect(ui->combo1->lineEdit(), &QLineEdit::editingFinished, this, &REGPREV::scelta_voce);
    connect(ui->inserisciButton, &QPushButton::clicked, this, &REGPREV::inserisci);
    connect(ui->eliminaRigaButton, &QPushButton::clicked, this, &REGPREV::elimina_riga);
    connect(ui->registraButton, &QPushButton::clicked, this, &REGPREV::registra);
    connect(ui->richiamaButton, &QPushButton::clicked, this, &REGPREV::richiama);
    connect(ui->annullaButton, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });

    linee_ = carica_preventivo();
    mostra_linee();
}

REGPREV::~REGPREV() {
    delete ui;
}

void REGPREV::mostra_linee(int riga_corrente) {
    std::vector<QStringList> testi;
    testi.reserve(linee_.size());
    for (const auto& l : linee_)
        testi.push_back({l.categoria, l.voce, l.descrizione, testo_importo_preventivo(l.importo), l.tabella,
                         l.ripartizione, l.nome_edificio});
    mostra_griglia_linee(ui->TDBGrid1, modello_, std::move(testi), riga_corrente);
    ui->totaleValore->setText(testo_importo_preventivo(totale_preventivo(linee_)));
}

QString REGPREV::codice_edificio_scelto() const {
    const int i = voce_scelta(ui->combo2);
    return i >= 0 && i < int(codici_edifici_.size()) ? codici_edifici_[std::size_t(i)] : QString();
}

void REGPREV::scelta_voce() {
    mostra_voce_linea(ui->combo1->currentText(), voce_mostrata_,
                      {ui->tabellaValore, ui->ripartizioneValore, ui->combo2, ui->edificioLabel, super_});
}

void REGPREV::inserisci() {
    NuovaLinea n;
    n.descrizione = ui->text1->text();
    n.voce = ui->combo1->currentText();
    n.importo = ui->text2->valore();
    n.edificio_richiesto = super_ && ui->combo2->isEnabled();
    n.nome_edificio = ui->combo2->currentText();
    n.edificio = codice_edificio_scelto();
    n.totale = totale_preventivo(linee_);
    if (const auto rifiuto = verifica_linea(n, int(linee_.size()))) {
        mostra_rifiuto_linea(*rifiuto);
        switch (rifiuto->campo) {
        case CampoLinea::Descrizione:
            ui->text1->setFocus();
            break;
        case CampoLinea::Voce:
            ui->combo1->setFocus();
            break;
        case CampoLinea::Importo:
            ui->text2->setFocus();
            break;
        case CampoLinea::Edificio:
            ui->combo2->setFocus();
            break;
        case CampoLinea::Nessuno:
            break;
        }
        return;
    }
    linee_.push_back(componi_linea(n));
    mostra_linee(int(linee_.size()) - 1);
    ui->text1->clear();
    ui->text2->imposta_valore(Valuta());
    ui->text1->setFocus();
}

void REGPREV::elimina_riga() {
    const int riga = riga_scelta_griglia(ui->TDBGrid1, linee_.size());
    if (riga < 0) return;
    linee_.erase(linee_.begin() + riga);
    mostra_linee();
    ui->TDBGrid1->setFocus();
}

void REGPREV::registra() {
    if (registra_preventivo(linee_) == EsitoRegistrazionePreventivo::Registrato) chiudi_finestra(this);
}

void REGPREV::richiama() {
    if (auto linee = richiama_preventivo()) {
        linee_ = std::move(*linee);
        mostra_linee();
    }
}
