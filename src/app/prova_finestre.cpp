#include "prova_finestre.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTextStream>
#include <QToolButton>
#include <functional>

#include "MDIForm1.h"
#include "date.h"
#include "dispatcher.h"
#include "finestra.h"
#include "finestre.h"
#include "tabella_menu.h"
#include "utente.h"

namespace {

void lascia_finire();

// A control as the report names it: its own name or that of the named
// control it belongs to (the field inside a drop-down list).
QString nome_di(QWidget* w) {
    for (QWidget* x = w; x; x = x->parentWidget())
        if (!x->objectName().isEmpty() && !x->objectName().startsWith("qt_")) return x->objectName();
    return w ? QString::fromUtf8(w->metaObject()->className()) : QString();
}

void premi(int tasto) {
    QWidget* f = QApplication::focusWidget();
    if (!f) return;
    QKeyEvent giu(QEvent::KeyPress, tasto, Qt::NoModifier);
    QKeyEvent su(QEvent::KeyRelease, tasto, Qt::NoModifier);
    QApplication::sendEvent(f, &giu);
    QApplication::sendEvent(f, &su);
    lascia_finire();
}

// What the keyboard meets in a window just opened: where the focus is, the
// buttons that Tab never reaches, and whether Esc closes it.
struct Tasti {
    QString fuoco = "-";
    QStringList irraggiungibili;
    bool esc = false;
};

Tasti prova_tasti(QWidget* finestra, const std::function<bool()>& aperta) {
    Tasti t;
    QPointer<QWidget> w = finestra;
    QWidget* f = QApplication::focusWidget();
    if (f && w->isAncestorOf(f))
        t.fuoco = qobject_cast<QTabBar*>(f) ? "schede" : nome_di(f);
    else if (f)
        t.fuoco = "fuori:" + nome_di(f);
    QSet<QWidget*> raggiunti;
    const int passi = 2 * int(w->findChildren<QWidget*>().size()) + 4;
    for (int i = 0; i < passi && w && aperta(); ++i) {
        QWidget* x = QApplication::focusWidget();
        if (!x || !w->isAncestorOf(x)) break;
        raggiunti << x;
        premi(Qt::Key_Tab);
        // A date field that wants a date before it is left gets today's, as
        // a user would type one.
        auto* campo = qobject_cast<QLineEdit*>(x);
        if (QApplication::focusWidget() == x && campo && campo->inputMask().startsWith("99/99/9999")) {
            campo->setText(oggi());
            premi(Qt::Key_Tab);
        }
    }
    if (!w || !aperta()) return t;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || b->objectName().startsWith("qt_")) continue;
        // Options of a group are reached by the arrows, tool-bar buttons by the
        // mouse; a grid's corner and a tab strip's arrows are parts of those.
        if (qobject_cast<QRadioButton*>(b) ||
            (qobject_cast<QToolButton*>(b) && b->focusPolicy() == Qt::NoFocus))
            continue;
        if (qobject_cast<QAbstractItemView*>(b->parentWidget()) || qobject_cast<QTabBar*>(b->parentWidget()))
            continue;
        // A button with neither caption nor picture does nothing.
        if (b->text().isEmpty() && b->icon().isNull()) continue;
        bool dentro = false;
        for (QWidget* x : raggiunti)
            if (x == b || b->isAncestorOf(x)) dentro = true;
        if (!dentro) t.irraggiungibili << nome_di(b);
    }
    premi(Qt::Key_Escape);
    t.esc = !w || !aperta();
    return t;
}

// No one answers: every message is recorded and given its cautious answer
// ("OK", or "NO" to a question); the start-up's choice is confirmed with its
// default button, any other modal window is shown and dismissed.
class UtenteProva : public UtenteScriptato {
public:
    bool avvio = true;
    QStringList modali_mostrate;
    Tasti tasti;

