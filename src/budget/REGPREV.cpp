/*
 * Lets the user edit the ordinary budget's lines in memory and save them together. The constructor
 * fills linee_ from carica_preventivo, the shared base adds and removes lines, and registra hands
 * the whole list to registra_preventivo, closing the window on Registrato.
 */
#include "REGPREV.h"

#include "finestra.h"
#include "finestra_struttura.h"
#include "finestre.h"
#include "finestre_bilancio.h"
#include "ui_REGPREV.h"

REGISTRA_FINESTRA("amf1", REGPREV);

REGPREV::REGPREV(QWidget* padre) : RegistroLinee(padre), ui(new Ui::REGPREV) {
    ui->setupUi(this);

    Gestione g;
    if (leggi_gestione(g, 2101) && g.preventivo_definitivo == 1)
        messaggio_preventivo_definitivo(64, "Attenzione");

    // Must run before mostra_linee, which uses the grid model made here. Column 3 is Importo;
    // columns 5 and 6, Ripartizione and Edificio, are hidden in a simple condominium.
    prepara_linee(
        {ui->text1, ui->combo1, ui->text2, ui->tabellaValore, ui->ripartizioneLabel, ui->ripartizioneValore,
         ui->edificioLabel, ui->combo2, ui->TDBGrid1, ui->totaleValore, ui->inserisciButton,
         ui->eliminaRigaButton, ui->annullaButton},
        {{"Categoria", "Voce di spesa", "Descrizione", "Importo", "Tabella", "Ripartizione", "Edificio"},
         3,
         {3000, 3000, 3000, 1600, 3750, 2700, 2700},
         {5, 6}});
    codici_edifici_ = aggiungi_edifici(ui->combo2);
    ui->combo2->setCurrentIndex(-1);

    connect(ui->registraButton, &QPushButton::clicked, this, &REGPREV::registra);
    connect(ui->richiamaButton, &QPushButton::clicked, this, &REGPREV::richiama);

    linee_ = carica_preventivo();
    mostra_linee();
}

REGPREV::~REGPREV() {
    delete ui;
}

QStringList REGPREV::testi_linea(const LineaPreventivo& l) const {
    return {l.categoria, l.voce,         l.descrizione,  testo_importo_preventivo(l.importo),
            l.tabella,   l.ripartizione, l.nome_edificio};
}

// codici_edifici_ runs parallel to the entries of combo2: index 2 gives the third code, while no
// choice (-1) gives an empty string.
QString REGPREV::codice_edificio_scelto() const {
    const int i = voce_scelta(ui->combo2);
    return i >= 0 && i < int(codici_edifici_.size()) ? codici_edifici_[std::size_t(i)] : QString();
}

void REGPREV::inserisci() {
    NuovaLinea n = nuova_linea();
    n.descrizione = ui->text1->text();
    n.edificio = codice_edificio_scelto();
    // The check also gets the count of lines already listed; a refusal leaves the description as
    // typed.
    if (!aggiungi_linea(n, verifica_linea(n, int(linee_.size())))) return;
    ui->text1->clear();
    ui->text1->setFocus();
}

void REGPREV::registra() {
    if (registra_preventivo(linee_) == EsitoRegistrazionePreventivo::Registrato) chiudi_finestra(this);
}

void REGPREV::richiama() {
    // An empty result leaves the listed lines as they are; otherwise they are replaced, not added
    // to.
    if (auto linee = richiama_preventivo()) {
        linee_ = std::move(*linee);
        mostra_linee();
    }
}
