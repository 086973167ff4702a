/*
 * Shows the stored parameters and the "rr" line in a tabbed window and writes both back on OK. The
 * constructor fills the choice lists and connects the buttons before carica puts the stored values
 * in. command1_Click checks the path and the margins first, builds the new record in rec_param_w,
 * writes it, applies it and writes "rr" last. A failure at any of these points leaves the window
 * open, but when only "rr" fails the record is already saved.
 */
#include "Parges.h"

#include "ui_Parges.h"

#include <QColorDialog>
#include <QListWidget>
#include <cmath>
#include <optional>

#include "avvio.h"
#include "campo_importo.h"
#include "campo_numero.h"
#include "contesto.h"
#include "dati_shell.h"
#include "file_programma.h"
#include "finestra.h"
#include "formato.h"
#include "fuoco_finestra.h"
#include "parametri.h"
#include "popup.h"
#include "sfondo.h"
#include "uscita_campo.h"
#include "utente.h"

// Empty until someone assigns it, so command1_Click tests it before the call.
std::function<void()> al_cambio_aspetto;

const char* const nome_file_programma = "velmora7";

namespace {
// salva stores only as many rows as its array has, so a limit above that size would lose the last
// rows silently.
constexpr int massimo_voci = 101;

// A whole number as the fields hold it: leading digits, 0 otherwise.
int intero(const QString& testo) {
    // "12,5" gives 12. A lone sign, or more digits than an int can hold, makes toInt fail and
    // gives 0.
    const QString t = testo.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    return t.left(i).toInt();
}

// A number with a decimal comma or point; blank is 0, anything else is none.
std::optional<double> numero(const QString& testo) {
    // "2,5" is read as 2.5. "1.234,5" turns into "1.234.5" and is refused, as are negative and
    // infinite values.
    const QString t = QString(testo).trimmed().replace(',', '.');
    if (t.isEmpty()) return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0) return std::nullopt;
    return v;
}

// A margin as the field shows it: with the decimal comma, as it is typed.
QString testo_numero(double v) {
    return formatta(v, QStringLiteral("general"));
}

// Empty slots are skipped, so gaps close up: "A", "", "B" shows two rows, and salva then stores
// them in slots 0 and 1.
template <std::size_t N> void riempi(QListWidget* l, const std::array<QString, N>& voci) {
    l->clear();
    for (const QString& v : voci)
        if (!v.isEmpty()) l->addItem(v);
}

// Writes every slot, not just the filled ones; otherwise a row deleted in the window would stay in
// the record.
template <std::size_t N> void salva(const QListWidget* l, std::array<QString, N>& voci) {
    for (std::size_t i = 0; i < N; ++i)
        voci[i] = int(i) < l->count() ? l->item(int(i))->text() : QString();
}

void collega_lista(QLineEdit* testo, QPushButton* inserisci, QPushButton* elimina, QListWidget* lista) {
    QObject::connect(inserisci, &QPushButton::clicked, lista, [=] {
        if (testo->text().isEmpty()) return;
        if (lista->count() >= massimo_voci) { // the record holds no more
            beep();
            return;
        }
        lista->addItem(testo->text());
        testo->clear();
        testo->setFocus();
    });
    QObject::connect(elimina, &QPushButton::clicked, lista, [=] {
        // The current row can be unselected, so both are tested. Deleting the item also takes it
        // out of the list.
        if (QListWidgetItem* v = lista->currentItem(); v && v->isSelected()) delete v;
    });
}
} // namespace

