/*
 * Gathers a label layout and the texts to put on it, then hands both to a printer object for the
 * preview or the printout. The form's fields are the state: layout() reads them into a
 * LayoutEtichette, which preview, printing and saving use, and applica() writes one back. The font
 * is the exception and lives in carattere_. scegli_fonte() switches between typed text, owners and
 * tenants, and suppliers, and stampa() checks the layout before taking the manual or the list
 * path. Preview and printing share stampa_.
 */
#include "ETIC.h"

#include <QFileInfo>
#include <QFontDialog>
#include <QTabBar>

#include "VSPrinter.h"
#include "archivi.h"
#include "campo_importo.h"
#include "cartelle.h"
#include "destinatari.h"
#include "finestra.h"
#include "finestre.h"
#include "fuoco_rifiuti.h"
#include "misure_finestra.h"
#include "selezione_lista.h"
#include "sfondo.h"
#include "ui_ETIC.h"
#include "utente.h"

REGISTRA_FINESTRA("v3", ETIC);

namespace {
// The position in this array is the value that layout() stores as the alignment and applica()
// selects again, so a changed order changes what the number in a saved layout means.
const char* const ALLINEAMENTI[] = {
    "in alto a sinistra",  "in alto e centrato", "in alto a destra",    "in basso a sinistra",
    "in basso e centrato", "in basso a destra",  "centrato a sinistra", "centrato",
    "centrato a destra"};
} // namespace

ETIC::ETIC(QWidget* padre)
    : QWidget(padre), ui(std::make_unique<Ui::ETIC>()), stampa_(std::make_unique<VSPrinter>()) {
    ui->setupUi(this);
    // One line of one font each: the list measures one row, not every row.
    for (QListWidget* l : {ui->List1, ui->List2, ui->List3})
        l->setUniformItemSizes(true);
    prepara_finestra(this);
    nascondi_codici_destinatari({ui->List1, ui->List2});
    // The suppliers' lines end with the code past their columns too.
    mostra_righe_senza_chiave(ui->List3, COLONNE_VISIBILI_FORNITORE + 1);
    ui->listeLayout->setAlignment(ui->List3, Qt::AlignLeft);
    chiudi_con_esc(this);
    struct Limite {
        campo_importo* campo;
        int decimali, cifre;
    } limiti[] = {{ui->text1, 0, 2}, {ui->text2, 0, 2}, {ui->text3, 1, 3},  {ui->text4, 1, 3},
                  {ui->text5, 1, 2}, {ui->text6, 1, 2}, {ui->text25, 0, 3}, {ui->text7, 0, 3}};
    // Decimals and whole digits for each field: text1 takes two digits and no decimals, text3
    // three digits and one decimal. The fields start at zero, which stampa() treats as "not
    // entered" for the columns, the rows and the count.
    for (const Limite& l : limiti) {
        l.campo->imposta_decimali(l.decimali);
        l.campo->imposta_cifre_intere(l.cifre);
        l.campo->imposta_negativi(false);
        l.campo->imposta_valore(0.0);
    }
    for (const char* a : ALLINEAMENTI)
        ui->combo1->addItem(a);
    // Index 6 is "centrato a sinistra", so the starting alignment depends on the order of the
    // array above.
    ui->combo1->setCurrentIndex(6);
    ui->List1->hide();
    ui->List3->hide();
    // With a texture the tabs take it too, and the tab control its own shade.
    if (const int stile = stile_sfondo_parametri(); stile >= 1 && stile <= 3) {
        for (QWidget* w : {static_cast<QWidget*>(ui->TabPro1), ui->tabEtichette, ui->tabNominativi})
            applica_sfondo(w, stile);
        // One shade for each of the styles 1 to 3, which is why the condition above bounds the
        // style before it is used as an index.
        static const QColor tinta[] = {QColor(215, 240, 247), QColor(195, 229, 247), QColor(224, 224, 224)};
        QPalette p = ui->TabPro1->tabBar()->palette();
        p.setColor(QPalette::Button, tinta[stile - 1]);
        p.setColor(QPalette::Window, tinta[stile - 1]);
        ui->TabPro1->tabBar()->setPalette(p);
    }
    for (QRadioButton* o : {ui->Option8, ui->Option9, ui->Option10, ui->Option11})
        connect(o, &QRadioButton::clicked, this, &ETIC::scegli_foglio);
    for (QRadioButton* o : {ui->Option1, ui->Option2, ui->option12})
        connect(o, &QRadioButton::clicked, this, &ETIC::scegli_fonte);
    for (QRadioButton* o : {ui->option5, ui->Option4, ui->Option3})
        connect(o, &QRadioButton::clicked, this, &ETIC::scegli_destinatari);
    connect(ui->check2, &QCheckBox::clicked, this, [this] {
        if (!ui->Option4->isChecked()) scegli_destinatari();
    });
    // The count now means labels per name, so a total typed for manual labels must not carry over:
    // 200 would print 200 labels for each person. Moving between people and suppliers leaves
    // Option7 checked, and the count stays as typed.
    connect(ui->Option7, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ui->text7->imposta_valore(1.0);
    });
    connect(ui->command1, &QPushButton::clicked, this, &ETIC::scegli_carattere);
    connect(ui->Command2, &QPushButton::clicked, this, &ETIC::salva_layout);
    connect(ui->Command3, &QPushButton::clicked, this, &ETIC::apri_layout);
    // Hiding List2 does more than change the view: stampa_etichette_elenco() takes its names from
    // List1 as long as List2 is hidden.
    connect(ui->command6, &QPushButton::clicked, this, [this] {
        ui->List2->hide();
        ui->List1->show();
    });
    connect(ui->command7, &QPushButton::clicked, this, &ETIC::elimina_nominativi_doppi);
    connect(ui->command4, &QPushButton::clicked, this, &ETIC::stampa);
    connect(ui->command5, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    // The preview is made again each time its tab is entered, so it follows the fields as they
    // stand at that moment.
    connect(ui->TabPro1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 2) anteprima();
    });
    // setChecked does not emit clicked, the signal these groups are connected to, so each starting
    // choice is followed by a direct call of its handler. Without the calls the fields, tabs and
    // lists would not match the checked buttons.
    ui->Option8->setChecked(true);
    scegli_foglio();
    ui->Option1->setChecked(true);
    scegli_fonte();
    ui->Option3->setChecked(true);
    scegli_destinatari();
    mostra_carattere();
}

