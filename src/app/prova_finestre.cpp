#include "prova_finestre.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "MDIForm1.h"
#include "archivi.h"
#include "campo_importo.h"
#include "chiusura_finestra.h"
#include "date.h"
#include "dispatcher.h"
#include "finestra.h"
#include "finestre.h"
#include "fuoco_finestra.h"
#include "popup.h"
#include "tabella_menu.h"
#include "tasto_esc.h"
#include "utente.h"

namespace {

void lascia_finire();
QList<QLineEdit*> campi_da_provare(QWidget* finestra);
void digita(QLineEdit* e, const QString& valore);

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

// The pages a control stands on: for each stack of pages (a tab widget's
// included) between it and the window, the page that holds it. Nothing when
// the control, or what holds it, is hidden for good.
using Pagine = std::map<const QWidget*, const QWidget*>;

std::optional<Pagine> pagine_di(QWidget* w, QWidget* finestra) {
    Pagine p;
    for (QWidget* x = w; x && x != finestra; x = x->parentWidget()) {
        if (auto* pila = qobject_cast<QStackedWidget*>(x->parentWidget())) {
            p[pila] = x;
            continue;
        }
        if (x->isHidden()) return std::nullopt;
    }
    return p;
}

// Two controls are shown together unless they stand on two pages of one stack.
bool insieme(const Pagine& a, const Pagine& b) {
    for (const auto& [pila, pagina] : a)
        if (auto it = b.find(pila); it != b.end() && it->second != pagina) return false;
    return true;
}

// The controls of a window that are shown together and share one access
// letter: "I inserisciButton/richiamaButton". The letter of such a pair only
// moves the focus between them and presses neither.
QStringList lettere_doppie(QWidget* finestra) {
    struct Voce {
        QString lettera;
        QString nome;
        Pagine pagine;
    };
    std::vector<Voce> voci;
    auto aggiungi = [&](QWidget* w, const QString& testo, const QString& nome) {
        const QKeySequence k = QKeySequence::mnemonic(testo);
        if (k.isEmpty()) return;
        if (auto p = pagine_di(w, finestra)) voci.push_back({k.toString().remove("Alt+"), nome, *p});
    };
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                aggiungi(t, t->tabText(i), nome_di(t) + ":" + QString::number(i));
        } else if (w->objectName().startsWith("qt_")) {
            continue;
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            aggiungi(b, b->text(), nome_di(b));
        } else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) {
            aggiungi(l, l->text(), nome_di(l));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            aggiungi(g, g->title(), nome_di(g));
        }
    }
    QStringList doppie;
    for (std::size_t i = 0; i < voci.size(); ++i)
        for (std::size_t j = i + 1; j < voci.size(); ++j)
            if (voci[i].lettera == voci[j].lettera && insieme(voci[i].pagine, voci[j].pagine))
                doppie << voci[i].lettera + " " + voci[i].nome + "/" + voci[j].nome;
    return doppie;
}

// What the keyboard meets in a window just opened: where the focus is, the
// buttons that Tab never reaches, whether Esc closes it and what the Esc
// table gives it, what went wrong with Esc, and the letters two controls share.
struct Tasti {
    QString fuoco = "-";
    QStringList irraggiungibili;
    bool esc = false;
    std::optional<bool> esc_tabella;
    QStringList guasti;
    QStringList lettere;
};

// The name the Esc table knows a window by: a frame's, that of the window it holds.
QString nome_finestra(QWidget* w) {
    if (auto* s = qobject_cast<QMdiSubWindow*>(w); s && s->widget()) return s->widget()->objectName();
    return w->objectName();
}

std::optional<bool> esc_della_tabella(QWidget* w) {
    const auto& t = tabella_esc();
    auto it = t.find(nome_finestra(w));
    return it == t.end() ? std::nullopt : std::optional<bool>(it->second);
}

// The first field a user types in that is not a drop-down list's, whose
// completion would take the Esc that follows.
QLineEdit* campo_da_scrivere(QWidget* finestra) {
    for (QLineEdit* e : campi_da_provare(finestra))
        if (!qobject_cast<QComboBox*>(e->parentWidget()) && e->isEnabled()) return e;
    return nullptr;
}

