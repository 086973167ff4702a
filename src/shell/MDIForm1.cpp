#include "MDIForm1.h"

#include "ui_MDIForm1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>

#include "Foglio.h"
#include "Parges.h"
#include "apri_voce.h"
#include "avvio.h"
#include "componi_numero.h"
#include "contesto.h"
#include "data_backup.h"
#include "date.h"
#include "dati_shell.h"
#include "dispatcher.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_shell.h"
#include "icone.h"
#include "menu_popup.h"
#include "misure_finestra.h"
#include "parametri.h"
#include "popup.h"
#include "tasti_finestre.h"
#include "utente.h"

namespace {
MDIForm1* istanza = nullptr;

// Which menu key each tool-bar button opens, as the dispatcher would.
const std::map<int, const char*> chiavi_pulsanti = {{2, "a1"},  {5, "v1"},  {6, "aj2"}, {3, "cj2"},
                                                    {20, "h3"}, {7, "h11"}, {9, "v11"}};


// The built-in background picture.
QPixmap Picture1() {
    QPixmap p(480, 320);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(255, 255, 255, 70), 3));
    g.setBrush(QColor(255, 255, 255, 40));
    g.drawRect(140, 110, 200, 170);
    g.drawPolygon(QPolygon({QPoint(120, 112), QPoint(240, 30), QPoint(360, 112)}));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            g.drawRect(160 + c * 45, 130 + r * 48, 25, 30);
    return p;
}

// A button's picture, faded when the button is unavailable: the style's own
// disabled look leaves dark pictures as they are.
QIcon icona_pulsante(const QIcon& base, const QSize& dimensione) {
    QPixmap normale = base.pixmap(dimensione);
    // A picture the style has only smaller is enlarged: every button shows one of the same size.
    if (normale.width() < dimensione.width() && normale.height() < dimensione.height())
        normale = normale.scaled(dimensione, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap spenta(normale.size());
    spenta.setDevicePixelRatio(normale.devicePixelRatio());
    spenta.fill(Qt::transparent);
    QPainter g(&spenta);
    g.setOpacity(0.3);
    g.drawPixmap(0, 0, normale);
    g.end();
    QIcon icona;
    icona.addPixmap(normale, QIcon::Normal);
    icona.addPixmap(spenta, QIcon::Disabled);
    return icona;
}

QString calcolatrice() {
    for (const char* p : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
        const QString e = QStandardPaths::findExecutable(p);
        if (!e.isEmpty()) return e;
    }
    return {};
}
} // namespace

MDIForm1* finestra_principale() {
    return istanza;
}

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent), ui(*new Ui::MDIForm1) {
    ui.setupUi(this);
    istanza = this;
    setMenuBar(ui.Menu1);
    imposta_area_finestre(ui.mdiArea);
    precedenza_tasti_finestre(this);
    // The tool bar is for the mouse: a focused "Esci" would end the session on
    // a space typed for a window.
    for (QToolButton* b : ui.Picture5->findChildren<QToolButton*>())
        b->setFocusPolicy(Qt::NoFocus);
    termina = [this] {
        uscita_consentita_ = true;
        QCoreApplication::exit(0);
    };
    // Every window shows the program's icon in its title bar.
    QApplication::setWindowIcon(icona_programma());
    const std::map<int, QStyle::StandardPixmap> icone = {{0, QStyle::SP_DialogCloseButton},
                                                         {2, QStyle::SP_DirHomeIcon},
                                                         {5, QStyle::SP_FileDialogDetailedView},
                                                         {6, QStyle::SP_ArrowUp},
                                                         {3, QStyle::SP_ArrowDown},
                                                         {20, QStyle::SP_FileDialogInfoView},
                                                         {7, QStyle::SP_MessageBoxWarning},
                                                         {8, QStyle::SP_ComputerIcon},
                                                         {9, QStyle::SP_DriveHDIcon}};
    for (const auto& [i, icona] : icone) {
        auto* b = findChild<QToolButton*>(QString("Button%1").arg(i));
        b->setIcon(icona_pulsante(style()->standardIcon(icona), b->iconSize()));
        connect(b, &QToolButton::clicked, this, [this, i = i] { Button_Click(i); });
    }
    // The style's cascade picture is a title bar's small one: ours fills the button as the others do.
    ui.Button1->setIcon(icona_pulsante(QIcon(figura_cascata(ui.Button1->iconSize())), ui.Button1->iconSize()));
    connect(ui.Button1, &QToolButton::clicked, this, [this] { Button_Click(1); });
    ui.Label4->installEventFilter(this);
    // The spreadsheet window lives inside the main window and shows the program's menus.
    ospita_finestra_funzione = [](QWidget* w) {
        dimensioni_proprie(w);
        mostra_finestra_funzione(w);
    };
    // A window that opens another of its subsystem goes through the dispatcher.
    imposta_apri_voce_menu([](const QString& chiave) { apri_finestra(chiave, false); });
    al_menu_foglio = mostra_menu_foglio;
    // Saved parameters change the background and the bar: Parges knows nothing of this window.
    al_cambio_aspetto = [] {
        if (MDIForm1* m = finestra_principale()) m->applica_aspetto();
    };
    // The dialler writes its state into the status panel.
    opzioni_modem.stato = stato_su_etichetta(ui.Label1);
    ui.mdiArea->viewport()->installEventFilter(this);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setObjectName("guidaShortcut");
    connect(f1, &QShortcut::activated, this, [] { utente().apri_esterno(file_guida); });
}

