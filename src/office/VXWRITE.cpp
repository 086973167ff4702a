#include "VXWRITE.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextFrame>

#include "DialogoCerca.h"
#include "TestoDocumento.h"
#include "WRITE1.h"
#include "WRITE5.h"
#include "Write4.h"
#include "archivi.h"
#include "campo_importo.h"
#include "cartelle.h"
#include "contesto.h"
#include "documento_testo.h"
#include "finestra.h"
#include "finestre.h"
#include "frmPageDlg.h"
#include "icone_strumenti.h"
#include "persone.h"
#include "stampa_testo.h"
#include "stampanti.h"
#include "ui_VXWRITE.h"
#include "unione.h"
#include "utente.h"

REGISTRA_FINESTRA("v2", VXWRITE);

std::int16_t VXWRITE::stato_tasto_ins = 0;

namespace vxwrite {

VXWRITE* istanza = nullptr;

const QString FILTRO_APRI = "VelmoraWrite (*.kdz);;Verbali (*.ver);;Rich Text Format (*.rtf);;"
                            "Hypertext Markup Language (*.htm *.html);;Solo testo (*.txt)";
const QString FILTRO_SALVA = "VelmoraWrite (*.kdz);;Verbale (*.ver);;Rich Text Format (*.rtf);;"
                             "Hypertext Markup Language (*.htm *.html);;Solo testo (*.txt)";

// The save dialog's kinds with the document's own first, so that the dialog
// lists the files of its kind (a minute among the minutes).
QString filtro_salvataggio(const QString& estensione) {
    QStringList tipi = FILTRO_SALVA.split(";;");
    const QString schema = "*" + estensione.toLower();
    for (qsizetype i = 0; i < tipi.size(); ++i) {
        const QString schemi = tipi[i].section('(', 1).chopped(1);
        if (schemi.split(' ').contains(schema)) {
            tipi.move(i, 0);
            break;
        }
    }
    return tipi.join(";;");
}

// The person of a code, read from "pp" into its read buffer.
bool leggi_persona_codice(const QString& codice, Persona& p) {
    apri_pp();
    const bool trovata = VmxGetEsatto(h_pp, 0, codice, rec_pp) == vmx::VMX_OK;
    chiudi_pp();
    if (trovata) p = rec_pp;
    return trovata;
}

} // namespace vxwrite

struct VXWRITE::LavoroCircolari {
    QPrinter stampante{QPrinter::HighResolution};
    // The run's PDF file, written beside its name and put in place at the end.
    std::unique_ptr<StampaInFile> file;
    QPainter pittore;
    bool pdf = false;
    bool foglio_usato = false;
    bool errore = false;
    // The merge the print copy still holds: the next letter merges over it,
    // so that the copy is laid out once per letter; the end of the run restores it.
    CampiSalvati unione;
    int lettere = 0;
};