Tasti prova_tasti(QWidget* finestra, const std::function<bool()>& aperta) {
    Tasti t;
    QPointer<QWidget> w = finestra;
    t.lettere = lettere_doppie(finestra);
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
    // A digit typed in the first field, then Esc: the window closes where
    // the table gives Esc, and anywhere else stays, the digit still there.
    t.esc_tabella = esc_della_tabella(w);
    QPointer<QLineEdit> campo = campo_da_scrivere(w);
    QString scritto;
    if (campo) {
        metti_fuoco(campo);
        lascia_finire();
        if (campo && w && aperta() && QApplication::focusWidget() == campo) {
            digita(campo, "7");
            scritto = campo->text();
        } else {
            campo = nullptr;
        }
    }
    if (!w || !aperta()) return t;
    premi(Qt::Key_Escape);
    t.esc = !w || !aperta();
    if (!t.esc_tabella)
        t.guasti << "Esc: finestra assente dalla tabella di Esc";
    else if (t.esc != *t.esc_tabella)
        t.guasti << (t.esc ? "Esc: la finestra si chiude" : "Esc: la finestra resta aperta");
    if (!t.esc && campo && campo->text() != scritto)
        t.guasti << "Esc: il testo scritto in " + nome_di(campo) + " si perde";
    return t;
}

// ------------------------------------------------ closing after a refusal

// The fields a user types in, in the order of Tab: line edits (a drop-down
// list's included) that are shown with the window and writable; not the
// editor of a grid's cell or a spin box's text.
QList<QLineEdit*> campi_da_provare(QWidget* finestra) {
    QList<QLineEdit*> campi;
    for (QWidget* w = finestra->nextInFocusChain(); w && w != finestra; w = w->nextInFocusChain()) {
        if (!finestra->isAncestorOf(w)) continue;
        auto* e = qobject_cast<QLineEdit*>(w);
        if (auto* c = qobject_cast<QComboBox*>(w)) e = c->isEditable() ? c->lineEdit() : nullptr;
        if (!e || campi.contains(e) || e->isReadOnly() || !pagine_di(e, finestra)) continue;
        bool parte = false;
        for (QWidget* x = e->parentWidget(); x && x != finestra; x = x->parentWidget())
            if (qobject_cast<QAbstractItemView*>(x) || qobject_cast<QAbstractSpinBox*>(x)) parte = true;
        if (!parte) campi << e;
    }
    return campi;
}

bool data_con_maschera(const QLineEdit* e) {
    return e->inputMask().startsWith("99/99/9999");
}

// Values a field may refuse when it is left: a date that does not exist, an
// amount with a dot out of its place; for text, nothing, digits, the name of
// the condominium (already registered), a name that is nowhere.
QStringList valori_rifiutati(QLineEdit* e) {
    if (data_con_maschera(e)) return {"32132026"};
    if (qobject_cast<campo_importo*>(e)) return {"12.50"};
    return {QString(), "32132026", rec_condo.descrizione.trimmed(), "ZZZZ"};
}

void invia_tasto(int tasto, const QString& testo = QString()) {
    QWidget* f = QApplication::focusWidget();
    if (!f) return;
    QKeyEvent giu(QEvent::KeyPress, tasto, Qt::NoModifier, testo);
    QKeyEvent su(QEvent::KeyRelease, tasto, Qt::NoModifier, testo);
    QApplication::sendEvent(f, &giu);
    QApplication::sendEvent(f, &su);
}

// Typed as a user types it: in a date, Home and the digits over the mask;
// elsewhere over the whole text.
void digita(QLineEdit* e, const QString& valore) {
    if (data_con_maschera(e)) {
        invia_tasto(Qt::Key_Home);
    } else {
        e->selectAll();
        if (valore.isEmpty()) invia_tasto(Qt::Key_Delete);
    }
    for (QChar c : valore)
        invia_tasto(c.toUpper().unicode(), QString(c));
    lascia_finire();
}

// The program runs on for a moment as after a real key or click, so that the
// checks that wait for the focus to settle come due while a closing window
// is still there to be deleted.
void gira() {
    QEventLoop ciclo;
    QTimer::singleShot(5, &ciclo, &QEventLoop::quit);
    ciclo.exec();
}

struct Rifiuto {
    int indice = -1; // of the field in campi_da_provare
    QString campo;
    QString valore;
    QPointer<QLineEdit> e;
};

