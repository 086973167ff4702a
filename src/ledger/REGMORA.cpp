#include "REGMORA.h"

#include <QEvent>

#include "RegolaData.h"
#include "campi_persona.h"
#include "date.h"
#include "elenco_scadenze.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "fuoco_rifiuti.h"
#include "interessi_mora.h"
#include "misure_importi.h"
#include "scadenzario.h"
#include "selezione_lista.h"
#include "tasti_accesso.h"
#include "ui_REGMORA.h"

REGISTRA_FINESTRA("h12", REGMORA);

REGMORA::REGMORA(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::REGMORA>()) {
    ui->setupUi(this);
    prepara_finestra(this);
    applica_misure_importi(this);

    riempi_scelta_persone(ui->combo1, ui->Combo100);
    prepara_elenco_scadenze(ui->Label1, ui->List1);
    ui->text1->setText(oggi());
    ui->text5->setText(oggi());
    ui->text6->imposta_decimali(2);
    ui->text6->imposta_negativi(false);
    ui->text6->imposta_cifre_intere(2);
    ui->text6->imposta_valore(0.0);
    ui->text10->imposta_valore(0.0);
    carica_voci();

    auto* limite =
        new RegolaData(ui->text5, RegolaData::Ingresso::Nulla, true, RegolaData::Controllo::Valida);
    // The list built again has no line chosen, but for a line whose click left the date.
    auto* clic = new RigaCliccataInUscita(ui->text5, ui->List1);
    connect(limite, &RegolaData::accettata, this, [this, clic] {
        if (ui->combo1->currentText().isEmpty()) return;
        elenca();
        clic->scegli_di_nuovo();
    });
    auto* fino =
        new RegolaData(ui->text1, RegolaData::Ingresso::Nulla, true, RegolaData::Controllo::InGestione);
    connect(fino, &RegolaData::accettata, this, &REGMORA::calcola);
    ui->text6->installEventFilter(this);
    // The user's own interest is what gets registered, until a computation overwrites it.
    connect(ui->text2, &QLineEdit::textEdited, this, [this] { interessi = ui->text2->valore_double(); });
    // Opening the item list reloads it: items registered meanwhile appear.
    ui->combo2->installEventFilter(this);

    connect(ui->combo1, &QComboBox::activated, this, &REGMORA::elenca);
    connect(ui->List1, &QListWidget::itemClicked, this, &REGMORA::scegli_scadenza);
    // A line reached with the arrow keys is chosen as a clicked one: the due
    // registered must be the one whose amount and date the window shows.
    connect(ui->List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (QListWidgetItem* riga = ui->List1->currentItem(); riga && riga->isSelected()) scegli_scadenza();
    });
    connect(ui->command1, &QPushButton::clicked, this, &REGMORA::registra);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

REGMORA::~REGMORA() = default;

bool REGMORA::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->text6 && e->type() == QEvent::FocusOut) calcola();
    if (o == ui->combo2 && e->type() == QEvent::MouseButtonPress) carica_voci();
    return QWidget::eventFilter(o, e);
}

void REGMORA::carica_voci() {
    const QString testo = ui->combo2->currentText();
    ui->combo2->clear();
    ui->combo2->addItems(carica_voci_individuali());
    ui->combo2->setCurrentIndex(-1);
    ui->combo2->setEditText(testo);
}

void REGMORA::elenca() {
    if (ui->combo1->currentText().isEmpty()) return;
    const int i = voce_scelta(ui->combo1);
    ui->List1->clear();
    if (i < 0) return;
    ui->List1->addItems(elenca_scadenze(ui->Combo100->itemText(i), ui->text5->displayText()));
}

void REGMORA::scegli_scadenza() {
    QListWidgetItem* riga = ui->List1->currentItem();
    if (!riga) return;
    apri_sd();
    Scadenza s;
    const bool letta = VmxGetEsatto(h_sd, 0, chiave_di_riga(riga->text()), s) == vmx::VMX_OK;
    chiudi_sd();
    if (!letta) s = Scadenza{};
    importo_scadenza = s.dare;
    ui->text10->imposta_valore(importo_scadenza);
    ui->Label9->setText(letta ? aaaammgg_in_data(s.data) : QString());
    interessi = 0;
    ui->text2->imposta_valore(0.0);
    ui->text3->setText("Interessi mora " + ui->combo1->currentText().left(25));
    ui->text4->setText("Interessi mora ");
    if (ui->text6->valore_double() > 0) calcola();
}

void REGMORA::calcola() {
    const auto i = calcola_interessi(ui->Label9->text(), ui->text1->displayText(), ui->text6->valore_double(),
                                     importo_scadenza);
    // A date that cannot be read leaves the interest as it was.
    if (!i) return;
    interessi = *i;
    ui->text2->imposta_valore(interessi);
}

void REGMORA::registra() {
    DatiInteressiMora d;
    d.nominativo = ui->combo1->currentText();
    d.fino = ui->text1->displayText();
    QListWidgetItem* riga = ui->List1->currentItem();
    if (riga && riga->isSelected()) d.scadenza = chiave_di_riga(riga->text());
    d.importo_scadenza = importo_scadenza;
    d.interessi = interessi;
    d.descrizione_contabile = ui->text3->text();
    d.descrizione_scadenza = ui->text4->text();
    d.voce = ui->combo2->currentText();
    const EsitoInteressi esito = registra_interessi_mora(d);
    if (esito != EsitoInteressi::Registrati) {
        // The field each refusal speaks of, where the table of refusals gives no other place.
        QWidget* campo = nullptr;
        switch (esito) {
        case EsitoInteressi::Data:
            campo = ui->text1;
            break;
        case EsitoInteressi::ImportoNonValido:
            campo = ui->text2;
            break;
        case EsitoInteressi::DescrizioneContabile:
            campo = ui->text3;
            break;
        case EsitoInteressi::DescrizioneScadenza:
            campo = ui->text4;
            break;
        case EsitoInteressi::Scadenza:
        case EsitoInteressi::Importo: // the due's amount, which the window fills
            campo = ui->List1;
            break;
        case EsitoInteressi::Voce:
            campo = ui->combo2;
            break;
        default: // nothing said, or a failure already told
            return;
        }
        fuoco_dopo_rifiuto(this, rifiuto_interessi(esito), campo);
        return;
    }
    importo_scadenza = 0;
    ui->text10->imposta_valore(0.0);
    ui->text3->clear();
    interessi = 0;
    ui->text2->clear();
    ui->combo1->setFocus();
}
