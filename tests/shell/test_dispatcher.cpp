/*
 * Checks the application's menu bar and the way a menu key opens its window. The bar is turned
 * back into text rows and compared with a fixed table; the other tests put fake windows under item
 * keys, call esegui_voce_menu and look at the outcome. That outcome is read from the MDI area for
 * child windows and from the recorder u, which holds modal windows, messages and beeps. The
 * fixture hands a fresh MDI area to the dispatcher before each test and takes it back afterwards,
 * so no open window carries over.
 */
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <stdexcept>

#include "ambiente.h"
#include "dispatcher.h"
#include "finestre_shell.h"
#include "finestra.h"

namespace {
// The bar as the menu tables give it: "M|key|caption" a menu, "S|key|" a
// sub-menu, "-" a separator, ">caption|sub-menu" a parent entry and
// "key|caption|window|shown" an item.
const char* const barra_attesa = R"(M|ma|A&rchivi
a1|&Scelta condominio|SCELTA|modal, guarded
-
a2|&Nuovo condominio|APRICONDO|modal, guarded
-
a3|A&pertura archivi nuova gestione|APRIGEST|modal, guarded
M|mb|&Condominio
b1|Visua&lizzazione scheda unità|VISUNITA|child
-
b2|V&ariazione dati condominio|VARCONDO|modal, guarded
b3|S&truttura condominio|LISTAPC|child
b3a|E&lenco|ELCOND|child
-
b4|&Registrazione dati edificio|REGEDIF|child
b5|Vi&sualizzazione dati edificio|VISEDIF|child
-
b6|R&egistrazione subentro proprietario|SUBPROP|child
b7|Re&gistrazione subentro inquilino|SUBINQ|child
-
b8|Registrazione com&proprietari|REGCOMP|child
-
b9|Varia&zione dati gestione|VARGES|child
-
b10|&Consolidamento gestione|CONSOL|modal, guarded
M|mc|&Parametri
c1|&Registrazione tabella|REGTAB|child
c2|V&isualizzazione tabelle|VISTAB|child
c3|&Annullamento tabella|ANNTAB|modal, guarded
-
c4|Ri&partizione tabelle supercondominio|REGTED|child
-
c5|Valori &tabelle per unità immobiliari|REGVAL|child
-
c6|R&egistrazione voce di spesa|REGSPESE|child
c7|V&ariazione voce di spesa|VARSPESE|child
c8|E&lenco voci di spesa|VISSPESE|child
-
c9|&Copia tabelle e voci di spesa|COPIASPE|modal, guarded
-
c10|Para&metri di gestione|Parges|child
M|md|Con&dòmini
h1|&Registrazione|REGPROP|child
h2|&Variazione|VARPROP|child
h3|V&isualizzazione|VISPROP|child
h4|&Annullamento|ANNPROP|modal, guarded
h5|&Stampa elenco|STAPROP|child
h6|Stampa estratto &conto|STEC|child
h7|S&tampa sollecito pagamenti|SOLL|child
h8|R&egistrazione manuale saldo precedente gestione|REGSCAD|child
h9|Registra&zione manuale scadenza|REGSCAD2|child
h10|A&nnullamento scadenza|ANNSCAD|modal, guarded
h10a|Sit&uazione morosi|SITMOR|child
h11|&Elenco scadenze non pagate|SITSCAD|child
h12|Interessi di &mora|REGMORA|child
h13|Inserimento credito prec. gestione nel bil. &preventivo|RAGSCAD1|child
h14|Ricerca &unità|TROVA|child
-
h15|E&lenco generale nominativi|ELNOM|child
h16|Elenco &generale morosi|SITMOR2|child
M|me|&Fornitori
e1|&Visualizzazione|VISFORN|child
e2|&Registrazione|REGFORN|child
e3|&Variazione|VARFORN|child
e4|A&nnullamento|ANNFORN|modal, guarded
e5|&Stampa elenco|STAFORN|child
e6|Stam&pa estratto conto|STECFF|child
e7|&Elenco fornitori con fatturato maggiore di ...|STAFORN2|child
e8|Elenco scadenze non paga&te|SITSCAFF|child
e9|Registra&zione pagamento|REGPAG|child
e10|Reg&istrazione pagamento parziale|REGPAG2|child
e11|Annullamento paga&mento|ANNSCAFO3|modal, guarded
e12|Annu&llamento pagamento parziale|ANNSCAFO2|modal, guarded
e13|Registrazi&one manuale scadenza|REGSCAFO|child
e14|Registrazione manuale sal&do precedente versione|REGSCAF2|child
e15|A&nnullamento scadenza|ANNSCAFO|modal, guarded
-
e16|&Copia/aggiorna dati|COPIAFF|modal, guarded
M|mf|&Bilancio
>&Preventivo|mfs1
>&Straordinario|mfs2
>&Consuntivo|mfs3
S|mfs1|
amf1|&Registrazione|REGPREV|child
amf2|&Generazione|GENPREV|child
amf3|&Stampa|STAPREV|child
amf4|S&tampa ripartizione|STAPREV2|child
amf5|St&ampa ripartizione dettagliata per tabelle|STAPREV3|child
amf6|A&nnullamento|ANNPREV|modal, guarded
S|mfs2|
bmf1|&Registrazione|REGSTRA|child
bmf2|&Generazione|GENSTRA|child
bmf3|&Stampa|STASTRA2|child
bmf4|S&tampa ripartizione|STASTRA|child
bmf5|&Annullamento|ANNSTRA|modal, guarded
S|mfs3|
cmf1|&Stampa ripartizione|STACONS1|child
cmf2|S&tampa ripartizione dettagliata|STACONS2|child
M|mj|Con&tabilità
>&Spese|mjs1
>&Accrediti|mjs2
>&Incassi|mjs3
>&Fondi|mjs4
>&Cassa|mjs5
>&Ritenute d'acconto|mjs6
>S&tatistiche|mjs7
j1|&Visualizzazione registrazioni|VISSPE|child
j2|S&tampa giornale|STAGIORN|child
j3|A&nnullamento registrazioni|ANNSPE|modal, guarded
j4|Situa&zione economica|SITECON|child
S|mjs1|
aj2|&Registrazione spese con ripartizione tabellare|REGSPE|child
aj3|R&egistrazione spese individuali|REGSPEIN|child
aj4|Re&gistrazione spese individuali collettive|REGSPECO|child
aj5|Regist&razione spese da contatore|REGCONT|child
aj6|Gestio&ne consumo acqua|REGCONT5|child
aj7|&Visualizzazione spese|VISSPES|child
aj8|&Stampa rendiconto spese|STASPE|child
aj9|Ri&partitore virtuale|RIPVIRT|child
S|mjs2|
bj2|&Registrazione accrediti con ripartizione tabellare|REGACCR|child
bj3|R&egistrazione accrediti individuali|REGACCR2|child
bj4|&Visualizzazione accrediti|VISACCR|child
bj5|&Stampa accrediti|STAACCR|child
S|mjs3|
cj2|&Registrazione incasso da riferimento|REGINC|child
cj3|R&egistrazione incasso manuale|REGINC2|child
cj2a|Reg. &incasso da riferimento e stampa bollettino|REGINCT|child
cj3a|Reg. incasso &manuale e stampa bollettino|REGINC2T|child
cj4|Re&gistrazione acconto|REGINC3|child
cj5|&Dettaglio incassi|VISINC|child
S|mjs4|
dj2|&Registrazione fondo|REGFON|child
dj3|&Variazione fondo|VARFON|child
dj4|R&egistrazione movimenti|REGMOVFO|child
dj5|V&isualizzazione movimenti|VISMOVFO|child
dj6|&Stampa movimenti|STAMOVFO|child
dj7|&Annullamento movimenti|ANNMOVFO|child, guarded
dj9|Si&tuazione fondi|SITFON|child
S|mjs5|
ej1|&Visualizzazione movimenti|VISMOVCA|child
ej2|&Stampa giornale cassa|STAMOVCA|child
ej3|S&aldo cassa prec. gestione|VARCASSA|child
ej4|S&ituazione cassa|SITCASSA|child
ej5|A&nnullamento movimenti|ANNMOVCA|modal, guarded
S|mjs6|
fj1|&Registrazione|REGRA|child
fj2|&Visualizzazione registrazioni|VISRA|child
fj3|R&iepilogo|STARA|child
fj4|S&tampa certificazione|STARA2|child
fj5|&Annullamento registrazione|ANNRA|modal, guarded
S|mjs7|
gj1|&Spese|STAT1|child
gj2|&Preventivo/Spese|STAT2|child
M|mi|Co&nti correnti
o1|&Registrazione movimenti|REGMOVCC|child
o2|&Visualizzazione movimenti|VISMOVCC|child
o3|&Stampa movimenti|STAMOVCC|child
o4|&Annullamento movimenti|ANNMOVC|modal, guarded
o5|R&egistrazione conto corrente|REGCC|child
o6|V&isualizzazione conto corrente|VISCC|child
o7|Varia&zione dati conto corrente|VARCC|child
o8|&Cancellazione conto corrente|ANNCC|modal, guarded
o9|Si&tuazione conti correnti|SITCC|child
M|mg|B&ollettini
g1|&Stampa da scadenze|BOLL1|child
g2|St&ampa da nominativo|BOLL2|child
g2a|Stampa riepilo&gativa|BOLL8|child
g3|Sta&mpa ricevuta incasso da riferimento|BOLL3|child
g4|Stampa &ricevuta incasso manuale|BOLL4|child
g5|Stam&pa moduli vari (singola)|BOLL6|child
g6|Stampa moduli &vari (multipla)|BOLL7|child
g7|Emissione MAV|MAV|child
M|mp|Mo&duli
p1|&Registrazione modulo|REGMOD2|child
p2|&Stampa tracciato|TRACMOD|child
M|mv|&Varie
v1|&Agenda|AGENDA|child
v2|Velmora&Write|VXWRITE|child
v3|&Etichette|ETIC|child
v4|&Foglio elettronico|Foglio|child
v5|R&ubrica|RUBRICA|child
v6|&Verbali|VERB|child
-
v8|Ca&ncellazione archivi|cancella|modal, guarded
v9|&Duplicazione archivi|DUPLICA|modal, guarded
-
v10|&Cambio password|PASSW|modal, guarded
-
v11|&Backup archivi|BACK1|modal, guarded
v12|&Ripristino archivi|BACK2|modal, guarded
-
v13|R&icostruzione indici|VALL2|modal, guarded
M|mz|?
z1|Guida - Informazioni su ...|ABOUT|modal
)";