// From the `da`-th field on, each field is given the values it may refuse and
// left with Tab, until one refuses (a message, answered): that one, with the
// focus where the refusal left it. With `noto`, only the `da`-th field and
// that value.
Rifiuto rifiuta(QWidget* finestra, const std::function<bool()>& aperta, const UtenteScriptato& u, int da,
                const std::optional<QString>& noto = std::nullopt) {
    QPointer<QWidget> w = finestra;
    const QList<QLineEdit*> campi = campi_da_provare(finestra);
    for (int i = da; i < campi.size(); ++i) {
        QPointer<QLineEdit> e = campi[i];
        const QStringList valori = noto ? QStringList{*noto} : (e ? valori_rifiutati(e) : QStringList());
        for (const QString& v : valori) {
            if (!w || !aperta() || !e || !e->isEnabled()) return {};
            QWidget* bersaglio = qobject_cast<QComboBox*>(e->parentWidget()) ? e->parentWidget() : e.data();
            const std::size_t prima = u.messaggi.size();
            metti_fuoco(bersaglio);
            lascia_finire();
            // Another field refusing to be left, or one the focus cannot reach.
            QWidget* f = QApplication::focusWidget();
            if (!e || u.messaggi.size() != prima || (f != e && f != bersaglio)) break;
            digita(e, v);
            const std::size_t digitato = u.messaggi.size();
            invia_tasto(Qt::Key_Tab);
            lascia_finire();
            if (u.messaggi.size() > digitato) return {i, nome_di(campi[i]), v, e};
        }
        if (noto) break;
    }
    return {};
}

QAbstractButton* annulla_di(QWidget* finestra) {
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>())
        if (pulsante_annulla(b) && b->isVisible() && b->isEnabled()) return b;
    return nullptr;
}

QString una_riga(QString testo) {
    return testo.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
}

// How a user who changed their mind after a refusal closes the window.
enum class Chiusura { Esc, Annulla, Cornice };

// Closes the window as a user who changed their mind after a refusal: Esc
// where it closes the window, a click on "Annulla", or one on the close
// button of the window's frame. `messaggi` is where the messages stood
// then; what is wrong is added to `guasti`. False when there is no "Annulla".
bool chiudi_dopo_rifiuto(QWidget* finestra, const std::function<bool()>& aperta, Chiusura modo,
                         const QString& campo, const UtenteScriptato& u, std::size_t& messaggi,
                         QStringList& guasti) {
    const bool annulla = modo == Chiusura::Annulla;
    const QString come = campo + (annulla ? " Annulla" : modo == Chiusura::Esc ? " Esc" : " chiusura");
    QPointer<QAbstractButton> b = annulla ? annulla_di(finestra) : nullptr;
    if (annulla && !b) return false;
    messaggi = u.messaggi.size();
    if (annulla) {
        // As a real click: before the press, the focus goes to the first of
        // the button and what holds it that takes the focus on a click.
        for (QWidget* x = b; x; x = x->parentWidget()) {
            QWidget* f = x->focusProxy() ? x->focusProxy() : x;
            if (x->isEnabled() && x->isVisible() && (x->focusPolicy() & Qt::ClickFocus)) {
                x->setFocus(Qt::MouseFocusReason);
                break;
            }
            if (x->isWindow() || f->hasFocus()) break;
        }
        gira();
        // A message box opened meanwhile takes the click.
        if (b && b->isVisible() && b->isEnabled() && u.messaggi.size() == messaggi) b->click();
    } else if (modo == Chiusura::Esc) {
        invia_tasto(Qt::Key_Escape);
    } else {
        // The frame's close button closes the frame, which asks the window.
        auto* sotto = qobject_cast<QMdiSubWindow*>(finestra->parentWidget());
        QWidget* cornice = sotto ? sotto : finestra->window();
        cornice->close();
    }
    gira();
    lascia_finire();
    if (aperta()) guasti << come + ": la finestra resta aperta";
    return true;
}

// Esc in a window that keeps it for nothing, after a refusal: the window
// stays, the field refused keeps what it shows, nothing is said.
void esc_non_chiude(const std::function<bool()>& aperta, const Rifiuto& r, const UtenteScriptato& u,
                    QStringList& guasti) {
    const QString come = r.campo + " Esc";
    const QString prima = r.e ? r.e->text() : QString();
    const std::size_t messaggi = u.messaggi.size();
    invia_tasto(Qt::Key_Escape);
    gira();
    lascia_finire();
    if (!aperta()) {
        guasti << come + ": la finestra si chiude";
        return;
    }
    if (r.e && r.e->text() != prima) guasti << come + ": il testo scritto si perde";
    if (u.messaggi.size() > messaggi) guasti << come + ": messaggio: " + una_riga(u.messaggi[messaggi].testo);
}

} // namespace