ETIC::~ETIC() = default;

LayoutEtichette ETIC::layout() const {
    LayoutEtichette l;
    // The sheet is numbered 1 to 4 for Option8 to Option11, and anything but the last three counts
    // as 1. applica() uses the same numbering, and stampa() relies on 4 being the custom sheet.
    l.foglio = ui->Option9->isChecked()    ? 2
               : ui->Option10->isChecked() ? 3
               : ui->Option11->isChecked() ? 4
                                           : 1;
    l.altezza_foglio = ui->text25->valore_double();
    l.colonne = int(ui->text1->valore_double());
    l.righe = int(ui->text2->valore_double());
    l.larghezza = ui->text3->valore_double();
    l.altezza = ui->text4->valore_double();
    l.margine_sinistro = ui->text5->valore_double();
    l.margine_alto = ui->text6->valore_double();
    l.carattere = carattere_.family();
    l.dimensione = carattere_.pointSizeF();
    l.grassetto = carattere_.bold();
    l.corsivo = carattere_.italic();
    l.barrato = carattere_.strikeOut();
    l.sottolineato = carattere_.underline();
    l.allineamento = ui->combo1->currentIndex();
    l.testo = {ui->testo1->text(), ui->testo2->text(), ui->testo3->text(), ui->testo4->text(),
               ui->testo5->text()};
    return l;
}