VXWRITE::VXWRITE(QWidget* padre) : QWidget(padre), ui(std::make_unique<Ui::VXWRITE>()) {
    ui->setupUi(this);
    vxwrite::istanza = this;
    ui->Label1->hide();
    prepara_finestra(this);
    colloca_in_alto_a_sinistra(this);
    ui->VWRuler1->collega(ui->VisualWriter1);
    ui->VWStatusBar1->collega(ui->VisualWriter1);
    ui->VWButtonBar1->collega(ui->VisualWriter1, ui->VWRuler1);
    for (int n = 1; n <= 16; ++n) {
        auto* b = findChild<QToolButton*>(QString("CSCmdBtn%1").arg(n));
        b->setIcon(icona_strumento(n));
        b->setIconSize(QSize(20, 20));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    ui->CSCmdBtn13->setCheckable(true);
    for (const char* z : {"20", "30", "40", "50", "60", "70", "80", "90", "100", "125", "150", "200"})
        ui->combo1->addItem(z);
    connect(ui->combo1, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { ui->VisualWriter1->imposta_zoom(t.toInt()); });
    if (ui->combo2->lineEdit()) {
        // A chosen person shows its name, not the code at the end of the line.
        connect(ui->combo2, &QComboBox::activated, this,
                [this] { ui->combo2->lineEdit()->setCursorPosition(0); });
    }
    // The list is as wide as its lines.
    ui->combo2->view()->setMinimumWidth(ui->combo2->fontMetrics().horizontalAdvance(QString(66, 'M')));
    ui->VisualWriter1->installEventFilter(this);
    // A right click opens the document's menu in the text and nothing anywhere
    // else in the window: its lists and boxes keep no menu of the toolkit's.
    // A choice list hands the click to its line with the toolkit's menu: both refuse it.
    for (QWidget* campo : findChildren<QWidget*>())
        if ((qobject_cast<QLineEdit*>(campo) || qobject_cast<QComboBox*>(campo)) &&
            !ui->VisualWriter1->isAncestorOf(campo))
            campo->setContextMenuPolicy(Qt::NoContextMenu);
    connect(ui->VisualWriter1, &TestoDocumento::testo_cambiato, this, &VXWRITE::documento_cambiato);
    connect(ui->VisualWriter1, &TestoDocumento::menu_richiesto, this, [] { mostra_menu_documento(); });

    connect(ui->CSCmdBtn1, &QToolButton::clicked, this, &VXWRITE::CSCmdBtn1_Click);
    connect(ui->CSCmdBtn2, &QToolButton::clicked, this, &VXWRITE::CSCmdBtn2_Click);
    connect(ui->CSCmdBtn3, &QToolButton::clicked, this, &VXWRITE::CSCmdBtn3_Click);
    connect(ui->CSCmdBtn4, &QToolButton::clicked, this, &VXWRITE::CSCmdBtn4_Click);
    connect(ui->CSCmdBtn5, &QToolButton::clicked, this, &VXWRITE::CSCmdBtn5_Click);
    const std::pair<QToolButton*, int> pulsanti_appunti[] = {
        {ui->CSCmdBtn6, 1}, {ui->CSCmdBtn7, 2}, {ui->CSCmdBtn8, 3}};
    for (auto [b, codice] : pulsanti_appunti)
        connect(b, &QToolButton::clicked, this, [this, codice = codice] {
            dai_fuoco();
            appunti(codice);
        });
    connect(ui->CSCmdBtn9, &QToolButton::clicked, this, [this] {
        dai_fuoco();
        ui->VisualWriter1->annulla();
        dai_fuoco();
    });
    connect(ui->CSCmdBtn10, &QToolButton::clicked, this, [this] {
        dai_fuoco();
        ui->VisualWriter1->ripristina();
        dai_fuoco();
    });
    connect(ui->CSCmdBtn11, &QToolButton::clicked, this, &VXWRITE::CSCmdBtn11_Click);
    connect(ui->CSCmdBtn12, &QToolButton::clicked, this, &VXWRITE::CSCmdBtn12_Click);
    connect(ui->CSCmdBtn13, &QToolButton::clicked, this, &VXWRITE::CSCmdBtn13_Click);
    connect(ui->CSCmdBtn14, &QToolButton::clicked, this, &VXWRITE::CSCmdBtn14_Click);
    connect(ui->CSCmdBtn15, &QToolButton::clicked, this, &VXWRITE::CSCmdBtn15_Click);
    connect(ui->CSCmdBtn16, &QToolButton::clicked, this, [this] {
        ui->VisualWriter1->bordi_tabella();
        dai_fuoco();
    });
    imposta_documento_popup(this);
    carica_finestra();
}

QSize VXWRITE::sizeHint() const {
    // 11000 twips wide, as high as the main window leaves room for.
    int alto = twip_in_pixel(8400);
    if (QMdiArea* area = area_finestre()) alto = std::min(alto, area->viewport()->height() - 40);
    return QSize(twip_in_pixel(11000), std::max(alto, 300));
}

void VXWRITE::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    dai_fuoco();
}

