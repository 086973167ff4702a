#include "Foglio.h"
#include "cartelle.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStyle>
#include <QSysInfo>
#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

#include "FOGLIO2.h"
#include "FoglioVista.h"
#include "contesto.h"
#include "finestra.h"
#include "foglio_parametri.h"
#include "foglio_stampa.h"
#include "foglio_xlsx.h"
#include "fogliod1.h"
#include "fogliod2.h"
#include "fogliod3.h"
#include "stampanti.h"
#include "ui_Foglio.h"
#include "utente.h"

std::function<void(QWidget*)> ospita_finestra_funzione;
std::function<void()> al_menu_foglio;

namespace {
QPointer<Foglio> istanza;
constexpr int LARGHEZZA_TWIP = 10200;
constexpr int ALTEZZA_FUORI_AREA = 480; // the form's height, for a window outside the main window

// The window is 10200 twips wide and as tall as the main window's free area;
// a report's sheet widens it, as far as that area allows, to show as many of
// its columns as fit.
void dimensiona(Foglio& f) {
    QWidget* c = f.contenitore();
    auto* sotto = qobject_cast<QMdiSubWindow*>(c);
    const QSize libero = sotto && sotto->mdiArea() ? sotto->mdiArea()->viewport()->size() : QSize();
    int serve = 0;
    if (const int ultima = f.libro().ultima_colonna(); ultima > 0) {
        const FoglioVista* v = f.vista();
        // The frames, the row headings and the vertical scroll bar, then the columns.
        serve = c->width() - v->width() + 2 * v->frameWidth() + v->verticalHeader()->sizeHint().width() +
                v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v);
        for (int k = 0; k < ultima; ++k)
            serve += v->columnWidth(k);
    }
    const int larghezza = std::max(twip_in_pixel(LARGHEZZA_TWIP), std::min(serve, libero.width()));
    c->resize(larghezza, libero.isValid() ? libero.height() : ALTEZZA_FUORI_AREA);
}
} // namespace

Foglio::Foglio(QWidget* parent) : QMainWindow(parent), ui(new Ui::Foglio) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui->F1Book1->imposta_libro(&libro_);
    for (const char* z : {"25", "50", "60", "70", "80", "90", "100", "150", "200", "300", "400"})
        ui->combo1->addItem(z);
    ui->combo1->setCurrentText("100");
    libro_.titolo = "Foglio1";
    libro_.nome_foglio = "Foglio1";
    libro_.font_predefinito = "arial";
    libro_.dimensione_predefinita = 10;
    libro_.proprieta_cambiate();
    ui->text1->setText("Foglio1");
    ui->Frame1->hide();

    for (QAction* a : ui->Toolbar1->actions()) {
        const QString chiave = a->objectName();
        connect(a, &QAction::triggered, this, [this, chiave] { esegui_pulsante(chiave); });
    }
    for (int i = 0; i < 12; ++i)
        if (auto* b = findChild<QToolButton*>(QString("bordo_%1").arg(i)))
            connect(b, &QToolButton::clicked, this, [this, i] { bordo(i); });
    connect(ui->combo1, &QComboBox::activated, this, [this](int i) {
        const int z = ui->combo1->itemText(i).toInt();
        if (z > 0) {
            libro_.zoom = z;
            libro_.proprieta_cambiate();
        }
    });
    connect(&libro_, &F1Book::modificatoDallUtente, this, [this] { segna_modifica(); });
    connect(ui->F1Book1, &FoglioVista::menuCelle, this, [] {
        if (al_menu_foglio) al_menu_foglio();
    });
    prepara_campo_foglio(ui->text1);
    ui->text1->installEventFilter(this);
    // The window opens with the focus in the cells: what the user types goes there.
    ui->F1Book1->setFocus();
}

Foglio::~Foglio() {
    if (istanza == this) istanza = nullptr;
}

FoglioVista* Foglio::vista() const {
    return ui->F1Book1;
}
QString Foglio::nome() const {
    return ui->text1->text();
}

