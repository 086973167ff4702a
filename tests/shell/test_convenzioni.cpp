// The key conventions hold in every window of the program, each by one
// mechanism that no window switches on: every window the menu opens, the
// dialogs the pop-up menus open and those other windows open, each made in
// one known state, is walked for each convention, and any window that
// breaks one fails, with the exceptions of the table of conventions.

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

#include "campo_importo.h"
#include "chiusura_finestra.h"
#include "convenzioni.h"
#include "finestre_programma.h"
#include "fuoco_finestra.h"
#include "popup.h"
#include "tasto_esc.h"

namespace test_convenzioni_cpp {

void lascia_finire() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

void premi(QWidget* w, int tasto, const QString& testo = {}, Qt::KeyboardModifiers m = Qt::NoModifier) {
    if (!w) return;
    for (const auto tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(tipo, tasto, m, testo);
        QApplication::sendEvent(w, &e);
    }
}

bool in_una_griglia(const QWidget* w, const QWidget* finestra) {
    for (; w && w != finestra; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
            return true;
    return false;
}

// A control the user can reach: not hidden by its window (a tab page behind
// the one shown still counts), and not the toolkit's own part of a control.
bool raggiungibile(const QWidget* c, const QWidget* finestra) {
    if (c->objectName().startsWith("qt_")) return false;
    for (const QWidget* x = c; x && x != finestra; x = x->parentWidget())
        if (x->isHidden() && !qobject_cast<const QStackedWidget*>(x->parentWidget())) return false;
    return true;
}

// The name a control has in the tables: its own, or that of the named
// control it is part of (a choice list's line).
QString nome_di(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_")) return w->objectName();
    return {};
}

// The text fields of a window a user types in: single lines, a choice list's
// included, but not a cell's editor or a number box's line.
std::vector<QLineEdit*> campi(QWidget* w) {
    std::vector<QLineEdit*> r;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (raggiungibile(e, w) && !e->isReadOnly() && !in_una_griglia(e, w)) r.push_back(e);
    return r;
}

// The control that takes the focus for a field: an editable list for its line.
QWidget* bersaglio(QLineEdit* e) {
    if (auto* c = qobject_cast<QComboBox*>(e->parentWidget()); c && c->lineEdit() == e) return c;
    return e;
}

const ConvenzioniFinestra* riga(const QString& finestra) {
    auto it = tabella_convenzioni().find(finestra);
    return it == tabella_convenzioni().end() ? nullptr : &it->second;
}

bool nominato(const QStringList& nomi, const QString& controllo) {
    return nomi.contains("*") || nomi.contains(controllo);
}

} // namespace test_convenzioni_cpp

using namespace test_convenzioni_cpp;

// Every window of the program stands in the table of conventions, as in the
// Esc table, and every exception names a control its window has.
TEST(Convenzioni, OgniFinestraNellaTabella) {
    FinestreProgramma dati;
    std::set<QString> viste;
    dati.per_ogni_finestra([&](const FinestraProgramma& f, QWidget* w) {
        viste.insert(f.nome);
        const ConvenzioniFinestra* c = riga(f.nome);
        ASSERT_NE(c, nullptr) << "not in the table of conventions";
        // The message box answers Esc itself.
        if (f.nome != "MESSAGG") EXPECT_TRUE(tabella_esc().count(f.nome)) << "not in the Esc table";
        for (const QStringList* nomi : {&c->cancella_tiene, &c->invio_proprio})
            for (const QString& n : *nomi)
                EXPECT_TRUE(n == "*" || w->findChild<QWidget*>(n)) << n.toStdString();
    });
    for (const auto& [nome, c] : tabella_convenzioni())
        EXPECT_TRUE(viste.count(nome)) << nome.toStdString() << ": no such window";
}

// Delete in a choice list clears the choice, by whatever list of whatever
// window, but where the table keeps it.
TEST(Convenzioni, CancellaSvuotaLaScelta) {
    FinestreProgramma dati;
    std::set<QString> svuotate, tenute;
    dati.per_ogni_finestra([&](const FinestraProgramma& f, QWidget* w) {
        const ConvenzioniFinestra* c = riga(f.nome);
        ASSERT_NE(c, nullptr);
        for (QComboBox* l : w->findChildren<QComboBox*>()) {
            QPointer<QWidget> finestra = w;
            if (!finestra || !raggiungibile(l, w) || in_una_griglia(l, w) || l->count() == 0 ||
                l->focusPolicy() == Qt::NoFocus)
                continue;
            SCOPED_TRACE(l->objectName().toStdString());
            l->setEnabled(true);
            l->setCurrentIndex(0);
            metti_fuoco(l);
            lascia_finire();
            if (!finestra) return;
            QWidget* riceve = l->lineEdit() ? static_cast<QWidget*>(l->lineEdit()) : l;
            if (l->lineEdit()) l->lineEdit()->setCursorPosition(0);
            const QString prima = l->currentText();
            premi(riceve, Qt::Key_Delete);
            lascia_finire();
            if (!finestra) return;
            if (nominato(c->cancella_tiene, l->objectName())) {
                tenute.insert(f.nome + " " + l->objectName());
                if (!l->isEditable()) EXPECT_EQ(l->currentText().toStdString(), prima.toStdString());
            } else {
                svuotate.insert(f.nome + " " + l->objectName());
                EXPECT_EQ(l->currentIndex(), -1);
                EXPECT_EQ(l->currentText().toStdString(), "");
            }
        }
    });
    // The walk met the lists the windows are made of: those Delete empties (a
    // condominium, a person, an account, an item), and those whose window
    // always names one of their entries, which it keeps: the instalments of a
    // plan, the copies of a print, a size, a place on a label, a drive, a zoom.
    const struct {
        const char* lista;
        bool svuotata;
    } attese[] = {
        {"SCELTA combo1", true},
        {"VARFORN combo1", true},
        {"VISUNITA combo1", true},
        {"REGCOMP combo1", true},
        {"TROVA combo1", true},
        {"BACK1 combo1", true},
        {"REGSPE Combo4", true},
        {"VXWRITE combo2", true},
        {"Foglio combo1", true},
        {"fogliod3 combo1", true},
        {"VISEDIF combo1", true},
        {"SUBPROP combo1", true},
        {"SUBPROP Combo3", true},
        {"SUBINQ combo1", true},
        {"SUBINQ Combo3", true},
        {"VARFON combo1", true},
        {"ANNSCAFO combo1", true},
        {"ANNSCAFO2 combo1", true},
        {"ANNSCAFO3 combo1", true},
        {"REGPAG Combo4", true},
        {"BOLL2 combo1", true},
        {"CONSOL combo1", false},
        {"GENSTRA combo1", false},
        {"APRICONDO combo1", false},
        {"VARGES combo1", false},
        {"BOLL1 Combo3", false},
        {"BOLL2 Combo3", false},
        {"BOLL3 Combo3", false},
        {"BOLL4 Combo3", false},
        {"BOLL6 Combo3", false},
        {"BOLL7 Combo3", false},
        {"BOLL8 Combo3", false},
        {"REGINCT Combo3", false},
        {"REGINC2T Combo3", false},
        {"REGMOD2 combo2", false},
        {"ETIC combo1", false},
        {"frmPageDlg cboPaperSize", false},
        {"BACK1 Drive1", false},
        {"SCANN2 Drive1", false},
        {"VXWRITE combo1", false},
    };
    for (const auto& a : attese)
        EXPECT_TRUE((a.svuotata ? svuotate : tenute).count(a.lista)) << a.lista;
}

// A field that refuses a typed letter refuses it by any other way in too: a
// paste by Ctrl+V, by Shift+Insert and by the edit menu's "Incolla", and a
// drop. The field keeps what it held, and the user hears or reads why.
TEST(Convenzioni, SoloCifreDaOgniVia) {
    FinestreProgramma dati;
    UtenteDiProva& u = dati.utente;
    std::set<QString> provati;
    dati.per_ogni_finestra([&](const FinestraProgramma& f, QWidget* w) {
        for (QLineEdit* e : campi(w)) {
            QPointer<QWidget> finestra = w;
            if (!finestra || !e->inputMask().isEmpty() || qobject_cast<QComboBox*>(e->parentWidget()))
                continue;
            SCOPED_TRACE(nome_di(e).toStdString());
            e->setEnabled(true);
            metti_fuoco(e);
            lascia_finire();
            e->clear();
            premi(e, Qt::Key_A, "a");
            if (!e->text().isEmpty()) continue;
            premi(e, Qt::Key_1, "1");
            if (e->text() != "1") continue;
            provati.insert(f.nome + " " + nome_di(e));
            QApplication::clipboard()->setText("ab12");
            const std::vector<std::pair<const char*, std::function<void()>>> vie = {
                {"Ctrl+V", [e] { premi(e, Qt::Key_V, {}, Qt::ControlModifier); }},
                {"Shift+Insert", [e] { premi(e, Qt::Key_Insert, {}, Qt::ShiftModifier); }},
                {"Incolla", [] { comando_modifica("popc"); }},
                {"drop",
                 [e] {
                     QMimeData dati;
                     dati.setText("ab12");
                     const QPointF dove = e->rect().center();
                     QDragEnterEvent entra(dove.toPoint(), Qt::CopyAction, &dati, Qt::LeftButton,
                                           Qt::NoModifier);
                     QApplication::sendEvent(e, &entra);
                     QDropEvent lascia(dove, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
                     QApplication::sendEvent(e, &lascia);
                 }},
            };
            for (const auto& [via, incolla] : vie) {
                e->setText("12");
                e->setCursorPosition(2);
                e->setFocus();
                const int beep = u.beep_suonati;
                const std::size_t messaggi = u.messaggi.size();
                incolla();
                lascia_finire();
                if (!finestra) return;
                // An amount field shows what it kept in its own format.
                if (auto* importo = qobject_cast<campo_importo*>(e))
                    EXPECT_EQ(importo->valore(), Valuta::intero(12)) << via;
                else
                    EXPECT_EQ(e->text().toStdString(), "12") << via;
                EXPECT_TRUE(u.beep_suonati > beep || u.messaggi.size() > messaggi)
                    << via << ": refused in silence";
            }
            e->clear();
        }
    });
    // Postal codes, the bank's ABI and CAB, years, counts and amounts were met.
    for (const char* n : {"APRICONDO text5", "VARCONDO text5", "REGPROP text5", "VARPROP text5",
                          "REGFORN text5", "VARFORN text5", "REGCC text5", "REGCC text6", "VARCC text5",
                          "VARCC text6", "STAFORN2 text1", "REGSPE text3"})
        EXPECT_TRUE(provati.count(n)) << n;
}

// The keypad's decimal key types a comma in every text field of the windows
// the table gives it to, and a point elsewhere (number fields take it as a
// comma everywhere: that is the number fields' own test).
TEST(Convenzioni, VirgolaDelTastierinoDallaTabella) {
    FinestreProgramma dati;
    std::set<QString> con_virgola, senza;
    dati.per_ogni_finestra([&](const FinestraProgramma& f, QWidget* w) {
        const ConvenzioniFinestra* c = riga(f.nome);
        ASSERT_NE(c, nullptr);
        for (QLineEdit* e : campi(w)) {
            // A field of numbers or a date has rules of its own.
            if (e->validator() || !e->inputMask().isEmpty() || qobject_cast<campo_importo*>(e)) continue;
            SCOPED_TRACE(nome_di(e).toStdString());
            e->setEnabled(true);
            e->clear();
            premi(e, Qt::Key_A, "a");
            if (e->text() != "a") continue; // digits only
            e->clear();
            premi(e, Qt::Key_Period, ".", Qt::KeypadModifier);
            EXPECT_EQ(e->text().toStdString(), c->virgola_tastierino ? "," : ".");
            (c->virgola_tastierino ? con_virgola : senza).insert(f.nome + " " + nome_di(e));
            e->clear();
        }
    });
    // The windows that take data but restate no keys take the comma: MAV's
    // creditor codes and file name, the backup's folder, a report's heading.
    for (const char* n : {"AGENDA text1", "REGPROP text1", "REGSPE text2", "VXWRITE combo2", "Foglio text1",
                          "MAV text4", "MAV text100", "BACK1 text1", "STAACCR text1", "APRIGEST text500"})
        EXPECT_TRUE(con_virgola.count(n)) << n;
    // A point where the window's own keys leave the comma out, and in a
    // password, which its prompt must read as it was typed.
    for (const char* n : {"APRICONDO text1", "VARCONDO text1", "REGTAB text1", "REGINC Combo4",
                          "RAGSCAD1 text2", "PASSW text1", "PASS text1"})
        EXPECT_TRUE(senza.count(n)) << n;
}

// A button's access key acts as a click: the focus moves to the button
// first, and when the field left refuses (taking the focus back) the button
// is not pressed, in every window, dialogs included, and for buttons a
// window adds later too (a probe button of a letter the window leaves free).
TEST(Convenzioni, TastoDiAccessoComeUnClic) {
    FinestreProgramma dati;
    std::set<QString> provati;
    // The field refuses to be left: it takes the focus back, as a refusal does.
    struct Rifiuto : QObject {
        QPointer<QWidget> campo;
        bool rifiuta = true;
        bool uscito = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::FocusOut || !campo) return false;
            uscito = true;
            if (rifiuta)
                QMetaObject::invokeMethod(
                    campo,
                    [c = campo] {
                        if (c) c->setFocus();
                    },
                    Qt::QueuedConnection);
            return false;
        }
    };
    dati.per_ogni_finestra([&](const FinestraProgramma& f, QWidget* w) {
        // The fields of the window that can be left, in Tab's order.
        std::vector<QWidget*> campi_lasciabili;
        for (QWidget* x = w->nextInFocusChain(); x && x != w; x = x->nextInFocusChain()) {
            if (!w->isAncestorOf(x) || !x->isVisible() || !x->isEnabled() || x->focusProxy()) continue;
            if (qobject_cast<QLineEdit*>(x) || qobject_cast<QComboBox*>(x) ||
                qobject_cast<QAbstractItemView*>(x))
                campi_lasciabili.push_back(qobject_cast<QComboBox*>(x->parentWidget()) ? x->parentWidget()
                                                                                       : x);
        }
        if (campi_lasciabili.empty()) return;
        QWidget* campo = nullptr;
        // The letters shown once in the window.
        std::map<QKeySequence, int> lettere;
        for (QWidget* x : w->findChildren<QWidget*>()) {
            if (!x->isVisible()) continue;
            if (auto* b = qobject_cast<QAbstractButton*>(x)) ++lettere[QKeySequence::mnemonic(b->text())];
            if (auto* l = qobject_cast<QLabel*>(x); l && l->buddy())
                ++lettere[QKeySequence::mnemonic(l->text())];
            if (auto* t = qobject_cast<QTabBar*>(x))
                for (int i = 0; i < t->count(); ++i)
                    ++lettere[QKeySequence::mnemonic(t->tabText(i))];
        }
        QPointer<QWidget> finestra = w;
        // Alt and the button's letter, the field first left as `rifiuto` says;
        // whether the button was pressed, and after the field was left.
        auto prova = [&](QAbstractButton* b, bool rifiuta, bool* dopo_l_uscita = nullptr) -> int {
            metti_fuoco(campo);
            lascia_finire();
            if (!finestra ||
                (QApplication::focusWidget() != campo && !campo->isAncestorOf(QApplication::focusWidget())))
                return -1;
            Rifiuto r;
            r.campo = campo;
            r.rifiuta = rifiuta;
            campo->installEventFilter(&r);
            int premuto = 0;
            QMetaObject::Connection c = QObject::connect(b, &QAbstractButton::clicked, [&] {
                ++premuto;
                if (dopo_l_uscita) *dopo_l_uscita = r.uscito;
            });
            const QKeySequence tasto = QKeySequence::mnemonic(b->text());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(tasto[0].key()), Qt::AltModifier);
            lascia_finire();
            QObject::disconnect(c);
            if (campo) campo->removeEventFilter(&r);
            // Leaving the field sent the focus elsewhere, as the window's rule
            // for it says: the press is dropped, as a click's would be.
            QWidget* ora = QApplication::focusWidget();
            if (!premuto && ora != b && ora != campo && !(campo && campo->isAncestorOf(ora))) return -2;
            return premuto;
        };
        // A probe, on a letter the window leaves free.
        QString libera;
        for (QChar l : QStringLiteral("QZXKJWYH"))
            if (!lettere.count(QKeySequence::mnemonic(QStringLiteral("&") + l))) {
                libera = l;
                break;
            }
        ASSERT_FALSE(libera.isEmpty());
        auto* sonda = new QPushButton("&" + libera + " sonda", w);
        bool campo_provato = false;
        sonda->show();
        // A field that lets itself be left as it stands (one that refuses it,
        // an empty date, rightly keeps the probe from being pressed).
        for (QWidget* c : campi_lasciabili) {
            campo = c;
            const std::size_t messaggi = dati.utente.messaggi.size();
            bool dopo = false;
            const int premuto = prova(sonda, false, &dopo);
            if (!finestra) return;
            if (dati.utente.messaggi.size() > messaggi || premuto < 0) continue;
            campo_provato = true;
            EXPECT_EQ(premuto, 1) << "the access key pressed nothing";
            EXPECT_TRUE(dopo) << "pressed before the field was left";
            EXPECT_EQ(prova(sonda, true), 0) << "pressed though the field refused to be left";
            break;
        }
        if (!finestra) return;
        delete sonda;
        if (campo_provato) provati.insert(f.nome);
        // The window's own buttons, never pressed past a refusal.
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (!finestra) return;
            const QKeySequence tasto = QKeySequence::mnemonic(b->text());
            if (tasto.isEmpty() || lettere[tasto] != 1 || !b->isVisible() || !b->isEnabled() ||
                pulsante_annulla(b) || b->focusPolicy() == Qt::NoFocus)
                continue;
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_LE(prova(b, true), 0) << "pressed though the field refused to be left";
            provati.insert(f.nome + " " + b->objectName());
        }
    });
    for (const char* n : {"VARCONDO command1", "APRICONDO command1", "REGTAB command1", "REGFORN command1",
                          "REGPREV registraButton", "WRITE5 command4", "dialogoCerca trovaPulsante",
                          "VARCONDO", "APRICONDO", "SCELTA", "fogliod1"})
        EXPECT_TRUE(provati.count(n)) << n;
}