VXWRITE::~VXWRITE() {
    if (documento_popup() == this) imposta_documento_popup(nullptr);
    if (vxwrite::istanza == this) vxwrite::istanza = nullptr;
}

VXWRITE* VXWRITE::aperto() {
    return vxwrite::istanza;
}

TestoDocumento* VXWRITE::VisualWriter1() const {
    return ui->VisualWriter1;
}

QLabel* VXWRITE::Label1() const {
    return ui->Label1;
}

// What every load of the window does: an empty document, zoom 100, control
// characters hidden, no tab stops, the persons of the management, no path.
void VXWRITE::carica_finestra() {
    ui->VisualWriter1->sostituisci_documento(TestoDocumento::nuovo_documento(), ui->VisualWriter1->pagina());
    ui->combo1->setCurrentIndex(8);
    ui->VisualWriter1->imposta_zoom(100);
    caratteri_controllo = 0;
    ui->VisualWriter1->mostra_caratteri_controllo(false);
    ui->CSCmdBtn13->setChecked(false);
    for (int n = 14; n >= 1; --n)
        ui->VisualWriter1->imposta_tabulazione(n, 0);
    riempi_persone();
    percorso_documento.clear();
    testo_variato = 0;
    imposta_titolo();
    dai_fuoco();
}

void VXWRITE::riempi_persone() {
    ui->combo2->clear();
    QStringList voci;
    for (const VocePersona& p : elenco_persone())
        // The name filled to its 30 characters, so every code stands in one column.
        voci << p.nominativo.trimmed().leftJustified(30) + QString(30, ' ') + p.codice;
    // In one step: a list tells its views of each entry added alone.
    ui->combo2->addItems(voci);
    ui->combo2->setCurrentIndex(-1);
    ui->combo2->setEditText("Nominativo");
}

void VXWRITE::imposta_titolo() {
    setWindowTitle(percorso_documento.isEmpty() ? "VelmoraWrite"
                                                : "VelmoraWrite (" + percorso_documento + ")");
}

void VXWRITE::documento_cambiato() {
    testo_variato = ui->VisualWriter1->documento()->isEmpty() ? 0 : 1;
}

void VXWRITE::dai_fuoco() {
    ui->VisualWriter1->dai_fuoco();
}

void VXWRITE::appunti(int codice) {
    ui->VisualWriter1->appunti(codice);
}

void VXWRITE::seleziona(int inizio, int lunghezza) {
    ui->VisualWriter1->seleziona(inizio, lunghezza);
}

QString VXWRITE::testo() const {
    return ui->VisualWriter1->testo();
}

void VXWRITE::cerca(int codice) {
    DialogoCerca d(ui->VisualWriter1, codice == 2, this);
    mostra_dialogo(d);
    dai_fuoco();
}

void VXWRITE::inserisci_campo(const QString& testo) {
    ui->VisualWriter1->inserisci_campo(testo);
}

void VXWRITE::invia_a() {
    WRITE5 d(this);
    mostra_dialogo(d);
}

// ------------------------------------------------------------------ documents

bool VXWRITE::chiedi_salvataggio() {
    if (testo_variato != 1) return true;
    // Esc, or the box closed, withdraws the command: the document stays.
    const int risposta =
        domanda_annullabile("Il testo è stato variato.\n\rVuoi salvare?", 36, "VelmoraWrite");
    if (risposta == 7) return true;
    if (risposta != 6) return false;
    // A save the user cancels, or that fails, keeps the document here.
    return salva();
}

void VXWRITE::CSCmdBtn1_Click() {
    if (!chiedi_salvataggio()) return;
    carica_finestra();
    dai_fuoco();
}

void VXWRITE::CSCmdBtn2_Click() {
    if (!chiedi_salvataggio()) {
        flag_verbale = 0;
        return;
    }
    if (flag_verbale == 0) {
        QString percorso;
        apri_documento(percorso);
    } else {
        QString percorso = percorso_verbale;
        apri_documento(percorso);
    }
    flag_verbale = 0;
}

