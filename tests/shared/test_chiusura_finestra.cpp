// A user who changes their mind: after a field refused what was typed, Esc
// (where it closes the window), "Annulla" and the window's close button
// close the window at once, checking nothing and saying nothing more, and no
// handler runs once the window is being destroyed. Leaving a field for another one, or for a button that is
// not "Annulla", still checks it.

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "campo_data.h"
#include "campo_importo.h"
#include "chiusura_finestra.h"
#include "finestra.h"
#include "principale_prova.h"
#include "tasti_accesso.h"
#include "utente.h"

namespace test_chiusura_finestra {

// Runs a handler when the watched field loses the focus (the windows' own
// focus-out helpers are such objects, owned by the field).
class AllUscita : public QObject {
public:
    AllUscita(QWidget* campo, std::function<void()> azione) : QObject(campo), azione_(std::move(azione)) {
        campo->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) azione_();
        return false;
    }

private:
    std::function<void()> azione_;
};

int dopo_la_distruzione = 0; // handlers run once the window's destructor had begun

// A window as the forms make them: a date, an amount, a name checked when
// left against the names registered (its form data freed by the destructor,
// as `ui` is), a masked date of its own, "Registra" and "Annulla".
struct Scheda : QWidget {
    struct Ui {
        QString registrato = "Rossi";
    };
    std::unique_ptr<Ui> ui = std::make_unique<Ui>();
    campo_data* data = new campo_data(this);
    campo_importo* importo = new campo_importo(this);
    QLineEdit* nome = new QLineEdit(this);
    QLineEdit* giorno = new QLineEdit(this);
    QPushButton* registra = new QPushButton("&Registra", this);
    QPushButton* annulla = new QPushButton("&Annulla", this);
    bool distrutta = false;
    int registrazioni = 0;

    Scheda() {
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{data, importo, nome, giorno, registra, annulla})
            l->addWidget(w);
        giorno->setInputMask("99/99/9999;_");
        new AllUscita(nome, [this] {
            if (distrutta) ++dopo_la_distruzione;
            if (distrutta || nome->text() != ui->registrato) return;
            messaggio("Nominativo già registrato", 16, "Errore");
            nome->setFocus();
        });
        QObject::connect(registra, &QPushButton::clicked, [this] { ++registrazioni; });
        QObject::connect(annulla, &QPushButton::clicked, [this] { chiudi_finestra(this); });
    }
    ~Scheda() override {
        distrutta = true;
        ui.reset();
    }
};

// The program runs on for a moment, as its event loop does after a key or a
// click, before a closed window is deleted.
void gira(int ms = 5) {
    QEventLoop ciclo;
    QTimer::singleShot(ms, &ciclo, &QEventLoop::quit);
    ciclo.exec();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

class ChiusuraFinestra : public ::testing::Test {
protected:
    void SetUp() override { dopo_la_distruzione = 0; }
    // A function window whose field `campo` refused `valore` when left with Tab.
    QPointer<Scheda> rifiutata(QLineEdit* (*campo)(Scheda*), const QString& valore, const QString& attesa) {
        auto* s = new Scheda;
        // Named as a window that Esc closes.
        s->setObjectName("VISSPE");
        mostra_finestra_funzione(s);
        gira();
        QLineEdit* c = campo(s);
        c->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c, Qt::Key_Home);
        if (c != s->data) c->selectAll();
        QTest::keyClicks(c, valore);
        QTest::keyClick(c, Qt::Key_Tab);
        gira();
        EXPECT_EQ(u.testi(), QStringList{attesa});
        EXPECT_TRUE(c->hasFocus());
        u.messaggi.clear();
        return s;
    }
    UtenteDiProva u; // outlives the windows, whose deletion may still speak
    PrincipaleProva p{QSize{900, 700}};
};

struct Campo {
    const char* nome;
    QLineEdit* (*campo)(Scheda*);
    const char* valore;
    const char* messaggio;
};
const Campo campi[] = {
    {"data", [](Scheda* s) -> QLineEdit* { return s->data; }, "32132026", "La data inserita non è valida"},
    {"importo", [](Scheda* s) -> QLineEdit* { return s->importo; }, "12.50",
     "L'importo inserito non è valido: la virgola separa i decimali, il punto soltanto le migliaia"},
    {"nome", [](Scheda* s) { return s->nome; }, "Rossi", "Nominativo già registrato"},
};