// A leaving check runs on every leave: a field that refuses what was typed
// when left refuses it again when left again unchanged.
TEST(Convenzioni, OgniUscitaControlla) {
    FinestreProgramma dati;
    UtenteDiProva& u = dati.utente;
    // Texts a field may refuse: nothing, a date that does not exist, an amount
    // with a misplaced dot, the names the installation already has.
    const QStringList valori = {QString(),         "32132026",    "12.50",       "Condominio Aurora",
                                "Generale",        "Pulizia",     "ROSSI MARIO", "Banca Alfa",
                                "Idraulica Verdi", "Fondo cassa", "ZZZZ"};
    std::set<QString> rifiutati;
    dati.per_ogni_finestra([&](const FinestraProgramma& f, QWidget* w) {
        QPointer<QWidget> finestra = w;
        for (QLineEdit* e : campi(w)) {
            if (!finestra) return;
            QPointer<QLineEdit> campo = e;
            if (!e->isVisible() || !e->isEnabled()) continue;
            SCOPED_TRACE(nome_di(e).toStdString());
            auto lascia = [&](const QString& v) -> QStringList {
                metti_fuoco(bersaglio(campo));
                lascia_finire();
                if (!finestra || !campo || !campo->hasFocus()) return {};
                const std::size_t prima = u.messaggi.size();
                campo->selectAll();
                campo->del();
                for (QChar ch : v)
                    premi(campo, ch.toUpper().unicode(), QString(ch));
                premi(QApplication::focusWidget(), Qt::Key_Tab);
                lascia_finire();
                QStringList nuovi;
                for (std::size_t i = prima; i < u.messaggi.size(); ++i)
                    nuovi << u.messaggi[i].testo;
                return nuovi;
            };
            for (const QString& v : valori) {
                const QStringList prima_volta = lascia(v);
                if (!finestra || !campo) return;
                if (prima_volta.isEmpty()) continue;
                rifiutati.insert(f.nome + " " + nome_di(campo));
                EXPECT_EQ(lascia(v).join(" | ").toStdString(), prima_volta.join(" | ").toStdString())
                    << v.toStdString() << ": not checked when left again";
                break;
            }
        }
    });
    for (const char* n : {"REGTAB text1", "REGSPESE text1", "REGCC text1", "REGSPE text1", "VARCC text10"})
        EXPECT_TRUE(rifiutati.count(n)) << n;
}