QWidget* Foglio::contenitore() {
    if (auto* s = qobject_cast<QMdiSubWindow*>(parentWidget())) return s;
    return this;
}

bool Foglio::eventFilter(QObject* obj, QEvent* ev) {
    // The name field names the workbook and its sheet when the user leaves it.
    if (obj == ui->text1 && ev->type() == QEvent::FocusOut) {
        libro_.titolo = ui->text1->text();
        libro_.nome_foglio = ui->text1->text();
    }
    return QMainWindow::eventFilter(obj, ev);
}

void Foglio::closeEvent(QCloseEvent* e) {
    if (modificato == 1) {
        // Only an explicit "SI" discards the user's changes; a closed box keeps them.
        if (messaggio("Uscire senza registrare il foglio " + ui->text1->text(), 308, "") != 6) {
            e->ignore();
            return;
        }
    }
    if (istanza == this) istanza = nullptr;
    e->accept();
}

void Foglio::focus_al_foglio() {
    ui->F1Book1->setFocus();
}

template <class F> void Foglio::su_selezione(F f) {
    for (const Intervallo& iv : libro_.selezioni())
        f(iv);
}

// ------------------------------------------------------------------ tool bar

void Foglio::esegui_pulsante(const QString& k) {
    if (k == "p1") return nuovo();
    if (k == "p2") return apri();
    if (k == "p3") return salva();
    if (k == "p4") return stampa();
    if (k == "p5") return taglia(), focus_al_foglio();
    if (k == "p6") return copia(), focus_al_foglio();
    if (k == "p7") return incolla(), focus_al_foglio();
    if (k == "p8") return ordina(false);
    if (k == "p9") return ordina(true);
    if (k == "p10") return scegli_font();
    if (k == "p11") return colore_sfondo();
    if (k == "p12") return allinea(ALLINEA_SINISTRA);
    if (k == "p13") return allinea(ALLINEA_CENTRO);
    if (k == "p14") return allinea(ALLINEA_DESTRA);
    if (k == "p15") return allinea(ALLINEA_FRA_CELLE);
    if (k == "p16") {
        griglia = griglia == 1 ? 0 : 1;
        libro_.griglia_visibile = libro_.griglia_stampata = griglia == 1;
        libro_.proprieta_cambiate();
        return;
    }
    if (k == "p17") {
        tavolozza = tavolozza == 0 ? 1 : 0;
        ui->Frame1->setVisible(tavolozza == 1);
        return focus_al_foglio();
    }
    if (k == "p19") return esporta_foglio_con_nome();
    // The unkeyed "Ordina" entry does nothing.
}

void Foglio::nuovo() {
    if (modificato == 1 && messaggio("Cancellare il foglio " + ui->text1->text(), 308, "") != 6) return;
    libro_.cancella_tutto();
    ui->text1->clear();
    focus_al_foglio();
    modificato = 0;
}

void Foglio::apri() {
    const QString f = utente().file_da_aprire(
        this, "", cartella_dati, "Cartelle di lavoro (*.xlsx *.xls *.XLSX *.XLS);;Tutti i file (*)");
    if (f.isEmpty()) return;
    QString errore;
    // A large workbook takes a while: the hourglass, and how far the read has come.
    const QString testo = "Lettura di " + QFileInfo(f).fileName() + " in corso…";
    utente().clessidra(true);
    const bool letto =
        leggi_cartella(libro_, f, &errore, [&testo](int p) { utente().avanzamento(testo, p); });
    utente().avanzamento(testo, -1);
    utente().clessidra(false);
    if (!letto) {
        messaggio("Impossibile leggere il file " + QDir::toNativeSeparators(f) + " (" + errore + ")", 48, "");
        return;
    }
    // A read workbook looks like the window's own sheet: grid shown, full size, top-left cell.
    libro_.griglia_visibile = true;
    libro_.zoom = 100;
    ui->combo1->setCurrentText("100");
    libro_.proprieta_cambiate();
    libro_.imposta_cella_attiva(1, 1);
    libro_.seleziona(1, 1, 1, 1);
    libro_.titolo = libro_.nome_foglio;
    ui->text1->setText(libro_.nome_foglio);
}

