#include "finestra.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

#include "finestre.h"
#include "utente.h"

namespace {
QPointer<QMdiArea> area;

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

QMdiSubWindow* mostra_finestra_funzione(QWidget* finestra) {
    if (!finestra) return nullptr;
    auto* sotto = qobject_cast<QMdiSubWindow*>(finestra);
    if (!sotto) sotto = qobject_cast<QMdiSubWindow*>(finestra->parentWidget());
    if (!sotto && area) {
        finestra->adjustSize();
        sotto = area->addSubWindow(finestra);
        // Closing a function window ends it, so its next opening loads afresh.
        sotto->setAttribute(Qt::WA_DeleteOnClose);
        finestra->setAttribute(Qt::WA_DeleteOnClose);
        sotto->adjustSize();
        colloca_finestra_funzione(sotto);
    }
    if (!sotto) {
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

void colloca_dialogo(QWidget* dialogo) {
    if (!dialogo) return;
    QScreen* schermo = QGuiApplication::primaryScreen();
    if (!schermo) return;
    dialogo->adjustSize();
    const QRect s = schermo->availableGeometry();
    const QSize d = dialogo->frameGeometry().size();
    dialogo->move(s.x() + (s.width() - d.width()) / 2, s.y() + (s.height() - d.height()) / 2);
}

int mostra_dialogo(QDialog& dialogo) {
    colloca_dialogo(&dialogo);
    dialogo.setModal(true);
    return utente().modale(dialogo);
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