// Appends one row per action, in menu order, and does not descend into sub-menus. Those are
// collected in sotto for the caller to print later, which is why the expected table lists all of a
// menu's own rows before its first "S|" row: j1 to j4 come before the contents of mjs1.
void descrivi(QMenu* m, QStringList& righe, QList<QMenu*>& sotto) {
    for (QAction* a : m->actions()) {
        if (a->isSeparator()) {
            righe << "-";
        } else if (a->menu()) {
            righe << ">" + a->text() + "|" + a->menu()->objectName();
            sotto << a->menu();
        } else {
            const bool modale = a->property("modale").toBool(), guardata = a->property("guardata").toBool();
            // A property that was never set reads as false, so an item lacking both flags is
            // described as "child". The two flags are independent: z1 gives "modal" and dj7 gives
            // "child, guarded".
            const QString mostrata = QString(modale ? "modal" : "child") + (guardata ? ", guarded" : "");
            righe << a->objectName() + "|" + a->text() + "|" + a->property("finestra").toString() + "|" +
                         mostrata;
            // The key is kept twice on an item, as object name and as action data, and the two
            // must agree. A mismatch is reported without stopping the walk.
            EXPECT_EQ(a->data().toString(), a->objectName());
        }
    }
}

// Flattens the whole bar into rows: a heading for each menu, its own rows, then each of its
// sub-menus with their rows. Every action on the bar itself must carry a menu, because a->menu()
// is used without a test.
QStringList descrivi_barra(QMenuBar& barra) {
    QStringList righe;
    for (QAction* a : barra.actions()) {
        QList<QMenu*> sotto;
        righe << "M|" + a->menu()->objectName() + "|" + a->text();
        descrivi(a->menu(), righe, sotto);
        for (QMenu* s : sotto) {
            righe << "S|" + s->objectName() + "|";
            // Sub-menus are one level deep. One nested inside another would land in this list and
            // fail the check below instead of being silently left out.
            QList<QMenu*> nessuno;
            descrivi(s, righe, nessuno);
            EXPECT_TRUE(nessuno.isEmpty());
        }
    }
    return righe;
}