void Foglio::salva() {
    QString f = utente().file_da_salvare(
        this, "Salva", proposta_salvataggio(QDir(cartella_dati).filePath(ui->text1->text() + ".xlsx")),
        "Cartella di lavoro Excel (*.xlsx)");
    if (f.isEmpty()) return;
    // The file holds an XLSX workbook: its name says so. A folder's name
    // (ending with "/") takes no extension: it is refused as a folder.
    if (!f.endsWith('/') && QFileInfo(f).suffix().compare("xlsx", Qt::CaseInsensitive) != 0) {
        const QString suff = QFileInfo(f).suffix();
        if (suff.compare("xls", Qt::CaseInsensitive) == 0) f.chop(suff.size() + 1);
        f += ".xlsx";
    }
    if (!file_scrivibile(f)) return;
    QString errore;
    if (!scrivi_xlsx(libro_, f, &errore)) messaggio(testo_scrittura_rifiutata(f, errore), 48, "");
}

void Foglio::stampa() {
    QPrinter stampante(QPrinter::HighResolution);
    // The dialog shows the orientation the sheet prints in.
    stampante.setPageOrientation(libro_.orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!scegli_stampante_programma(stampante, this)) return;
    utente().clessidra(true);
    stampa_su(stampante, [&] { return stampa_foglio(libro_, stampante) > 0; });
    utente().clessidra(false);
}

void Foglio::taglia() {
    libro_.taglia(libro_.selezione());
    segna_modifica();
}

void Foglio::copia() {
    libro_.copia(libro_.selezione());
}

void Foglio::incolla() {
    const Intervallo s = libro_.selezione();
    if (libro_.incolla(s.r1, s.c1)) segna_modifica();
}

void Foglio::ordina(bool discendente) {
    // The key is the selection's first column (column 1 for the usual range from A).
    const Intervallo s = libro_.selezione();
    if (libro_.ordina(s, true, discendente ? -s.c1 : s.c1)) segna_modifica();
    focus_al_foglio();
}

void Foglio::scegli_font() {
    const FontCella attuale = libro_.font(libro_.riga_attiva(), libro_.colonna_attiva());
    QFont q(attuale.nome);
    q.setPointSizeF(attuale.dimensione);
    q.setBold(attuale.grassetto);
    q.setItalic(attuale.corsivo);
    q.setUnderline(attuale.sottolineato);
    q.setStrikeOut(attuale.barrato);
    QFontDialog d(q, this);
    d.setObjectName("dialogoFont");
    if (utente().modale(d) == QDialog::Accepted) {
        const QFont s = d.selectedFont();
        FontCella f{s.family(),    s.pointSizeF(), s.bold(),      s.italic(),
                    s.underline(), s.strikeOut(),  attuale.colore};
        su_selezione([&](const Intervallo& iv) { libro_.imposta_font(iv, f); });
        segna_modifica();
    }
    focus_al_foglio();
}

void Foglio::colore_sfondo() {
    QColorDialog d(this);
    d.setObjectName("CommonDialog1");
    if (utente().modale(d) != QDialog::Accepted) return;
    const QColor c = d.selectedColor();
    su_selezione([&](const Intervallo& iv) { libro_.imposta_riempimento(iv, 1, c, QColor(Qt::black)); });
    segna_modifica();
    focus_al_foglio();
}

void Foglio::allinea(int orizzontale) {
    su_selezione(
        [&](const Intervallo& iv) { libro_.imposta_allineamento(iv, orizzontale, false, ALLINEA_MEZZO, 0); });
    segna_modifica();
    focus_al_foglio();
}