// No one answers: every message is recorded and given its cautious answer
// ("OK", or "NO" to a question); the start-up's choice is confirmed with its
// default button, any other modal window is shown and dismissed.
class ProvaFinestre::Utente : public UtenteScriptato {
public:
    bool avvio = true;
    bool con_tasti = true;
    QStringList modali_mostrate;
    Tasti tasti;
    QElapsedTimer orologio;
    double ms_modale = -1; // when the last modal window stood shown
    // While closings are tried: the next modal window opened from the menu
    // is given to `compito`; any other one the trial opens is dismissed.
    std::function<void(QDialog&)> compito;
    bool in_chiusura = false;

    Utente() {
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
        if (in_chiusura) {
            if (auto c = std::exchange(compito, nullptr)) c(d);
            if (d.isVisible()) d.done(QDialog::Rejected);
            return QDialog::Rejected;
        }
        if (orologio.isValid()) ms_modale = orologio.nsecsElapsed() / 1e6;
        if (d.isVisible()) {
            modali_mostrate << d.objectName();
            QPointer<QDialog> p = &d;
            if (con_tasti) tasti = prova_tasti(&d, [p] { return p && p->isVisible(); });
        }
        if (d.isVisible()) d.done(QDialog::Rejected);
        return QDialog::Rejected;
    }
};

namespace {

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

} // namespace

ProvaFinestre::ProvaFinestre(bool con_tasti) : utente_(std::make_unique<Utente>()) {
    utente_->con_tasti = con_tasti;
    imposta_utente(utente_.get());
}

ProvaFinestre::~ProvaFinestre() {
    principale_.reset();
    imposta_utente(nullptr);
}

bool ProvaFinestre::avvia(const std::optional<QString>& dati, QString* errore) {
    principale_ = std::make_unique<MDIForm1>();
    principale_->termina = [] {};
    utente_->avvio = true;
    if (!principale_->avvia(nullptr, dati)) {
        if (errore) *errore = utente_->testi().join(" | ");
        return false;
    }
    utente_->avvio = false;
    lascia_finire();
    return true;
}

void ProvaFinestre::apri_voce(const QString& chiave, bool modale) {
    auto* voce = principale_->menuBar()->findChild<QAction*>(chiave);
    if (voce && voce->isEnabled())
        voce->trigger();
    else
        apri_finestra(chiave, modale);
}

ProvaFinestre::Esito ProvaFinestre::prova(const VoceBarra& v) {
    const QString chiave = QString::fromUtf8(v.chiave);
    auto* voce = principale_->menuBar()->findChild<QAction*>(chiave);
    const auto& reg = finestre_registrate();
    const Apertura a{chiave, v.modale, [this, chiave, modale = v.modale] { apri_voce(chiave, modale); }};
    Esito e = prova_apertura(a, reg.count(chiave) && reg.at(chiave), voce && voce->isEnabled());
    if (e.finestra.isEmpty()) e.finestra = QString::fromUtf8(v.finestra);
    return e;
}

ProvaFinestre::Esito ProvaFinestre::prova_popup(const QString& menu, const QString& chiave,
                                                const QString& ospite) {
    QMenu* m = menu_popup(menu);
    QAction* azione = m ? m->findChild<QAction*>(chiave) : nullptr;
    const Apertura a{QString(), true, [this, menu, chiave, ospite] {
                         apri_voce(ospite, false);
                         lascia_finire();
                         if (QMenu* m = menu_popup(menu))
                             if (auto* x = m->findChild<QAction*>(chiave)) x->trigger();
                     }};
    return prova_apertura(a, azione != nullptr, azione && azione->isEnabled());
}

namespace {
// Every window shown inside the main window goes, without being asked.
void togli_finestre_ospitate() {
    if (QMdiArea* a = area_finestre())
        for (QMdiSubWindow* s : a->subWindowList())
            delete s;
}
} // namespace

