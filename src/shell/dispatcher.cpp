/*
 * Opens, finds, counts and closes the program's windows by item key, and builds the menu bar that
 * asks for them. A chosen item goes from its action to esegui_voce_menu, which applies the table's
 * guard, then to apri_finestra, which has crea run the registered factory. The opening functions
 * and finestra_aperta share the map of open windows; its QPointers turn null when a window is
 * destroyed, so no closing code has to clear them. Factories must be registered before
 * crea_barra_menu runs, since it reads each item's availability once.
 */
#include "dispatcher.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <map>
#include <optional>
#include <stdexcept>

#include "finestra.h"
#include "finestre.h"
#include "fuoco_finestra.h"
#include "tabella_menu.h"
#include "utente.h"
#include "vmx.h"

namespace {
// One instance per item key while it is open.
std::map<QString, QPointer<QWidget>> aperte;

// A key whose entry was withdrawn (an empty factory) counts as unregistered.
bool registrata(const QString& chiave) {
    const auto& reg = finestre_registrate();
    auto it = reg.find(chiave);
    return it != reg.end() && bool(it->second);
}

QWidget* padre_dialoghi() {
    QMdiArea* a = area_finestre();
    return a ? a->window() : nullptr;
}

void errore_caricamento(const QString& descrizione) {
    // Override cursors are stacked, so one restore may only uncover another wait cursor; the loop
    // empties the stack before the box appears.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    messaggio("Impossibile caricare il modulo. Chiudere le finestre aperte e ritentare. (" +
                  descrizione.trimmed() + ")",
              16, "");
}

QWidget* crea(const QString& chiave, QWidget* padre) {
    const auto& reg = finestre_registrate();
    auto it = reg.find(chiave);
    if (it == reg.end() || !it->second) return nullptr;
    QWidget* w = it->second(padre);
    // A factory that yields no window becomes an exception, so the callers' catch reports it like
    // any other loading failure.
    if (!w) throw std::runtime_error("finestra non disponibile");
    return w;
}
} // namespace

void apri_finestra(const QString& chiave, bool modale) {
    if (!registrata(chiave)) return;
    // A window's loading reads many records: one read transaction for them
    // all, ended before the window waits for the user.
    std::optional<vmx::SerieLetture> letture(std::in_place);
    try {
        // The reference stays good while a dialog runs and opens other keys, because std::map
        // never moves its elements.
        QPointer<QWidget>& w = aperte[chiave];
        if (modale) {
            // A modal window is loaded afresh each time and ends when it closes.
            QPointer<QWidget> d = crea(chiave, padre_dialoghi());
            letture.reset();
            w = d;
            mostra_dialogo(d.data());
            // The QPointer is null if the dialog was destroyed while it ran, and the delete then
            // does nothing; otherwise it also clears the map's pointer.
            delete d.data();
            return;
        }
        // A live instance is reused; if crea throws, the entry stays null and the next choice
        // tries again.
        if (!w) w = crea(chiave, nullptr);
        mostra_finestra_funzione(w);
    } catch (const std::exception& e) {
        errore_caricamento(QString::fromUtf8(e.what()));
    }
}

void apri_finestra_modeless(const QString& chiave) {
    // Shown beside the main window, not inside it, and not waited for.
    if (!registrata(chiave)) return;
    vmx::SerieLetture letture;
    try {
        QPointer<QWidget>& w = aperte[chiave];
        if (!w) {
            w = crea(chiave, padre_dialoghi());
            fuoco_all_apertura(w);
            chiudi_con_esc(w);
        }
        colloca_dialogo(w);
        // Closing destroys the window, which empties its entry in the map; the next call then
        // builds a new one.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->raise();
    } catch (const std::exception& e) {
        errore_caricamento(QString::fromUtf8(e.what()));
    }
}

void esegui_voce_menu(const QString& chiave) {
    const VoceBarra* v = voce_di(chiave.toUtf8().constData());
    if (!v || chiave.isEmpty()) return;
    if (v->guardata && !finestre_chiuse()) return;
    apri_finestra(chiave, v->modale);
}

QWidget* finestra_aperta(const QString& chiave) {
    auto it = aperte.find(chiave);
    return it == aperte.end() ? nullptr : it->second.data();
}

bool chiudi_tutte_le_finestre() {
    QMdiArea* a = area_finestre();
    QWidget* principale = a ? a->window() : nullptr;
    // Sub-windows are closed whether visible or not, while the top-level loop below takes only
    // visible ones. After a refusal the windows already closed stay closed.
    if (a)
        for (QMdiSubWindow* s : a->subWindowList())
            if (!chiudi_finestra(s)) return false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == principale || !w->isVisible()) continue;
        const Qt::WindowType t = w->windowType();
        if (t == Qt::Popup || t == Qt::ToolTip || t == Qt::Desktop || t == Qt::SplashScreen) continue;
        if (!chiudi_finestra(w)) return false;
    }
    return true;
}

int finestre_visibili() {
    int visibili = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType t = w->windowType();
        if (t == Qt::Popup || t == Qt::ToolTip || t == Qt::Desktop || t == Qt::SplashScreen) continue;
        if (w->isVisible()) ++visibili;
    }
    // Sub-windows are children of the area, not top-level widgets, so none is counted twice. The
    // main window with one minimised child gives 2, which finestre_chiuse refuses.
    if (QMdiArea* a = area_finestre())
        for (QMdiSubWindow* s : a->subWindowList())
            if (s->isVisible()) ++visibili; // minimised windows stay visible
    return visibili;
}

bool finestre_chiuse() {
    if (finestre_visibili() <= 1) return true;
    beep();
    messaggio("Tutte le finestre devono essere chiuse", 48, "");
    return false;
}

void crea_barra_menu(QMenuBar* Menu1) {
    std::map<QString, QMenu*> menu;
    // Sub-menus come after the menu that opens them: build them all first.
    for (const auto& m : tabella_menu()) {
        QMenu* q = new QMenu(QString::fromUtf8(m.didascalia), Menu1);
        q->setObjectName(m.chiave);
        menu[m.chiave] = q;
    }
    for (const auto& m : tabella_menu()) {
        QMenu* q = menu[m.chiave];
        if (!m.sottomenu) Menu1->addMenu(q);
        for (const auto& v : m.voci) {
            switch (v.tipo) {
            case TipoVoce::Separatore:
                q->addSeparator();
                break;
            case TipoVoce::Genitore: {
                // The table must name an existing menu here: for an unknown key the map would give
                // a null pointer, used on the next line.
                QMenu* sotto = menu[v.sottomenu];
                sotto->setTitle(QString::fromUtf8(v.didascalia));
                q->addMenu(sotto);
                break;
            }
            case TipoVoce::Comando: {
                QAction* a = q->addAction(QString::fromUtf8(v.didascalia));
                const QString chiave = QString::fromUtf8(v.chiave);
                a->setObjectName(chiave);
                a->setData(chiave);
                // What the dispatcher does with it, readable from the bar itself.
                a->setProperty("finestra", QString::fromUtf8(v.finestra));
                a->setProperty("modale", v.modale);
                a->setProperty("guardata", v.guardata);
                a->setEnabled(registrata(chiave));
                // The key is captured by value because the local string ends with this pass; with
                // the action as context, the connection ends with it.
                QObject::connect(a, &QAction::triggered, a, [chiave] { esegui_voce_menu(chiave); });
                break;
            }
            }
        }
    }
}