void Foglio::bordo(int i) {
    if (i < 0 || i > 11) return;
    const QColor scuro(Qt::black);
    su_selezione([&](const Intervallo& iv) {
        if (i == 0) return libro_.imposta_bordi(iv, -1, 0, 0, 0, 0, 0);
        const int stile = i <= 4 ? 1 : i <= 8 ? 2 : i <= 10 ? 6 : 4;
        // Which side: 1/5 left, 2/6/9 top, 3/7 right, 4/8/10/11 bottom.
        const int lato = i <= 8 ? (i - 1) % 4 : (i == 9 ? 1 : 3);
        libro_.imposta_bordi(iv, -1, lato == 0 ? stile : -1, lato == 2 ? stile : -1, lato == 1 ? stile : -1,
                             lato == 3 ? stile : -1, 0, {}, scuro, scuro, scuro, scuro);
    });
    segna_modifica();
    focus_al_foglio();
}

// ------------------------------------------------------------------ cell menu

void Foglio::inserisci_celle(int modo) {
    if (libro_.inserisci_celle(libro_.selezione(), modo)) segna_modifica();
}

void Foglio::elimina_celle(int modo) {
    if (libro_.elimina_celle(libro_.selezione(), modo)) segna_modifica();
}

void Foglio::adatta_colonne() {
    const int c = libro_.ultima_colonna(), r = libro_.ultima_riga();
    if (c < 1 || r < 1) return;
    libro_.adatta_colonne({1, 1, r, c});
    segna_modifica();
}

void Foglio::apri_dimensione_celle() {
    fogliod1 d(libro_, this);
    if (mostra_dialogo(d) == QDialog::Accepted) segna_modifica();
}

void Foglio::apri_formato_numero() {
    fogliod2 d(libro_, this);
    if (mostra_dialogo(d) == QDialog::Accepted) segna_modifica();
}

void Foglio::apri_ordinamento() {
    fogliod3 d(libro_, this);
    if (mostra_dialogo(d) == QDialog::Accepted) segna_modifica();
}

void Foglio::apri_impostazioni_stampa() {
    FOGLIO2 d(libro_, this);
    mostra_dialogo(d);
}

// ------------------------------------------------------------------ the one window

Foglio* foglio_aperto() {
    return istanza.data();
}

namespace {
// The window, created and placed in the main window when missing, not shown yet.
Foglio& crea_se_manca() {
    if (!istanza) {
        istanza = new Foglio;
        if (ospita_finestra_funzione) ospita_finestra_funzione(istanza);
        // Near the top left corner of the main window.
        colloca_in_alto_a_sinistra(istanza);
        dimensiona(*istanza);
    }
    return *istanza;
}
} // namespace

Foglio& foglio() {
    Foglio& f = crea_se_manca();
    f.contenitore()->show();
    return f;
}

bool chiudi_foglio() {
    if (!istanza) return true;
    return istanza->contenitore()->close();
}

void nascondi_foglio() {
    QWidget* c = crea_se_manca().contenitore();
    c->showMinimized();
    c->hide();
    QCoreApplication::processEvents();
}

namespace {
// The name the system knows the user by: the environment may lack it (a
// program started by a service, a desktop entry) or be set otherwise.
QString nome_di_accesso() {
#ifdef Q_OS_UNIX
    if (const passwd* p = getpwuid(geteuid()); p && p->pw_name && *p->pw_name)
        return QString::fromLocal8Bit(p->pw_name);
#endif
    return qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
}
} // namespace

QString file_esportazione(const QString& nome) {
    QString postazione = QSysInfo::machineHostName();
    const QString utente_os = nome_di_accesso();
    if (!utente_os.isEmpty()) postazione += "-" + utente_os;
    static const QRegularExpression strani("[^A-Za-z0-9_.-]");
    postazione.replace(strani, "_");
    // No Temp folder the program may use (said already): no file.
    const QString temp = cartella_temp();
    return temp.isEmpty() ? temp : temp + nome + "-" + postazione + ".xlsx";
}