// The layout's values have a fixed order, and righe_lette says how many of them were read; fields
// past that number keep what they show. With 4, for example, sheet, sheet height, columns and rows
// are set, while label sizes, font, alignment and texts stay.
void ETIC::applica(const LayoutEtichette& l, int righe_lette) {
    if (righe_lette >= 1) {
        QRadioButton* scelta[] = {ui->Option8, ui->Option9, ui->Option10, ui->Option11};
        // A sheet number out of range is brought to the nearest valid one, so 0 selects Option8
        // and 9 selects Option11 instead of indexing past the array.
        scelta[std::clamp(l.foglio, 1, 4) - 1]->setChecked(true);
        // This has to come before the sheet height is set, because for the standard sheets it
        // resets that field to zero.
        scegli_foglio();
    }
    if (righe_lette >= 2) ui->text25->imposta_valore(l.altezza_foglio);
    if (righe_lette >= 3) ui->text1->imposta_valore(double(l.colonne));
    if (righe_lette >= 4) ui->text2->imposta_valore(double(l.righe));
    campo_importo* lunghezze[] = {ui->text3, ui->text4, ui->text5, ui->text6};
    const double valori[] = {l.larghezza, l.altezza, l.margine_sinistro, l.margine_alto};
    // Values 5 to 8 are the label's width and height and the left and top margins, in the order of
    // the two arrays.
    for (int i = 0; i < 4; ++i)
        if (righe_lette >= 5 + i) lunghezze[i]->imposta_valore(valori[i]);
    if (righe_lette >= 9) carattere_.setFamily(l.carattere);
    if (righe_lette >= 10) {
        carattere_.setPointSizeF(l.dimensione);
        mostra_carattere();
    }
    if (righe_lette >= 11) carattere_.setBold(l.grassetto);
    if (righe_lette >= 12) carattere_.setItalic(l.corsivo);
    if (righe_lette >= 13) carattere_.setStrikeOut(l.barrato);
    if (righe_lette >= 14) carattere_.setUnderline(l.sottolineato);
    if (righe_lette >= 15) ui->combo1->setCurrentIndex(l.allineamento);
    QLineEdit* testi[] = {ui->testo1, ui->testo2, ui->testo3, ui->testo4, ui->testo5};
    // Values 16 to 20 are the five text lines. value(i) gives an empty string if the list is
    // shorter than five.
    for (int i = 0; i < 5; ++i)
        if (righe_lette >= 16 + i) testi[i]->setText(l.testo.value(i));
}

// The label takes the chosen family but keeps its own size and style, so a large font does not
// upset the form. The size is written with a decimal comma: 10.5 shows as "10,5", and 10 as "10".
void ETIC::mostra_carattere() {
    const double d = carattere_.pointSizeF();
    ui->Label2->setText(carattere_.family() + "  " + QString::number(d, 'g', 15).replace('.', ','));
    QFont f = ui->Label2->font();
    f.setFamily(carattere_.family());
    ui->Label2->setFont(f);
}

void ETIC::scegli_foglio() {
    const bool personale = ui->Option11->isChecked();
    // The height belongs to the custom sheet alone. Clearing it here means that going back to the
    // custom sheet asks for a new one, since stampa() refuses zero.
    if (!personale) ui->text25->imposta_valore(0.0);
    ui->text25->setEnabled(personale);
}

