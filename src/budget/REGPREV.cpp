#include "REGPREV.h"

#include <QCompleter>
#include <QHeaderView>

#include "ModelloTesti.h"
#include "campo_importo.h"
#include "finestra.h"
#include "finestra_struttura.h"
#include "finestre.h"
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
    const int edifici = std::clamp<int>(rec_condo.numero_edifici, 0, 99);
    for (int b = 1; b <= edifici; ++b) {
        ui->combo2->addItem(rec_condo.nomi_edifici[std::size_t(b)]);
        codici_edifici_.push_back(QStringLiteral("%1").arg(b, 2, 10, QChar('0')));
    }
    ui->combo2->setCurrentIndex(-1);

    modello_ = new ModelloTesti(
        {"Categoria", "Voce di spesa", "Descrizione", "Importo", "Tabella", "Ripartizione", "Edificio"},
        this);
    modello_->allinea_a_destra({3});
    ui->TDBGrid1->setModel(modello_);
    ui->TDBGrid1->verticalHeader()->hide();
    const int larghezze[] = {3000, 3000, 3000, 1600, 3750, 2700, 2700};
    for (int c = 0; c < 7; ++c)
        ui->TDBGrid1->setColumnWidth(c, twip_in_pixel(larghezze[c]));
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
    modello_->imposta_righe(std::move(testi));
    if (riga_corrente >= 0) {
        ui->TDBGrid1->selectRow(riga_corrente);
        ui->TDBGrid1->scrollTo(modello_->index(riga_corrente, 0));
    }
    ui->totaleValore->setText(testo_importo_preventivo(totale_preventivo(linee_)));
}

QString REGPREV::codice_edificio_scelto() const {
    const int i = voce_scelta(ui->combo2);
    return i >= 0 && i < int(codici_edifici_.size()) ? codici_edifici_[std::size_t(i)] : QString();
}

void REGPREV::scelta_voce() {
    const QString voce = ui->combo1->currentText();
    if (voce.isEmpty() || voce == voce_mostrata_) return;
    voce_mostrata_ = voce;
    ui->tabellaValore->clear();
    ui->ripartizioneValore->clear();
    const DatiVoceLinea d = dati_voce_linea(voce);
    if (!d.trovata) return;
    if (!d.tabella_trovata) {
        beep();
        messaggio("La tabella corrispondente non risulta più registrata", 48, "Errore");
    }
    ui->tabellaValore->setText(d.tabella);
    if (!super_) return;
    ui->ripartizioneValore->setText(d.ripartizione);
    const bool edificio = d.voce.ambito == AMBITO_EDIFICIO;
    ui->combo2->setEnabled(edificio);
    ui->edificioLabel->setEnabled(edificio);
    if (!edificio) ui->combo2->setCurrentIndex(-1);
}

void REGPREV::inserisci() {
    NuovaLinea n;
    n.descrizione = ui->text1->text();
    n.voce = ui->combo1->currentText();
    n.importo = ui->text2->valore();
    n.edificio_richiesto = super_ && ui->combo2->isEnabled();
    n.nome_edificio = ui->combo2->currentText();
    n.edificio = codice_edificio_scelto();
    if (const auto rifiuto = verifica_linea(n, int(linee_.size()))) {
        if (rifiuto->beep) beep();
        messaggio(rifiuto->testo, 48, "Errore");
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
    const QModelIndexList scelte = ui->TDBGrid1->selectionModel()->selectedRows();
    if (scelte.isEmpty()) return;
    const int riga = scelte.first().row();
    if (riga < 0 || riga >= int(linee_.size())) return;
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