// Return and Enter have no meaning of their own: in a field, a list or a
// number box of any window they press no button, show nothing, change no
// text and add no entry, but where the table gives them one.
TEST(Convenzioni, InvioSenzaSignificato) {
    FinestreProgramma dati;
    UtenteDiProva& u = dati.utente;
    std::set<QString> provati;
    dati.per_ogni_finestra([&](const FinestraProgramma& f, QWidget* w) {
        const ConvenzioniFinestra* c = riga(f.nome);
        ASSERT_NE(c, nullptr);
        QPointer<QWidget> finestra = w;
        // No button is the default that Return would press.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (!nominato(c->invio_proprio, b->objectName()))
                EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->objectName().toStdString();
        if (c->invio_proprio.contains("*")) return;
        std::vector<QWidget*> controlli;
        for (QLineEdit* e : campi(w))
            controlli.push_back(bersaglio(e));
        for (QComboBox* l : w->findChildren<QComboBox*>())
            if (!l->isEditable() && raggiungibile(l, w) && !in_una_griglia(l, w)) controlli.push_back(l);
        for (QAbstractSpinBox* s : w->findChildren<QAbstractSpinBox*>())
            if (raggiungibile(s, w)) controlli.push_back(s);
        for (QWidget* x : controlli) {
            QPointer<QWidget> controllo = x;
            if (!finestra) return;
            if (!controllo || !x->isVisible() || !x->isEnabled() || nominato(c->invio_proprio, nome_di(x)))
                continue;
            SCOPED_TRACE(nome_di(x).toStdString());
            auto* e = qobject_cast<QLineEdit*>(x);
            if (auto* l = qobject_cast<QComboBox*>(x)) e = l->lineEdit();
            // As the field stands, and holding a digit (not a date: one
            // left half typed would be refused on its own when left).
            for (const QString& testo : {QString(), QStringLiteral("1")}) {
                if (!testo.isEmpty() && (!e || !e->inputMask().isEmpty())) break;
                metti_fuoco(x);
                lascia_finire();
                if (!finestra || !controllo) break;
                if (QApplication::focusWidget() != x && !x->isAncestorOf(QApplication::focusWidget())) break;
                if (e && !testo.isEmpty()) {
                    e->selectAll();
                    e->insert(testo);
                    lascia_finire();
                }
                std::vector<std::unique_ptr<QSignalSpy>> pulsanti;
                for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                    pulsanti.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked));
                const auto* l = qobject_cast<QComboBox*>(x);
                const int voci = l ? l->count() : 0;
                const QString prima = e ? e->text() : QString();
                const std::size_t messaggi = u.messaggi.size();
                QWidget* fuoco = QApplication::focusWidget();
                premi(fuoco, Qt::Key_Return, "\r");
                premi(QApplication::focusWidget(), Qt::Key_Enter, "\r", Qt::KeypadModifier);
                lascia_finire();
                if (!finestra) {
                    ADD_FAILURE() << "Return closed the window";
                    return;
                }
                if (!controllo) break;
                provati.insert(f.nome + " " + nome_di(x));
                for (const auto& s : pulsanti)
                    EXPECT_EQ(s->count(), 0) << "Return pressed a button";
                for (std::size_t i = messaggi; i < u.messaggi.size(); ++i)
                    ADD_FAILURE() << "Return showed \"" << u.messaggi[i].testo.toStdString() << "\"";
                if (e) EXPECT_EQ(e->text().toStdString(), prima.toStdString());
                if (l) EXPECT_EQ(l->count(), voci) << "Return added an entry";
                EXPECT_EQ(QApplication::focusWidget(), fuoco) << "Return moved the focus";
            }
            // What was typed goes, so that leaving the field refuses nothing.
            if (e && controllo && e->inputMask().isEmpty()) e->clear();
        }
    });
    for (const char* n : {"ANNTAB combo1", "ANNFORN combo1", "PASSW text1", "REGCONT text3", "STAFORN2 text2",
                          "VXWRITE combo2", "fogliod1 text1", "frmPageDlg txtLeftMargin"})
        EXPECT_TRUE(provati.count(n)) << n;
}