// Three sources share the form. Typed text enables the five lines and closes the names tab; the
// other two open that tab and lock the lines. Within the tab, suppliers use List3 without the
// co-owner and duplicate controls, and owners and tenants use List1 and List2.
void ETIC::scegli_fonte() {
    const bool manuale = ui->Option1->isChecked();
    const bool fornitori = ui->option12->isChecked();
    for (QLineEdit* t : {ui->testo1, ui->testo2, ui->testo3, ui->testo4, ui->testo5})
        t->setEnabled(manuale);
    ui->Option6->setEnabled(manuale);
    ui->Option7->setEnabled(!manuale);
    // Option6 and Option7 follow the source, since just one of them is enabled at a time. Checking
    // Option7 also sets the count to 1 through its toggled handler.
    if (manuale)
        ui->Option6->setChecked(true);
    else
        ui->Option7->setChecked(true);
    ui->Label13->setText(manuale ? "Numero totale:" : "Numero per nominativo:");
    ui->TabPro1->setTabEnabled(1, !manuale);
    // The names tab is disabled for typed text, so its lists and heading can stay as they were.
    if (manuale) return;
    ui->gruppoRiquadro->setVisible(!fornitori);
    for (QWidget* w : {static_cast<QWidget*>(ui->check2), static_cast<QWidget*>(ui->command6),
                       static_cast<QWidget*>(ui->command7)})
        w->setVisible(!fornitori);
    if (fornitori) {
        ui->Label7->setText("  Fornitore");
        ui->List1->hide();
        ui->List2->hide();
        ui->List3->show();
        // The suppliers are read again at each choice of this source, so an earlier selection
        // among them is lost.
        carica_fornitori();
    } else {
        ui->Label7->setText(intestazione_destinatari(rec_condo.supercondominio == 1));
        // Both lists are shown again, which undoes command6: with List2 visible, printing takes
        // the names from it.
        ui->List1->show();
        ui->List2->show();
        ui->List3->hide();
    }
}

void ETIC::scegli_carattere() {
    QFontDialog d(carattere_, this);
    d.setObjectName("CommonDialog1");
    // A cancel keeps the font the labels had.
    if (utente().modale(d) == QDialog::Accepted) carattere_ = d.currentFont();
    mostra_carattere();
}

// The extension is added before any check, so that the questions and messages below are about the
// name really written: "prova" becomes "prova.eti", while "PROVA.ETI" is kept as it is.
void ETIC::salva_layout() {
    const QString file = utente().file_da_salvare(this, "Salva", QString(), "*.eti (*.eti)");
    if (file.isEmpty()) return;
    // A folder's name (ending with "/") takes no extension: it is refused as a folder.
    const bool completo = file.endsWith(".eti", Qt::CaseInsensitive) || file.endsWith('/');
    const QString eti = completo ? file : file + ".eti";
    // The dialog asked about the name as typed: a layout that the extension
    // added now names is not replaced unasked.
    if (!completo && QFileInfo::exists(eti) &&
        messaggio(nome_leggibile(eti) + " esiste già.\nSostituirlo?", 36, "Salva") != 6)
        return;
    if (!file_scrivibile(eti)) return;
    QString motivo;
    if (!salva_layout_eti(eti, layout(), &motivo))
        messaggio("Impossibile salvare il file: " + nome_leggibile(eti) + " (" + motivo + ")", 48, "");
}

void ETIC::apri_layout() {
    const QString file = utente().file_da_aprire(this, "Apri", QString(), "*.eti (*.eti)");
    if (file.isEmpty()) return;
    // Reading starts from the current layout, so values the file does not supply are those on the
    // form.
    LayoutEtichette l = layout();
    applica(l, 0);
    QString motivo;
    const int lette = carica_layout_eti(file, l, &motivo);
    // A reason given by the reader means failure, and then the form is left untouched.
    if (!motivo.isEmpty()) {
        messaggio("Impossibile aprire il file: " + nome_leggibile(file) + " (" + motivo + ")", 48, "");
        return;
    }
    applica(l, lette);
}

void ETIC::anteprima() {
    anteprima_etichette(*stampa_, layout());
    ui->VSPrinter1->mostra(stampa_.get());
}

void ETIC::scegli_destinatari() {
    // With neither option5 nor Option4 checked the group is owners and tenants together, which is
    // also the starting choice made in the constructor.
    const GruppoDestinatari g = ui->option5->isChecked()   ? GruppoDestinatari::Proprietari
                                : ui->Option4->isChecked() ? GruppoDestinatari::Inquilini
                                                           : GruppoDestinatari::Entrambi;
    // As in the letters' picker: co-owners only for owners, the units' order on view again.
    ui->check2->setEnabled(g != GruppoDestinatari::Inquilini);
    carica_liste_destinatari(ui->List2, ui->List1, g, ui->check2->isChecked());
}