void VXWRITE::apri_documento(QString& percorso) {
    const QString nome_prima = ultimo_nome_dialogo_;
    if (percorso.isEmpty()) {
        const QString scelto = utente().file_da_aprire(this, "Apri", cartella_dati, vxwrite::FILTRO_APRI);
        if (scelto.isEmpty()) return;
        ultimo_nome_dialogo_ = scelto;
        percorso = scelto;
    }
    if (percorso.size() >= 2 && percorso.startsWith('"') && percorso.endsWith('"'))
        percorso = percorso.mid(1, percorso.size() - 2);
    // A file refused leaves "Salva" proposing what it proposed for the document shown.
    if (!carica_documento(percorso, formato_apertura(percorso))) ultimo_nome_dialogo_ = nome_prima;
}

bool VXWRITE::carica_documento(const QString& percorso, std::int16_t formato) {
    std::unique_ptr<DocumentoProtetto> nuovo(TestoDocumento::nuovo_documento());
    // Once the file is known to be whole the document on screen goes, with
    // its pictures, before the new one's are decoded: one document's pictures
    // at a time, never two.
    bool liberato = false;
    const auto libera = [this, &liberato] {
        copia_stampa_.reset();
        copia_di_ = nullptr;
        ui->VisualWriter1->sostituisci_documento(TestoDocumento::nuovo_documento(),
                                                 ui->VisualWriter1->pagina());
        liberato = true;
    };
    FileLetto letto;
    const bool in_memoria =
        entro_la_memoria("Memoria insufficiente: il file " + percorso + " non è stato aperto.", [&] {
            LetturaLunga lettura(percorso, QStringLiteral("Apertura"));
            letto = leggi_file_documento(percorso, formato, flag_verbale == 1, *nuovo, lettura.avanzamento(),
                                         libera);
        });
    if (!in_memoria) {
        // The document shown went for the new one: the window no longer shows that file.
        if (liberato) {
            percorso_documento.clear();
            testo_variato = 0;
            imposta_titolo();
        }
        return false;
    }
    const QString errore = letto.esito == EsitoFile::NonApribile  ? "Impossibile aprire il file: "
                           : letto.esito == EsitoFile::TipoErrato ? "Tipo di file errato: "
                           : letto.esito == EsitoFile::Fatto      ? QString()
                                                                  : "Impossibile caricare il file: ";
    if (!errore.isEmpty()) {
        // The document on screen, its path and page stay as they were.
        messaggio(errore + percorso + (letto.motivo.isEmpty() ? QString() : " (" + letto.motivo + ")"), 48,
                  "");
        return false;
    }
    PaginaDocumento pagina = ui->VisualWriter1->pagina();
    if (formato == FORMATO_DOCUMENTO) {
        pagina = letto.pagina;
        if (letto.intestazione == INTESTAZIONE_CON_PAGINA) pagina_documento = letto.pagina;
    } else if (formato != FORMATO_TESTO) {
        const PaginaRtf& f = letto.pagina_file;
        if (f.larghezza > 0) pagina.larghezza = f.larghezza;
        if (f.altezza > 0) pagina.altezza = f.altezza;
        if (f.sinistro > 0) pagina.margine_sinistro = f.sinistro;
        if (f.superiore > 0) pagina.margine_superiore = f.superiore;
        if (f.destro > 0) pagina.margine_destro = f.destro;
        if (f.inferiore > 0) pagina.margine_inferiore = f.inferiore;
    }
    ui->VisualWriter1->sostituisci_documento(nuovo.release(), pagina);
    // A document opened shows its first page, where its caret is, whatever
    // place the one before was scrolled to.
    for (QScrollBar* barra :
         {ui->VisualWriter1->horizontalScrollBar(), ui->VisualWriter1->verticalScrollBar()})
        barra->setValue(barra->minimum());
    percorso_documento = percorso;
    // The document on screen is the file: nothing to save yet.
    testo_variato = 0;
    imposta_titolo();
    if (!letto.mancanti.vuoto()) messaggio(testo_immagini_mancanti(percorso, letto.mancanti), 48, "");
    dai_fuoco();
    return true;
}