Parges::Parges(QWidget* parent) : QWidget(parent), ui(*new Ui::Parges) {
    ui.setupUi(this);
    // The file the network path must end with, as it is named on this platform.
    ui.Label28->setText(QString("Percorso completo del programma (%1) sul server").arg(nome_file_programma));
    ui.TabPro1->setCurrentIndex(0);
    if (rec_param.stile_sfondo > 0) {
        applica_sfondo(this);
        applica_sfondo(ui.TabPro1, rec_param.stile_sfondo);
    }
    // Both combos are filled before carica, which can select only entries already there. Without a
    // printer Combo77 stays empty.
    if (auto font = font_stampante()) ui.Combo77->addItems(*font);
    ui.combo5->addItems({"40", "50", "60", "70", "75", "80", "85", "90", "95", "100", "120", "150"});

    // The number fields take digits only, the margins a decimal part too.
    for (QLineEdit* c : {ui.text800, ui.text50, ui.text51, ui.text402})
        prepara_campo_numero(c, 4);
    for (QLineEdit* c : {ui.text801, ui.text802})
        prepara_campo_numero(c, 4, 2, true);
    collega_lista(ui.text200, ui.Command6, ui.Command7, ui.List2);
    collega_lista(ui.text201, ui.Command10, ui.Command11, ui.List4);
    all_uscita(ui.text50, [this] {
        if (intero(ui.text50->text()) < 7) ui.text50->setText("7");
    });
    connect(ui.command8, &QPushButton::clicked, this, [this] {
        QColorDialog d(colore_, this);
        d.setObjectName("coloreDialog");
        mostra_dialogo(d);
        colore_ = d.currentColor(); // also after a cancel, as the dialog reports it
        mostra_colore();
    });
    // aggiorna_rete only reads Option2, so being run by both buttons during one switch does no
    // harm.
    connect(ui.Option1, &QRadioButton::toggled, this, &Parges::aggiorna_rete);
    connect(ui.Option2, &QRadioButton::toggled, this, &Parges::aggiorna_rete);
    connect(ui.Command9, &QPushButton::clicked, this, [this] {
        ui.Label29->setText(utente().file_da_aprire(this, "", "/", QString("(%1)").arg(nome_file_programma)));
    });
    connect(ui.Command12, &QPushButton::clicked, this,
            [this] { ui.Label32->setText(utente().file_da_aprire(this, "", "/usr/bin", "Programmi (*)")); });
    connect(ui.command1, &QPushButton::clicked, this, &Parges::command1_Click);
    connect(ui.Command2, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    carica();
}

void Parges::mostra_colore() {
    QPalette p = ui.Label22->palette();
    p.setColor(QPalette::Window, colore_);
    ui.Label22->setPalette(p);
}

void Parges::aggiorna_rete() {
    // The path and its button can be used only while network use is chosen; the path text stays
    // when they are disabled.
    const bool rete = ui.Option2->isChecked();
    ui.Command9->setEnabled(rete);
    ui.Label28->setEnabled(rete);
    ui.Label29->setEnabled(rete);
}

void Parges::carica() {
    leggi_parametri(1310, 1316, 1313);
    const Parametri& p = rec_param;

    // The position in the array is the stored value, so the order must match the same array in
    // command1_Click. A value outside 0 to 3 checks nothing here.
    QRadioButton* stili[] = {ui.Option5x, ui.Option6x, ui.Option19x, ui.Option20x};
    if (p.stile_sfondo >= 0 && p.stile_sfondo <= 3) stili[p.stile_sfondo]->setChecked(true);
    ui.Check10->setChecked(p.mostra_toolbar == 1);
    ui.Check11->setChecked(p.mostra_barra_stato == 1);
    ui.Check21->setChecked(p.usa_immagine_sfondo == 1);
    ui.Check12->setChecked(p.agenda_all_avvio == 1);
    colore_ = colore_vb(p.colore_sfondo);
    mostra_colore();
    ui.text800->setText(QString::number(p.giorni_backup));

    // A font that is not in the list gives index -1 and an empty combo, which OK then saves as
    // "Courier New".
    ui.Combo77->setCurrentIndex(ui.Combo77->findText(p.carattere_stampa, Qt::MatchExactly));
    ui.text50->setText(QString::number(p.dimensione_carattere));
    ui.text51->setText(QString::number(p.righe_pagina));
    ui.combo5->setCurrentIndex(ui.combo5->findText(p.zoom_anteprima, Qt::MatchExactly));
    ui.text801->setText(testo_numero(p.margine_alto));
    ui.text802->setText(testo_numero(p.margine_sinistro));
    if (p.orientamento_stampa == 0) ui.Option110->setChecked(true);
    if (p.orientamento_stampa == 1) ui.Option111->setChecked(true);

    if (p.composizione == 1) ui.Option3->setChecked(true);
    if (p.composizione == 2) ui.option4->setChecked(true);
    // Stored from 1, indexed from 0: porta_modem 2 checks Option6. command1_Click adds the 1 back.
    QRadioButton* porte[] = {ui.Option5, ui.Option6, ui.Option7};
    if (p.porta_modem >= 1 && p.porta_modem <= 3) porte[p.porta_modem - 1]->setChecked(true);
    ui.text400->setText(p.accesso_linea);
    ui.text401->setText(p.prefisso);
    ui.text402->setText(QString::number(p.cifre_escluse));
    ui.text403->setText(p.prefisso_locale);

    riempi(ui.List2, p.descrizioni_unita);
    riempi(ui.List4, p.categorie_spesa);
    ui.check25->setChecked(p.usa_excel == 1);
    ui.Label32->setText(p.percorso_excel);

    const auto riga = leggi_rr();
    // The same three cases for which cartella_da_rr answers the program's own folder.
    if (!riga || riga->isEmpty() || *riga == "mono") {
        ui.Option1->setChecked(true);
        ui.Label29->clear();
    } else {
        ui.Option2->setChecked(true);
        // "rr" holds the folder with its final slash, so "/srv/dati/" is shown as
        // "/srv/dati/velmora7".
        ui.Label29->setText(*riga + nome_file_programma);
    }
    aggiorna_rete();
}

void Parges::command1_Click() {
    const QString percorso = ui.Label29->text();
    // Without a slash lastIndexOf gives -1 and the whole text counts as the name. An empty label
    // therefore fails the check below.
    const QString nome = percorso.mid(percorso.lastIndexOf('/') + 1);
    if (ui.Option2->isChecked() && nome.compare(nome_file_programma, Qt::CaseInsensitive) != 0) {
        messaggio("Non è stato inserito il percorso di rete", 48, "Errore");
        metti_fuoco(ui.Command9); // the path is chosen through its button, on the network page
        return;
    }
    // Both margins are parsed before the record is touched, so a refused one changes nothing.
    const auto alto = numero(ui.text801->text()), sinistro = numero(ui.text802->text());
    if (!alto || !sinistro) {
        // The page is brought forward first, so that the field is visible when it takes the focus.
        // If both margins are wrong, the top one gets it.
        ui.TabPro1->setCurrentWidget(ui.tabStampante);
        (alto ? ui.text802 : ui.text801)->setFocus();
        messaggio("Il margine inserito non è valido", 48, "Errore");
        return;
    }
    // Repeated here because this method is public and can run without text50 having been left.
    if (intero(ui.text50->text()) < 7) ui.text50->setText("7");

    // Starting from a copy keeps the stored value of whatever is not set below, including a radio
    // group with no button checked.
    rec_param_w = rec_param;
    Parametri& w = rec_param_w;
    w.riserva_1 = w.riserva_2 = w.riserva_3 = w.riserva_4 = QString();
    for (double* d :
         {&w.riserva_5, &w.riserva_6, &w.riserva_7, &w.riserva_8, &w.riserva_9, &w.riserva_10, &w.riserva_11,
          &w.riserva_12, &w.riserva_13, &w.riserva_14, &w.riserva_15, &w.riserva_16, &w.riserva_17})
        *d = 0;
    for (std::int16_t* i :
         {&w.riserva_18, &w.riserva_19, &w.riserva_20, &w.riserva_21, &w.riserva_22, &w.riserva_23,
          &w.riserva_24, &w.riserva_25, &w.riserva_26, &w.riserva_27, &w.riserva_28, &w.riserva_29,
          &w.riserva_30, &w.riserva_34, &w.riserva_36, &w.riserva_38, &w.riserva_39, &w.riserva_40})
        *i = 0;
    w.immagine_sfondo.clear();

    QRadioButton* stili[] = {ui.Option5x, ui.Option6x, ui.Option19x, ui.Option20x};
    for (int i = 0; i < 4; ++i)
        if (stili[i]->isChecked()) w.stile_sfondo = std::int16_t(i);
    w.mostra_toolbar = ui.Check10->isChecked() ? 1 : 0;
    w.mostra_barra_stato = ui.Check11->isChecked() ? 1 : 0;
    w.usa_immagine_sfondo = ui.Check21->isChecked() ? 1 : 0;
    w.agenda_all_avvio = ui.Check12->isChecked() ? 1 : 0;
    w.colore_sfondo = vb_colore(colore_);
    int giorni = intero(ui.text800->text());
    // The corrected value goes back to the field too, so the window shows what is saved if it
    // stays open.
    if (giorni == 0) {
        giorni = 1;
        ui.text800->setText("1");
    }
    // The 16-bit casts here and below hold at most 32767, so the limits of the number fields must
    // stay under that.
    w.giorni_backup = std::int16_t(giorni);

    w.carattere_stampa =
        ui.Combo77->currentText().isEmpty() ? QString("Courier New") : ui.Combo77->currentText();
    w.dimensione_carattere = std::int16_t(intero(ui.text50->text()));
    const int righe = intero(ui.text51->text());
    // 65 is also what copia_impostazioni_stampa puts in place of a missing page length.
    w.righe_pagina = std::int16_t(righe == 0 ? 65 : righe);
    w.zoom_anteprima = ui.combo5->currentText();
    w.margine_alto = *alto;
    w.margine_sinistro = *sinistro;
    if (ui.Option110->isChecked()) w.orientamento_stampa = 0;
    if (ui.Option111->isChecked()) w.orientamento_stampa = 1;

    if (ui.Option3->isChecked()) w.composizione = 1;
    if (ui.option4->isChecked()) w.composizione = 2;
    QRadioButton* porte[] = {ui.Option5, ui.Option6, ui.Option7};
    for (int i = 0; i < 3; ++i)
        if (porte[i]->isChecked()) w.porta_modem = std::int16_t(i + 1);
    w.accesso_linea = ui.text400->text();
    w.prefisso = ui.text401->text().trimmed();
    w.cifre_escluse = std::int16_t(intero(ui.text402->text()));
    w.prefisso_locale = ui.text403->text().trimmed();

    salva(ui.List2, w.descrizioni_unita);
    salva(ui.List4, w.categorie_spesa);
    w.usa_excel = ui.check25->isChecked() ? 1 : 0;
    w.percorso_excel = ui.Label32->text();

    // A record that could not be written keeps the window open to retry.
    if (!scrivi_parametri()) return;

    // Reached only after a successful write, so a failed save leaves the look and the print
    // settings in use as they were.
    if (al_cambio_aspetto) al_cambio_aspetto();
    copia_impostazioni_stampa();

    QString riga;
    if (ui.Option1->isChecked()) riga = "mono";
    // Cuts the name by length, whatever its case, and keeps the slash: "/srv/dati/velmora7" is
    // saved as "/srv/dati/". The slash must stay, as cartella_da_rr uses the line unchanged.
    if (ui.Option2->isChecked()) riga = percorso.left(percorso.size() - int(qstrlen(nome_file_programma)));
    QString motivo;
    if (!scrivi_rr(riga, &motivo)) {
        messaggio(testo_file_programma_non_scritto(percorso_rr_scrittura(), motivo), 48, "Errore");
        // Pressing OK again repeats the whole save, the record included.
        return;
    }
    chiudi_finestra(this);
}

Parges::~Parges() {
    // The constructor allocated this object and ui is only a reference to it, so nothing else
    // frees it.
    delete &ui;
}
