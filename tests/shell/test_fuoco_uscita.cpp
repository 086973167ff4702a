// A field whose leaving sends the focus to a given control does so whichever
// way it is left: Tab, Shift+Tab, Return where the rule gives it (elsewhere it
// has no meaning), a click into any other control of
// its window, an access key. The control clicked is not entered and the
// click goes no further; a refusal takes the focus back to the field.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "cambio_password.h"
#include "chiusura_finestra.h"
#include "contesto.h"
#include "finestra.h"
#include "finestre.h"
#include "finestre_prova.h"
#include "fornitori_prova.h"
#include "principale_prova.h"
#include "tasti_finestre.h"
#include "utente.h"

namespace test_fuoco_uscita {

using finestre_prova::controllo;

enum class Via { Tab, IndietroTab, Invio, Clic, TastoDiAccesso };

const char* nome_via(Via v) {
    switch (v) {
    case Via::Tab:
        return "Tab";
    case Via::IndietroTab:
        return "Shift+Tab";
    case Via::Invio:
        return "Return";
    case Via::Clic:
        return "click";
    case Via::TastoDiAccesso:
        return "access key";
    }
    return "";
}

struct Regola {
    const char* chiave; // the menu key of the window
    const char* campo;  // the field left
    const char* verso;  // the control that takes the focus: another, or the field again
    // What makes the rule apply, typed into the field.
    const char* testo;
    // What leaving says (a refusal), and whether it beeps.
    const char* uscita = "";
    bool beep = false;
    // Whether Return leaves the field: in a field whose leaving sends the
    // focus on; elsewhere Enter has no meaning of its own.
    bool invio = true;
    // What an access key's button says, pressed with nothing more typed.
    const char* premuto = "";
    // The condominium's password, for the password window.
    QString password;
};

// Counts the focus a control takes.
struct Ingressi : QObject {
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) ++n;
        return false;
    }
};

// The other controls of the window a click can take the focus to: shown,
// enabled, taking the focus by a click, neither the field nor the control
// the rule names (clicking it is going there), nor a cancel button. Where
// leaving refuses, no button: the message box that opens meanwhile takes the
// click, which a scripted message box here cannot show.
std::vector<QWidget*> da_cliccare(QWidget* w, QWidget* campo, QWidget* verso) {
    std::vector<QWidget*> v;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c == campo || c == verso || !c->isVisible() || !c->isEnabled()) continue;
        if (!(c->focusPolicy() & Qt::ClickFocus) || c->focusProxy()) continue;
        if (pulsante_annulla(qobject_cast<QAbstractButton*>(c))) continue;
        if (verso == campo && qobject_cast<QAbstractButton*>(c)) continue;
        // The parts of a control (a list's line edit) are clicked through the control.
        if (qobject_cast<QComboBox*>(c->parentWidget())) continue;
        v.push_back(c);
    }
    return v;
}

// The access keys of the window's buttons and labels, but "Annulla"'s,
// which cancels without leaving anything.
std::vector<QChar> tasti_di_accesso(QWidget* w) {
    std::vector<QChar> t;
    auto lettera = [&t](QString testo) {
        testo.replace("&&", "");
        const int i = testo.indexOf('&');
        if (i >= 0 && i + 1 < testo.size() && testo.remove('&').trimmed() != "Annulla")
            t.push_back(testo.at(i).toUpper());
    };
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled()) lettera(b->text());
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->buddy() && l->isVisible()) lettera(l->text());
    return t;
}

const std::vector<Regola>& regole() {
    static const std::vector<Regola> r = {
        // Money put into a fund's "Dare" goes straight on to the registration.
        {.chiave = "dj4",
         .campo = "text3",
         .verso = "command1",
         .testo = "10",
         .premuto = "Non è stato inserito nessun fondo"},
        // The present password, right (none set: any text), opens the new one;
        // Return means nothing there.
        {.chiave = "v10", .campo = "text1", .verso = "text2", .testo = "vecchia", .invio = false},
        {.chiave = "v10",
         .campo = "text1",
         .verso = "text2",
         .testo = "segreta",
         .invio = false,
         .password = "segreta"},
        // A wrong one is emptied with a beep and takes the focus back.
        {.chiave = "v10",
         .campo = "text1",
         .verso = "text1",
         .testo = "Segreta",
         .beep = true,
         .invio = false,
         .password = "segreta"},
        // A name already registered takes the focus back, Tab onto "Annulla" included.
        {.chiave = "dj2",
         .campo = "text1",
         .verso = "text1",
         .testo = "Fondo riserva",
         .uscita = "Fondo già registrato",
         .beep = true,
         .invio = false},
        {.chiave = "o5",
         .campo = "text1",
         .verso = "text1",
         .testo = "Banca Alfa",
         .uscita = "Conto corrente già registrato",
         .beep = true,
         .invio = false},
        {.chiave = "v9",
         .campo = "text1",
         .verso = "text1",
         .testo = "Condominio Aurora",
         .uscita = "Descrizione già registrata",
         .beep = true,
         .invio = false},
    };
    return r;
}