class FinestraFinta : public QWidget {
public:
    explicit FinestraFinta(QWidget* p = nullptr) : QWidget(p) {
        setObjectName("FinestraFinta");
        ++create;
    }
    static inline int create = 0;
};

class DialogoFinto : public QDialog {
public:
    explicit DialogoFinto(QWidget* p = nullptr) : QDialog(p) { setObjectName("DialogoFinto"); }
};

class Dispatcher : public AmbienteShell {
protected:
    // The base fixture goes first, since the tests rely on its recorder. The main window takes
    // ownership of the area and the bar, so neither is deleted by hand. It is shown because Qt
    // treats a child widget as visible only when its ancestors are. The counter is static and
    // would otherwise keep the total of earlier tests.
    void SetUp() override {
        AmbienteShell::SetUp();
        principale.setCentralWidget(area);
        principale.setMenuBar(barra);
        imposta_area_finestre(area);
        principale.show();
        FinestraFinta::create = 0;
    }
    // Windows are closed while the area is still registered, and the area is then withdrawn before
    // the members are destroyed, because principale deletes it with itself.
    void TearDown() override {
        area->closeAllSubWindows();
        imposta_area_finestre(nullptr);
        AmbienteShell::TearDown();
    }
    QMainWindow principale;
    QMdiArea* area = new QMdiArea;
    QMenuBar* barra = new QMenuBar;
};
} // namespace