    UtenteProva() {
        su_modale = [this](QDialog& d) { return modale_prova(d); };
    }
    int messaggio(const QString& testo, int stile, const QString& titolo) override {
        messaggi.push_back({testo, stile, titolo});
        return stile % 16 == 0 ? 1 : 7;
    }

private:
    int modale_prova(QDialog& d) {
        d.show();
        QCoreApplication::processEvents();
        if (avvio) {
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->isDefault() && b->isEnabled()) {
                    b->click();
                    break;
                }
            if (d.isVisible()) d.done(QDialog::Rejected);
            return d.result();
        }
        if (d.isVisible()) {
            modali_mostrate << d.objectName();
            QPointer<QDialog> p = &d;
            tasti = prova_tasti(&d, [p] { return p && p->isVisible(); });
        }
        if (d.isVisible()) d.done(QDialog::Rejected);
        return QDialog::Rejected;
    }
};

void lascia_finire() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Windows other than the main one still shown, which the next item would meet.
int altre_finestre(QWidget* principale) {
    int n = 0;
    if (QMdiArea* a = area_finestre()) n += int(a->subWindowList().size());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == principale || !w->isVisible()) continue;
        const Qt::WindowType t = w->windowType();
        if (t == Qt::Popup || t == Qt::ToolTip || t == Qt::Desktop || t == Qt::SplashScreen) continue;
        ++n;
    }
    return n;
}

QString una_riga(QString testo) {
    return testo.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
}

} // namespace

int prova_finestre(const std::optional<QString>& dati) {
    UtenteProva u;
    imposta_utente(&u);
    QTextStream out(stdout);
    int esito_processo = 0;
    {
        MDIForm1 principale;
        principale.termina = [] {};
        if (!principale.avvia(nullptr, dati)) {
            QTextStream(stderr) << "avvio non riuscito: " << u.testi().join(" | ") << "\n";
            imposta_utente(nullptr);
            return 2;
        }
        u.avvio = false;
        lascia_finire();
        int aperte = 0, registrate = 0, guaste = 0;
        for (const auto& menu : tabella_menu())
            for (const auto& v : menu.voci) {
                if (v.tipo != TipoVoce::Comando) continue;
                const QString chiave = QString::fromUtf8(v.chiave);
                auto* voce = principale.menuBar()->findChild<QAction*>(chiave);
                const auto& reg = finestre_registrate();
                const bool registrata = reg.count(chiave) && reg.at(chiave);
                const bool disponibile = voce && voce->isEnabled();
                QString esito = "assente";
                u.messaggi.clear();
                u.modali_mostrate.clear();
                u.tasti = Tasti{};
                if (registrata) {
                    ++registrate;
                    if (disponibile)
                        voce->trigger();
                    else
                        apri_finestra(chiave, v.modale);
                    lascia_finire();
                    bool aperta = false;
                    if (v.modale) {
                        aperta = !u.modali_mostrate.isEmpty();
                    } else if (QWidget* w = finestra_aperta(chiave)) {
                        aperta = w->isVisible();
                        if (aperta)
                            u.tasti = prova_tasti(w, [chiave] { return finestra_aperta(chiave) != nullptr; });
                        if (QWidget* resta = finestra_aperta(chiave)) chiudi_finestra(resta);
                        lascia_finire();
                    }
                    // A window that explains why it does not open on this data (an
                    // empty file, say) has run its load: its messages follow.
                    esito = aperta                ? (altre_finestre(&principale) ? "cornice" : "aperta")
                            : !u.messaggi.empty() ? "solo-messaggi"
                                                  : "non-aperta";
                    if (esito == "aperta") ++aperte;
                    if (esito == "non-aperta" || esito == "cornice") ++guaste;
                    // Whatever stayed is cleared, so the next item starts alone.
                    if (QMdiArea* a = area_finestre()) {
                        for (QMdiSubWindow* s : a->subWindowList())
                            delete s;
                    }
                    lascia_finire();
                }
                QStringList messaggi;
                for (const auto& m : u.messaggi)
                    messaggi << una_riga(m.testo);
                out << chiave << '\t' << v.finestra << '\t' << int(registrata) << '\t' << int(disponibile)
                    << '\t' << esito << '\t' << messaggi.join(" | ") << '\t' << u.tasti.fuoco << '\t'
                    << u.tasti.irraggiungibili.join(",") << '\t' << int(u.tasti.esc) << '\n';
                out.flush();
            }
        out << "prova-finestre: " << aperte << " di " << registrate
            << " finestre registrate aperte e chiuse, " << guaste << " non aperte o non chiuse\n";
        if (guaste > 0) esito_processo = 1;
    }
    imposta_utente(nullptr);
    return esito_processo;
}
