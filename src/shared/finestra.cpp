#include "finestra.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "chiusura_finestra.h"
#include "convenzioni.h"
#include "finestre.h"
#include "fuoco_finestra.h"
#include "misure_finestra.h"
#include "popup.h"
#include "scelta_completata.h"
#include "sfondo.h"
#include "tasto_esc.h"
#include "utente.h"

namespace {
QPointer<QMdiArea> area;

// Set on a window not yet in the main window that asks for the top left corner.
constexpr const char* IN_ALTO_A_SINISTRA = "collocazioneInAltoASinistra";

QWidget* principale() {
    return area ? area->window() : nullptr;
}

QAction* voce(const QString& chiave) {
    QWidget* w = principale();
    if (!w) return nullptr;
    for (QAction* a : w->findChildren<QAction*>())
        if (a->objectName() == chiave) return a;
    return nullptr;
}

// Esc that reaches the window, after its fields have had it (a grid cancelling
// an edit keeps it), closes the window where the Esc table says so; anywhere
// else it stops there, so that a dialog does not take it for its own cancel.
class TastoEsc : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
                if (esc_chiude(o->objectName())) chiudi_finestra(static_cast<QWidget*>(o));
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }
};

// The frame of a function window knows which of its title-bar buttons the
// pointer is over only from the pointer's moves, and forgets it when a message
// box opens over it: the close button clicked again, the pointer still where
// it was (a close answered by Esc), would do nothing. Each press is preceded
// by a move to the same place, so that the frame knows the button pressed.
class PressioneSullaCornice : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress) return false;
        const auto* p = static_cast<QMouseEvent*>(e);
        QMouseEvent mossa(QEvent::MouseMove, p->position(), p->scenePosition(), p->globalPosition(),
                          Qt::NoButton, Qt::NoButton, p->modifiers());
        static_cast<QObject*>(o)->event(&mossa);
        return false;
    }
};

void scrivi_etichetta(const char* nome, const QString& testo) {
    QWidget* w = principale();
    if (!w) return;
    if (auto* l = w->findChild<QLabel*>(nome)) l->setText(testo);
}
} // namespace

void imposta_area_finestre(QMdiArea* a) {
    area = a;
}
QMdiArea* area_finestre() {
    return area;
}

void colloca_finestra_funzione(QMdiSubWindow* sotto) {
    if (!sotto || !sotto->mdiArea()) return;
    const QSize libero = sotto->mdiArea()->viewport()->size();
    const QSize dim = sotto->frameGeometry().size();
    const int x = std::max(0, (libero.width() - dim.width()) / 2);
    const int y = std::max(0, (libero.height() - dim.height()) / 8);
    sotto->move(x, y);
}

void prepara_finestra(QWidget* finestra) {
    applica_sfondo(finestra);
}

QMdiSubWindow* mostra_finestra_funzione(QWidget* finestra) {
    if (!finestra) return nullptr;
    auto* sotto = qobject_cast<QMdiSubWindow*>(finestra);
    if (!sotto) sotto = qobject_cast<QMdiSubWindow*>(finestra->parentWidget());
    if (!sotto && area) {
        // Its frame lays it out at once.
        misura_scelte_lunghe(finestra);
        sotto = area->addSubWindow(finestra);
        // Closing a function window ends it, so its next opening loads afresh.
        sotto->setAttribute(Qt::WA_DeleteOnClose);
        finestra->setAttribute(Qt::WA_DeleteOnClose);
        sotto->installEventFilter(new PressioneSullaCornice(sotto));
        // A window closed by itself rather than through chiudi_finestra takes
        // its frame with it: an empty frame would count as an open window.
        QObject::connect(finestra, &QObject::destroyed, sotto, &QWidget::close, Qt::QueuedConnection);
        fuoco_all_apertura(finestra);
        chiudi_con_esc(finestra);
        dimensiona_cornice(sotto);
        if (finestra->property(IN_ALTO_A_SINISTRA).toBool())
            sotto->move(0, 0);
        else
            colloca_finestra_funzione(sotto);
    }
    if (!sotto) {
        if (!finestra->isVisible()) fuoco_all_apertura(finestra);
        finestra->show();
        finestra->raise();
        return nullptr;
    }
    if (sotto->isMinimized()) sotto->showNormal();
    sotto->show();
    sotto->raise();
    if (sotto->mdiArea()) sotto->mdiArea()->setActiveSubWindow(sotto);
    return sotto;
}