void ETIC::elimina_nominativi_doppi() {
    utente().clessidra(true);
    // The leading :: calls the free function, which works on one list; the plain name would find
    // this method. Both lists are treated, so they stay in step whichever is on view.
    for (QListWidget* l : {ui->List1, ui->List2})
        ::elimina_nominativi_doppi(l);
    utente().clessidra(false);
}

void ETIC::carica_fornitori() {
    utente().clessidra(true);
    ui->List3->clear();
    // The :: is needed here too, because the method hides the free function of the same name.
    ui->List3->addItems(::carica_fornitori());
    seleziona_tutte(ui->List3);
    utente().clessidra(false);
}

QStringList ETIC::codici_scelti(QListWidget* lista) const {
    return codici_selezionati(lista);
}

// Checks run in a fixed order and stop at the first missing value: sheet height, columns, rows.
// The height is asked for just with the custom sheet. A count of zero ends without a message,
// before the other checks.
void ETIC::stampa() {
    const LayoutEtichette l = layout();
    if (ui->text7->valore_double() == 0) return;
    const char* mancante = nullptr;
    QWidget* campo = nullptr; // the field the message names, which takes the focus
    if (l.foglio == 4 && l.altezza_foglio == 0) {
        mancante = "Non è stato inserita l'altezza del foglio personalizzato";
        campo = ui->text25;
    } else if (l.colonne == 0) {
        mancante = "Non è stato inserito il numero di colonne";
        campo = ui->text1;
    } else if (l.righe == 0) {
        mancante = "Non è stato inserito il numero di righe";
        campo = ui->text2;
    }
    if (mancante) {
        beep();
        messaggio(mancante, 48, QString());
        fuoco_dopo_rifiuto(this, mancante, campo);
        return;
    }
    if (ui->Option1->isChecked())
        stampa_etichette_manuali();
    else
        stampa_etichette_elenco();
}

void ETIC::stampa_etichette_manuali() {
    // The printer is chosen before the hourglass is shown, and a cancel returns with nothing laid
    // out.
    if (!stampa_->dialogo_stampante(this)) return;
    const LayoutEtichette l = layout();
    const QString etichetta = unisci_righe_etichetta(l.testo);
    QStringList testi;
    // The count is a total here, so the same text is repeated that many times: 24 gives 24 equal
    // labels.
    for (int i = 0, n = int(ui->text7->valore_double()); i < n; ++i)
        testi << etichetta;
    utente().clessidra(true);
    imposta_foglio_etichette(*stampa_, l, false);
    stampa_etichette(*stampa_, l, testi);
    utente().clessidra(false);
}

void ETIC::stampa_etichette_elenco() {
    const bool fornitori = ui->option12->isChecked();
    // isHidden() reports a list hidden by its own hide(), whatever tab is in front. isVisible()
    // would be false for a list on a tab that is not current, and the wrong list would be printed.
    QListWidget* lista = fornitori ? ui->List3 : ui->List2->isHidden() ? ui->List1 : ui->List2;
    const QStringList codici = codici_scelti(lista);
    // In list mode the count multiplies the chosen names: 300 names at 20 each are 6000 labels.
    // The product is compared with the bound before the printer dialog opens.
    const int per_nominativo = int(ui->text7->valore_double());
    // The labels are held in memory and laid out at once: a bound keeps a run printable.
    if (qint64(codici.size()) * per_nominativo > MASSIMO_ETICHETTE) {
        beep();
        messaggio(QString("Non si possono stampare più di %1 etichette in una volta").arg(MASSIMO_ETICHETTE),
                  48, QString());
        return;
    }
    if (!stampa_->dialogo_stampante(this)) return;
    utente().clessidra(true);
    const QStringList testi = fornitori ? prepara_etichette_fornitori(codici, per_nominativo)
                                        : prepara_etichette_nominativi(codici, per_nominativo);
    const LayoutEtichette l = layout();
    imposta_foglio_etichette(*stampa_, l, false);
    stampa_etichette(*stampa_, l, testi);
    utente().clessidra(false);
}