QString VXWRITE::scegli_file_salvataggio(bool* estensione_aggiunta) {
    QString estensione = ".kdz";
    QString proposto = ultimo_nome_dialogo_;
    if (percorso_documento.size() >= 5) {
        // The document's own extension, dot included ("….kdz" gives ".kdz");
        // a name without one keeps ".kdz" and is proposed whole.
        const QString suffisso = QFileInfo(percorso_documento).suffix();
        if (!suffisso.isEmpty()) estensione = "." + suffisso;
        proposto = suffisso.isEmpty() ? percorso_documento : percorso_documento.chopped(estensione.size());
    }
    // Nothing to propose: the dialog starts in the data folder (one's own, for one who cannot write it).
    QString scelto = utente().file_da_salvare(
        this, "Salva", proposta_salvataggio(proposto.isEmpty() ? cartella_dati : proposto),
        vxwrite::filtro_salvataggio(estensione));
    if (scelto.isEmpty()) return {};
    // A name typed without an extension takes the default one; a folder's
    // name (ending with "/") takes none, and is refused as a folder.
    if (QFileInfo(scelto).suffix().isEmpty() && !scelto.endsWith('/')) {
        scelto += estensione;
        if (estensione_aggiunta) *estensione_aggiunta = true;
    }
    ultimo_nome_dialogo_ = scelto;
    return scelto;
}

void VXWRITE::CSCmdBtn3_Click() {
    salva();
}

bool VXWRITE::salva() {
    bool estensione_aggiunta = false;
    QString percorso = scegli_file_salvataggio(&estensione_aggiunta);
    if (percorso.isEmpty()) return false;
    // The dialog asked about the name as typed: a file that the extension
    // added now names is not replaced unasked.
    bool chiesto = !estensione_aggiunta;
    if (percorso.right(3).toUpper() == "VER") {
        // One who reads only keeps no minute in the office's folder: refused before anything else.
        if (const QString rifiuto =
                rifiuto_file_dei_dati(cartella_dati + "Verbali/" + QFileInfo(percorso).fileName());
            !rifiuto.isEmpty()) {
            rifiuto_archivi(rifiuto, TITOLO_REGISTRAZIONE_RIFIUTATA);
            return false;
        }
        const QString cartella = cartella_minute();
        if (cartella.isEmpty()) return false;
        const bool dentro = percorso.toUpper().startsWith(cartella.toUpper());
        if (!dentro) {
            beep();
            if (messaggio(
                    "Il documento è stato chiesto di salvarlo come Verbale. Verrà salvato nella cartella "
                    "predefinita contenente i verbali.",
                    49, "") != 1)
                return false;
        }
        const QString nel_verbali = cartella + QFileInfo(percorso).fileName();
        // A minute of that name is never replaced unasked.
        if (!dentro && QFileInfo::exists(nel_verbali) &&
            messaggio("Nella cartella dei verbali esiste già il file " + nel_verbali + ". Sostituirlo?", 36,
                      "VelmoraWrite") != 6)
            return false;
        chiesto = chiesto || !dentro;
        percorso = nel_verbali;
    }
    if (!chiesto && QFileInfo::exists(percorso) &&
        messaggio(nome_leggibile(percorso) + " esiste già.\nSostituirlo?", 36, "Salva") != 6)
        return false;
    if (!file_scrivibile(percorso)) return false;
    QString motivo;
    EsitoFile esito = EsitoFile::NonScrivibile;
    // Nothing is written unless it is written whole: the file of that name stays as it was.
    if (!entro_la_memoria(
            "Memoria insufficiente: il file " + nome_leggibile(percorso) + " non è stato salvato.", [&] {
                // Large pictures take a while to encode: the work is shown as a read is.
                LetturaLunga salvataggio(percorso, QStringLiteral("Salvataggio"));
                esito = scrivi_file_documento(percorso, formato_salvataggio(percorso),
                                              *ui->VisualWriter1->documento(), ui->VisualWriter1->pagina(),
                                              &motivo, salvataggio.avanzamento());
            }))
        return false;
    // The messages name the file and say why; a file that could not be made or opened, as every refused save.
    if (esito == EsitoFile::NonApribile) {
        messaggio(testo_scrittura_rifiutata(percorso, motivo), 48, "");
        return false;
    }
    if (esito != EsitoFile::Fatto) {
        messaggio("Impossibile salvare il file: " + nome_leggibile(percorso) + " (" + motivo + ")", 48, "");
        return false;
    }
    testo_variato = 0;
    percorso_documento = percorso;
    imposta_titolo();
    return true;
}