TEST_F(Dispatcher, LaBarraRiportaOgniMenuVoceETastoDelleTabelle) {
    crea_barra_menu(barra);
    const QStringList righe = descrivi_barra(*barra);
    // The table ends with a newline, and skipping empty parts drops the blank row this would add.
    // It is read as UTF-8 because of captions such as "unità".
    const QStringList attese = QString::fromUtf8(barra_attesa).split('\n', Qt::SkipEmptyParts);
    // Fatal on purpose: the loop below indexes both lists with the same i, so unequal lengths
    // would read past the end of the shorter one.
    ASSERT_EQ(righe.size(), attese.size());
    for (int i = 0; i < righe.size(); ++i)
        EXPECT_EQ(righe[i], attese[i]) << "riga " << i;

    int voci = 0, voci_sotto = 0, separatori = 0, genitori = 0, modali = 0, modali_guardate = 0, figlie = 0,
        figlie_guardate = 0, menu = 0, sottomenu = 0;
    QSet<QString> chiavi;
    // Tells whether the current row belongs to a sub-menu. It holds until the next "S|" or "M|"
    // row, which works because descrivi_barra prints a menu's own items before its sub-menus.
    bool in_sotto = false;
    for (const QString& r : righe) {
        if (r.startsWith("M|"))
            ++menu, in_sotto = false;
        else if (r.startsWith("S|"))
            ++sottomenu, in_sotto = true;
        else if (r == "-")
            ++separatori;
        else if (r.startsWith(">"))
            ++genitori;
        else {
            ++voci;
            if (in_sotto) ++voci_sotto;
            // Keys go into a set, so a repeated key would leave its size below the number of
            // items.
            chiavi << r.section('|', 0, 0);
            // Everything from the fourth field on: for "a1|&Scelta condominio|SCELTA|modal,
            // guarded" this is "modal, guarded". It counts as modal, and the endsWith result adds
            // 1 to the guarded total.
            const QString m = r.section('|', 3);
            if (m.startsWith("modal"))
                ++modali, modali_guardate += m.endsWith("guarded");
            else
                ++figlie, figlie_guardate += m.endsWith("guarded");
        }
    }
    EXPECT_EQ(menu, 12);
    EXPECT_EQ(sottomenu, 10);
    // The totals tie together: 28 modal and 115 child items make 143, and the 10 parent entries
    // match the 10 sub-menus. The one modal item without a guard is z1, and the one guarded child
    // is dj7. Adding or removing an item means changing these figures as well as the table.
    EXPECT_EQ(voci, 143);
    EXPECT_EQ(voci_sotto, 50);
    EXPECT_EQ(chiavi.size(), 143);
    EXPECT_EQ(separatori, 19);
    EXPECT_EQ(genitori, 10);
    EXPECT_EQ(modali, 28);
    EXPECT_EQ(modali_guardate, 27);
    EXPECT_EQ(figlie, 115);
    EXPECT_EQ(figlie_guardate, 1);
}

// Availability is checked in both directions: an item with a registered window must be enabled,
// and one without must be disabled. The fake b4 is registered before the bar is built.
TEST_F(Dispatcher, SoloLeVociConUnaFinestraRegistrataSonoDisponibili) {
    FinestraProva b4("b4", [](QWidget* p) -> QWidget* { return new FinestraFinta(p); });
    registra_finestre_shell();
    crea_barra_menu(barra);
    for (QAction* a : barra->findChildren<QAction*>()) {
        // findChildren also returns separators and the actions that open menus; only real items,
        // which have a key and no menu, are compared.
        if (a->objectName().isEmpty() || a->isSeparator() || a->menu()) continue;
        EXPECT_EQ(a->isEnabled(), finestre_registrate().count(a->objectName()) > 0)
            << a->objectName().toStdString();
    }
    // This test registers only b4 by itself; c10 and z1 are expected to be available after
    // registra_finestre_shell.
    EXPECT_TRUE(voce_menu_disponibile("c10"));
    EXPECT_TRUE(voce_menu_disponibile("z1"));
    EXPECT_TRUE(voce_menu_disponibile("b4"));
}

