// Closing the windows that live inside the main window: by their buttons, by
// Esc and by the exit, each must leave no frame behind, or the guarded items
// would then refuse to open.

#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

#include "Foglio.h"
#include "MDIForm1.h"
#include "ambiente.h"
#include "dispatcher.h"
#include "finestra.h"
#include "gestioni.h"
#include "persone.h"
#include "registro_condomini.h"
#include "tabella_menu.h"

namespace test_chiusura {

// How each window of the main window is closed by the user besides its
// window menu: the button that cancels it, and whether Esc closes it (where
// it does not, the window stays as it is).
struct ModoChiusura {
    const char* pulsante; // nullptr: none
    bool esc;
};
const std::map<QString, ModoChiusura> modi = {
    {"b1", {nullptr, true}},     {"b3", {nullptr, true}},      {"b3a", {"Command2", false}},
    {"b4", {"Command2", false}}, {"b5", {nullptr, true}},      {"b6", {"Command2", false}},
    {"b7", {"Command2", false}}, {"b8", {"Command2", false}},  {"b9", {"Command2", false}},
    {"c1", {"Command2", false}}, {"c2", {nullptr, true}},      {"c4", {"Command2", false}},
    {"c5", {"Command2", false}}, {"c6", {"Command2", false}},  {"c7", {"Command2", false}},
    {"c8", {nullptr, true}},     {"c10", {"Command2", false}}, {"h1", {"Command2", false}},
    {"h2", {"Command2", false}}, {"h3", {nullptr, true}},      {"h5", {"Command2", false}},
    {"h14", {nullptr, true}},    {"h15", {"Command2", false}}, {"v4", {nullptr, false}},
    {"v2", {nullptr, false}},    {"v6", {"Command2", true}},
    // Labels and agenda.
    {"v3", {"command5", false}}, {"v1", {nullptr, true}}, {"v5", {nullptr, true}},
    {"aj2", {"Command2", false}}, {"aj3", {"Command2", false}}, {"aj4", {"Command2", false}},
    {"aj5", {"Command2", false}}, {"aj6", {"Command2", false}},
    {"aj7", {"Command2", true}},  {"j1", {nullptr, true}},
    {"j2", {"Command2", false}},  {"j4", {"Command3", true}}, {"aj8", {"Command2", false}},
    // The dues ledger.
    {"h6", {"Command2", false}}, {"h7", {"Command2", false}},  {"h8", {"Command2", false}},
    {"h9", {"Command2", false}}, {"h10a", {"Command3", false}}, {"h11", {"Command3", true}},
    {"h12", {"Command2", false}}, {"h13", {"Command2", false}}, {"h16", {"Command3", false}},
    {"amf1", {"annullaButton", false}},
    {"amf2", {"annullaButton", false}},
    {"amf3", {"Command2", false}},
    {"amf4", {"annullaButton", false}},
    {"amf5", {"annullaButton", false}},
    // Extraordinary budgets.
    {"bmf1", {"command4", false}}, {"bmf2", {"Command2", false}}, {"bmf3", {"Command2", false}},
    {"bmf4", {"Command2", false}},
    // Final accounts.
    {"cmf1", {"Command2", false}},
    {"cmf2", {"Command2", false}},
    {"aj9", {"Command2", false}},
    {"gj1", {"Command2", false}},
    {"gj2", {"Command2", false}},
    // Cash book, bank accounts and funds.
    {"o1", {"Command2", false}}, {"o2", {nullptr, true}},      {"o3", {"Command2", false}},
    {"o5", {"Command2", false}}, {"o6", {nullptr, true}},      {"o7", {"Command2", false}},
    {"o9", {"Command3", true}},  {"dj2", {"Command2", false}}, {"dj3", {"Command2", false}},
    {"dj4", {"Command2", false}}, {"dj5", {nullptr, true}},    {"dj6", {"Command2", false}},
    {"dj7", {"Command2", true}}, {"dj9", {"Command3", true}},  {"ej1", {nullptr, true}},
    {"ej2", {"Command2", false}}, {"ej3", {"Command2", false}}, {"ej4", {"Command3", false}},
    // Suppliers and withholding tax.
    {"e1", {nullptr, true}},      {"e2", {"Command2", false}},  {"e3", {"Command2", false}},
    {"e5", {"Command2", false}},  {"e7", {"Command2", false}},  {"e9", {"Command2", false}},
    {"e10", {"Command2", false}}, {"e13", {"Command2", false}}, {"fj1", {"Command2", false}},
    {"e14", {"Command2", false}}, {"e6", {"Command2", false}},  {"e8", {"Command3", true}},
    {"fj2", {nullptr, true}},     {"fj3", {"Command2", false}}, {"fj4", {"Command2", false}},
    // Slips, receipts and MAV.
    {"g1", {"Command2", false}}, {"g2", {"Command2", false}},  {"g2a", {"Command2", false}},
    {"g3", {"Command2", false}}, {"g4", {"Command2", false}},  {"g5", {"Command2", false}},
    {"g6", {"Command2", false}}, {"g7", {"Command2", false}},  {"p1", {"Command2", false}},
    {"p2", {"Command2", false}},
    // Incomes and credits.
    {"cj2", {"Command2", false}}, {"cj2a", {"Command2", false}}, {"cj3", {"Command2", false}},
    {"cj3a", {"Command2", false}}, {"cj4", {"Command2", false}},
    {"cj5", {"Command2", true}}, {"bj2", {"Command2", false}}, {"bj3", {"Command2", false}},
    {"bj4", {"Command2", true}}, {"bj5", {"Command2", false}},
};

// The main window started on a fresh installation, its first condominium chosen.
class ChiusuraFinestre : public AmbienteShell {
protected:
    void SetUp() override {
        AmbienteShell::SetUp();
        f = std::make_unique<MDIForm1>();
        f->termina = [this] { ++terminato; };
        ASSERT_TRUE(f->avvia(nullptr, dati));
        Gestione letta;
        ASSERT_EQ(applica_scelta("001", "01", letta), EsitoScelta::Fatta);
        u.messaggi.clear();
    }
    void TearDown() override {
        f.reset();
        AmbienteShell::TearDown();
    }
    QMdiArea* area() const { return area_finestre(); }
    // Lets the closing finish (deferred deletes, then the frames they close).
    int cornici() const {
        for (int i = 0; i < 2; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        return int(area()->subWindowList().size());
    }
    QWidget* apri(const QString& chiave) {
        esegui_voce_menu(chiave);
        QWidget* w = finestra_aperta(chiave);
        EXPECT_NE(w, nullptr) << chiave.toStdString();
        EXPECT_EQ(cornici(), 1) << chiave.toStdString();
        return w;
    }
    std::unique_ptr<MDIForm1> f;
    int terminato = 0;
};

// Every window the menu opens inside the main window, as this program holds it.
QStringList finestre_figlie() {
    QStringList chiavi;
    for (const auto& m : tabella_menu())
        for (const auto& v : m.voci)
            if (v.tipo == TipoVoce::Comando && !v.modale && voce_menu_disponibile(v.chiave)) chiavi << v.chiave;
    return chiavi;
}

TEST_F(ChiusuraFinestre, OgniFinestraSiChiudeSenzaLasciareLaCornice) {
    imposta_voce_menu("c4", true); // the supercondominium split opens on any condominium
    const QStringList chiavi = finestre_figlie();
    ASSERT_FALSE(chiavi.isEmpty());
    for (const QString& k : chiavi) {
        SCOPED_TRACE(k.toStdString());
        auto modo = modi.find(k);
        ASSERT_NE(modo, modi.end()) << "say how the window of " << k.toStdString() << " is closed";
        if (modo->second.pulsante) {
            QWidget* w = apri(k);
            if (!w) continue;
            auto* b = w->findChild<QPushButton*>(modo->second.pulsante);
            ASSERT_NE(b, nullptr);
            b->click();
            EXPECT_EQ(cornici(), 0) << "button";
        }
        QWidget* w = apri(k);
        if (!w) continue;
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
        EXPECT_EQ(cornici(), modo->second.esc ? 0 : 1) << "Esc";
        if (!modo->second.esc) EXPECT_EQ(finestra_aperta(k), w);
        if (modo->second.esc) w = apri(k);
        if (!w) continue;
        EXPECT_TRUE(chiudi_finestra(w));
        EXPECT_EQ(cornici(), 0) << "chiudi_finestra";
        // The guarded items find no window open.
        EXPECT_TRUE(finestre_chiuse());
    }
    EXPECT_TRUE(u.testi().filter("Tutte le finestre").isEmpty());
}

// A user who changes their mind after a field refused what was typed:
// "Annulla" clicked with the mouse closes the window at once, checking that
// field no more and writing nothing, and so does Esc where it closes the
// window; where it does not, Esc leaves the window and the typed text as
// they are and says nothing. In the windows where a user met the opposite:
// a subentry's date out of the period, a name or a condominium already
// registered, a date that does not exist.
TEST_F(ChiusuraFinestre, DopoUnRifiutoEscEAnnullaChiudonoSenzaControllareAncora) {
    Persona rossi;
    rossi.nominativo = "ROSSI MARIO";
    ASSERT_EQ(registra_persona(rossi), EsitoPersona::Fatto);
    struct Caso {
        const char* chiave;
        bool modale;
        const char* campo;
        const char* valore;
        const char* annulla; // the cancel button, if the window has one
        bool esc;            // Esc closes the window
    };
    const Caso casi[] = {
        {"b6", false, "text1", "01011990", "Command2", false},        // SUBPROP
        {"h1", false, "text1", "ROSSI MARIO", "Command2", false},     // REGPROP
        {"j1", false, "text1", "32132026", nullptr, true},            // VISSPE
        {"a2", true, "text1", "Primo condominio", "Command2", false}, // APRICONDO
    };
    auto gira = [] {
        QEventLoop ciclo;
        QTimer::singleShot(5, &ciclo, &QEventLoop::quit);
        ciclo.exec();
    };
    for (const Caso& c : casi)
        for (const bool annulla : {false, true}) {
            if (annulla && !c.annulla) continue;
            SCOPED_TRACE(std::string(c.chiave) + (annulla ? " Annulla" : " Esc"));
            u.messaggi.clear();
            bool provata = false;
            auto prova = [&](QWidget* w, const std::function<bool()>& aperta) {
                auto* campo = w->findChild<QLineEdit*>(c.campo);
                ASSERT_NE(campo, nullptr);
                campo->setFocus(Qt::TabFocusReason);
                QTest::keyClick(campo, Qt::Key_Home);
                if (campo->inputMask().isEmpty()) campo->selectAll();
                QTest::keyClicks(campo, c.valore);
                QTest::keyClick(campo, Qt::Key_Tab);
                gira();
                ASSERT_EQ(u.messaggi.size(), 1u) << u.testi().join("|").toStdString();
                u.messaggi.clear();
                const QString scritto = campo->text();
                if (annulla)
                    QTest::mouseClick(w->findChild<QPushButton*>(c.annulla), Qt::LeftButton);
                else
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                gira();
                if (annulla || c.esc) {
                    EXPECT_FALSE(aperta());
                } else {
                    ASSERT_TRUE(aperta()) << "Esc closed it";
                    EXPECT_EQ(campo->text(), scritto);
                    EXPECT_EQ(u.testi(), QStringList{});
                    QTest::mouseClick(w->findChild<QPushButton*>(c.annulla), Qt::LeftButton);
                    gira();
                    EXPECT_FALSE(aperta());
                }
                provata = true;
            };
            if (c.modale) {
                u.su_modale = [&](QDialog& d) {
                    d.show();
                    QApplication::setActiveWindow(&d);
                    QApplication::processEvents();
                    QPointer<QDialog> p = &d;
                    prova(&d, [p] { return p && p->isVisible(); });
                    return int(QDialog::Rejected);
                };
                esegui_voce_menu(c.chiave);
                u.su_modale = nullptr;
            } else {
                QApplication::setActiveWindow(f.get());
                QWidget* w = apri(c.chiave);
                ASSERT_NE(w, nullptr);
                prova(w, [&] { return finestra_aperta(c.chiave) != nullptr; });
            }
            EXPECT_TRUE(provata);
            EXPECT_EQ(cornici(), 0);
            EXPECT_EQ(u.testi(), QStringList{});
        }
    EXPECT_EQ(elenco_persone().size(), 1);
    // Nothing was written: the person alone, the next slot of the registry free.
    Condominio altro;
    ASSERT_TRUE(leggi_condominio("002", altro));
    EXPECT_EQ(altro.usato, 0);
}

// A window that closes itself without the shared helper takes its frame with it.
TEST_F(ChiusuraFinestre, UnaFinestraChiusaDaSeNonLasciaLaCornice) {
    FinestraProva b4("b4", [](QWidget* p) -> QWidget* { return new QWidget(p); });
    QWidget* w = apri("b4");
    ASSERT_NE(w, nullptr);
    w->close();
    EXPECT_EQ(cornici(), 0);
}

// A window that refuses to close (unsaved work) stays, frame and all, and
// stops the exit; once it lets go, the exit closes it and ends the program.
class Ostinata : public QWidget {
public:
    explicit Ostinata(QWidget* p = nullptr) : QWidget(p) {}
    bool trattiene = true;
    int richieste = 0;

protected:
    void closeEvent(QCloseEvent* e) override {
        ++richieste;
        if (trattiene) e->ignore();
    }
};

TEST_F(ChiusuraFinestre, UnaFinestraCheRifiutaFermaLUscita) {
    FinestraProva b4("b4", [](QWidget* p) -> QWidget* { return new Ostinata(p); });
    FinestraProva h1("h1", [](QWidget* p) -> QWidget* { return new QWidget(p); });
    scrivi_file(percorso_bk_dat(), data_oggi + "\r\n");
    rec_param.giorni_backup = 30;
    auto* o = static_cast<Ostinata*>(apri("b4"));
    esegui_voce_menu("h1");
    ASSERT_EQ(cornici(), 2);

    EXPECT_FALSE(chiudi_finestra(o));
    EXPECT_EQ(cornici(), 2);

    u.risposte = {6}; // end the program all the same
    f->esci();
    EXPECT_EQ(terminato, 0);
    EXPECT_EQ(o->richieste, 2);
    EXPECT_NE(finestra_aperta("b4"), nullptr);
    EXPECT_FALSE(QFile::exists(dati + "www"));

    o->trattiene = false;
    u.risposte = {6};
    f->esci();
    EXPECT_EQ(terminato, 1);
    EXPECT_EQ(cornici(), 0);
    EXPECT_TRUE(QFile::exists(dati + "www"));
}

} // namespace test_chiusura