MDIForm1::~MDIForm1() {
    delete &ui;
    if (istanza == this) istanza = nullptr;
    imposta_area_finestre(nullptr);
    imposta_apri_voce_menu(nullptr);
}

bool MDIForm1::avvia(QWidget* splash, std::optional<QString> riga_rr) {
    tieni_memoria_liberata();
    registra_finestre_shell();
    crea_barra_menu(ui.Menu1);
    segui_voci_menu();
    crea_menu_popup();
    versione_windows = leggi_versione_windows();

    // Up to the registry a failing step is passed over.
    cartella_dati = cartella_da_rr(riga_rr ? riga_rr : leggi_rr());
    utente().clessidra(true);
    imposta_date(data_di_oggi());
    file_guida = cartella_programma + "/condo.html";

    bool ripristino_da_rifare = false;
    if (const EsitoRegistro registro = apri_registro(&ripristino_da_rifare);
        registro != EsitoRegistro::Aperto) {
        utente().clessidra(false);
        if (splash) splash->close();
        // A restore elsewhere was said as it is; anything else may be the shared folder.
        if (registro == EsitoRegistro::NonAperto)
            messaggio("Non è possibile proseguire con il programma. Nel caso di utilizzo del programma in rete "
                      "verificare il percorso, inserito nei parametri, della directory di Velmora 7 sul server e "
                      "verificare che sia stata effettuata la condivisione e che il disco rigido del server sia "
                      "connesso alla rete.",
                      16, "");
        return false;
    }

    applica_aspetto();
    copia_impostazioni_stampa();
    crea_cartelle();
    // A lock file moved away while the program works is noticed even while
    // nobody touches it: a colleague's start waits for this workstation meanwhile.
    auto* blocchi = new QTimer(this);
    blocchi->setObjectName("controlloBlocchiTimer");
    connect(blocchi, &QTimer::timeout, this, [] { controlla_file_dei_blocchi(); });
    blocchi->start(1000);

    const auto font = font_stampante();
    if (!font && splash) splash->close();
    if (!controllo_stampante(font)) {
        utente().clessidra(false);
        return false;
    }
    utente().clessidra(false);
    nome_utente = "amministratore";

    // The whole screen is the administrator's desk: its windows and lists get
    // all the room there is (the form's size is the one it takes when restored).
    showMaximized();
    if (splash) splash->close();

    // A restore to be made again may leave no year that opens, and closing
    // the choice ends the program: the window that makes it comes first.
    if (finestre_registrate().count("v12") && ripristino_da_rifare) apri_finestra("v12", true);
    apri_finestra("a1", true);
    // The choice returns once a condominium and a management are chosen;
    // closed without a choice, the program ends.
    if (finestre_registrate().count("a1") && codice_condominio.isEmpty()) return false;

    if (rec_param.agenda_all_avvio == 1) {
        utente().clessidra(true);
        apri_finestra("v1", false);
        utente().clessidra(false);
    }
    return true;
}

void MDIForm1::segui_voci_menu() {
    // A button that opens a menu item's window is available when the item is,
    // so a window not built yet is greyed here as on the menu.
    for (const auto& [indice, chiave] : chiavi_pulsanti) {
        auto* b = findChild<QToolButton*>(QString("Button%1").arg(indice));
        auto* voce = ui.Menu1->findChild<QAction*>(chiave);
        if (!b || !voce) continue;
        b->setEnabled(voce->isEnabled());
        connect(voce, &QAction::changed, b, [b, voce] { b->setEnabled(voce->isEnabled()); });
    }
    if (auto* b = findChild<QToolButton*>("Button8")) b->setEnabled(!calcolatrice().isEmpty());
}