void VXWRITE::closeEvent(QCloseEvent* e) {
    if (!chiedi_salvataggio()) {
        e->ignore();
        return;
    }
    testo_variato = 0;
    percorso_documento.clear();
    e->accept();
}

// ------------------------------------------------------------------ insertions and page

void VXWRITE::vxwrite_inserisci_immagine() {
    const QString file =
        utente().file_da_aprire(this, "Inserisci immagine", QString(),
                                "Windows Bitmap(.BMP) (*.bmp);;Graphics Interchange Format(.GIF) (*.gif);;"
                                "Tagged Image Format(.TIF) (*.tif *.tiff);;Windows Metafile(.WMF) (*.wmf)");
    if (file.isEmpty()) return;
    // A picture that cannot be decoded is passed over in silence; a file
    // that is no picture file at all (a FIFO, a device …) is named.
    QString motivo;
    bool inserita;
    {
        // A large picture takes a moment to decode.
        LetturaLunga lettura(file);
        inserita = ui->VisualWriter1->inserisci_immagine(file, &motivo);
    }
    if (!inserita && !motivo.isEmpty())
        messaggio("Non è possibile inserire il file: " + file + " (" + motivo + ")", 48, "");
}

void VXWRITE::Inserisci_testo() {
    const QString file =
        utente().file_da_aprire(this, "Inserisci testo", QString(), "Text (*.txt);;RTF (*.rtf)");
    if (file.isEmpty()) return;
    ultimo_nome_dialogo_ = file;
    QString motivo;
    ImmaginiMancanti mancanti;
    bool inserito;
    {
        LetturaLunga lettura(file);
        inserito = ui->VisualWriter1->inserisci_file(file, file.right(3).toUpper() == "RTF", &motivo,
                                                     lettura.avanzamento(), &mancanti);
    }
    if (!inserito)
        messaggio("Non è possibile inserire il file: " + file +
                      (motivo.isEmpty() ? QString() : " (" + motivo + ")"),
                  48, "");
    else if (!mancanti.vuoto())
        messaggio(testo_immagini_mancanti(file, mancanti), 48, "");
}

void VXWRITE::vxwrite_dialog1() {
    const PaginaDocumento p = ui->VisualWriter1->pagina();
    pagina_documento.margine_sinistro = p.margine_sinistro;
    pagina_documento.margine_superiore = p.margine_superiore;
    pagina_documento.margine_destro = p.margine_destro;
    pagina_documento.margine_inferiore = p.margine_inferiore;
    pagina_documento.larghezza = p.larghezza;
    pagina_documento.altezza = p.altezza;
    frmPageDlg d(this);
    mostra_dialogo(d);
    ui->VisualWriter1->imposta_pagina(pagina_documento);
}

void VXWRITE::CSCmdBtn5_Click() {
    WRITE1 d(this);
    mostra_dialogo(d);
}

void VXWRITE::CSCmdBtn11_Click() {
    QColorDialog d(Qt::black, this);
    d.setObjectName("dialogoColore");
    if (utente().modale(d) != QDialog::Accepted) return;
    dai_fuoco();
    ui->VisualWriter1->imposta_colore_testo(d.currentColor());
}