ProvaFinestre::Esito ProvaFinestre::prova_apertura(const Apertura& a, bool registrata, bool disponibile) {
    Esito e;
    e.esito = "assente";
    e.registrata = registrata;
    e.disponibile = disponibile;
    Utente& u = *utente_;
    u.messaggi.clear();
    u.modali_mostrate.clear();
    u.tasti = Tasti{};
    if (e.registrata) {
        u.ms_modale = -1;
        u.orologio.start();
        a.apri();
        bool aperta = false;
        if (a.modale) {
            // A window that refused to open, with a message, took until now.
            e.ms_apertura = u.ms_modale >= 0 ? u.ms_modale : u.orologio.nsecsElapsed() / 1e6;
            lascia_finire();
            aperta = !u.modali_mostrate.isEmpty();
            if (aperta) e.finestra = u.modali_mostrate.first();
        } else {
            lascia_finire();
            e.ms_apertura = u.orologio.nsecsElapsed() / 1e6;
            if (QWidget* w = finestra_aperta(a.chiave)) {
                aperta = w->isVisible();
                if (aperta && u.con_tasti)
                    u.tasti =
                        prova_tasti(w, [chiave = a.chiave] { return finestra_aperta(chiave) != nullptr; });
                if (QWidget* resta = finestra_aperta(a.chiave)) chiudi_finestra(resta);
                lascia_finire();
            }
        }
        u.orologio.invalidate();
        // The window a pop-up menu was shown from stays behind its window.
        if (a.chiave.isEmpty()) {
            togli_finestre_ospitate();
            lascia_finire();
        }
        // A window that explains why it does not open on this data (an
        // empty file, say) has run its load: its messages follow.
        e.esito = aperta                ? (altre_finestre(principale_.get()) ? "cornice" : "aperta")
                  : !u.messaggi.empty() ? "solo-messaggi"
                                        : "non-aperta";
        // Whatever stayed is cleared, so the next item starts alone.
        togli_finestre_ospitate();
        lascia_finire();
    }
    for (const auto& m : u.messaggi)
        e.messaggi << una_riga(m.testo);
    e.fuoco = u.tasti.fuoco;
    e.irraggiungibili = u.tasti.irraggiungibili;
    e.esc = u.tasti.esc;
    e.esc_tabella = u.tasti.esc_tabella;
    e.guasti = u.tasti.guasti;
    e.lettere = u.tasti.lettere;
    if (e.esito == "aperta" && u.con_tasti) prova_chiusure(a, e);
    return e;
}

void ProvaFinestre::prova_chiusure(const Apertura& a, Esito& e) {
    Utente& u = *utente_;
    using Aperta = std::function<bool()>;
    // One opening with `passo` run on the window; whatever stays open is
    // then cleared.
    auto apertura = [&](const std::function<void(QWidget*, const Aperta&)>& passo) {
        u.in_chiusura = true;
        if (a.modale) {
            u.compito = [&](QDialog& d) {
                QPointer<QDialog> p = &d;
                passo(&d, [p] { return p && p->isVisible(); });
            };
            a.apri();
            u.compito = nullptr;
        } else {
            a.apri();
            lascia_finire();
            if (QWidget* w = finestra_aperta(a.chiave))
                passo(w, [chiave = a.chiave] { return finestra_aperta(chiave) != nullptr; });
        }
        lascia_finire();
        if (!a.chiave.isEmpty())
            if (QWidget* resta = finestra_aperta(a.chiave)) chiudi_finestra(resta);
        togli_finestre_ospitate();
        lascia_finire();
        u.in_chiusura = false;
    };
    // A message that came after the window was told to close, its deletion included.
    auto dopo = [&](std::size_t da, const QString& come) {
        if (da < u.messaggi.size())
            e.guasti << come + ": messaggio dopo la chiusura: " + una_riga(u.messaggi[da].testo);
    };
    const bool esc = e.esc_tabella.value_or(false);
    int da = 0;
    for (int giro = 0; giro < 16; ++giro) {
        Rifiuto r;
        std::size_t alla_chiusura = SIZE_MAX;
        apertura([&](QWidget* w, const Aperta& aperta) {
            r = rifiuta(w, aperta, u, da);
            if (r.indice < 0) return;
            if (!esc) {
                // Esc leaves the window as it is: the frame's button closes it.
                esc_non_chiude(aperta, r, u, e.guasti);
                if (!aperta()) return;
            }
            chiudi_dopo_rifiuto(w, aperta, esc ? Chiusura::Esc : Chiusura::Cornice, r.campo, u, alla_chiusura,
                                e.guasti);
        });
        if (r.indice < 0) break;
        e.rifiutati << r.campo;
        dopo(alla_chiusura, r.campo + (esc ? " Esc" : " chiusura"));
        // The same refusal again, then "Annulla".
        alla_chiusura = SIZE_MAX;
        apertura([&](QWidget* w, const Aperta& aperta) {
            if (rifiuta(w, aperta, u, r.indice, r.valore).indice == r.indice)
                chiudi_dopo_rifiuto(w, aperta, Chiusura::Annulla, r.campo, u, alla_chiusura, e.guasti);
        });
        dopo(alla_chiusura, r.campo + " Annulla");
        da = r.indice + 1;
    }
}