void MDIForm1::applica_aspetto() {
    ui.XPPanel3->setVisible(rec_param.mostra_barra_stato == 1);
    colore_sfondo_ = colore_vb(rec_param.colore_sfondo);
    immagine_sfondo_ = rec_param.usa_immagine_sfondo == 1;
    ui.mdiArea->setProperty("immagineSfondo", immagine_sfondo_);
    disegna_sfondo();
}

void MDIForm1::disegna_sfondo() {
    if (!immagine_sfondo_) {
        ui.mdiArea->setBackground(QBrush(colore_sfondo_));
        return;
    }
    // The picture sits in the middle of the area, over the background colour.
    QPixmap sfondo(ui.mdiArea->viewport()->size().expandedTo(QSize(1, 1)));
    sfondo.fill(colore_sfondo_);
    QPainter p(&sfondo);
    const QPixmap immagine = Picture1();
    p.drawPixmap((sfondo.width() - immagine.width()) / 2, (sfondo.height() - immagine.height()) / 2,
                 immagine);
    ui.mdiArea->setBackground(QBrush(sfondo));
}

void MDIForm1::Button_Click(int indice) {
    switch (indice) {
    case 0:
        esci();
        return;
    case 1:
        ui.mdiArea->cascadeSubWindows();
        return;
    case 8: {
        const QString c = calcolatrice();
        if (!c.isEmpty()) QProcess::startDetached(c, {});
        return;
    }
    case 2:
    case 9:
        if (!finestre_chiuse()) return;
        apri_finestra(chiavi_pulsanti.at(indice), true);
        return;
    default:
        if (auto it = chiavi_pulsanti.find(indice); it != chiavi_pulsanti.end())
            apri_finestra(it->second, false);
    }
}

void MDIForm1::esci() {
    if (finestre_visibili() > 1) {
        beep();
        if (messaggio("Le finestre non risultano tutte chiuse. Terminare Velmora 7", 292, "") != 6) return;
    }
    // Each window closes through its own handler: one that keeps unsaved work
    // open (the spreadsheet, a document) keeps the program open too.
    if (!chiudi_tutte_le_finestre()) return;
    promemoria_backup();
    if (backup_richiesto == 1) return;
    chiusura_programma();
    termina();
}

void MDIForm1::promemoria_backup() {
    backup_richiesto = 0;
    // The office's backups are the office's to keep: one who reads only
    // records no backup's date, so the question would come back at every exit.
    if (dati_in_sola_lettura()) return;
    QString riga;
    const auto eta = eta_backup(&riga);
    if (eta) {
        if (*eta < rec_param.giorni_backup) return;
        showMaximized();
        QCoreApplication::processEvents();
        if (messaggio("L'ultimo backup degli archivi è stato effettuato il " + riga + ". Effettuarlo ora?",
                      36, "Attenzione") == 6) {
            if (!backup_disponibile()) return;
            backup_richiesto = 1;
            apri_finestra_modeless("v11");
        }
        return;
    }
    showMaximized();
    QCoreApplication::processEvents();
    if (messaggio("Il backup degli archivi non è stato mai effettuato. Effettuarlo ora?", 36, "Attenzione") ==
        6) {
        if (!backup_disponibile()) return;
        backup_richiesto = 1;
        apri_finestra("v11", true);
    }
}

bool MDIForm1::backup_disponibile() {
    if (voce_menu_disponibile("v11")) return true;
    // Without a backup window there is nothing to stay open for: the user is
    // told, and the exit goes on.
    messaggio("Il backup degli archivi non è disponibile in questa versione del programma: per conservarne "
              "una copia, copiare la cartella dei dati " +
                  QDir::toNativeSeparators(cartella_dati) + " con il programma chiuso.",
              48, "Attenzione");
    return false;
}

void MDIForm1::closeEvent(QCloseEvent* e) {
    if (uscita_consentita_) {
        e->accept();
        return;
    }
    // Every way of closing the main window goes through the exit path.
    e->ignore();
    Button_Click(0);
}

bool MDIForm1::eventFilter(QObject* o, QEvent* e) {
    if (o == ui.mdiArea->viewport() && e->type() == QEvent::Resize && immagine_sfondo_) disegna_sfondo();
    if (o == ui.Label4 && e->type() == QEvent::MouseButtonDblClick) {
        messaggio("Codice: " + codice_condominio + " " + codice_gestione, 64, "");
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}