TEST_F(Dispatcher, LaSceltaDelCondominioRendeDisponibileC4SoloSeHaUnaFinestra) {
    FinestraProva c4("c4", [](QWidget* p) -> QWidget* { return new FinestraFinta(p); });
    crea_barra_menu(barra);
    // A registered window is not enough: the item can still be switched off by key, and switching
    // it on again makes it available because c4 has a window here.
    imposta_voce_menu("c4", false);
    EXPECT_FALSE(voce_menu_disponibile("c4"));
    imposta_voce_menu("c4", true);
    EXPECT_TRUE(voce_menu_disponibile("c4"));
}

// No bar is built here: esegui_voce_menu works from the key alone. Opening b4, b5 and b4 again
// must construct two windows, not three, and the third call must bring the first b4 back in front
// of b5, which was opened last.
TEST_F(Dispatcher, UnaFinestraFigliaEsisteUnaVoltaSolaEVieneRiportataDavanti) {
    FinestraProva b4("b4", [](QWidget* p) -> QWidget* { return new FinestraFinta(p); });
    FinestraProva b5("b5", [](QWidget* p) -> QWidget* { return new FinestraFinta(p); });
    esegui_voce_menu("b4");
    esegui_voce_menu("b5");
    QWidget* prima = finestra_aperta("b4");
    ASSERT_NE(prima, nullptr);
    esegui_voce_menu("b4");
    EXPECT_EQ(finestra_aperta("b4"), prima);
    EXPECT_EQ(FinestraFinta::create, 2);
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_EQ(area->activeSubWindow()->widget(), prima);
    // Once closed, the next choice loads it afresh.
    area->activeSubWindow()->close();
    // The closed window is deleted through a deferred event, and no event loop is running in the
    // test to deliver it. Without this call the old window could still be found under b4.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(finestra_aperta("b4"), nullptr);
    esegui_voce_menu("b4");
    // Two constructions before the close and one after it; the counter does not drop when a window
    // goes away.
    EXPECT_EQ(FinestraFinta::create, 3);
}

// The main window gets a definite size and the fake a fixed one, so that there is free space to
// share out around the window.
TEST_F(Dispatcher, LaFinestraFigliaStaCentrataEAUnOttavoDelloSpazioLibero) {
    principale.resize(1000, 800);
    FinestraProva b4("b4", [](QWidget* p) -> QWidget* {
        auto* w = new FinestraFinta(p);
        w->setFixedSize(400, 200);
        return w;
    });
    esegui_voce_menu("b4");
    // value(0) gives a null pointer on an empty list, so a window that failed to open ends the
    // test at the assertion instead of crashing it.
    QMdiSubWindow* s = area->subWindowList().value(0);
    ASSERT_NE(s, nullptr);
    // Free space is the viewport less the window with its frame, title bar included. With 600 by
    // 560 free, the window would stand at (300, 70): half the width, an eighth of the height.
    const QSize libero = area->viewport()->size() - s->frameGeometry().size();
    EXPECT_EQ(s->pos(), QPoint(libero.width() / 2, libero.height() / 8));
}

// The corner can be asked for at two moments. Inside the factory the widget has no sub-window yet,
// so the request has to be remembered and must win over the usual centred position.
TEST_F(Dispatcher, UnaFinestraPuoChiedereLAngoloInAltoASinistra) {
    principale.resize(1000, 800);
    FinestraProva b4("b4", [](QWidget* p) -> QWidget* {
        auto* w = new FinestraFinta(p);
        w->setFixedSize(400, 200);
        colloca_in_alto_a_sinistra(w); // before it is in the main window
        return w;
    });
    esegui_voce_menu("b4");
    QMdiSubWindow* s = area->subWindowList().value(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pos(), QPoint(0, 0));
    // Moved away first, so that the second request has something to undo. The call is given the
    // inner widget, yet it is the surrounding sub-window that must move.
    s->move(50, 60);
    colloca_in_alto_a_sinistra(finestra_aperta("b4")); // and once it is there
    EXPECT_EQ(s->pos(), QPoint(0, 0));
}