namespace {

// Starts the external spreadsheet program on a file: the program of the
// parameters, given the file as its one argument without a shell, or the
// desktop's handler when no program is set.
bool apri_con_programma(const QString& file) {
    QString prog = parametri_foglio().percorso_excel.trimmed();
    // A path stored between quotes names the same program.
    if (prog.size() >= 2 && prog.startsWith('"') && prog.endsWith('"')) prog = prog.mid(1, prog.size() - 2);
    if (prog.isEmpty()) return utente().apri_esterno(file);
    const QFileInfo fi(prog);
    if (!fi.isFile() || !fi.isExecutable()) return false;
    return QProcess::startDetached(fi.absoluteFilePath(), {QDir::toNativeSeparators(file)});
}

bool scrivi_esportazione(const F1Book& libro, const QString& file) {
    // The export folder may hold a link a user left there.
    if (!file_scrivibile(file)) return false;
    QString errore;
    if (scrivi_xlsx(libro, file, &errore)) return true;
    messaggio(testo_scrittura_rifiutata(file, errore), 48, "");
    return false;
}

void mostra_di_nuovo(Foglio& f) {
    f.contenitore()->showNormal();
    f.contenitore()->show();
    dimensiona(f);
}

} // namespace

void esporta_foglio() {
    Foglio& f = crea_se_manca();
    const QString file = file_esportazione("Foglio1");
    if (file.isEmpty() || !scrivi_esportazione(f.libro(), file) || !apri_con_programma(file)) {
        mostra_di_nuovo(f);
        return;
    }
    f.modificato = 0; // the report's sheet went to the program: nothing to ask about
    chiudi_foglio();
}

void esporta_foglio_con_nome() {
    Foglio& f = foglio();
    const QString nome = f.nome().trimmed().replace(' ', '_');
    // The name stays a file name inside the export folder.
    if (nome.contains('/') || nome.contains('\\') || nome.contains("..")) {
        messaggio("Nome del foglio non valido: " + nome, 48, "");
        return;
    }
    const QString file = file_esportazione(nome);
    if (file.isEmpty() || !scrivi_esportazione(f.libro(), file)) return;
    // The window stays open; the user is told where the sheet went when no program took it.
    if (!apri_con_programma(file))
        messaggio("Il foglio è stato scritto nel file " + QDir::toNativeSeparators(file) +
                      ". Nessun programma ha potuto aprirlo.",
                  48, "");
}

void somma_automatica() {
    Foglio* f = foglio_aperto();
    if (!f) return;
    F1Book& b = f->libro();
    const Intervallo s = b.selezione(0);
    if (s.r1 == s.r2 && s.c1 == s.c2) {
        beep();
        return;
    }
    if (s.r1 != s.r2 && s.c1 != s.c2) return;
    const QString formula = "Sum(" + b.riferimento_selezione() + ")";
    const bool riga = s.r1 == s.r2;
    const int r = riga ? s.r1 : s.r2 + 1, c = riga ? s.c2 + 1 : s.c1;
    if (r > F1Book::MAX_RIGHE || c > F1Book::MAX_COLONNE || !b.imposta_formula(r, c, formula)) {
        beep();
        return;
    }
    f->modificato = 1;
}

bool foglio_libero_per_report() {
    if (!foglio_aperto() || chiudi_foglio()) return true;
    beep();
    messaggio("Il foglio elettronico aperto non è stato chiuso: i dati non sono stati caricati", 48, "");
    return false;
}

F1Book* inizia_foglio_report() {
    // A report starts on a new sheet.
    if (!foglio_libero_per_report()) return nullptr;
    if (parametri_foglio().usa_excel == 1) {
        nascondi_foglio();
        return &crea_se_manca().libro();
    }
    return &foglio().libro();
}

void concludi_foglio_report() {
    if (parametri_foglio().usa_excel == 1)
        esporta_foglio();
    else
        dimensiona(foglio());
}