// Each way of closing, after each kind of refusal: the window goes, nothing
// more is said, no handler runs in its destruction.
TEST_F(ChiusuraFinestra, DopoUnRifiutoSiChiudeSenzaAltriMessaggi) {
    struct Modo {
        const char* nome;
        std::function<void(Scheda*)> chiudi;
    };
    const Modo modi[] = {
        {"Esc", [](Scheda* s) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Annulla", [](Scheda* s) { QTest::mouseClick(s->annulla, Qt::LeftButton); }},
        {"lettera di Annulla",
         [](Scheda* s) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
             gira(250); // the press a letter makes comes after a moment
         }},
        {"pulsante di chiusura", [](Scheda* s) { s->parentWidget()->close(); }},
    };
    for (const Campo& c : campi)
        for (const Modo& m : modi) {
            SCOPED_TRACE(std::string(c.nome) + " " + m.nome);
            QPointer<Scheda> s =
                rifiutata(c.campo, QString::fromUtf8(c.valore), QString::fromUtf8(c.messaggio));
            ASSERT_TRUE(s);
            m.chiudi(s);
            gira();
            gira();
            EXPECT_TRUE(s.isNull()) << "the window stays";
            EXPECT_TRUE(p.area->subWindowList().isEmpty());
            EXPECT_EQ(u.testi(), QStringList{});
            EXPECT_EQ(dopo_la_distruzione, 0);
            u.messaggi.clear();
            for (QMdiSubWindow* w : p.area->subWindowList())
                delete w;
        }
}

// "Annulla" takes no focus on a click, so the field typed in is not left; it
// stays reachable by Tab.
TEST_F(ChiusuraFinestra, AnnullaNonPrendeIlFuocoAlClicMaConTabSi) {
    auto* s = new Scheda;
    mostra_finestra_funzione(s);
    gira();
    EXPECT_EQ(s->annulla->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(s->registra->focusPolicy(), Qt::StrongFocus);
    s->registra->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s->registra, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s->annulla);
}

// Moving on is leaving: to the next field by Tab, or to "Registra" by a click,
// the field is checked and takes the focus back.
TEST_F(ChiusuraFinestra, PassareAUnAltroCampoOARegistraControllaAncora) {
    for (const Campo& c : campi) {
        SCOPED_TRACE(c.nome);
        QPointer<Scheda> s = rifiutata(c.campo, QString::fromUtf8(c.valore), QString::fromUtf8(c.messaggio));
        QTest::mouseClick(s->registra, Qt::LeftButton);
        gira();
        EXPECT_EQ(u.testi(), QStringList{QString::fromUtf8(c.messaggio)});
        EXPECT_TRUE(c.campo(s)->hasFocus());
        u.messaggi.clear();
        // Deleted with a field holding the focus: no handler runs once the
        // window's own destructor has begun.
        delete s->parentWidget();
        gira();
        EXPECT_EQ(dopo_la_distruzione, 0);
        u.messaggi.clear();
    }
}

// A window that refuses to close (work not saved) stands: its fields are
// checked again when left.
TEST_F(ChiusuraFinestra, UnaFinestraCheRestaControllaAncora) {
    struct Ostinata : Scheda {
        void closeEvent(QCloseEvent* e) override { e->ignore(); }
    };
    auto* s = new Ostinata;
    mostra_finestra_funzione(s);
    gira();
    EXPECT_FALSE(chiudi_finestra(s));
    s->nome->setFocus(Qt::TabFocusReason);
    s->nome->setText("Rossi");
    QTest::keyClick(s->nome, Qt::Key_Tab);
    gira();
    EXPECT_EQ(u.testi(), QStringList{"Nominativo già registrato"});
    EXPECT_TRUE(finestra_in_piedi(s->nome));
}

// A window deleted while one of its fields has the focus (the program ending,
// a dialog going out of scope): nothing of it runs once its destructor began.
TEST_F(ChiusuraFinestra, NienteGiraNellaDistruzione) {
    for (QLineEdit* Scheda::*campo : {&Scheda::nome, &Scheda::giorno}) {
        auto* ospitata = new Scheda;
        mostra_finestra_funzione(ospitata);
        gira();
        (ospitata->*campo)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE((ospitata->*campo)->hasFocus());
        delete ospitata->parentWidget();

        auto dialogo = std::make_unique<Scheda>();
        dialogo->show();
        QApplication::setActiveWindow(dialogo.get());
        (dialogo.get()->*campo)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE((dialogo.get()->*campo)->hasFocus());
        dialogo.reset();
        gira();
        EXPECT_EQ(dopo_la_distruzione, 0);
        EXPECT_EQ(u.testi(), QStringList{});
        QApplication::setActiveWindow(&p.finestra);
    }
}

} // namespace test_chiusura_finestra