// Uses one item of each relevant kind: a2 is modal and guarded, b4 is a plain child and dj7 is a
// guarded child. With nothing open a2 runs, and its dialog is recorded without a message.
TEST_F(Dispatcher, LeVociGuardateRifiutanoConAltreFinestreAperte) {
    FinestraProva a2("a2", [](QWidget* p) -> QWidget* { return new DialogoFinto(p); });
    FinestraProva b4("b4", [](QWidget* p) -> QWidget* { return new FinestraFinta(p); });
    FinestraProva dj7("dj7", [](QWidget* p) -> QWidget* { return new FinestraFinta(p); });

    esegui_voce_menu("a2");
    EXPECT_EQ(u.modali, QStringList{"DialogoFinto"});
    EXPECT_TRUE(u.messaggi.empty());

    esegui_voce_menu("b4");
    area->subWindowList().value(0)->showMinimized(); // minimised still counts
    // With b4 open both guarded items are refused, each with one message and one beep, hence the
    // two of each below. The modal list stays at the single entry from the first a2.
    esegui_voce_menu("a2");
    esegui_voce_menu("dj7");
    EXPECT_EQ(u.modali.size(), 1);
    EXPECT_EQ(finestra_aperta("dj7"), nullptr);
    ASSERT_EQ(u.messaggi.size(), 2u);
    for (const auto& m : u.messaggi) {
        EXPECT_EQ(m.testo, "Tutte le finestre devono essere chiuse");
        EXPECT_EQ(m.stile, 48);
        EXPECT_EQ(m.titolo, "");
    }
    EXPECT_EQ(u.beep_suonati, 2);

    // A hidden window does not count.
    area->subWindowList().value(0)->hide();
    // b4 still exists but is hidden, so dj7 now opens. Being guarded does not change its kind: it
    // must sit in an MDI sub-window, not run as a dialog.
    esegui_voce_menu("dj7");
    ASSERT_NE(finestra_aperta("dj7"), nullptr);
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(finestra_aperta("dj7")->parentWidget()), nullptr);
}

// z1 is modal but carries no guard, so an open b4 must neither block it nor cause a message.
TEST_F(Dispatcher, LInformazioneSiApreAncheConAltreFinestreAperte) {
    FinestraProva b4("b4", [](QWidget* p) -> QWidget* { return new FinestraFinta(p); });
    registra_finestre_shell();
    crea_barra_menu(barra);
    esegui_voce_menu("b4");
    esegui_voce_menu("z1");
    EXPECT_EQ(u.modali, QStringList{"ABOUT"});
    EXPECT_TRUE(u.messaggi.empty());
}

TEST_F(Dispatcher, ChiaviSenzaVoceONonRegistrateNonFannoNulla) {
    // None of these names an item: the first two are not in the table, "mf" is a menu and "mfs1" a
    // sub-menu, and "A1" differs from a1 only in case, so keys must match exactly.
    for (const char* k : {"", "xx", "mf", "mfs1", "A1"})
        esegui_voce_menu(k);
    FinestraProva ritirata("o4", {}); // an item whose window is not registered
    esegui_voce_menu("o4");
    // Unlike a refused guarded item, these choices pass in silence: no message, no dialog and no
    // sub-window.
    EXPECT_TRUE(u.messaggi.empty());
    EXPECT_TRUE(u.modali.isEmpty());
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

// An exception thrown while a window is being built must stop inside esegui_voce_menu and become a
// message. Its text is trimmed and added in brackets, so "  archivio assente " ends up as
// "(archivio assente)".
TEST_F(Dispatcher, UnaFinestraCheNonSiCaricaVieneSegnalata) {
    FinestraProva b4("b4", [](QWidget*) -> QWidget* { throw std::runtime_error("  archivio assente "); });
    esegui_voce_menu("b4");
    ASSERT_EQ(u.messaggi.size(), 1u);
    EXPECT_EQ(u.messaggi[0].testo,
              "Impossibile caricare il modulo. Chiudere le finestre aperte e ritentare. (archivio assente)");
    EXPECT_EQ(u.messaggi[0].stile, 16);
    // The failed load must not leave an empty sub-window behind, which would also count as open
    // for the guarded items.
    EXPECT_TRUE(area->subWindowList().isEmpty());
}