namespace test_convenzioni_cpp {

// What a window shows beside one of its choice lists, by control: texts,
// the entries of lists and grids, the other choice lists, and which controls
// are ticked and usable.
std::map<QString, QString> mostrato(QWidget* w, const QComboBox* esclusa) {
    std::map<QString, QString> r;
    int anonimi = 0;
    for (QWidget* x : w->findChildren<QWidget*>()) {
        if (x == esclusa || esclusa->isAncestorOf(x) || in_una_griglia(x->parentWidget(), w)) continue;
        QString chiave = x->objectName();
        if (chiave.isEmpty() || chiave.startsWith("qt_")) chiave = QString("#%1").arg(anonimi++);
        QString s = x->isEnabled() ? "" : "[disabled] ";
        if (auto* l = qobject_cast<QLabel*>(x)) {
            s += l->text();
        } else if (auto* e = qobject_cast<QLineEdit*>(x)) {
            if (qobject_cast<QComboBox*>(e->parentWidget())) continue;
            s += e->text();
        } else if (auto* c = qobject_cast<QComboBox*>(x)) {
            s += c->currentText() + " |";
            for (int i = 0; i < c->count(); ++i)
                s += " " + c->itemText(i);
        } else if (auto* v = qobject_cast<QAbstractItemView*>(x)) {
            const QAbstractItemModel* m = v->model();
            for (int i = 0; m && i < m->rowCount(); ++i) {
                s += "\n";
                for (int j = 0; j < m->columnCount(); ++j)
                    s += m->index(i, j).data().toString() + "\t";
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(x)) {
            s += b->text() + (b->isChecked() ? " [x]" : "");
        } else if (!x->isEnabled()) {
            s += x->metaObject()->className();
        } else {
            continue;
        }
        r[chiave] = s;
    }
    return r;
}

} // namespace test_convenzioni_cpp

// What hangs on a choice follows when Delete clears it: once an entry is
// chosen and then cleared, the window shows what it showed with no choice
// at its opening (the persons of a unit, an account's movements, the lists
// a choice fills), in every window, the dialogs that buttons open included.
TEST(Convenzioni, CancellaRiportaCioCheDipendeDallaScelta) {
    FinestreProgramma dati;
    std::set<QString> provate;
    dati.per_ogni_finestra([&](const FinestraProgramma& f, QWidget* w) {
        QPointer<QWidget> finestra = w;
        for (QComboBox* l : w->findChildren<QComboBox*>()) {
            if (!finestra) return;
            if (!raggiungibile(l, w) || in_una_griglia(l, w) || l->focusPolicy() == Qt::NoFocus ||
                !cancella_svuota_la_scelta(l))
                continue;
            int voce = -1;
            for (int i = 0; i < l->count() && voce < 0; ++i)
                if (!l->itemText(i).trimmed().isEmpty()) voce = i;
            if (voce < 0) continue;
            SCOPED_TRACE(l->objectName().toStdString());
            l->setEnabled(true);
            metti_fuoco(l);
            lascia_finire();
            if (!finestra) return;
            // As it stands with nothing chosen.
            svuota_scelta(l);
            lascia_finire();
            if (!finestra) return;
            const auto prima = mostrato(w, l);
            l->setCurrentIndex(voce);
            emit l->activated(voce);
            lascia_finire();
            if (!finestra) return;
            metti_fuoco(l);
            lascia_finire();
            if (!finestra) return;
            premi(l->lineEdit() ? static_cast<QWidget*>(l->lineEdit()) : l, Qt::Key_Delete);
            lascia_finire();
            if (!finestra) return;
            ASSERT_EQ(l->currentText().toStdString(), "");
            provate.insert(f.nome + " " + l->objectName());
            const auto dopo = mostrato(w, l);
            for (const auto& [nome, testo] : prima) {
                const auto it = dopo.find(nome);
                EXPECT_TRUE(it != dopo.end() && it->second == testo)
                    << nome.toStdString() << " showed \"" << testo.toStdString() << "\", now \""
                    << (it == dopo.end() ? "(gone)" : it->second.toStdString()) << "\"";
            }
        }
    });
    for (const char* n :
         {"VISMOVCC combo1", "REGSCAD2 combo1", "BACK1 combo1", "SCELTA combo1", "Write4 combo1",
          "fogliod3 combo1", "VXWRITE combo2", "VARFON combo1", "VARCC combo1", "ANNSCAFO combo1",
          "ANNSCAFO2 combo1", "ANNSCAFO3 combo1", "REGPAG combo1", "REGPAG2 combo1", "VISEDIF combo1",
          "SUBPROP combo1", "SUBINQ combo1"})
        EXPECT_TRUE(provate.count(n)) << n;
}