// The rule's window opened as the program opens it: a function window in
// the main window, whose access keys the main window takes first; a dialog
// on its own. Shown, active, what the rule needs typed and the focus in its
// field.
struct Finestra {
    std::unique_ptr<PrincipaleProva> principale;
    QPointer<QWidget> w;

    Finestra(const Regola& r, UtenteDiProva& u) {
        w = finestre_registrate().at(r.chiave)(nullptr);
        if (qobject_cast<QDialog*>(w.data())) {
            w->show();
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        } else {
            principale = std::make_unique<PrincipaleProva>();
            precedenza_tasti_finestre(&principale->finestra);
            mostra_finestra_funzione(w);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&principale->finestra));
        }
        QWidget* campo = controllo(w, r.campo);
        campo->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), campo);
        qobject_cast<QLineEdit*>(campo)->setText(QString::fromUtf8(r.testo));
        u.messaggi.clear();
        u.beep_suonati = 0;
    }
    ~Finestra() {
        if (!principale) delete w.data();
    }
};

} // namespace test_fuoco_uscita

using namespace test_fuoco_uscita;

TEST(FuocoUscita, OgniViaDiUscitaPortaIlFuocoDoveDiceLaRegola) {
    for (const Regola& r : regole()) {
        FornitoriProva dati;
        UtenteDiProva& u = dati.utente;
        if (!r.password.isEmpty()) ASSERT_TRUE(salva_password(r.password));
        // Every way of leaving the field, each in the window opened afresh.
        std::vector<std::pair<Via, int>> vie = {{Via::Tab, 0}, {Via::IndietroTab, 0}, {Via::Invio, 0}};
        {
            Finestra f(r, u);
            const int clic = int(da_cliccare(f.w, controllo(f.w, r.campo), controllo(f.w, r.verso)).size());
            const int tasti = int(tasti_di_accesso(f.w).size());
            for (int i = 0; i < clic; ++i)
                vie.push_back({Via::Clic, i});
            for (int i = 0; i < tasti; ++i)
                vie.push_back({Via::TastoDiAccesso, i});
        }
        for (const auto& [via, quale] : vie) {
            SCOPED_TRACE(std::string(r.chiave) + " " + r.campo + " " + nome_via(via) + " " +
                         std::to_string(quale));
            Finestra f(r, u);
            QPointer<QWidget> w = f.w;
            QWidget* campo = controllo(w, r.campo);
            QWidget* verso = controllo(w, r.verso);
            Ingressi al_verso;
            verso->installEventFilter(&al_verso);
            std::string dove;
            switch (via) {
            case Via::Tab:
                QTest::keyClick(campo, Qt::Key_Tab);
                break;
            case Via::IndietroTab:
                QTest::keyClick(campo, Qt::Key_Backtab, Qt::ShiftModifier);
                break;
            case Via::Invio:
                QTest::keyClick(campo, Qt::Key_Return);
                break;
            case Via::Clic: {
                QWidget* c = da_cliccare(w, campo, verso)[std::size_t(quale)];
                dove = c->objectName().toStdString();
                Ingressi al_cliccato;
                c->installEventFilter(&al_cliccato);
                QTest::mouseClick(c, Qt::LeftButton);
                QApplication::processEvents();
                // The control clicked was not entered, and the click opened nothing.
                if (verso != campo) EXPECT_EQ(al_cliccato.n, 0) << dove;
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << dove;
                if (w) c->removeEventFilter(&al_cliccato);
            } break;
            case Via::TastoDiAccesso: {
                const QChar t = tasti_di_accesso(w)[std::size_t(quale)];
                dove = std::string("Alt+") + t.toLatin1();
                QTest::keyClick(campo, t.toLatin1(), Qt::AltModifier);
                // A button's key presses it once the focus is there: its handler speaks.
                QTest::qWaitFor([&] { return !u.messaggi.empty(); }, 500);
            } break;
            }
            QApplication::processEvents();
            ASSERT_TRUE(w);
            const bool lascia = via != Via::Invio || r.invio;
            if (via == Via::TastoDiAccesso && !*r.uscita) {
                // A button pressed once the focus had come to the rule's control.
                EXPECT_GT(al_verso.n, 0) << dove;
                EXPECT_EQ(u.testi().join('|').toStdString(), r.premuto) << dove;
                verso->removeEventFilter(&al_verso);
                continue;
            }
            // A refusal on the way to a button keeps it from being pressed.
            ASSERT_NE(QApplication::focusWidget(), nullptr) << dove;
            EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), lascia ? r.verso : r.campo)
                << dove;
            EXPECT_EQ(u.testi(),
                      lascia && *r.uscita ? QStringList{QString::fromUtf8(r.uscita)} : QStringList{})
                << dove;
            EXPECT_EQ(u.beep_suonati, lascia && r.beep ? 1 : 0) << dove;
            verso->removeEventFilter(&al_verso);
        }
    }
}
