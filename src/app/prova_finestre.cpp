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
// buttons that Tab never reaches, whether Esc closes it, and the letters two
// controls share.
struct Tasti {
    QString fuoco = "-";
    QStringList irraggiungibili;
    bool esc = false;
    QStringList lettere;
};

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
    premi(Qt::Key_Escape);
    t.esc = !w || !aperta();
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
            if (u.messaggi.size() > digitato) return {i, nome_di(campi[i]), v};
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

// Closes the window as a user who changed their mind after a refusal: Esc,
// or a click on "Annulla". `messaggi` is where the messages stood then;
// what is wrong is added to `guasti`. False when there is no "Annulla".
bool chiudi_dopo_rifiuto(QWidget* finestra, const std::function<bool()>& aperta, bool annulla,
                         const QString& campo, const UtenteScriptato& u, std::size_t& messaggi,
                         QStringList& guasti) {
    const QString come = campo + (annulla ? " Annulla" : " Esc");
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
    } else {
        invia_tasto(Qt::Key_Escape);
    }
    gira();
    lascia_finire();
    if (aperta()) guasti << come + ": la finestra resta aperta";
    return true;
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

QString una_riga(QString testo) {
    return testo.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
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

ProvaFinestre::Esito ProvaFinestre::prova(const VoceBarra& v) {
    Esito e;
    e.esito = "assente";
    const QString chiave = QString::fromUtf8(v.chiave);
    auto* voce = principale_->menuBar()->findChild<QAction*>(chiave);
    const auto& reg = finestre_registrate();
    e.registrata = reg.count(chiave) && reg.at(chiave);
    e.disponibile = voce && voce->isEnabled();
    Utente& u = *utente_;
    u.messaggi.clear();
    u.modali_mostrate.clear();
    u.tasti = Tasti{};
    if (e.registrata) {
        u.ms_modale = -1;
        u.orologio.start();
        if (e.disponibile)
            voce->trigger();
        else
            apri_finestra(chiave, v.modale);
        bool aperta = false;
        if (v.modale) {
            // A window that refused to open, with a message, took until now.
            e.ms_apertura = u.ms_modale >= 0 ? u.ms_modale : u.orologio.nsecsElapsed() / 1e6;
            lascia_finire();
            aperta = !u.modali_mostrate.isEmpty();
        } else {
            lascia_finire();
            e.ms_apertura = u.orologio.nsecsElapsed() / 1e6;
            if (QWidget* w = finestra_aperta(chiave)) {
                aperta = w->isVisible();
                if (aperta && u.con_tasti)
                    u.tasti = prova_tasti(w, [chiave] { return finestra_aperta(chiave) != nullptr; });
                if (QWidget* resta = finestra_aperta(chiave)) chiudi_finestra(resta);
                lascia_finire();
            }
        }
        u.orologio.invalidate();
        // A window that explains why it does not open on this data (an
        // empty file, say) has run its load: its messages follow.
        e.esito = aperta                ? (altre_finestre(principale_.get()) ? "cornice" : "aperta")
                  : !u.messaggi.empty() ? "solo-messaggi"
                                        : "non-aperta";
        // Whatever stayed is cleared, so the next item starts alone.
        if (QMdiArea* a = area_finestre()) {
            for (QMdiSubWindow* s : a->subWindowList())
                delete s;
        }
        lascia_finire();
    }
    for (const auto& m : u.messaggi)
        e.messaggi << una_riga(m.testo);
    e.fuoco = u.tasti.fuoco;
    e.irraggiungibili = u.tasti.irraggiungibili;
    e.esc = u.tasti.esc;
    e.lettere = u.tasti.lettere;
    if (e.esito == "aperta" && u.con_tasti) prova_chiusure(v, e);
    return e;
}

void ProvaFinestre::prova_chiusure(const VoceBarra& v, Esito& e) {
    Utente& u = *utente_;
    const QString chiave = QString::fromUtf8(v.chiave);
    using Aperta = std::function<bool()>;
    // One opening from the menu with `passo` run on the window; whatever
    // stays open is then cleared.
    auto apertura = [&](const std::function<void(QWidget*, const Aperta&)>& passo) {
        u.in_chiusura = true;
        auto* voce = principale_->menuBar()->findChild<QAction*>(chiave);
        const bool dal_menu = voce && voce->isEnabled();
        if (v.modale) {
            u.compito = [&](QDialog& d) {
                QPointer<QDialog> p = &d;
                passo(&d, [p] { return p && p->isVisible(); });
            };
            dal_menu ? voce->trigger() : apri_finestra(chiave, true);
            u.compito = nullptr;
        } else {
            dal_menu ? voce->trigger() : apri_finestra(chiave, false);
            lascia_finire();
            if (QWidget* w = finestra_aperta(chiave))
                passo(w, [chiave] { return finestra_aperta(chiave) != nullptr; });
        }
        lascia_finire();
        if (QWidget* resta = finestra_aperta(chiave)) chiudi_finestra(resta);
        if (QMdiArea* a = area_finestre())
            for (QMdiSubWindow* s : a->subWindowList())
                delete s;
        lascia_finire();
        u.in_chiusura = false;
    };
    // A message that came after the window was told to close, its deletion included.
    auto dopo = [&](std::size_t da, const QString& come) {
        if (da < u.messaggi.size())
            e.guasti << come + ": messaggio dopo la chiusura: " + una_riga(u.messaggi[da].testo);
    };
    int da = 0;
    for (int giro = 0; giro < 16; ++giro) {
        Rifiuto r;
        std::size_t alla_chiusura = SIZE_MAX;
        apertura([&](QWidget* w, const Aperta& aperta) {
            r = rifiuta(w, aperta, u, da);
            if (r.indice >= 0) chiudi_dopo_rifiuto(w, aperta, false, r.campo, u, alla_chiusura, e.guasti);
        });
        if (r.indice < 0) break;
        e.rifiutati << r.campo;
        dopo(alla_chiusura, r.campo + " Esc");
        // The same refusal again, then "Annulla".
        alla_chiusura = SIZE_MAX;
        apertura([&](QWidget* w, const Aperta& aperta) {
            if (rifiuta(w, aperta, u, r.indice, r.valore).indice == r.indice)
                chiudi_dopo_rifiuto(w, aperta, true, r.campo, u, alla_chiusura, e.guasti);
        });
        dopo(alla_chiusura, r.campo + " Annulla");
        da = r.indice + 1;
    }
}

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
        int aperte = 0, registrate = 0, guaste = 0, chiusure_guaste = 0, lettere = 0;
        for (const auto& menu : tabella_menu())
            for (const auto& v : menu.voci) {
                if (v.tipo != TipoVoce::Comando) continue;
                const ProvaFinestre::Esito e = prova.prova(v);
                if (e.registrata) ++registrate;
                if (e.esito == "aperta") ++aperte;
                if (e.esito == "non-aperta" || e.esito == "cornice") ++guaste;
                if (!e.guasti.isEmpty()) ++chiusure_guaste;
                if (!e.lettere.isEmpty()) ++lettere;
                out << v.chiave << '\t' << v.finestra << '\t' << int(e.registrata) << '\t'
                    << int(e.disponibile) << '\t' << e.esito << '\t' << e.messaggi.join(" | ") << '\t'
                    << e.fuoco << '\t' << e.irraggiungibili.join(",") << '\t' << int(e.esc) << '\t'
                    << e.rifiutati.join(",") << '\t' << e.guasti.join(" | ") << '\t' << e.lettere.join(",")
                    << '\n';
                out.flush();
            }
        out << "prova-finestre: " << aperte << " di " << registrate
            << " finestre registrate aperte e chiuse, " << guaste << " non aperte o non chiuse, "
            << chiusure_guaste << " chiuse male dopo un rifiuto, " << lettere
            << " con due controlli di una lettera\n";
        if (guaste > 0 || chiusure_guaste > 0 || lettere > 0) esito_processo = 1;
    }
    return esito_processo;
}