void colloca_in_alto_a_sinistra(QWidget* finestra) {
    if (!finestra) return;
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(finestra->parentWidget()))
        sotto->move(0, 0);
    else
        finestra->setProperty(IN_ALTO_A_SINISTRA, true);
}

void colloca_dialogo(QWidget* dialogo) {
    if (!dialogo) return;
    QScreen* schermo = QGuiApplication::primaryScreen();
    if (!schermo) return;
    dimensiona_dialogo(dialogo);
    const QRect s = schermo->availableGeometry();
    const QSize d = dialogo->frameGeometry().size();
    dialogo->move(s.x() + (s.width() - d.width()) / 2, s.y() + (s.height() - d.height()) / 2);
}

int mostra_dialogo(QDialog& dialogo) {
    colloca_dialogo(&dialogo);
    dialogo.setModal(true);
    chiudi_con_esc(&dialogo);
    fuoco_all_apertura(&dialogo);
    const QPointer<QWidget> prima = QApplication::focusWidget();
    const int esito = utente().modale(dialogo);
    fuoco_dopo_modale(prima, principale());
    return esito;
}

int mostra_dialogo(QWidget* finestra) {
    if (auto* d = qobject_cast<QDialog*>(finestra)) return mostra_dialogo(*d);
    QDialog contenitore(principale());
    contenitore.setObjectName(finestra->objectName());
    contenitore.setWindowTitle(finestra->windowTitle());
    // The holder opens at the window's own size.
    contenitore.resize(dimensione_voluta(finestra));
    auto* l = new QVBoxLayout(&contenitore);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(finestra);
    fuoco_all_apertura(finestra);
    const int esito = mostra_dialogo(contenitore);
    // The window outlives its holder: its caller ends it.
    finestra->setParent(nullptr);
    return esito;
}

bool chiudi_finestra(QWidget* finestra) {
    if (!finestra) return true;
    // A function window is closed through its frame, which asks the window.
    QWidget* cornice = finestra;
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(finestra->parentWidget()))
        cornice = sotto;
    else if (!qobject_cast<QMdiSubWindow*>(finestra))
        cornice = finestra->window();
    // Closing, the window checks no field: leaving the one typed in is no
    // reason to speak. A window that refuses to close stands again.
    segna_chiusura(cornice, true);
    const QPointer<QWidget> resta = cornice;
    const bool chiusa = cornice->close();
    if (!chiusa && resta) segna_chiusura(resta, false);
    return chiusa;
}

void chiudi_con_esc(QWidget* finestra) {
    for (QObject* c : finestra->children())
        if (dynamic_cast<TastoEsc*>(c)) return;
    finestra->installEventFilter(new TastoEsc(finestra));
}

int twip_in_pixel(int twip) {
    const QScreen* schermo = QGuiApplication::primaryScreen();
    const double dpi = schermo && schermo->logicalDotsPerInchX() > 0 ? schermo->logicalDotsPerInchX() : 96.0;
    return qRound(twip * dpi / 1440.0);
}

void imposta_stato_condominio(const QString& testo) {
    scrivi_etichetta("Label4", testo);
}
void imposta_stato_composizione(const QString& testo) {
    scrivi_etichetta("Label1", testo);
}

void imposta_voce_menu(const QString& chiave, bool disponibile) {
    // An item whose window is not built yet stays unavailable.
    if (QAction* a = voce(chiave))
        a->setEnabled(disponibile && finestre_registrate().count(chiave) && finestre_registrate().at(chiave));
}

bool voce_menu_disponibile(const QString& chiave) {
    QAction* a = voce(chiave);
    return a && a->isEnabled();
}

// Every window's choice lists take typing alike, and every window keeps the
// key conventions, from the start of the application.
Q_COREAPP_STARTUP_FUNCTION(installa_scelta_completata)
Q_COREAPP_STARTUP_FUNCTION(installa_convenzioni)