namespace {
// The pop-up menus that open windows, with the menu item of the window that shows each.
struct MenuPopup {
    const char* menu;
    const char* ospite;
};
constexpr MenuPopup menu_con_finestre[] = {{"PopMenu3", "v4"}, {"PopMenu6", "v2"}};

void scrivi_riga(QTextStream& out, const QString& chiave, const QString& finestra,
                 const ProvaFinestre::Esito& e) {
    out << chiave << '\t' << finestra << '\t' << int(e.registrata) << '\t' << int(e.disponibile) << '\t'
        << e.esito << '\t' << e.messaggi.join(" | ") << '\t' << e.fuoco << '\t' << e.irraggiungibili.join(",")
        << '\t' << int(e.esc) << '\t' << e.rifiutati.join(",") << '\t' << e.guasti.join(" | ") << '\t'
        << e.lettere.join(",") << '\t' << (e.esc_tabella ? QString::number(int(*e.esc_tabella)) : "-")
        << '\n';
    out.flush();
}
} // namespace

int prova_finestre(const std::optional<QString>& dati) {
    QTextStream out(stdout);
    int esito_processo = 0;
    {
        ProvaFinestre prova;
        QString errore;
        if (!prova.avvia(dati, &errore)) {
            QTextStream(stderr) << "avvio non riuscito: " << errore << "\n";
            return 2;
        }
        int aperte = 0, registrate = 0, guaste = 0, chiusure_guaste = 0, lettere = 0, da_popup = 0;
        auto conta = [&](const ProvaFinestre::Esito& e) {
            if (e.registrata) ++registrate;
            if (e.esito == "aperta") ++aperte;
            if (e.esito == "non-aperta" || e.esito == "cornice") ++guaste;
            if (!e.guasti.isEmpty()) ++chiusure_guaste;
            if (!e.lettere.isEmpty()) ++lettere;
        };
        for (const auto& menu : tabella_menu())
            for (const auto& v : menu.voci) {
                if (v.tipo != TipoVoce::Comando) continue;
                const ProvaFinestre::Esito e = prova.prova(v);
                conta(e);
                scrivi_riga(out, QString::fromUtf8(v.chiave), QString::fromUtf8(v.finestra), e);
            }
        // Each item of a pop-up menu tried from the window that shows the
        // menu; only those that open a window of their own are reported.
        for (const MenuPopup& m : menu_con_finestre) {
            QMenu* menu = menu_popup(m.menu);
            if (!menu) continue;
            for (QAction* x : menu->actions()) {
                if (x->isSeparator() || x->menu() || x->objectName().isEmpty()) continue;
                const QString chiave = x->objectName();
                const ProvaFinestre::Esito e = prova.prova_popup(m.menu, chiave, m.ospite);
                if (e.finestra.isEmpty()) continue;
                ++da_popup;
                conta(e);
                scrivi_riga(out, QString(m.menu) + "/" + chiave, e.finestra, e);
            }
        }
        out << "prova-finestre: " << aperte << " di " << registrate
            << " finestre registrate aperte e chiuse, " << guaste << " non aperte o non chiuse, "
            << chiusure_guaste << " con Esc o chiusura sbagliati, " << lettere
            << " con due controlli di una lettera; " << da_popup << " aperte dai menu a comparsa\n";
        if (guaste > 0 || chiusure_guaste > 0 || lettere > 0) esito_processo = 1;
    }
    return esito_processo;
}