void VXWRITE::CSCmdBtn12_Click() {
    QColorDialog d(Qt::white, this);
    d.setObjectName("dialogoColore");
    if (utente().modale(d) != QDialog::Accepted) return;
    dai_fuoco();
    ui->VisualWriter1->imposta_colore_sfondo(d.currentColor());
}

void VXWRITE::CSCmdBtn13_Click() {
    if (caratteri_controllo == 0) {
        ui->VisualWriter1->mostra_caratteri_controllo(true);
        ui->CSCmdBtn13->setProperty("valore", 0);
        caratteri_controllo = 1;
    } else {
        ui->VisualWriter1->mostra_caratteri_controllo(false);
        ui->CSCmdBtn13->setProperty("valore", 1);
        caratteri_controllo = 0;
    }
    ui->CSCmdBtn13->setChecked(caratteri_controllo == 1);
    dai_fuoco();
}

void VXWRITE::CSCmdBtn15_Click() {
    Write4 d(ui->VisualWriter1, this);
    mostra_dialogo(d);
    dai_fuoco();
}

bool VXWRITE::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == ui->VisualWriter1 && k->key() == Qt::Key_Insert && k->modifiers() == Qt::NoModifier) {
            ui->VisualWriter1->imposta_sovrascrittura(stato_tasto_ins == 0);
            stato_tasto_ins = stato_tasto_ins == 0 ? 1 : 0;
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ------------------------------------------------------------------ merge and printing

bool VXWRITE::persona_scelta(Persona& p) const {
    const QString testo = ui->combo2->currentText();
    if (testo.isEmpty()) return false;
    // A code that names no person (the box's own text, a typed text, a person
    // deleted meanwhile) merges nothing.
    return vxwrite::leggi_persona_codice(testo.right(5), p);
}

void VXWRITE::CSCmdBtn14_Click() {
    if (ui->combo2->currentText().isEmpty()) return;
    Persona p;
    if (!persona_scelta(p)) return;
    QTextCursor c(ui->VisualWriter1->documento());
    c.beginEditBlock();
    unisci_persona(*ui->VisualWriter1->documento(), p);
    c.endEditBlock();
}

QTextDocument& VXWRITE::copia_per_stampa() {
    QTextDocument* doc = ui->VisualWriter1->documento();
    const PaginaDocumento pagina = ui->VisualWriter1->pagina();
    if (!copia_stampa_ || copia_di_ != doc || revisione_copia_ != doc->revision() ||
        !(pagina_copia_ == pagina)) {
        copia_stampa_.reset(doc->clone());
        // Its pictures are kept under the names the document resolves, their own bytes with them.
        copia_stampa_->setBaseUrl(doc->baseUrl());
        copia_codifiche(*doc, *copia_stampa_);
        copia_stampa_->setUndoRedoEnabled(false);
        copia_stampa_->setPageSize(doc->pageSize());
        copia_stampa_->rootFrame()->setFrameFormat(doc->rootFrame()->frameFormat());
        QTextOption o = copia_stampa_->defaultTextOption();
        o.setFlags(o.flags() &
                   ~(QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators |
                     QTextOption::ShowDocumentTerminator));
        copia_stampa_->setDefaultTextOption(o);
        copia_di_ = doc;
        revisione_copia_ = doc->revision();
        pagina_copia_ = pagina;
    }
    return *copia_stampa_;
}

void VXWRITE::CSCmdBtn4_Click() {
    QTextDocument& copia = copia_per_stampa();
    QPrinter stampante(QPrinter::HighResolution);
    const int n = copia.pageCount();
    const auto prepara = [&](QPrinter& s) {
        prepara_stampante_pagina(s, ui->VisualWriter1->pagina());
        s.setFromTo(1, n);
        s.setCopyCount(1);
    };
    if (!scegli_stampante_programma(stampante, this, prepara)) return;
    Persona p;
    CampiSalvati salvati;
    if (persona_scelta(p)) salvati = unisci_persona(copia, p);
    int da = 1, a = copia.pageCount();
    if (stampante.printRange() == QPrinter::PageRange && stampante.fromPage() > 0) {
        da = stampante.fromPage();
        a = std::min(stampante.toPage(), a);
    }
    const int copie = stampante.supportsMultipleCopies() ? 1 : std::max(1, stampante.copyCount());
    StampaInFile file(stampante);
    bool stampato = false;
    {
        // A letter of photos takes seconds to print: the wait says what it is.
        LetturaLunga lavoro = LetturaLunga::in_corso(QStringLiteral("Stampa in corso…"));
        stampato = file.pronta() && stampa_documento_testo(copia, stampante, da, a, copie, lavoro.avanzamento());
    }
    // The copy gets its fields back whatever the print did.
    ripristina_campi(copia, salvati);
    file.concludi(stampato);
}

void VXWRITE::inizia_circolari() {
    lavoro_ = std::make_unique<LavoroCircolari>();
    QPrinter& s = lavoro_->stampante;
    // The PDF printer's file is taken by the first letter: a run without one leaves none.
    const QString nome = stampante_corrente();
    if (nome == STAMPANTE_PDF || !configura_stampante(s, nome)) s.setOutputFormat(QPrinter::PdfFormat);
    prepara_stampante_pagina(s, ui->VisualWriter1->pagina());
    lavoro_->pdf = s.outputFormat() == QPrinter::PdfFormat;
}

bool VXWRITE::stampa_circolare(QTextDocument& doc) {
    LavoroCircolari& l = *lavoro_;
    const int n = doc.pageCount();
    if (l.pdf) {
        // One file for the whole run, each letter on sheets of its own.
        if (!l.file) {
            l.stampante.setOutputFileName(nuovo_file_pdf());
            l.file = std::make_unique<StampaInFile>(l.stampante);
        }
        if (!l.file->pronta()) return false;
        if (!l.pittore.isActive() && !l.pittore.begin(&l.stampante)) return false;
        return stampa_pagine(l.pittore, l.stampante, doc, 1, n, 1, l.foglio_usato);
    }
    // Every recipient is a print job of its own.
    QPainter p;
    if (!p.begin(&l.stampante)) return false;
    bool usato = false;
    const bool ok = stampa_pagine(p, l.stampante, doc, 1, n, 1, usato);
    return p.end() && ok;
}

void VXWRITE::Circolare() {
    if (!lavoro_) {
        inizia_circolari();
        Circolare();
        fine_circolari();
        return;
    }
    QTextDocument& copia = copia_per_stampa();
    CampiSalvati& unione = lavoro_->unione;
    const QString codice = ui->Label1->text();
    if (!codice.isEmpty()) {
        Persona p;
        if (!vxwrite::leggi_persona_codice(codice, p)) {
            // Another person's data would go into this letter: it is left out.
            beep();
            messaggio("Il nominativo non risulta più registrato", 48, "Errore");
            return;
        }
        if (unione.testi.empty())
            unione = unisci_persona(copia, p);
        else
            riunisci_persona(copia, unione, p);
    } else {
        ripristina_campi(copia, unione);
        unione = {};
    }
    if (stampa_circolare(copia))
        ++lavoro_->lettere;
    else
        lavoro_->errore = true;
}

void VXWRITE::fine_circolari() {
    if (!lavoro_) return;
    std::unique_ptr<LavoroCircolari> l = std::move(lavoro_);
    // The copy gets its fields back whatever the prints did.
    if (copia_stampa_) ripristina_campi(*copia_stampa_, l->unione);
    if (l->pittore.isActive() && !l->pittore.end()) l->errore = true;
    // The PDF is said written, and named, only once it is whole in its place;
    // a run that printed nothing leaves no file and says nothing.
    if (l->file && (l->foglio_usato || l->errore))
        l->file->concludi(!l->errore);
    else if (l->errore)
        messaggio("Impossibile stampare il documento", 16, "Stampa");
}
